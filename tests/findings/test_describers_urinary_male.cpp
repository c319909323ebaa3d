/*
 * Checks the kidney, bladder, prostate, seminal vesicle and testis describers against exact report
 * texts, one table row per case. Each row gives an organ, a string of pick letters, a report type,
 * a side word, the expected text and a final flag. describes() hands the current row to verifyRow
 * from the support header, and addColumns declares the columns, so every row must stream its
 * values in that column order and with those types. Most rows pin how picks interact: one finding
 * outweighing or replacing another, where added sentences land, and how colour and B-mode forms
 * differ. everyPickJoinsCleanly then runs a support helper over whole letter ranges per organ
 * instead of fixed texts.
 */
#include "describer_test_support.h"

#include <QTest>

using namespace lumeso::findings;

// Qt test object; each private slot is a test function, and describes_data feeds describes by Qt's
// name pairing.
class TestDescribersUrinaryMale : public QObject {
    Q_OBJECT
private slots:
    // Expected texts keep the bare placeholders such as mm, mmXmm and Vmaxcm/s with no numbers in
    // them, so any change to a template's wording, punctuation or clause order breaks the matching
    // row.
    void describes_data() {
        describer_test::addColumns();
        // A single pick still yields the whole kidney sentence, opening with the side word from
        // the side column and closing with the ureter clause. This stone text has no CDFI clause,
        // so the colour type adds nothing here.
        QTest::newRow("kidney stone, colour")
            << Organ::right_kidney << QStringLiteral("g") << ReportType::Colour << QStringLiteral("右")
            << QStringLiteral("右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，肾窦见一强回声团伴声影，大小"
                              "mmXmm，右输尿管无扩张。")
            << false;
        // Three picks collapse to the short not-found sentence alone. The w text (row 41) and the
        // g text (row 13) leave no trace in the output.
        QTest::newRow("kidney not found outweighs everything")
            << Organ::left_kidney << QStringLiteral("wxg") << ReportType::Colour << QStringLiteral("左")
            << QStringLiteral("左肾未探及。") << false;
        // With both a and b picked, only one stone sentence appears, at the bladder entry, and the
        // dilatation above the stone is folded into it.
        QTest::newRow("kidney distal ureter stone before ureter stone")
            << Organ::right_kidney << QStringLiteral("ab") << ReportType::BMode << QStringLiteral("右")
            << QStringLiteral("右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，右输尿管膀胱入口处见一强回声"
                              "团伴声影，大小mmXmm，不随体位移动，强回声团以上输尿管扩张，内径mm。")
            << false;
        // Compare with c alone in the next row: the near-segment dilatation sentence of c is gone,
        // and the stone sentence carries its own dilatation clause. Listing c before a does not
        // change this.
        QTest::newRow("kidney ureter stone before dilatation")
            << Organ::left_kidney << QStringLiteral("ca") << ReportType::BMode << QStringLiteral("左")
            << QStringLiteral("左肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，左输尿管段探及一强回声团伴声"
                              "影，大小mmXmm，距肾盂口mm，强回声团以上输尿管扩张，内径mm。")
            << false;
        // c alone: a dilatation sentence with the distal segment reported as not shown, and no
        // stone.
        QTest::newRow("kidney ureter dilatation")
            << Organ::left_kidney << QStringLiteral("c") << ReportType::BMode << QStringLiteral("左")
            << QStringLiteral("左肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，左输尿管近段扩张mm，远段因肠"
                              "气干扰未显示。")
            << false;
        // The normal size clause is replaced by an enlarged-kidney description with its own size
        // placeholder.
        QTest::newRow("kidney acute failure")
            << Organ::right_kidney << QStringLiteral("v") << ReportType::Colour << QStringLiteral("右")
            << QStringLiteral("右肾明显增大，大小mmXmm，轮廓尚规整，肾实质增厚，回声增高，肾锥体肿大，回声极低，肾窦面"
                              "积缩小，右输尿管无扩张。")
            << false;
        // The colour form keeps the CDFI flow clause; the B-mode row below drops only that clause
        // and is otherwise identical.
        QTest::newRow("kidney small, colour")
            << Organ::right_kidney << QStringLiteral("w") << ReportType::Colour << QStringLiteral("右")
            << QStringLiteral("右肾小，大小mmXmm，轮廓尚规整，皮质回声增强，皮质髓质结构不清晰，肾窦未见分离，CDFI肾内"
                              "血流信号稀少，右输尿管无扩张。")
            << true;
        QTest::newRow("kidney small, B-mode")
            << Organ::right_kidney << QStringLiteral("w") << ReportType::BMode << QStringLiteral("右")
            << QStringLiteral(
                   "右肾小，大小mmXmm，轮廓尚规整，皮质回声增强，皮质髓质结构不清晰，肾窦未见分离，右输尿管无扩张。")
            << true;
        // Two picks give one sentence whose alternatives stay in the text, separated by "/".
        QTest::newRow("kidney mild and moderate hydronephrosis")
            << Organ::left_kidney << QStringLiteral("de") << ReportType::BMode << QStringLiteral("左")
            << QStringLiteral("左肾稍增大，大小mmXmmXmm，轮廓饱满，肾实质轻度变薄/厚度尚正常，肾窦分离mm呈手套状/"
                              "花朵状/烟斗状无回声区，左输尿管无扩张。")
            << false;
        // Beside f, the d pick adds no words of its own: only the severe form appears.
        QTest::newRow("kidney severe hydronephrosis, B-mode")
            << Organ::left_kidney << QStringLiteral("fd") << ReportType::BMode << QStringLiteral("左")
            << QStringLiteral("左肾增大，大小mmXmmXmm，肾实质明显变薄/"
                              "菲薄，肾窦分离mm呈巨大囊腔，内见残存肾柱形成的不完全分隔，左输尿管无扩张。")
            << true;
        // The sponge-kidney text comes first, then two cyst sentences, each carrying its own CDFI
        // clause in colour. The sinus-not-separated clause follows the lesions.
        QTest::newRow("kidney sponge then cysts, colour")
            << Organ::right_kidney << QStringLiteral("ihm") << ReportType::Colour << QStringLiteral("右")
            << QStringLiteral("右肾大小正常，肾髓质轮廓增大，肾锥体呈均匀一致高回声，呈花瓣样放射状排列，肾锥体内可见成"
                              "簇点状强回声，实质内见一类圆形无回声区凸出肾表面，大小mmXmmXmm，壁薄光滑，后方回声增强，"
                              "CDFI其内未见血流信号，肾窦边缘见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强，"
                              "CDFI其内未见血流信号，肾窦未见分离，右输尿管无扩张。")
            << true;
        // h is also picked in row 61, but with j its single-cyst sentence is absent; only the
        // polycystic description remains.
        QTest::newRow("kidney polycystic replaces the cyst")
            << Organ::right_kidney << QStringLiteral("hj") << ReportType::BMode << QStringLiteral("右")
            << QStringLiteral(
                   "右肾增大，大小mmXmmXmm，表面凹凸不平，肾结构紊乱，内见许多大小不等互不连通的囊泡样无回声区，壁薄光"
                   "滑，后方回声增强，最大的无回声区大小mmXmm，肾窦回声受挤压变形，肾窦未见分离，右输尿管无扩张。")
            << true;
        // The three findings are spliced into different places of the base text: one just after
        // the capsule clause, the others after the cortex-medulla clause and before the sinus
        // clause.
        QTest::newRow("kidney calcification, milk of calcium, contusion")
            << Organ::right_kidney << QStringLiteral("rlk") << ReportType::Colour << QStringLiteral("右")
            << QStringLiteral("右肾大小正常，包膜连续，局部见包膜下与肾实质之间有一梭形低回声区，大小mmXmm，皮质髓质结"
                              "构清晰，肾皮质内见一强回声团伴声影，大小mmXmm，实质内见一类圆形无回声区，大小mmXmm，内壁"
                              "光滑，后方回声增强，内见一mmXmm强回声团伴声影，CDFI无回声区未见血流信号，局部肾实质回声"
                              "不规则增强，内见小片回声减低区，肾窦未见分离，右输尿管无扩张。")
            << true;
        // The capsule clause changes to an interrupted capsule; the ureter clause still ends the
        // text.
        QTest::newRow("kidney partial laceration")
            << Organ::left_kidney << QStringLiteral("s") << ReportType::BMode << QStringLiteral("左")
            << QStringLiteral("左肾大小正常，包膜局部连续性中断，皮质髓质结构清晰，局部肾实质见带状低回声区，肾窦未见分"
                              "离，局部肾包膜外见无/低回声区包绕，左输尿管无扩张。")
            << false;
        // The duplex-kidney sinus sentence sits inside the laceration text, and the sinus clause
        // reads as separated instead of not separated.
        QTest::newRow("kidney full laceration with duplex kidney")
            << Organ::left_kidney << QStringLiteral("ut") << ReportType::BMode << QStringLiteral("左")
            << QStringLiteral("左肾大小正常，包膜局部连续性中断，皮质髓质结构清晰，局部肾实质见带状低回声区，内部见两组"
                              "肾窦回声，两者互不相通，上位肾窦较小，肾窦分离，内见不规则低回声，肾包膜外见无/"
                              "低回声区包绕，左输尿管无扩张。")
            << false;
        // Colour form of three tumour findings: each has CDFI clauses and one has a PW clause with
        // a Vmax placeholder. The B-mode row below drops all of these and keeps everything else
        // word for word.
        QTest::newRow("kidney tumours, colour")
            << Organ::right_kidney << QStringLiteral("pon") << ReportType::Colour << QStringLiteral("右")
            << QStringLiteral(
                   "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，实质内见一类圆形欠均质高回声区，大小mmXmmXmm，边缘光"
                   "整，CDFI病灶内未见明显血流信号，实质内见一类圆形欠均质高/"
                   "低回声区，大小mmXmmXmm，边界欠清，CDFI其周边及内部见较多血流信号，PW呈高速低阻动脉血流，Vmaxcm/"
                   "s，肾窦未见分离，肾窦内见一不规则形不均质低回声区，大小mmXmmXmm，边界欠清，后方无声衰减，CDFI其内见"
                   "较多血流信号，右输尿管无扩张。")
            << true;
        QTest::newRow("kidney tumours, B-mode")
            << Organ::right_kidney << QStringLiteral("pon") << ReportType::BMode << QStringLiteral("右")
            << QStringLiteral("右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，实质内见一类圆形欠均质高回声区，大小mmXmmX"
                              "mm，边缘光整，实质内见一类圆形欠均质高/"
                              "低回声区，大小mmXmmXmm，边界欠清，肾窦未见分离，肾窦内见一不规则形不均质低回声区，大小mm"
                              "XmmXmm，边界欠清，后方无声衰减，右输尿管无扩张。")
            << true;
        // g alone gives the stone sentence of row 13; together with q that sentence and the
        // smooth-contour clause are gone, replaced by the tuberculosis text.
        QTest::newRow("kidney tuberculosis replaces the stone sinus")
            << Organ::left_kidney << QStringLiteral("gq") << ReportType::Colour << QStringLiteral("左")
            << QStringLiteral(
                   "左肾大小正常，肾包膜不规则，实质回声不均，内见一形态不规则无回声区，大小mmXmmXmm，无回声区内可见点"
                   "状高回声，肾窦扩张，内壁增厚粗糙，内见多个形态不规则高回声伴声影，左输尿管无扩张。")
            << false;
        // The text ends after the mass's flow clause, with no cavity clause, unlike the base kept
        // in rows 133 and 140.
        QTest::newRow("bladder carcinoma leaves the cavity empty")
            << Organ::bladder << QStringLiteral("i") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "膀胱充盈，膀胱后壁见一菜花状欠均质低回声肿块，大小mmXmmXmm，基底部较宽，不随体位移动，该处膀胱壁粘"
                   "膜层强回声连续性中断，肌层显示不清，膀胱外壁连续性尚可，CDFI肿块内见较丰富血流信号，Vmaxcm/s，RI。")
            << true;
        // The not-shown sentence is the whole output; the b and j texts are dropped.
        QTest::newRow("bladder not shown outweighs everything")
            << Organ::bladder << QStringLiteral("bij") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("膀胱无尿未显示。") << false;
        // The filling clause reads as highly filled, and the stone sentence follows the
        // smooth-wall clause.
        QTest::newRow("bladder stone in a full bladder")
            << Organ::bladder << QStringLiteral("ba") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("膀胱高度充盈，壁光滑连续，膀胱内见一强回声团伴声影，大小mmXmm，可随体位移动。") << false;
        // Three findings, each closed by its own CDFI clause in colour; the smooth-wall and
        // empty-cavity clauses of the base are gone.
        QTest::newRow("bladder clot, ureterocele, diverticulum, colour")
            << Organ::bladder << QStringLiteral("dce") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "膀胱充盈，膀胱壁见一囊肿样无回声区向外膨出，大小mmXmmXmm，与膀胱相通，内壁光滑，CDFI挤压膀胱时连通"
                   "处见彩色信号，侧输尿管膀胱入口处见一囊肿样膨出，大小mmXmmXmm，大小随喷尿呈周期性变化，CDFI喷尿时囊"
                   "肿变小，膀胱内见一形态欠规则低回声团块，大小mmXmmXmm，可随体位移动，CDFI团块内无血流信号。")
            << true;
        // In B-mode the neck-hypertrophy sentence carries no CDFI clause, unlike the colour form
        // in row 140, and the cavity clause still ends the text.
        QTest::newRow("bladder trabeculation, cystitis, neck hypertrophy, B-mode")
            << Organ::bladder << QStringLiteral("ghf") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral(
                   "膀胱充盈，膀胱后壁不规则增厚，最厚处约mm，粘膜层可见数个强回声隆起，肌层浆膜层清晰完整，其余部分膀"
                   "胱壁略厚，约mm，膀胱三角区粘膜片状增厚隆起，肌层回声未见异常，膀胱无回声区与阴道前壁间探及一椭圆形"
                   "低回声区，大小mmXmmXmm，形如前列腺样，略向膀胱内突出，边缘不清晰，腔内未见异常回声。")
            << true;
        // g alone keeps the smooth-wall base and the cavity clause around the hypertrophy
        // sentence.
        QTest::newRow("bladder neck hypertrophy on a smooth wall")
            << Organ::bladder << QStringLiteral("g") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("膀胱充盈，壁光滑连续，膀胱无回声区与阴道前壁间探及一椭圆形低回声区，大小mmXmmXmm，形如前"
                              "列腺样，略向膀胱内突出，边缘不清晰，CDFI低回声区内未见血流信号，腔内未见异常回声。")
            << true;
        // With h, the carcinoma text takes an inner-gland diameter clause, and none of the
        // hyperplasia sentences of c (next row) appear.
        QTest::newRow("prostate carcinoma column over hyperplasia")
            << Organ::prostate << QStringLiteral("ch") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("前列腺大小mmXmmXmm，内腺前后径mm，形态不规则，腺区见一不规则不均质低回声团块，大小mmXmmX"
                              "mm，边缘不清，CDFI其内血流信号丰富，Vmaxcm/s，RI。")
            << true;
        // Two alternative CDFI clauses are both kept, separated by "//".
        QTest::newRow("prostate hyperplasia alternatives")
            << Organ::prostate << QStringLiteral("c") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("前列腺大小mmXmmXmm，包膜完整，形态饱满左右对称，向膀胱腔凸出，内腺呈球形增大，外腺受压变"
                              "薄，内腺与全腺横径比>0.5，内外腺境界清晰回声尚均匀，CDFI前列腺内未探及明显血流信号，//"
                              "CDFI内腺血流增多对称分布。")
            << true;
        QTest::newRow("prostate acute prostatitis, B-mode")
            << Organ::prostate << QStringLiteral("a") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("前列腺大小mmXmmXmm，包膜完整清晰，形态饱满，左右侧不完全对称，实质回声均匀减低。")
            << true;
        // Five picks listed out of order: the sentences follow the describer's rule order, and the
        // base text differs from the normal one kept in row 167.
        QTest::newRow("prostate additions in rule order")
            << Organ::prostate << QStringLiteral("fedgb") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral(
                   "前列腺大小mmXmmXmm，包膜完整清晰，左右侧基本对称，实质回声欠均匀，前列腺内探及一类圆形无回声区，大"
                   "小mmXmm，壁薄光滑，边界清楚，后方回声增强，前列腺内腺见一强回声不伴声影，大小mmXmm，前列腺内外腺之"
                   "间见一强回声伴声影，大小mmXmm，前列腺内位于尿道区域见一强回声团伴声影，大小mmXmm。")
            << true;
        // d alone keeps the whole normal prostate base and appends the calcification sentence.
        QTest::newRow("prostate calcification alone")
            << Organ::prostate << QStringLiteral("d") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("前列腺形态规则，大小mmXmmXmm，包膜连续，实质回声均匀，内外腺比例正常，前列腺内腺见一强回"
                              "声不伴声影，大小mmXmm。")
            << false;
        // Two picks give only the not-shown sentence.
        QTest::newRow("prostate not shown")
            << Organ::prostate << QStringLiteral("gi") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("因膀胱无尿，前列腺未显示。") << true;
        // A single sentence covers both missing vesicles; g adds nothing beside n.
        QTest::newRow("seminal vesicles neither found")
            << Organ::seminal_vesicles << QStringLiteral("ng") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("前列腺基底部后外侧、膀胱后方扫查未探及精囊声像。") << false;
        // The present left side is described first with its stone; the missing right side's
        // sentence comes last.
        QTest::newRow("seminal vesicles right missing, left stone")
            << Organ::seminal_vesicles << QStringLiteral("jg") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("左精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声，左精囊内可见一强回声斑伴声"
                              "影，大小mmXmm，右侧精囊未探及。")
            << false;
        // a's inflammation text for the right side is dropped because that side is missing; only
        // the normal left and the missing-right sentence remain.
        QTest::newRow("seminal vesicles right inflammation not counted when missing")
            << Organ::seminal_vesicles << QStringLiteral("ag") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("左精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声，右侧精囊未探及。") << false;
        // The described right side comes first, with its colour CDFI clause after the stone, and
        // the missing left side's sentence ends the text.
        QTest::newRow("seminal vesicles left missing, right acute with stone, colour")
            << Organ::seminal_vesicles << QStringLiteral("can") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("右精囊大小mmXmm，呈类似椭圆形囊样结构，囊壁模糊，囊内回声减低，右精囊内可见一强回声斑伴"
                              "声影，大小mmXmm，CDFI囊壁血流信号增多，左侧精囊未探及。")
            << true;
        // Right side first, then left. The tumour's two CDFI alternatives stay joined by "/".
        QTest::newRow("seminal vesicles right hypoplasia and tumour, left chronic, colour")
            << Organ::seminal_vesicles << QStringLiteral("fei") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("右精囊大小mmXmm，呈带状低回声区，内部结构不清，CDFI右精囊未探及血流信号，右精囊局部另见"
                              "一欠规则不均质低回声团，大小mmXmmXmm，边界不清，CDFI低回声团内未见血流信号/"
                              "血流信号丰富，左精囊大小mmXmm，呈梭形囊样结构，囊壁僵直稍增厚，囊内点状回声增多，CDFI囊"
                              "壁可见散在分布的点状血流信号。")
            << true;
        // The normal right side comes first, then the left side with all three findings; B-mode
        // leaves out every CDFI clause.
        QTest::newRow("seminal vesicles left hypoplasia, cyst and tumour, B-mode")
            << Organ::seminal_vesicles << QStringLiteral("mkl") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("右精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声，左精囊大小mmXmm，呈带状低回"
                              "声区，内部结构不清，左精囊局部另见一类圆形囊性无回声区，大小mmXmm，壁菲薄，后方回声增强"
                              "，左精囊局部另见一欠规则不均质低回声团，大小mmXmmXmm，边界不清。")
            << true;
        // The cyst is added to the right side, and the normal left side follows unchanged.
        QTest::newRow("seminal vesicles right cyst only")
            << Organ::seminal_vesicles << QStringLiteral("d") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral(
                   "右精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声，右精囊局部另见一类圆形囊性无回声区，大"
                   "小mmXmm，壁菲薄，后方回声增强，左精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声。")
            << false;
        // right_testis with side 双: the text speaks of both testes and both epididymides, so the
        // side word comes from the side column, not from the organ.
        QTest::newRow("testes together start with both sides")
            << Organ::right_testis << QStringLiteral("d") << ReportType::Colour << QStringLiteral("双")
            << QStringLiteral(
                   "双侧睾丸大小形态正常，包膜完整，实质回声细密均匀，内未见明显异常回声，双附睾增大，以头尾部为重，表"
                   "面尚光滑，头尾部实质回声减低不均，CDFI附睾内低回声区可见丰富彩色血流信号，PW呈高速低阻血流。")
            << true;
        // The normal epididymis sentence is kept after the orchitis text.
        QTest::newRow("testis orchitis, B-mode")
            << Organ::left_testis << QStringLiteral("a") << ReportType::BMode << QStringLiteral("左")
            << QStringLiteral("左侧睾丸增大，大小mmXmmXmm，包膜完整，内部回声不均匀，可见多个形态不规则片状回声减低区，"
                              "附睾头大小形态正常，内未见明显占位性回声。")
            << true;
        // Torsion drops the normal epididymis sentence; its CDFI clause covers both testis and
        // epididymis.
        QTest::newRow("testis torsion empties the epididymis")
            << Organ::right_testis << QStringLiteral("c") << ReportType::Colour << QStringLiteral("右")
            << QStringLiteral("右侧睾丸稍增大，大小mmXmmXmm，包膜完整，内部回声减低，可见多个形态不规则片状回声减低区，"
                              "CDFI睾丸及附睾内未见血流信号，鞘膜腔内见少量无回声区包绕睾丸。")
            << true;
        // In B-mode with b, the hydrocele sentence replaces torsion's small-fluid clause, and the
        // CDFI clause is gone.
        QTest::newRow("testis hydrocele beside torsion")
            << Organ::right_testis << QStringLiteral("cb") << ReportType::BMode << QStringLiteral("右")
            << QStringLiteral("右侧睾丸稍增大，大小mmXmmXmm，包膜完整，内部回声减低，可见多个形态不规则片状回声减低区，"
                              "鞘膜腔内见无回声区，最宽达mm。")
            << true;
        // b alone is appended after the normal testis and epididymis sentences.
        QTest::newRow("testis hydrocele alone")
            << Organ::left_testis << QStringLiteral("b") << ReportType::Colour << QStringLiteral("左")
            << QStringLiteral("左侧睾丸大小形态正常，包膜完整，实质回声细密均匀，内未见明显异常回声，附睾头大小形态正常"
                              "，内未见明显占位性回声，鞘膜腔内见无回声区，最宽达mm。")
            << false;
        QTest::newRow("testis varicocele, B-mode")
            << Organ::left_testis << QStringLiteral("e") << ReportType::BMode << QStringLiteral("左")
            << QStringLiteral("左侧睾丸大小形态正常，包膜完整，实质回声细密均匀，内未见明显异常回声，附睾头大小形态正常"
                              "，内未见明显占位性回声，精索走行区见多发迂曲管状无回声，内径≥2mm。")
            << true;
    }
    // Fetches the current row's columns and compares describe() against them through the support
    // helper.
    void describes() { describer_test::verifyRow(); }

    // Runs the helper over every letter in each range given: 24 for the kidney, 10 for the
    // bladder, 9 for the prostate, 14 for the seminal vesicles and 5 for the testis. Letters
    // outside these ranges are not covered.
    void everyPickJoinsCleanly() {
        // Only the right kidney and the left testis are run, with their side words; the unsided
        // organs rely on the helper's default side.
        describer_test::verifyCleanJoins(
            Organ::right_kidney, QStringLiteral("abcdefghijklmnopqrstuvwx"), QStringLiteral("右"));
        describer_test::verifyCleanJoins(Organ::bladder, QStringLiteral("abcdefghij"));
        describer_test::verifyCleanJoins(Organ::prostate, QStringLiteral("abcdefghi"));
        describer_test::verifyCleanJoins(Organ::seminal_vesicles, QStringLiteral("abcdefghijklmn"));
        describer_test::verifyCleanJoins(Organ::left_testis, QStringLiteral("abcde"), QStringLiteral("左"));
    }
};

// Builds a main without a GUI application. The moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDescribersUrinaryMale)
#include "test_describers_urinary_male.moc"
