// Conclusion phrases of kidneys with their ureters, bladder, prostate, seminal vesicles, testes.
#include "phrase_test_support.h"

using namespace lumeso::conclusion;
using namespace phrase_test;

class TestPhrasesUrinaryMale : public QObject {
    Q_OBJECT
private slots:
    void phrase_data() {
        addColumns();
        // h comes before g in the output. The kidney findings raise ureterNormal, so the ureter is
        // reported separately as normal.
        row("kidney cyst and stone", phrases::kidney, "hg", u"右", u"右肾囊肿伴右肾结石。", ureterNormal);
        row("kidney distal stone, moderate hydronephrosis",
            phrases::kidney,
            "be",
            u"右",
            u"右输尿管末端结石伴右肾中度积液。");
        // With side 双 the word is repeated in every clause, including the bracketed remark.
        row("kidney both sides, dilatation and mild hydronephrosis",
            phrases::kidney,
            "dc",
            u"双",
            u"双输尿管近段扩张伴双肾轻度积液(考虑双输尿管远段结石可能)。");
        // g with d names hydronephrosis once and adds no obstruction remark, unlike c with f
        // below.
        row("kidney stone with hydronephrosis named once",
            phrases::kidney,
            "gd",
            u"右",
            u"右肾结石伴右肾轻度积液。",
            ureterNormal);
        // a's stone replaces c's dilatation, and d still joins after it.
        row("kidney ureter stone before dilatation", phrases::kidney, "acd", u"右", u"右输尿管段结石伴右肾轻度积液。");
        row("kidney ureter dilatation alone", phrases::kidney, "c", u"右", u"右输尿管段扩张。");
        // x discards h entirely and no ureterNormal value is raised.
        row("kidney not found replaces all", phrases::kidney, "xh", u"右", u"右肾未探及。");
        row("kidney hydronephrosis alone", phrases::kidney, "f", u"左", u"左肾重度积液。", ureterNormal);
        // Of two hydronephrosis degrees, the mild one (d) is kept over e.
        row("kidney mild degree wins", phrases::kidney, "ed", u"左", u"左肾轻度积液。", ureterNormal);
        row("kidney severe with dilatation",
            phrases::kidney,
            "fc",
            u"左",
            u"左输尿管近段扩张伴左肾重度积液(考虑左输尿管远段结石可能)。");
        row("kidney ureter stone then kidney stone", phrases::kidney, "ga", u"右", u"右输尿管段结石伴右肾结石。");
        row("kidney intramural stone", phrases::kidney, "b", u"右", u"右输尿管膀胱壁内段结石。");
        // Findings before and after the hydronephrosis keep table order: k, then d, then u.
        row("kidney before and after the obstruction",
            phrases::kidney,
            "kdu",
            u"左",
            u"左肾重复肾伴左肾轻度积液伴左肾皮质内钙化灶。",
            ureterNormal);
        // b together with j hides the bladder phrase, so the text column is left empty.
        row("bladder not shown", phrases::bladder, "bj", {}, {}, notShown);
        row("bladder table order", phrases::bladder, "bc", {}, u"输尿管末端囊肿伴膀胱结石。");
        row("bladder trabeculation last", phrases::bladder, "fa", {}, u"膀胱高度充盈伴膀胱小梁形成。");
        row("prostate not shown", phrases::prostate, "ci", {}, {}, notShown);
        // The prostate text keeps its blank where no degree is filled in.
        row("prostate table order", phrases::prostate, "dc", {}, u"前列腺度良性增生伴前列腺钙化灶。");
        // Codes a and h for the same disease on the two sides merge into a both-sides clause.
        row("seminal vesicles both acute", phrases::seminalVesicles, "ah", {}, u"双侧精囊急性精囊炎。");
        row("seminal vesicles right stone", phrases::seminalVesicles, "c", {}, u"右精囊结石。", none, u"左侧精囊");
        // g, the right not-found code, removes the right finding a. Only the left side remains as
        // a side without findings.
        row("seminal vesicles right not found hides right findings",
            phrases::seminalVesicles,
            "ga",
            {},
            u"右精囊未探及。",
            none,
            u"左侧精囊");
        // n, not-found on the left, removes h but keeps a. The surviving finding uses the 侧 form
        // and comes first.
        row("seminal vesicles left not found keeps right finding",
            phrases::seminalVesicles,
            "ahn",
            {},
            u"右侧精囊急性精囊炎，左精囊未探及。");
        row("seminal vesicles both not found", phrases::seminalVesicles, "ng", {}, u"双侧精囊未探及。");
        row("seminal vesicles right not found keeps left finding",
            phrases::seminalVesicles,
            "ahg",
            {},
            u"左侧精囊急性精囊炎，右精囊未探及。");
        // A left clause following a right one uses the short side form.
        row("seminal vesicles two sides, following form",
            phrases::seminalVesicles,
            "kc",
            {},
            u"右精囊结石，左精囊囊肿。");
        // Left i comes before left m, and the second clause uses the 侧 form.
        row("seminal vesicles left dysplasia first",
            phrases::seminalVesicles,
            "im",
            {},
            u"左精囊发育不良，左侧精囊慢性精囊炎。",
            none,
            u"右侧精囊");
        row("testis right", phrases::testis, "ba", u"右", u"右睾丸炎伴睾丸鞘膜积液。");
        // The testis builder uses the side word only at the start of the sentence, unlike the
        // kidney builder.
        row("testis both", phrases::testis, "ed", u"双", u"双附睾炎伴精索静脉曲张。");
    }
    void phrase() { verifyRow(); }
};

QTEST_GUILESS_MAIN(TestPhrasesUrinaryMale)
#include "test_phrases_urinary_male.moc"
