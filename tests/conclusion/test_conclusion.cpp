/*
 * Checks the conclusion text generated from a ticked selection of organs and their picks. Each
 * case is written as space-separated words that generate turns into a selection for
 * generateConclusion. Most rows compare exact strings. pairedOrgans and kidneyUreters instead
 * build their expectations from the organ's own phrase builder, so they keep holding when that
 * builder's wording changes. The expected strings encode the layout rules: findings become
 * numbered items each ending in \r\n, normal organs fold into one closing sentence, and some picks
 * change or empty other organs' text.
 */
#include "conclusion/conclusion.h"

#include "conclusion/phrase.h"
#include "findings/catalogue.h"
#include "support/selection_words.h"

#include <QTest>

#include <map>

using namespace lumeso;
using findings::Organ;

namespace {

// "liver:e right_kidney" ticks liver with picks "e" and right_kidney with none.
QString generate(const QString& words) {
    // Empty words are skipped, so an empty string or doubled spaces add nothing. An empty
    // selection is expected to give an empty conclusion.
    return conclusion::generateConclusion(test::selectionOf(words.split(u' ', Qt::SkipEmptyParts)));
}

using Builder = conclusion::Phrase (*)(const conclusion::PhraseInput&);

// Maps the right-side organ of each pair to the builder used for both of its sides. std::map::at
// throws std::out_of_range for any organ not listed, so every new pairedOrgans row needs an entry
// here.
Builder builderOf(Organ organ) {
    static const std::map<Organ, Builder> builders = {
        {Organ::right_eye, conclusion::phrases::eye},
        {Organ::right_breast, conclusion::phrases::breast},
        {Organ::right_testis, conclusion::phrases::testis},
        {Organ::right_leg_vessels, conclusion::phrases::legVessels},
    };
    return builders.at(organ);
}

// Reproduces the two placements of a side word. With sideWordInFront, the builder gets an empty
// side and the side word is prefixed to its text. Otherwise the builder receives the side and
// places it itself.
QString sidePhrase(Builder builder, bool sideWordInFront, const QString& codes, const QString& side) {
    if (sideWordInFront)
        return side + builder(conclusion::PhraseInput{codes, {}}).text;
    return builder(conclusion::PhraseInput{codes, side}).text;
}

}  // namespace

