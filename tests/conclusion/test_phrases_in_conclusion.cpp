// Heart, neck, eye, breast, urinary, male, gynaecology, body-surface and leg phrases as the quick
// conclusion generator writes them: paired organs merge into "双" only for equal selections, the
// adnexa and leg rules, and the flags the builders hand back (normal sides, ureters,
// rectouterine effusion, both ovaries).
#include "conclusion/conclusion.h"

#include "findings/catalogue.h"
#include "support/selection_words.h"

#include <QTest>

using namespace lumeso;

namespace {

// "right_eye:ad left_eye" ticks the right eye with picks "ad" and the left eye with none.
QString conclude(const QString& ticks) {
    // Splitting skips empty parts, so repeated spaces between ticks are harmless.
    // test::selectionOf builds the Selection that generateConclusion turns into numbered lines.
    return conclusion::generateConclusion(test::selectionOf(ticks.split(u' ', Qt::SkipEmptyParts)));
}

}  // namespace

class TestPhrasesInConclusion : public QObject {
    Q_OBJECT
private slots:
    void generated_data() {
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<QString>("expected");
        // Merging into 双 needs identical code strings. "da" and "ad" pick the same findings but
        // stay as separate right and left sentences, while "ad" with "ad" merges.
        QTest::newRow("right_eye:da left_eye:ad")
            << QStringLiteral("right_eye:da left_eye:ad")
            << QStringLiteral("1、右眼白内障伴玻璃体出血。左眼白内障伴玻璃体出血。\r\n");
        QTest::newRow("right_eye:ad left_eye:ad")
            << QStringLiteral("right_eye:ad left_eye:ad") << QStringLiteral("1、双眼白内障伴玻璃体出血。\r\n");
        // "ij" and "ji" also differ in order only, so the two breasts are not merged.
        QTest::newRow("right_breast:ij left_breast:ji")
            << QStringLiteral("right_breast:ij left_breast:ji")
            << QStringLiteral("1、右乳腺积乳囊肿伴乳腺囊肿。左乳腺积乳囊肿伴乳腺囊肿。\r\n");
        // The numbered abnormal lines end with \r\n. The line for organs without findings comes
        // after them with no trailing line break.
        QTest::newRow("right_breast:aci left_breast:aci thyroid")
            << QStringLiteral("right_breast:aci left_breast:aci thyroid")
            << QStringLiteral("1、双乳腺硬化腺病型增生伴乳腺囊肿。\r\n2、甲状腺未见明显异常声像。");
        QTest::newRow("right_kidney:dc left_kidney:dc")
            << QStringLiteral("right_kidney:dc left_kidney:dc")
            << QStringLiteral("1、双输尿管近段扩张伴双肾轻度积液(考虑双输尿管远段结石可能)。\r\n");
        // The left kidney has no codes, so the left kidney and its ureter appear together in the
        // line of organs without findings.
        QTest::newRow("right_kidney:b left_kidney")
            << QStringLiteral("right_kidney:b left_kidney")
            << QStringLiteral("1、右输尿管膀胱壁内段结石。\r\n2、左肾左输尿管未见明显异常声像。");
        QTest::newRow("right_kidney:x left_kidney:h")
            << QStringLiteral("right_kidney:x left_kidney:h")
            << QStringLiteral("1、右肾未探及。左肾囊肿。\r\n2、左输尿管未见明显异常声像。");
        QTest::newRow("right_testis:ba left_testis:ab")
            << QStringLiteral("right_testis:ba left_testis:ab")
            << QStringLiteral("1、右睾丸炎伴睾丸鞘膜积液。左睾丸炎伴睾丸鞘膜积液。\r\n");
        QTest::newRow("right_testis:e left_testis:e")
            << QStringLiteral("right_testis:e left_testis:e") << QStringLiteral("1、双精索静脉曲张。\r\n");
        QTest::newRow("carotid:ah") << QStringLiteral("carotid:ah") << QStringLiteral("1、双侧颈动脉内中膜增厚。\r\n");
        // The subclavian steal rule from the phrase test carries over: "qr" yields the right-side
        // text alone.
        QTest::newRow("carotid:qr thyroid") << QStringLiteral("carotid:qr thyroid")
                                            << QStringLiteral("1、右锁骨下动脉盗血。\r\n2、甲状腺未见明显异常声像。");
        // One organ with codes for both vesicles: g names the right side only, so the left side
        // moves to the line for organs without findings.
        QTest::newRow("seminal_vesicles:ga") << QStringLiteral("seminal_vesicles:ga")
                                             << QStringLiteral("1、右精囊未探及。\r\n2、左侧精囊未见明显异常声像。");
        QTest::newRow("right_adnexa:ea left_adnexa:ea")
            << QStringLiteral("right_adnexa:ea left_adnexa:ea")
            << QStringLiteral("1、双附件囊性回声（卵泡囊肿可能）伴囊性占位（巧克力囊肿可能）。\r\n");
        // As with eyes, "ae" against "ea" blocks the merge into 双附件.
        QTest::newRow("right_adnexa:ae left_adnexa:ea")
            << QStringLiteral("right_adnexa:ae left_adnexa:ea")
            << QStringLiteral("1、右附件囊性回声（卵泡囊肿可能）伴囊性占位（巧克力囊肿可能）。左附件囊性回声（卵泡囊肿"
                              "可能）伴囊性占位（巧克力囊肿可能）。\r\n");
        // Only the right adnexa is ticked, yet c's bothOvaries value turns the line into 双附件, and
        // the left adnexa gets no line of its own.
        QTest::newRow("right_adnexa:c") << QStringLiteral("right_adnexa:c")
                                        << QStringLiteral("1、双附件多囊卵巢。\r\n");
        QTest::newRow("right_leg_vessels:ka left_leg_vessels:ka")
            << QStringLiteral("right_leg_vessels:ka left_leg_vessels:ka")
            << QStringLiteral(
                   "1、右下肢动脉硬化闭塞症，右下肢深静脉血栓形成。左下肢动脉硬化闭塞症，左下肢深静脉血栓形成。\r\n");
        // A leg with no codes goes to the line for organs without findings, as its own vessel-scan
        // sentence.
        QTest::newRow("right_leg_vessels left_leg_vessels:hl")
            << QStringLiteral("right_leg_vessels left_leg_vessels:hl")
            << QStringLiteral("1、左下肢血栓性静脉炎，左下肢深静脉瓣功能不全。\r\n2、右下肢血管扫查未见明显异常声像。");
        QTest::newRow("uterus:hx right_adnexa left_adnexa")
            << QStringLiteral("uterus:hx right_adnexa left_adnexa")
            << QStringLiteral("1、子宫浆膜下肌瘤。\r\n2、子宫直肠窝积液。\r\n3、双侧附件未见明显异常声像。");
        // When nothing is normal, the effusion line is the last line and keeps its \r\n.
        QTest::newRow("early_pregnancy:ai") << QStringLiteral("early_pregnancy:ai")
                                            << QStringLiteral("1、双子宫伴宫内早孕。\r\n2、子宫直肠窝积液。\r\n");
        QTest::newRow("body_surface:0a liver")
            << QStringLiteral("body_surface:0a liver")
            << QStringLiteral("1、皮下椭圆形结节（考虑淋巴结反应性增生），腹股沟区囊实混合性肿物（考虑股疝）。\r\n2、肝"
                              "未见明显异常声像。");
        QTest::newRow("mid_late_pregnancy:cd uterus")
            << QStringLiteral("mid_late_pregnancy:cd uterus")
            << QStringLiteral("1、单活胎头位晚孕，双侧肾窦分离。\r\n2、子宫未见明显异常声像。");
    }
    void generated() {
        QFETCH(QString, ticks);
        QFETCH(QString, expected);
        QCOMPARE(conclude(ticks), expected);
    }
};

QTEST_GUILESS_MAIN(TestPhrasesInConclusion)
#include "test_phrases_in_conclusion.moc"
