/*
 * Checks, row by row, the exact report text generateDescription builds from a set of ticked paired
 * organs and a report type. Each row turns its ticks into a selection through selectionOf and
 * compares the whole generated string with the expected one. A change to any clause, punctuation
 * mark or joining rule of a describer therefore breaks a row. The rows fix how a described side
 * and a plain normal side are joined, when a shared closing line is added, and when two testis
 * descriptions merge into one.
 */
#include "findings/description.h"
#include "support/selection_words.h"

#include <QTest>

using namespace lumeso::findings;

// The generator's side rules for the paired organs of the heart/neck/eye, breast and
// urinary/male families, with the real describers behind them.
class TestDescriptionPairedOrgans : public QObject {
    Q_OBJECT
private slots:
    // Ticked boxes as "organ" or "organ:codes".
    void pairs_data() {
        // In every row the right side is ticked before the left, and the expected text writes the
        // right side first, so these rows fix that order only for this tick order.
        QTest::addColumn<QStringList>("ticks");
        // The report type changes the wording: the B-mode testis row drops the CDFI and PW clauses
        // that both Colour testis rows carry.
        QTest::addColumn<ReportType>("type");
        QTest::addColumn<QString>("text");
        // A bare left_eye yields the fixed normal-eye text, and no closing line follows it, unlike
        // the breast and kidney rows where a normal left side is written last.
        QTest::newRow("eyes: right described, left beside")
            << QStringList{QStringLiteral("right_eye:a"), QStringLiteral("left_eye")} << ReportType::Colour
            << QStringLiteral("右眼轴长mm，晶状体厚mm，虹膜对称，晶状体囊透明膜回声增强，晶状体内可见斑片状强回声，玻璃"
                              "体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信"
                              "号，视网膜中央动静脉可见。左眼大小形态及结构正常，层次清晰，晶状体和玻璃体透声好，球后组"
                              "织及视神经显示清晰，CDFI眼球壁无血流信号，视网膜中央动静脉可见。");
        // The bare right eye gets the same normal text with the right side named, placed ahead of
        // the described left eye.
        QTest::newRow("eyes: left described, right beside")
            << QStringList{QStringLiteral("right_eye"), QStringLiteral("left_eye:a")} << ReportType::Colour
            << QStringLiteral("右眼大小形态及结构正常，层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰，CDFI眼"
                              "球壁无血流信号，视网膜中央动静脉可见。左眼轴长mm，晶状体厚mm，虹膜对称，晶状体囊透明膜回"
                              "声增强，晶状体内可见斑片状强回声，玻璃体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央"
                              "后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。");
        // Both eyes carry the same code a, yet each side repeats the full description rather than
        // merging into one as the equal testis picks do.
        QTest::newRow("eyes: both described")
            << QStringList{QStringLiteral("right_eye:a"), QStringLiteral("left_eye:a")} << ReportType::Colour
            << QStringLiteral("右眼轴长mm，晶状体厚mm，虹膜对称，晶状体囊透明膜回声增强，晶状体内可见斑片状强回声，玻璃"
                              "体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信"
                              "号，视网膜中央动静脉可见。左眼轴长mm，晶状体厚mm，虹膜对称，晶状体囊透明膜回声增强，晶状"
                              "体内可见斑片状强回声，玻璃体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状"
                              "低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。");
        // With the right breast described and the left only ticked, the shared CDFI closing line
        // is appended after the left side's normal text.
        QTest::newRow("breasts: right described, left beside, closing line")
            << QStringList{QStringLiteral("right_breast:a"), QStringLiteral("left_breast")} << ReportType::Colour
            << QStringLiteral("右侧乳房形态正常，组织层次清晰，腺体层厚度正常/"
                              "局部轻度增厚约10-"
                              "15mm，边缘欠平整，腺体层间质回声增强，小叶数目增多，呈粗大斑点状、条纹状低回声，分布欠均"
                              "，乳头下导管无增宽。左侧乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，"
                              "乳头下导管不宽，未见明确囊、实性占位。CDFI：上述脏器未探及异常血流信号。");
        // When the described side is written last, no closing line is appended, even though the
        // other side is still the plain normal text.
        QTest::newRow("breasts: left described after the right beside text")
            << QStringList{QStringLiteral("right_breast"), QStringLiteral("left_breast:i")} << ReportType::Colour
            << QStringLiteral("右侧乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见"
                              "明确囊、实性占位。左侧乳房大体形态正常，层次清晰，腺体层内腺体分布均匀，点钟方向距乳头约"
                              "mm皮下mm处，见一类圆形无回声区，大小mmXmmXmm，边界清晰光滑，内部透声好，后壁回声增强，CD"
                              "FI内部及边缘未见血流信号，乳头下导管无增宽。");
        // Different codes per side, i for the right and a for the left, give each breast its own
        // describer text, again with no closing line.
        QTest::newRow("breasts: both described")
            << QStringList{QStringLiteral("right_breast:i"), QStringLiteral("left_breast:a")} << ReportType::Colour
            << QStringLiteral("右侧乳房大体形态正常，层次清晰，腺体层内腺体分布均匀，点钟方向距乳头约mm皮下mm处，见一类"
                              "圆形无回声区，大小mmXmmXmm，边界清晰光滑，内部透声好，后壁回声增强，CDFI内部及边缘未见血"
                              "流信号，乳头下导管无增宽。左侧乳房形态正常，组织层次清晰，腺体层厚度正常/"
                              "局部轻度增厚约10-"
                              "15mm，边缘欠平整，腺体层间质回声增强，小叶数目增多，呈粗大斑点状、条纹状低回声，分布欠均"
                              "，乳头下导管无增宽。");
        // A single breast in a B-mode report gives that side's text alone, with no partner text
        // and no closing line.
        QTest::newRow("breasts: left alone, B-mode")
            << QStringList{QStringLiteral("left_breast:a")} << ReportType::BMode
            << QStringLiteral("左侧乳房形态正常，组织层次清晰，腺体层厚度正常/"
                              "局部轻度增厚约10-"
                              "15mm，边缘欠平整，腺体层间质回声增强，小叶数目增多，呈粗大斑点状、条纹状低回声，分布欠均"
                              "，乳头下导管无增宽。");
        // Kidneys follow the breast rule: a described right kidney and a plain left one end with
        // the closing line. The expected texts keep units such as mm with no number before them,
        // so the describers insert no measurements.
        QTest::newRow("kidneys: right described, left normal, closing line")
            << QStringList{QStringLiteral("right_kidney:g"), QStringLiteral("left_kidney")} << ReportType::Colour
            << QStringLiteral("右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，肾窦见一强回声团伴声影，大小"
                              "mmXmm，右输尿管无扩张。左肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均"
                              "匀，肾窦未见分离。左输尿管无扩张。CDFI：上述脏器未探及异常血流信号。");
        // The plain right kidney text puts its ureter clause in a sentence of its own, and nothing
        // is appended after the described left kidney.
        QTest::newRow("kidneys: left described after the right normal text")
            << QStringList{QStringLiteral("right_kidney"), QStringLiteral("left_kidney:h")} << ReportType::Colour
            << QStringLiteral("右肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。右输尿"
                              "管无扩张。左肾大小正常，皮质髓质结构清晰，实质内见一类圆形无回声区凸出肾表面，大小mmXmmX"
                              "mm，壁薄光滑，后方回声增强，CDFI其内未见血流信号，肾窦未见分离，左输尿管无扩张。");
        // With both kidneys described by different codes, each keeps its own text and the closing
        // line is left out.
        QTest::newRow("kidneys: both described")
            << QStringList{QStringLiteral("right_kidney:g"), QStringLiteral("left_kidney:h")} << ReportType::Colour
            << QStringLiteral(
                   "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，肾窦见一强回声团伴声影，大小mmXmm，右输"
                   "尿管无扩张。左肾大小正常，皮质髓质结构清晰，实质内见一类圆形无回声区凸出肾表面，大小mmXmmXmm，壁薄"
                   "光滑，后方回声增强，CDFI其内未见血流信号，肾窦未见分离，左输尿管无扩张。");
        // The codes strings are compared as written: "ba" on both sides collapses into one
        // description of both testes instead of two copies.
        QTest::newRow("testes: equal picks give one description of both")
            << QStringList{QStringLiteral("right_testis:ba"), QStringLiteral("left_testis:ba")} << ReportType::Colour
            << QStringLiteral("双侧睾丸增大，大小mmXmmXmm，包膜完整，内部回声不均匀，可见多个形态不规则片状回声减低区，"
                              "CDFI睾丸内可见丰富彩色血流信号，PW呈高速低阻血流，附睾头大小形态正常，内未见明显占位性回"
                              "声，鞘膜腔内见无回声区，最宽达mm。");
        // "ab" and "ba" name the same picks, yet because the strings differ each testis gets its
        // own text, with identical wording apart from the side.
        QTest::newRow("testes: same picks in another order give two")
            << QStringList{QStringLiteral("right_testis:ab"), QStringLiteral("left_testis:ba")} << ReportType::Colour
            << QStringLiteral("右侧睾丸增大，大小mmXmmXmm，包膜完整，内部回声不均匀，可见多个形态不规则片状回声减低区，"
                              "CDFI睾丸内可见丰富彩色血流信号，PW呈高速低阻血流，附睾头大小形态正常，内未见明显占位性回"
                              "声，鞘膜腔内见无回声区，最宽达mm。左侧睾丸增大，大小mmXmmXmm，包膜完整，内部回声不均匀，"
                              "可见多个形态不规则片状回声减低区，CDFI睾丸内可见丰富彩色血流信号，PW呈高速低阻血流，附睾"
                              "头大小形态正常，内未见明显占位性回声，鞘膜腔内见无回声区，最宽达mm。");
        // In B-mode the plain left testis gets its normal text, and the right one's description
        // keeps every clause except the CDFI and PW ones.
        QTest::newRow("testes: right described, left normal")
            << QStringList{QStringLiteral("right_testis:ab"), QStringLiteral("left_testis")} << ReportType::BMode
            << QStringLiteral(
                   "右侧睾丸增大，大小mmXmmXmm，包膜完整，内部回声不均匀，可见多个形态不规则片状回声减低区，附睾头大小"
                   "形态正常，内未见明显占位性回声，鞘膜腔内见无回声区，最宽达mm。左侧睾丸大小形态正常，包膜完整，实质"
                   "回声细密，分布均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声。");
    }
    // Each run fetches one row's three columns by the names declared in pairs_data; a name or type
    // that differs from the declared column makes QFETCH fail the row.
    void pairs() {
        QFETCH(QStringList, ticks);
        QFETCH(ReportType, type);
        QFETCH(QString, text);
        // On a mismatch QCOMPARE prints both strings, which for these long texts shows which
        // clause differs.
        QCOMPARE(generateDescription(lumeso::test::selectionOf(ticks), type), text);
    }
};

// Expands to a main that runs every private slot under a QCoreApplication, with no GUI
// application.
QTEST_GUILESS_MAIN(TestDescriptionPairedOrgans)
#include "test_description_paired_organs.moc"