class TestConclusion : public QObject {
    Q_OBJECT
private slots:
    // With no finding, the normal organs form one unnumbered sentence. Once any finding is
    // present, findings are numbered from 1 and each ends with \r\n. The normal remainder becomes
    // the last item, with no trailing break.
    void generated_data() {
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing ticked") << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("ovulation") << QStringLiteral("ovulation") << QStringLiteral("侧卵巢见发展/优势/成熟卵泡。");
        // A minus-prefixed uterus with pick w empties the ovulation sentence that ovulation alone
        // produces.
        QTest::newRow("-uterus:w ovulation") << QStringLiteral("-uterus:w ovulation") << QStringLiteral("");
        QTest::newRow("body_surface") << QStringLiteral("body_surface")
                                      << QStringLiteral("体表肿胀处扫查未见明显异常声像。");
        QTest::newRow("gallbladder:n") << QStringLiteral("gallbladder:n") << QStringLiteral("餐后胆囊未显示。");
        // gallbladder:n is not a numbered finding. It joins the normal sentence after a comma, as
        // do the other not-shown picks in the next row.
        QTest::newRow("liver gallbladder:fn")
            << QStringLiteral("liver gallbladder:fn") << QStringLiteral("肝未见明显异常声像，餐后胆囊未显示。");
        QTest::newRow("gallbladder:n pancreas:j spleen:l appendix intestine")
            << QStringLiteral("gallbladder:n pancreas:j spleen:l appendix intestine")
            << QStringLiteral("餐后胆囊未显示，胰腺因胃肠气干扰未显示，脾因肺下界掩盖未显示，右下腹未见典型阑尾肿大声像"
                              "，肠区扫查未发现明显异常声像。");
        QTest::newRow("intestine") << QStringLiteral("intestine") << QStringLiteral("肠区扫查未见明显异常声像。");
        // The liver is named before the appendix even though it is ticked after it. Sentence order
        // follows a fixed organ order, not the order of the ticks.
        QTest::newRow("appendix liver") << QStringLiteral("appendix liver")
                                        << QStringLiteral("肝未见明显异常声像，右下腹未见典型阑尾肿大声像。");
        // A lone finding still gets the number 1 and a trailing \r\n, and no closing item follows.
        QTest::newRow("pleural_effusion") << QStringLiteral("pleural_effusion") << QStringLiteral("1、胸腔积液。\r\n");
        QTest::newRow("pleural_effusion ascites liver")
            << QStringLiteral("pleural_effusion ascites liver")
            << QStringLiteral("1、胸腔积液。\r\n2、腹腔积液。\r\n3、肝未见明显异常声像。");
        QTest::newRow("uterus:x") << QStringLiteral("uterus:x")
                                  << QStringLiteral("1、子宫直肠窝积液。\r\n2、子宫未见明显异常声像。");
        // Six normal abdominal organs merge into one sentence. Both kidneys collapse into one
        // both-sides name, and both ureters are added.
        QTest::newRow("liver gallbladder pancreas spleen right_kidney left_kidney")
            << QStringLiteral("liver gallbladder pancreas spleen right_kidney left_kidney")
            << QStringLiteral("肝胆胰脾双肾双输尿管未见明显异常声像。");
        QTest::newRow("early_pregnancy") << QStringLiteral("early_pregnancy") << QStringLiteral("宫内早孕。");
        // Pregnancy text and the maternal or organ sentence are joined by a full stop, with no
        // numbering, while nothing is a finding.
        QTest::newRow("uterus mid_late_pregnancy") << QStringLiteral("uterus mid_late_pregnancy")
                                                   << QStringLiteral("单活胎头位中晚孕。母体子宫未见明显异常声像。");
        QTest::newRow("early_pregnancy liver")
            << QStringLiteral("early_pregnancy liver") << QStringLiteral("宫内早孕。肝未见明显异常声像。");
        // A pregnancy tick with pick i or k adds a numbered finding item ahead of the pregnancy,
        // which then becomes the last item.
        QTest::newRow("early_pregnancy:i")
            << QStringLiteral("early_pregnancy:i") << QStringLiteral("1、子宫直肠窝积液。\r\n2、宫内早孕。");
        QTest::newRow("very_early_pregnancy:k liver")
            << QStringLiteral("very_early_pregnancy:k liver")
            << QStringLiteral("1、子宫直肠窝积液。\r\n2、宫内早早孕。肝未见明显异常声像。");
        QTest::newRow("early_mid_pregnancy")
            << QStringLiteral("early_mid_pregnancy") << QStringLiteral("单活胎头位中孕（相当于孕周天）。");
        QTest::newRow("mid_late_pregnancy liver:e")
            << QStringLiteral("mid_late_pregnancy liver:e") << QStringLiteral("1、肝囊肿。\r\n2、单活胎头位中晚孕。");
        QTest::newRow("liver:e") << QStringLiteral("liver:e") << QStringLiteral("1、肝囊肿。\r\n");
        // The ovulation sentence is appended unnumbered after the numbered findings, straight
        // after their \r\n.
        QTest::newRow("liver:e ovulation")
            << QStringLiteral("liver:e ovulation") << QStringLiteral("1、肝囊肿。\r\n侧卵巢见发展/优势/成熟卵泡。");
        QTest::newRow("liver ovulation") << QStringLiteral("liver ovulation")
                                         << QStringLiteral("肝未见明显异常声像。侧卵巢见发展/优势/成熟卵泡。");
        // stomach:a is numbered before liver:e although ticked after it, so numbering also follows
        // organ order.
        QTest::newRow("liver:e stomach:a")
            << QStringLiteral("liver:e stomach:a") << QStringLiteral("1、胃下垂。\r\n2、肝囊肿。\r\n");
        // With every organ ticked and no picks, paired organs collapse into both-sides names in
        // one sentence. Body surface and leg vessels stay as their own sentences after it.
        QTest::newRow("every organ normal")
            << QStringLiteral(
                   "heart carotid right_eye left_eye thyroid right_breast left_breast stomach liver gallbladder "
                   "pancreas spleen right_kidney left_kidney bladder prostate seminal_vesicles right_testis "
                   "left_testis uterus right_adnexa left_adnexa body_surface right_leg_vessels left_leg_vessels")
            << QStringLiteral("心脏双侧颈动脉双眼甲状腺双侧乳房胃肝胆胰脾双肾双输尿管膀胱前列腺双侧精囊双侧睾丸子宫双侧"
                              "附件未见明显异常声像。体表肿胀处扫查未见明显异常声像。双下肢血管扫查未见明显异常声像。");
        QTest::newRow("right_eye") << QStringLiteral("right_eye") << QStringLiteral("右眼未见明显异常声像。");
        QTest::newRow("left_eye") << QStringLiteral("left_eye") << QStringLiteral("左眼未见明显异常声像。");
        QTest::newRow("right_breast") << QStringLiteral("right_breast") << QStringLiteral("右乳房未见明显异常声像。");
        QTest::newRow("left_breast") << QStringLiteral("left_breast") << QStringLiteral("左乳房未见明显异常声像。");
        // A single kidney names only its own side's ureter.
        QTest::newRow("right_kidney") << QStringLiteral("right_kidney")
                                      << QStringLiteral("右肾右输尿管未见明显异常声像。");
        QTest::newRow("left_kidney") << QStringLiteral("left_kidney")
                                     << QStringLiteral("左肾左输尿管未见明显异常声像。");
        QTest::newRow("right_testis") << QStringLiteral("right_testis") << QStringLiteral("右睾丸未见明显异常声像。");
        QTest::newRow("left_testis") << QStringLiteral("left_testis") << QStringLiteral("左睾丸未见明显异常声像。");
        QTest::newRow("right_adnexa") << QStringLiteral("right_adnexa") << QStringLiteral("右附件未见明显异常声像。");
        // Leg vessels form a separate sentence after the merged normal sentence, not a
        // comma-joined part of it.
        QTest::newRow("liver right_leg_vessels")
            << QStringLiteral("liver right_leg_vessels")
            << QStringLiteral("肝未见明显异常声像。右下肢血管扫查未见明显异常声像。");
        QTest::newRow("liver body_surface left_leg_vessels")
            << QStringLiteral("liver body_surface left_leg_vessels")
            << QStringLiteral("肝未见明显异常声像。体表肿胀处扫查未见明显异常声像。左下肢血管扫查未见明显异常声像。");
        QTest::newRow("-uterus:y right_adnexa left_adnexa")
            << QStringLiteral("-uterus:y right_adnexa left_adnexa") << QStringLiteral("");
    }
    void generated() {
        QFETCH(QString, ticks);
        QFETCH(QString, expected);
        QCOMPARE(generate(ticks), expected);
    }

