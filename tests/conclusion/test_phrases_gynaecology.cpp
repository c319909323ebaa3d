// Conclusion phrases of uterus, the four pregnancy stages, adnexa.
#include "phrase_test_support.h"

using namespace lumeso::conclusion;
using namespace phrase_test;

class TestPhrasesGynaecology : public QObject {
    Q_OBJECT
private slots:
    void phrase_data() {
        // addColumns and row come from phrase_test_support.h. Here each row gives a name, a
        // builder, codes, an empty fourth argument, the expected text and sometimes a value such
        // as pouchEffusion or notShown.
        addColumns();
        // Three codes produce a single clause: the stump code replaces the myoma codes instead of
        // joining them.
        row("uterus stump replaces myomas", phrases::uterus, "hit", {}, u"宫颈残端。");
        row("uterus thickening suppressed by carcinoma",
            phrases::uterus,
            "mo",
            {},
            u"子宫实质性占位（子宫内膜癌可能）。");
        // x and y together give only y's text, and x's effusion does not appear alongside it.
        row("uterus not made out drops effusion", phrases::uterus, "xy", {}, u"膀胱不充盈，子宫附件图象模糊难辨。");
        // A code that follows a replacing code in the table is still joined with 伴. Replacement
        // removes only the codes before it.
        row("uterus rows after a replace still join", phrases::uterus, "gt", {}, u"宫颈残端伴宫颈囊肿。");
        // x adds no clause of its own here but sets pouchEffusion. In the generated conclusion,
        // uterus "hx" turns this into its own numbered effusion line.
        row("uterus effusion flag", phrases::uterus, "xh", {}, u"子宫浆膜下肌瘤。", pouchEffusion);
        // When two replacing codes are both ticked, the later one in the table decides the text.
        row("uterus later replace wins", phrases::uterus, "wv", {}, u"始基子宫。");
        row("uterus thickening alone", phrases::uterus, "m", {}, u"子宫内膜增厚。");
        row("uterus hysterectomy", phrases::uterus, "ua", {}, u"子宫全切术后，仅见阴道闭合气线回声。");
        row("very early twins with fluid",
            phrases::veryEarlyPregnancy,
            "ji",
            {},
            u"宫内双孕囊早早孕（双胎？）伴孕囊旁积液。");
        // The effusion value is raised by a pregnancy builder as well, again without any text in
        // the phrase.
        row("very early with effusion", phrases::veryEarlyPregnancy, "ka", {}, u"双子宫伴宫内早早孕。", pouchEffusion);
        // The pregnancy clause sits between the other uterine findings, and the cervical cyst
        // comes last.
        row("very early cervical cyst last",
            phrases::veryEarlyPregnancy,
            "fh",
            {},
            u"宫内节育环下移伴宫内早早孕伴宫颈囊肿。");
        // With twins, l's fluid wording is dropped rather than joined.
        row("early twins drop fluid text", phrases::earlyPregnancy, "lj", {}, u"宫内双孕囊双胎早孕。");
        row("early fluid beside sac", phrases::earlyPregnancy, "l", {}, u"宫内早孕伴孕囊旁少量积液。");
        // m replaces l: the fluid text vanishes. Compare "lo" below, where l still joins after o.
        row("early inevitable abortion over fluid",
            phrases::earlyPregnancy,
            "lm",
            {},
            u"孕囊皱缩变形下移无胎心（考虑难免流产）。");
        row("early arrest with fluid",
            phrases::earlyPregnancy,
            "lo",
            {},
            u"胚胎萎小未见胎心（考虑胚胎停止发育）伴孕囊旁少量积液。");
        row("early arrest", phrases::earlyPregnancy, "o", {}, u"胚胎萎小未见胎心（考虑胚胎停止发育）。");
        row("early missed abortion",
            phrases::earlyPregnancy,
            "p",
            {},
            u"子宫小于停经孕周，孕囊变形/结构不清无胎心（考虑过期流产可能）。");
        // i alone gives the plain pregnancy clause and only the value pouchEffusion.
        row("early effusion only", phrases::earlyPregnancy, "i", {}, u"宫内早孕。", pouchEffusion);
        row("early myoma and cervical cyst",
            phrases::earlyPregnancy,
            "fd",
            {},
            u"子宫浆膜下肌瘤伴宫内早孕伴宫颈囊肿。");
        // Fetal death changes the live-fetus wording at the start of the sentence, and the
        // following clauses are joined with commas instead of 伴.
        row("early-mid fetal death",
            phrases::earlyMidPregnancy,
            "ak",
            {},
            u"单胎头位中孕（相当于孕周天），胎死宫内，脐带绕颈圈。");
        row("early-mid live, table order",
            phrases::earlyMidPregnancy,
            "af",
            {},
            u"单活胎头位中孕（相当于孕周天），脑膨出，脐带绕颈圈。");
        row("mid-late both renal pelves", phrases::midLatePregnancy, "dc", {}, u"单活胎头位晚孕，双侧肾窦分离。");
        // The ASCII hyphen inside a name must reach the text unchanged.
        row("mid-late half-width hyphen", phrases::midLatePregnancy, "n", {}, u"单活胎头位晚孕，Dandy-Walker综合征。");
        row("mid-late fetal death, left pelvis",
            phrases::midLatePregnancy,
            "bdw",
            {},
            u"单胎头位晚孕，胎死宫内，左侧肾窦分离，单脐动脉。");
        row("mid-late right pelvis before placenta",
            phrases::midLatePregnancy,
            "ec",
            {},
            u"单活胎头位晚孕，右侧肾窦分离，低置胎盘。");
        // c and d both set bothOvaries. In the generated conclusion, a single right_adnexa:c
        // becomes a finding for both adnexa.
        row("adnexa polycystic ovaries", phrases::adnexa, "c", {}, u"多囊卵巢。", bothOvaries);
        row("adnexa two findings",
            phrases::adnexa,
            "ea",
            {},
            u"囊性回声（卵泡囊肿可能）伴囊性占位（巧克力囊肿可能）。");
        row("adnexa luteinised cysts", phrases::adnexa, "d", {}, u"黄素囊肿。", bothOvaries);
        // p hides the adnexa phrase even next to a or c, so no ovary finding is reported alongside
        // it.
        row("adnexa not made out", phrases::adnexa, "ap", {}, u"附件显示不清。", notShown);
        row("adnexa not made out reports no ovary finding", phrases::adnexa, "cp", {}, u"附件显示不清。", notShown);
    }
    // Fetches and checks the current row through verifyRow from the support header.
    void phrase() { verifyRow(); }
};

QTEST_GUILESS_MAIN(TestPhrasesGynaecology)
#include "test_phrases_gynaecology.moc"
