/*
 * Checks the thyroid, breast and stomach finding describers against whole expected texts, using
 * the same shared row columns and verifyRow helper as the other describer tests. The rows single
 * out how picks combine. Some replace a base clause, with the last pick in rule order winning.
 * Some add clauses in rule order whatever the typed order. Some empty or reset a slot of the
 * normal text. Two more slots pass each organ's code run, one to the shared join check and one
 * asserting that each text is a single sentence.
 */
#include "describer_test_support.h"

#include <QTest>

using namespace lumeso::findings;

class TestDescribersThyroidBreastStomach : public QObject {
    Q_OBJECT
private slots:
    // The thyroid measurement opening appears unchanged in every thyroid row, and each pick's
    // clauses go in after it.
    void describes_data() {
        describer_test::addColumns();
        // With a picked, a's enlargement wording takes the place of the asymmetric wording that b
        // gives alone, two rows down.
        QTest::newRow("thyroid simple and nodular goitre, colour")
            << Organ::thyroid << QStringLiteral("ab") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("甲状腺右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，呈弥漫对称增大，包膜规整，侧甲状腺回"
                              "声不均匀，内见多个形态不规则大小不等不均质低/"
                              "中高回声结节，边界模糊，无包膜，一些结节内见薄壁无回声区，最大结节大小mmXmm，CDFI结节内"
                              "血流信号明显少于其周边。")
            << true;
        // In B-mode, f drops the trailing CDFI clause that the same cyst wording carries in the
        // hfgc row.
        QTest::newRow("thyroid cyst, B-mode")
            << Organ::thyroid << QStringLiteral("f") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("甲状腺右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，侧叶内探及一类圆形无回声区，大小mmXm"
                              "mXmm，边界清晰，内见数个条状分隔。")
            << true;
        QTest::newRow("thyroid nodular goitre alone sizes asymmetric")
            << Organ::thyroid << QStringLiteral("b") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("甲状腺右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，两侧叶呈非对称性增大，表面不平，侧甲"
                              "状腺回声不均匀，内见多个形态不规则大小不等不均质低/"
                              "中高回声结节，边界模糊，无包膜，一些结节内见薄壁无回声区，最大结节大小mmXmm。")
            << true;
        QTest::newRow("thyroid subacute thyroiditis has no size phrase")
            << Organ::thyroid << QStringLiteral("d") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("甲状腺右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，侧甲状腺不均匀，见数个形态不规则低回"
                              "声区，边界不清，无包膜，CDFI低回声区血流信号稀疏，周边血流信号略增多。")
            << true;
        // Typed eca, the result keeps a single replacement clause, chosen by rule order rather
        // than by position in the code string.
        QTest::newRow("thyroid replacements: the last in rule order wins")
            << Organ::thyroid << QStringLiteral("eca") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("甲状腺右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，呈弥漫对称增大，包膜规整，实质内条状"
                              "高回声与小的低回声区相间呈网格状改变，CDFI腺体内血流信号略增多。")
            << true;
        // The additions come out in rule order, not the typed hfgc order, and in colour each
        // brings its own CDFI sentence.
        QTest::newRow("thyroid additions in rule order")
            << Organ::thyroid << QStringLiteral("hfgc") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "甲状腺右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，呈弥漫对称增大，包膜规整，腺体回声尚均匀，CDFI"
                   "腺体内血流丰富呈火海征，Vmax>70cm/"
                   "s，侧叶内探及一类圆形低回声团块，大小mmXmmXmm，边界清晰，周围有光滑低回声晕圈，团块内见少量不规则无"
                   "回声区，CDFI见团块周围血管环绕，并从周边进入团块内部，侧叶内探及一类圆形无回声区，大小mmXmmXmm，边"
                   "界清晰，内见数个条状分隔，CDFI无回声区内部及周边未见明显血流信号，侧叶内探及一实质性低回声区，大小m"
                   "mXmmXmm，形态不规则，边缘模糊，内见多粒点状强回声，CDFI见病灶内有多而弯曲、混乱的彩色血流。")
            << true;
        // Expects the final flag false.
        QTest::newRow("breast cystic hyperplasia alone")
            << Organ::right_breast << QStringLiteral("d") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("乳房形态正常，组织层次清，腺体层结构紊乱，回声分布不均，腺体层散在分布短管状或小囊肿样无"
                              "回声区，无回声区后方回声增强，乳头下导管无增宽。")
            << false;
        // The mastitis opening replaces the normal-gland opening, while the duct clause still
        // closes the text.
        QTest::newRow("breast mastitis overrides hyperplasia gland")
            << Organ::left_breast << QStringLiteral("af") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("乳房饱满，腺体层增厚，最厚处厚mm，回声增粗，点钟方向距乳头约mm皮下mm处，局部组织回声减低"
                              "/增高，范围约mmXmmXmm，边界模糊，内部回声不均，CDFI病灶区内部及周边彩色血流信号增多，PW"
                              "呈高速低阻型动脉频谱，乳头下导管无增宽。")
            << true;
        // There is no flow sentence even in a colour report, and the flag is false.
        QTest::newRow("breast lobular hyperplasia, no flow statement")
            << Organ::right_breast << QStringLiteral("a") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("乳房形态正常，组织层次清晰，腺体层厚度正常/"
                              "局部轻度增厚约10-"
                              "15mm，边缘欠平整，腺体层间质回声增强，小叶数目增多，呈粗大斑点状、条纹状低回声，分布欠均"
                              "，乳头下导管无增宽。")
            << false;
        // b's thickened-gland wording leads, and d's cyst wording follows as 腺体层内另见, where d alone
        // reads 腺体层散在分布.
        QTest::newRow("breast fibroadenosis with cystic hyperplasia")
            << Organ::right_breast << QStringLiteral("db") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral(
                   "乳房形态正常，组织层次清，腺体层边缘不平整，腺体层增厚，约15-"
                   "20mm，腺体层结构紊乱，可见高回声区夹杂不规则低回区，呈粗网状/"
                   "蜂窝状结构，腺体层内另见散在分布短管状或小囊肿样无回声区，无回声区后方回声增强，乳头下导管无增宽。")
            << false;
        // c's wording takes the gland slot in place of a's.
        QTest::newRow("breast sclerosing over lobular hyperplasia, B-mode")
            << Organ::right_breast << QStringLiteral("ac") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("乳房形态正常，组织层次清，腺体层边缘不平整，腺体层明显增厚，局部厚度＞20mm，腺体层结构杂"
                              "乱回声增强，可见粗大的高回声团夹杂着少量杂乱低回区呈无包膜结节状/"
                              "簇状结构，边界不清，后方回声衰减，乳头下导管无增宽。")
            << true;
        // g replaces the duct clause that closes every other breast row.
        QTest::newRow("breast plasma cell mastitis sets the duct slot")
            << Organ::left_breast << QStringLiteral("g") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("乳房饱满，腺体层增厚，最厚处厚mm，回声增粗，乳头、乳晕下方见多个明显扩张的乳腺导管，导管"
                              "内透声欠佳，CDFI局部可见点条状彩色血流，PW呈高速低阻型动脉频谱。")
            << true;
        // Each lesion keeps its own clock-position opening, mastitis before abscess, although h is
        // typed first.
        QTest::newRow("breast mastitis then abscess")
            << Organ::left_breast << QStringLiteral("hf") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral(
                   "乳房饱满，腺体层增厚，最厚处厚mm，回声增粗，点钟方向距乳头约mm皮下mm处，局部组织回声减低/"
                   "增高，范围约mmXmmXmm，边界模糊，内部回声不均，点钟方向距乳头约mm皮下mm处，见一不规则混合性回声，大"
                   "小mmXmmXmm，压痛明显，其无回声区内见密集点状回声，加压见液体流动征，乳头下导管无增宽。")
            << true;
        // Six masses typed mlkije come out in table order. In colour each has its own position
        // opening and flow clause, and the duct clause closes the text.
        QTest::newRow("breast masses in table order, colour")
            << Organ::right_breast << QStringLiteral("mlkije") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "乳房大体形态正常，层次清晰，腺体层内腺体分布均匀，点钟方向距乳头约mm皮下mm处，探及一欠均质低回声结"
                   "节，大小mmXmmXmm，纵横比＜1，无分叶，边界清楚，无包膜，CDFI低回声结节内部及周边未见血流信号，点钟方"
                   "向距乳头约mm皮下mm处，见一类圆形囊实混合性回声，大小mmXmmXmm，囊壁局部增厚，实质部分呈不均质高回声"
                   "，无回声区内有漂浮絮状回声，CDFI显示周边囊壁增厚处有血流信号，点钟方向距乳头约mm皮下mm处，见一类圆"
                   "形无回声区，大小mmXmmXmm，边界清晰光滑，内部透声好，后壁回声增强，CDFI内部及边缘未见血流信号，点钟"
                   "方向距乳头约mm皮下mm处，探及一类圆均质低回声团块，大小mmXmmXmm，边界清晰有包膜，后方回声略增强，CDF"
                   "I显示周边极少血流信号，内部未见明显血流信号，点钟方向距乳头约mm皮下mm处，探及一形态不规则低回声团块"
                   "，大小mmXmmXmm，纵横比＞1，边界毛糙，内部回声不均，内可见多粒沙粒样点状高回声，后方声衰减，CDFI团块"
                   "边缘及内部血流信号丰富，PW呈高速高阻型动脉频谱，RI，Vmaxcm/"
                   "s，点钟方向距乳头约mm皮下mm处，探及一类圆形均质低回声团块，大小mmXmmXmm，CDFI团块内见点条状彩色血流"
                   "，RI≥0.7，乳头下导管无增宽。")
            << true;
        // The cyst wording without its CDFI sentence, since this is B-mode.
        QTest::newRow("breast cyst, B-mode")
            << Organ::left_breast << QStringLiteral("i") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("乳房大体形态正常，层次清晰，腺体层内腺体分布均匀，点钟方向距乳头约mm皮下mm处，见一类圆形"
                              "无回声区，大小mmXmmXmm，边界清晰光滑，内部透声好，后壁回声增强，乳头下导管无增宽。")
            << true;
        // e leaves out the normal wall-thickness and fold wording that the j rows keep, and puts
        // its mucosa clause right after the layer clause.
        QTest::newRow("stomach hypertrophic gastritis empties the wall slot")
            << Organ::stomach << QStringLiteral("e") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("胃饮水600mm扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃壁层次均匀清晰连续，粘"
                              "膜层增厚回声粗糙，可见粘膜呈绒球样中高回声团突入胃腔，肌层回声正常，未见明显肿块和溃疡灶"
                              "，胃蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。")
            << false;
        // The text matches the colour row below, CDFI clause included. Only the report type and
        // the final flag differ.
        QTest::newRow("stomach cardia carcinoma keeps its clause in B-mode")
            << Organ::stomach << QStringLiteral("j") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("胃饮水600mm扫查，贲门管壁增厚形态失常层次不清，局部见一不均质低回声包块突向管腔，大小mmX"
                              "mmXmm，管腔明显变窄，液体通过缓慢或受阻，CDFI增厚管壁内见多条细条状彩色血流，胃内未见潴"
                              "留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃"
                              "蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。")
            << false;
        QTest::newRow("stomach cardia carcinoma states flow in colour")
            << Organ::stomach << QStringLiteral("j") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("胃饮水600mm扫查，贲门管壁增厚形态失常层次不清，局部见一不均质低回声包块突向管腔，大小mmX"
                              "mmXmm，管腔明显变窄，液体通过缓慢或受阻，CDFI增厚管壁内见多条细条状彩色血流，胃内未见潴"
                              "留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃"
                              "蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。")
            << true;
        // b replaces the wall clause and also swaps the peristalsis and pylorus wording.
        QTest::newRow("stomach erosive gastritis")
            << Organ::stomach << QStringLiteral("b") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "胃饮水600mm扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃壁层次均匀清晰连续，胃部胃壁呈弥漫"
                   "性、均匀性、对称性增厚，回声减低，粘膜明显水肿，皱襞肿胀，胃部胃腔相对变小，未见明显肿块和溃疡灶，"
                   "胃壁蠕动减弱，幽门管关闭欠佳，十二指肠球形态大小及内部回声未见异常。")
            << false;
        // Of d, c and b, only one mucosa clause survives, picked by rule order.
        QTest::newRow("stomach mucosa: the last in rule order wins")
            << Organ::stomach << QStringLiteral("dcb") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral(
                   "胃饮水600mm扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃壁层次均匀清晰连续，胃部胃壁呈弥漫"
                   "性、均匀性、对称性增厚，回声减低，粘膜层变薄，皱襞稀少，以胃体部或胃窦部改变明显，未见明显肿块和溃"
                   "疡灶，胃壁蠕动减弱，幽门管关闭欠佳，十二指肠球形态大小及内部回声未见异常。")
            << false;
        // The duodenal ulcer wording replaces the normal duodenal bulb ending, and the ptosis
        // measures sit before the wall layer clause.
        QTest::newRow("stomach ptosis, ulcer, polyp, duodenal ulcer over bulbitis")
            << Organ::stomach << QStringLiteral("ihgfa") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral(
                   "胃饮水600mm扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃小弯位于脐下mm，胃下界位于脐下mm，"
                   "胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，胃局部胃壁呈低回声增厚，范围约mmXmm，粘膜面"
                   "可见一mmXmm凹陷，表面附着少量不规则强回声斑，局部壁层次不清，病灶周边粘膜皱襞增粗，胃部见一中/"
                   "低回声小肿块，大小mmXmm，自粘膜面向胃腔内隆起，表面尚光滑，随蠕动而移动但不消失，胃蠕动正常，幽门开"
                   "放自然，十二指肠球部形态欠规则，面积偏小，其前壁可见mmXmm的附壁强回声斑，局部壁呈低回声增厚，球壁粘"
                   "膜皱襞略增粗。")
            << false;
        // l changes three slots: retained food, a pyloric mass with its flow sentence, and a
        // peristalsis ending in place of the pylorus clause.
        QTest::newRow("stomach pyloric carcinoma, colour")
            << Organ::stomach << QStringLiteral("l") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("胃饮水600mm扫查，贲门形态规整，液体通过顺利，胃内见大量潴留食物，胃壁层次均匀清晰连续，"
                              "胃壁厚度正常，粘膜皱襞无明显增粗，幽门管处胃壁不规则增厚，呈一mmXmmXmm包块，层次不清，粘"
                              "膜破溃，表面高低不平，管腔明显变窄，CDFI增厚胃壁内见多条细条状彩色血流，病灶胃壁蠕动僵硬"
                              "，十二指肠球形态大小及内部回声未见异常。")
            << true;
        // In B-mode the varices clause sits right after the cardia clause without a flow sentence,
        // and the stromal tumour's // wording is kept as written.
        QTest::newRow("stomach body carcinoma, stromal tumour, varices, B-mode")
            << Organ::stomach << QStringLiteral("nmk") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("胃饮水600mm扫查，贲门形态规整，液体通过顺利，贲门胃底部粘膜下见多条管状无回声，管径约mm"
                              "，部分扭曲成团，向胃腔内突起，胃内未见潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜"
                              "皱襞无明显增粗，胃壁局限性不规则增厚，最厚达mm，范围达mm，层次紊乱回声减低，其粘膜面见一"
                              "mm深的火山口状凹陷，表面见强回声斑块附着，浆膜连续（或不连续，和周围组织粘连浸润），胃部"
                              "胃壁粘膜下见一欠类圆形低回声实性团块，大小mmXmmXmm，边界清晰，局部粘膜完整//"
                              "局部粘膜表面见一mm溃疡凹陷，周围胃壁层次清晰，病灶胃壁蠕动僵硬，幽门开放自然，十二指肠球"
                              "形态大小及内部回声未见异常。")
            << true;
        // In colour the varices clause follows the cardia carcinoma clause and brings its own CDFI
        // and PW sentence.
        QTest::newRow("stomach varices beside cardia carcinoma, colour")
            << Organ::stomach << QStringLiteral("nj") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "胃饮水600mm扫查，贲门管壁增厚形态失常层次不清，局部见一不均质低回声包块突向管腔，大小mmXmmXmm，管腔"
                   "明显变窄，液体通过缓慢或受阻，CDFI增厚管壁内见多条细条状彩色血流，贲门胃底部粘膜下见多条管状无回声"
                   "，管径约mm，部分扭曲成团，向胃腔内突起，CDFI内见丰富的血流信号，PW为低速静脉频谱，胃内未见潴留食物"
                   "，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃蠕动正常，幽门开"
                   "放自然，十二指肠球形态大小及内部回声未见异常。")
            << true;
    }
    // The shared helper compares each row against the columns from addColumns.
    void describes() { describer_test::verifyRow(); }

    // Each organ gets its code run from a through its last letter.
    void everyPickJoinsCleanly() {
        describer_test::verifyCleanJoins(Organ::thyroid, QStringLiteral("abcdefgh"));
        describer_test::verifyCleanJoins(Organ::right_breast, QStringLiteral("abcdefghijklm"));
        describer_test::verifyCleanJoins(Organ::stomach, QStringLiteral("abcdefghijklmn"));
    }

    // One sentence per organ: the only full stop is the last character, in both report types.
    void everyTextIsOneSentence() {
        // Each entry pairs an organ with the same full code run as the join check above.
        const struct {
            Organ organ;
            const char* codes;
        } selections[] = {
            {Organ::thyroid, "abcdefgh"}, {Organ::right_breast, "abcdefghijklm"}, {Organ::stomach, "abcdefghijklmn"}};
        for (const auto& selection : selections) {
            // Both report types run for every organ, six texts in all.
            for (const ReportType type : {ReportType::Colour, ReportType::BMode}) {
                const QString text = describe(selection.organ, QString::fromLatin1(selection.codes), type).text;
                // The text must hold exactly one full-width full stop, and it must be the last
                // character, so a phrase ending in its own stop raises the count and fails.
                QCOMPARE(text.count(QStringLiteral("。")), 1);
                QVERIFY(text.endsWith(QStringLiteral("。")));
            }
        }
    }
};

// Creates a non-GUI application object and runs every slot of the class.
QTEST_GUILESS_MAIN(TestDescribersThyroidBreastStomach)
#include "test_describers_thyroid_breast_stomach.moc"