    // The paired-organ pattern, with expectations composed from the organ's own builder.
    void pairedOrgans_data() {
        // sideWordInFront picks the placement that sidePhrase reproduces. mergeEqualSides says
        // whether equal picks on both sides give one both-sides phrase. leftBesideClosing is the
        // closing item expected for a normal left side beside a right-side finding.
        QTest::addColumn<Organ>("right");
        QTest::addColumn<Organ>("left");
        QTest::addColumn<bool>("sideWordInFront");
        QTest::addColumn<bool>("mergeEqualSides");
        QTest::addColumn<QString>("leftBesideClosing");
        QTest::newRow("eyes") << Organ::right_eye << Organ::left_eye << false << true
                              << QStringLiteral("左眼未见明显异常声像。");
        QTest::newRow("breasts") << Organ::right_breast << Organ::left_breast << true << true
                                 << QStringLiteral("左侧乳房未见明显异常声像。");
        QTest::newRow("testes") << Organ::right_testis << Organ::left_testis << false << true
                                << QStringLiteral("左睾丸未见明显异常声像。");
        // Leg vessels never merge, so equal picks on both sides give the right phrase followed by
        // the left phrase.
        QTest::newRow("legs") << Organ::right_leg_vessels << Organ::left_leg_vessels << false << false
                              << QStringLiteral("左下肢血管扫查未见明显异常声像。");
    }
    void pairedOrgans() {
        QFETCH(Organ, right);
        QFETCH(Organ, left);
        QFETCH(bool, sideWordInFront);
        QFETCH(bool, mergeEqualSides);
        QFETCH(QString, leftBesideClosing);
        // The right organ's builder serves both sides, so each expectation differs only in the
        // side word passed in.
        const auto phrase = [&](const char* codes, const QString& side) {
            return sidePhrase(builderOf(right), sideWordInFront, QString::fromLatin1(codes), side);
        };
        const auto generateFor = [&](const char* rightPicks, const char* leftPicks) {
            // Builds words such as identifier:ab identifier:ba. An empty picks string ticks the
            // organ with no picks, which makes it a normal side.
            return generate(findings::identifier(right) + QString::fromLatin1(rightPicks) + u' '
                            + findings::identifier(left) + QString::fromLatin1(leftPicks));
        };
        const QString r = QStringLiteral("右"), l = QStringLiteral("左"), both = QStringLiteral("双");

        // The same picks in another order are different selections: two side phrases.
        QCOMPARE(generateFor(":ab", ":ba"),
                 QStringLiteral("1、") + phrase("ab", r) + phrase("ba", l) + QStringLiteral("\r\n"));
        // Both sides' findings share one numbered item, with the right-side phrase first.
        const QString equal = mergeEqualSides ? phrase("a", both) : phrase("a", r) + phrase("a", l);
        QCOMPARE(generateFor(":a", ":a"), QStringLiteral("1、") + equal + QStringLiteral("\r\n"));
        // A right-side finding beside a normal left gives two items, and the left closing item has
        // no trailing break.
        QCOMPARE(generateFor(":a", ""),
                 QStringLiteral("1、") + phrase("a", r) + QStringLiteral("\r\n2、") + leftBesideClosing);
        // With only the left side ticked, the unticked right side adds no closing item.
        QCOMPARE(generate(findings::identifier(left) + QStringLiteral(":a")),
                 QStringLiteral("1、") + phrase("a", l) + QStringLiteral("\r\n"));
    }

