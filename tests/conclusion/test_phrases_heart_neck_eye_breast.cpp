// Conclusion phrases of heart, carotid and vertebral arteries, eyes, thyroid, breasts.
#include "phrase_test_support.h"

using namespace lumeso::conclusion;
using namespace phrase_test;

class TestPhrasesHeartNeckEyeBreast : public QObject {
    Q_OBJECT
private slots:
    void phrase_data() {
        addColumns();
        // The heart row only checks that code a produces its template text with the organ name.
        row("heart general template", phrases::heart, "a", {}, u"心。");
        row("carotid both intima-media", phrases::carotid, "ah", {}, u"双侧颈动脉内中膜增厚。");
        // Rows with findings on one side also pass none and the word for the other side, the side
        // that had no findings.
        row("carotid right intima-media only", phrases::carotid, "a", {}, u"右颈动脉内中膜增厚。", none, u"左侧颈动脉");
        // Steal on both sides gives the right-side text only, not a combined form.
        row("carotid subclavian steal both: right wins", phrases::carotid, "rq", {}, u"右锁骨下动脉盗血。");
        row("carotid subclavian steal left", phrases::carotid, "r", {}, u"左锁骨下动脉盗血。", none, u"右侧颈动脉");
        // The same two vertebral codes give a different wording when they lead the sentence than
        // when they follow another clause, as the next row shows.
        row("carotid vertebral hypoplasia both, first form", phrases::carotid, "mf", {}, u"双椎动脉发育细小。");
        row("carotid vertebral hypoplasia both, following form",
            phrases::carotid,
            "fma",
            {},
            u"右颈动脉内中膜增厚，双侧椎动脉发育细小。");
        // A both-sides intima clause after a comma uses the following form of its wording.
        row("carotid intima both, following form differs",
            phrases::carotid,
            "iba",
            {},
            u"右颈动脉内中膜增厚，双侧颈动脉内膜局部粗糙。");
        row("carotid left rows in table order",
            phrases::carotid,
            "pn",
            {},
            u"左椎动脉走行扭曲，左椎动脉附壁斑块。",
            none,
            u"右侧颈动脉");
        row("carotid right and left different rows",
            phrases::carotid,
            "ja",
            {},
            u"右颈动脉内中膜增厚，左颈总动脉附壁斑块。");
        // The side argument prefixes the organ. "da" and "ad" give the same sentence, so table
        // order governs here as well.
        row("eye right", phrases::eye, "da", u"右", u"右眼白内障伴玻璃体出血。");
        row("eye both", phrases::eye, "ad", u"双", u"双眼白内障伴玻璃体出血。");
        row("eye left, table order", phrases::eye, "mf", u"左", u"左眼部分性玻璃体后脱离伴脉络膜黑色素瘤。");
        row("thyroid table order", phrases::thyroid, "hb", {}, u"结节性甲状腺肿伴甲状腺癌。");
        // Of a, c and i, the sclerosing form replaces the other hyperplasia code and still joins
        // the cyst.
        row("breast sclerosing hyperplasia wins", phrases::breast, "aci", {}, u"乳腺硬化腺病型增生伴乳腺囊肿。");
        // f-type over lobular: b's text replaces a's, and nothing is joined.
        row("breast fibro-adenosis over lobular", phrases::breast, "ab", {}, u"乳腺纤维腺病型增生。");
        row("breast lobular hyperplasia with cyst", phrases::breast, "da", {}, u"乳腺小叶增生伴乳腺囊性增生。");
        row("breast galactocele before cyst", phrases::breast, "ij", {}, u"乳腺积乳囊肿伴乳腺囊肿。");
        row("breast nodule and lymphoma",
            phrases::breast,
            "me",
            {},
            u"乳腺低回声实性结节（BI-RADS分类3类）伴乳腺实性占位（考虑乳腺淋巴瘤可能）。");
    }
    void phrase() { verifyRow(); }
};

QTEST_GUILESS_MAIN(TestPhrasesHeartNeckEyeBreast)
#include "test_phrases_heart_neck_eye_breast.moc"