    // Each kidney's ureter is named normal unless its phrase involves it; a normal kidney
    // beside a finding leaves its ureter to be named.
    void kidneyUreters() {
        // Expectations read ureterNormal from the kidney builder's own result. The tests therefore
        // hold whichever way the builder decides that a finding involves the ureter.
        const auto kidney = [](const char* codes, const char* side) {
            return conclusion::phrases::kidney(
                conclusion::PhraseInput{QString::fromLatin1(codes), QString::fromUtf8(side)});
        };
        const conclusion::Phrase rightStone = kidney("a", "右");
        // When the right phrase leaves its ureter normal, the closing item names both ureters
        // beside the normal left kidney. Otherwise it names only the left ureter.
        QCOMPARE(generate(QStringLiteral("right_kidney:a left_kidney")),
                 QStringLiteral("1、") + rightStone.text + QStringLiteral("\r\n2、左肾")
                     + (rightStone.ureterNormal ? QStringLiteral("双输尿管") : QStringLiteral("左输尿管"))
                     + QStringLiteral("未见明显异常声像。"));
        const conclusion::Phrase bothCysts = kidney("h", "双");
        // No normal kidney remains here. A second item naming both ureters is expected only when
        // the both-sides cyst phrase marks the ureters normal; otherwise the text ends after the
        // first item.
        QCOMPARE(generate(QStringLiteral("right_kidney:h left_kidney:h")),
                 QStringLiteral("1、") + bothCysts.text + QStringLiteral("\r\n")
                     + (bothCysts.ureterNormal ? QStringLiteral("2、双输尿管未见明显异常声像。") : QString()));
        const conclusion::Phrase leftCyst = kidney("h", "左");
        QCOMPARE(generate(QStringLiteral("left_kidney:h")),
                 QStringLiteral("1、") + leftCyst.text + QStringLiteral("\r\n")
                     + (leftCyst.ureterNormal ? QStringLiteral("2、左输尿管未见明显异常声像。") : QString()));
    }

    // Exact texts that rest on other families' builders.
    void withOtherBuilders_data() {
        // These rows rest on wording from the heart, carotid, seminal vesicle, bladder, prostate,
        // uterus, pregnancy and adnexa builders. A change to any of those builders changes these
        // expectations.
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("heart:a") << QStringLiteral("heart:a") << QStringLiteral("1、心。\r\n");
        QTest::newRow("liver:e gallbladder pancreas spleen right_kidney:h left_kidney")
            << QStringLiteral("liver:e gallbladder pancreas spleen right_kidney:h left_kidney")
            << QStringLiteral("1、肝囊肿。\r\n2、右肾囊肿。\r\n3、胆胰脾左肾双输尿管未见明显异常声像。");
        QTest::newRow("right_kidney:hg left_kidney")
            << QStringLiteral("right_kidney:hg left_kidney")
            << QStringLiteral("1、右肾囊肿伴右肾结石。\r\n2、左肾双输尿管未见明显异常声像。");
        // A one-sided carotid or seminal vesicle finding leaves the other side as a closing item
        // named with the side word in front.
        QTest::newRow("carotid:a") << QStringLiteral("carotid:a")
                                   << QStringLiteral("1、右颈动脉内中膜增厚。\r\n2、左侧颈动脉未见明显异常声像。");
        QTest::newRow("seminal_vesicles:c") << QStringLiteral("seminal_vesicles:c")
                                            << QStringLiteral("1、右精囊结石。\r\n2、左侧精囊未见明显异常声像。");
        // Not-shown picks for bladder and prostate join the normal sentence with commas instead of
        // becoming numbered items.
        QTest::newRow("liver bladder:bj prostate:i")
            << QStringLiteral("liver bladder:bj prostate:i")
            << QStringLiteral("肝未见明显异常声像，膀胱无尿未显示，前列腺未显示。");
        QTest::newRow("uterus:xy right_adnexa left_adnexa")
            << QStringLiteral("uterus:xy right_adnexa left_adnexa")
            << QStringLiteral("1、膀胱不充盈，子宫附件图象模糊难辨。\r\n");
        QTest::newRow("uterus:w ovulation")
            << QStringLiteral("uterus:w ovulation") << QStringLiteral("1、始基子宫。\r\n");
        QTest::newRow("very_early_pregnancy:ijk")
            << QStringLiteral("very_early_pregnancy:ijk")
            << QStringLiteral("1、宫内双孕囊早早孕（双胎？）伴孕囊旁积液。\r\n2、子宫直肠窝积液。\r\n");
        QTest::newRow("early_mid_pregnancy:ka liver")
            << QStringLiteral("early_mid_pregnancy:ka liver")
            << QStringLiteral("1、单胎头位中孕（相当于孕周天），胎死宫内，脐带绕颈圈。\r\n2、肝未见明显异常声像。");
        // Pick c on one adnexa alone yields a both-sides phrase, and no closing item is added for
        // the other side.
        QTest::newRow("right_adnexa:c left_adnexa")
            << QStringLiteral("right_adnexa:c left_adnexa") << QStringLiteral("1、双附件多囊卵巢。\r\n");
        QTest::newRow("right_adnexa:a left_adnexa")
            << QStringLiteral("right_adnexa:a left_adnexa")
            << QStringLiteral("1、右附件囊性回声（卵泡囊肿可能）。\r\n2、左附件未见明显异常声像。");
        QTest::newRow("right_adnexa left_adnexa:a")
            << QStringLiteral("right_adnexa left_adnexa:a")
            << QStringLiteral("1、左附件囊性回声（卵泡囊肿可能）。\r\n2、右附件未见明显异常声像。");
        // A not-clear right adnexa goes after the normal left adnexa in the unnumbered closing
        // sentence. Adding pick c leaves the text unchanged.
        QTest::newRow("right_adnexa:p left_adnexa") << QStringLiteral("right_adnexa:p left_adnexa")
                                                    << QStringLiteral("左附件未见明显异常声像，右附件显示不清。");
        QTest::newRow("right_adnexa:pc left_adnexa") << QStringLiteral("right_adnexa:pc left_adnexa")
                                                     << QStringLiteral("左附件未见明显异常声像，右附件显示不清。");
        // Different findings on the two adnexa share one numbered item, right side first.
        QTest::newRow("right_adnexa:a left_adnexa:c")
            << QStringLiteral("right_adnexa:a left_adnexa:c")
            << QStringLiteral("1、右附件囊性回声（卵泡囊肿可能）。左附件多囊卵巢。\r\n");
        // Unlike the paired organs, adnexa picks cd and dc count as equal and merge into one
        // both-sides phrase.
        QTest::newRow("right_adnexa:cd left_adnexa:dc")
            << QStringLiteral("right_adnexa:cd left_adnexa:dc") << QStringLiteral("1、双附件多囊卵巢伴黄素囊肿。\r\n");
        // Once another finding is numbered, a not-clear adnexa becomes its own last item.
        QTest::newRow("right_adnexa:p left_adnexa:a")
            << QStringLiteral("right_adnexa:p left_adnexa:a")
            << QStringLiteral("1、左附件囊性回声（卵泡囊肿可能）。\r\n2、右附件显示不清。");
        QTest::newRow("right_adnexa:a left_adnexa:a") << QStringLiteral("right_adnexa:a left_adnexa:a")
                                                      << QStringLiteral("1、双附件囊性回声（卵泡囊肿可能）。\r\n");
        QTest::newRow("right_adnexa:p left_adnexa:p")
            << QStringLiteral("right_adnexa:p left_adnexa:p") << QStringLiteral("双附件显示不清。");
        // Not-clear on both sides gives one both-sides sentence, even when the right side also has
        // pick a.
        QTest::newRow("right_adnexa:pa left_adnexa:p")
            << QStringLiteral("right_adnexa:pa left_adnexa:p") << QStringLiteral("双附件显示不清。");
        QTest::newRow("left_adnexa:c") << QStringLiteral("left_adnexa:c") << QStringLiteral("1、双附件多囊卵巢。\r\n");
        QTest::newRow("left_adnexa:p liver")
            << QStringLiteral("left_adnexa:p liver") << QStringLiteral("肝未见明显异常声像，左附件显示不清。");
        QTest::newRow("right_adnexa:a") << QStringLiteral("right_adnexa:a")
                                        << QStringLiteral("1、右附件囊性回声（卵泡囊肿可能）。\r\n");
    }
    void withOtherBuilders() {
        QFETCH(QString, ticks);
        QFETCH(QString, expected);
        QCOMPARE(generate(ticks), expected);
    }
};

QTEST_GUILESS_MAIN(TestConclusion)
#include "test_conclusion.moc"
