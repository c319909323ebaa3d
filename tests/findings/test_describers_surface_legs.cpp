/*
 * Checks the finding describers for appendix, intestine, body surface and leg vessels against
 * whole expected texts, then checks how the report generator places adnexa and leg texts. The
 * describesPicks_data rows feed describer_test::verifyRow through Qt's data-driven pattern. Each
 * row holds an organ, a code string, a report type, a side word, the expected text and a flag. The
 * desc helper builds the expected generator output out of describe() results, so the generator
 * rows test placement, side-word prefixes and line breaks rather than phrase wording. A separate
 * slot round-trips every phrase, gynaecology ones included, through the GBK codec.
 */
#include "describer_test_support.h"

#include "common/gbk.h"
#include "findings/description.h"
#include "support/selection_words.h"

using namespace lumeso::findings;

namespace {

// Short aliases for the two report types, so the expected-text expressions in the generator rows
// stay readable.
constexpr ReportType colour = ReportType::Colour;
constexpr ReportType bMode = ReportType::BMode;

// Returns only the text member of describe()'s result. The codes arrive as a C string and are
// widened with fromLatin1, which is exact for the ASCII code letters used here. The side word
// defaults to empty, which is what the organs without a left or right variant get in the rows
// below.
QString desc(Organ organ, const char* codes, ReportType type, const QString& sideWord = {}) {
    return describe(organ, QString::fromLatin1(codes), type, sideWord).text;
}

}  // namespace

// Qt Test object: each private slot is a test function, and a slot with a matching _data slot runs
// once per row that the _data slot adds.
class TestDescribersSurfaceLegs : public QObject {
    Q_OBJECT
private slots:
    // Rows generated from the phrase tables' source text.
    void describesPicks_data() {
        // The shared helper sets up the columns, so each newRow below must stream its values in
        // that order: organ, code string, report type, side word, expected text, then the flag.
        describer_test::addColumns();
        // With e picked beside another pick, the stone clause reads 管腔内另见. With e alone, two rows
        // down, it reads 管腔内见.
        QTest::newRow("appendix b+e")
            << Organ::appendix << QStringLiteral("eb") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "右下腹阑尾区探及一低回声盲管样结构，盲端游离，另一端接盲肠，无蠕动，长约mm，直径>"
                   "10mm，管壁毛糙呈强弱相间回声，厚mm，管腔内呈弱回声散在点状回声，管腔内另见一强回声团伴声影，大小mmX"
                   "mm，管壁周围见少许无回声区，周边见增厚的高回声脂肪组织聚集，CDFI管壁及周边血流信号增多。")
            << true;
        // a and c both come from the a-d group, and only a's base text appears although c is typed
        // first. The typed order of the code string therefore does not decide the winner.
        QTest::newRow("appendix a+c+e: first of a-d wins")
            << Organ::appendix << QStringLiteral("cea") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("右下腹阑尾区探及一低回声盲管样结构，盲端游离，另一端接盲肠，无蠕动，长约mm，直径7-"
                              "10mm，管壁层次清晰，纵切呈多层管壁征，横切呈同心圆征，管腔内呈均匀弱回声，管腔内另见一强"
                              "回声团伴声影，大小mmXmm，CDFI管壁内有点条状血流信号，周边血流信号增多。")
            << true;
        // In B-mode the text stops after the stone clause with no CDFI sentence. The base is the
        // same as in the a-based row above.
        QTest::newRow("appendix e alone bmode")
            << Organ::appendix << QStringLiteral("e") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("右下腹阑尾区探及一低回声盲管样结构，盲端游离，另一端接盲肠，无蠕动，长约mm，直径7-"
                              "10mm，管壁层次清晰，纵切呈多层管壁征，横切呈同心圆征，管腔内呈均匀弱回声，管腔内见一强回"
                              "声团伴声影，大小mmXmm。")
            << true;
        // The parenthesised clause is part of d's phrase and is expected verbatim, brackets
        // included.
        QTest::newRow("appendix d without faecalith")
            << Organ::appendix << QStringLiteral("d") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("右下腹阑尾区探及一mmXmmXmm形态不规则杂乱不均的弱回声区，位置固定，边界模糊，("
                              "内见一管壁粗糙模糊的低回声盲管样结构，管径mm，长约mm，)"
                              "弱回声区周边见增厚的高回声脂肪组织聚集包裹，CDFI病灶周边可见血流信号。")
            << true;
        QTest::newRow("intestine a+d bmode")
            << Organ::intestine << QStringLiteral("da") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral(
                   "腹部扫查见腹部肠管扩张积液，内径mm，扩张肠壁变薄/水肿增厚，粘膜皱襞呈长鱼刺状，肠管蠕动增强/"
                   "减弱，可见肠腔内液体往返流动或漩涡样流动，右下腹部探及一包块样回声，大小mmXmmXmm，纵切面中央为带状"
                   "高回声，两侧呈对称的多层结构，呈套袖征，横切面呈同心圆征，外圆轮廓光滑完整，外圆内呈较厚的环状低回"
                   "声，部分肠管扩张蠕动亢进。")
            << true;
        // A colour report whose expected text has no CDFI clause at all, with the final flag
        // false.
        QTest::newRow("intestine c alone")
            << Organ::intestine << QStringLiteral("c") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("腹部扫查见腹部肠管扩张积液，内径mm，扩张肠壁变薄/"
                              "水肿增厚，扩张肠管呈较大的分节袋状，皱襞粗大呈火柴头状，肠管蠕动增强/"
                              "减弱，可见肠腔内液体往返流动或漩涡样流动。")
            << false;
        // The // inside the expected flow wording is part of the phrase and is kept as written.
        QTest::newRow("intestine f+b colour")
            << Organ::intestine << QStringLiteral("fb") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "腹部扫查见腹部肠管扩张积液，内径mm，扩张肠壁变薄/水肿增厚，粘膜皱襞短而稀疏，肠管蠕动增强/"
                   "减弱，可见肠腔内液体往返流动或漩涡样流动，腹部扫查见腹部肠系膜间多个大小不等的椭圆形低回声结节，最"
                   "大的大小mmXmmXmm，纵横比＞2，边界清楚，表面光滑，内部回声尚均，中央回声略高周边回声略低，可见类似肾"
                   "门样结构，CDFI结节内及门区未见明显血流信号，//"
                   "CDFI结节内见点状血流信号，结节门区可见点条状血流信号。")
            << true;
        QTest::newRow("body surface e bmode")
            << Organ::body_surface << QStringLiteral("e") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，隐约可见包膜，中央回声略"
                              "高周边回声极低而均匀，可见类似肾门样结构。")
            << true;
        // 0 is accepted as a code beside the letters. Per the row name the two phrases follow code
        // order, and they are joined with nothing more than the first one's full stop.
        QTest::newRow("body surface 0+a in code order")
            << Organ::body_surface << QStringLiteral("0a") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，内部回声尚均，中央回声略高周边回声"
                   "略低，可见类似肾门样结构，CDFI结节内及门区未见明显血流信号。//"
                   "CDFI结节内见点状血流信号，结节门区可见点条状血流信号，Vmax4.2±0.21cm/"
                   "s，RI0.50±0."
                   "03。大腿根部腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带下方，股静脉内上方，"
                   "呈囊袋状，内偶见肠管蠕动，CDFI可见包块位于股静脉内上方，包块内容物可探及少许斑点状血流信号。")
            << true;
        QTest::newRow("body surface l mended")
            << Organ::body_surface << QStringLiteral("l") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("皮下mm处见一类圆形低回声肿物，大小mmXmmXmm，与周围组织分界清晰，有包膜，内部回声分布均匀"
                              "，CDFI肿物内无血流信号。")
            << true;
        // Leg texts are paragraphs, each opened by four spaces and closed by CR LF, with the side
        // word 右 written into each paragraph. Picking one vein finding still yields the normal
        // artery paragraph before it and the normal other-vein paragraph after it.
        QTest::newRow("right leg h")
            << Organ::right_leg_vessels << QStringLiteral("h") << ReportType::Colour << QStringLiteral("右")
            << QStringLiteral(
                   "    "
                   "右股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光"
                   "滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速等在正常范围。\r\n    "
                   "右静脉管径增宽，内径约mm，管壁光滑，静脉瓣相对短小，边缘较模糊，探头加压后管腔能被完全压瘪，CDFI增"
                   "宽的静脉血流信号充盈完整，瓦氏试验、远端肢体挤压试验静脉内探及持续反流信号约秒。\r\n    "
                   "右下肢其他静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后"
                   "管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。\r"
                   "\n")
            << true;
        // The same pick in B-mode: only the described vein paragraph loses its CDFI and reflux
        // wording, and both normal paragraphs match the colour row word for word.
        QTest::newRow("right leg h bmode")
            << Organ::right_leg_vessels << QStringLiteral("h") << ReportType::BMode << QStringLiteral("右")
            << QStringLiteral(
                   "    "
                   "右股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光"
                   "滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速等在正常范围。\r\n    "
                   "右静脉管径增宽，内径约mm，管壁光滑，静脉瓣相对短小，边缘较模糊，探头加压后管腔能被完全压瘪。\r\n   "
                   " 右下肢其他静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后"
                   "管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。\r"
                   "\n")
            << true;
        // The code strings in the leg rows are typed out of order (jkca, lig). The paragraphs
        // still come out as described arteries, the normal other-artery paragraph, described
        // veins, then the normal other-vein paragraph.
        QTest::newRow("left leg a+c+k+j")
            << Organ::left_leg_vessels << QStringLiteral("jkca") << ReportType::Colour << QStringLiteral("左")
            << QStringLiteral(
                   "    "
                   "左动脉内膜粗糙，管壁增厚，回声增强，血管呈不规则扭曲，在动脉管腔内见一高/"
                   "低回声附壁斑块，大小mmXmmXmm，形态不规则，表面不光滑，内部回声不均，斑块处管腔变窄，内径mm//"
                   "斑块处管腔闭塞，CDFI斑块处血流形态不规则，血流变细，局部血流色彩明亮呈五彩镶嵌血流，PW频带增宽，峰"
                   "值流速cm/s，RI，舒张期反向血流消失。//CDFI闭塞处彩色血流信号中断，PW闭塞处及下端未见血流信号。\r\n "
                   "   "
                   "左动脉管腔内见一实性低、高回声团块填塞血管腔，大小mmXmmXmm，近心端较整齐，内部回声不均，CDFI（团块"
                   "完全栓塞血管）彩色血流于栓塞部位突然中断，于中断处出现红蓝血流，PW血管栓塞处及远端无血流频谱。//"
                   "CDFI（团块不完全栓塞血管）团块边缘见彩色血流呈不规则细条状或红蓝色点状，远端动脉通畅可见彩色血流，"
                   "但充盈欠佳，色彩暗淡，血流变细，PW栓塞区域内血流速度快，频窗消失，远端血流呈低速低阻，单相连续性，"
                   "酷似静脉血流频谱。\r\n    "
                   "左下肢其他动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内"
                   "血流信号充盈完整，PW频谱形态、流速等在正常范围。\r\n    "
                   "左静脉管径增宽，静脉至静脉水平段管腔内可见实质性回声低、等回声团部分/"
                   "完全占据血管腔，探头加压管腔不能被压瘪。左侧下肢及足部皮下浅筋膜层增厚，回声轻度增强，深浅筋膜之间"
                   "可探及不规则低回声带，散布于增厚的浅筋膜层的深面，以小腿下端及足背部为重。CDFI(完全栓塞时)"
                   "病变处及其近端无彩色血流信号，PW病变区及其近、远端未取到血流频谱信号。//"
                   "CDFI(部分栓塞时)"
                   "于低、等回声团边缘或中间有条带状或点状彩色血流，血流束明显变细，粗细不一，PW非病变部位取样时可探及"
                   "连续性血流频谱，不随呼吸运动而变化。\r\n    "
                   "左隐静脉增宽，内径约mm，其远端浅静脉扩张纡曲，探头加压后管腔能被完全压瘪，内膜光滑，管腔内透声好，C"
                   "DFI "
                   "左隐静脉及其远端浅静脉血流信号充盈完整，瓦氏试验、远端肢体挤压试验隐静脉探及持续反流信号约秒。\r\n "
                   "   "
                   "左下肢其他静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后"
                   "管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。\r"
                   "\n")
            << true;
        QTest::newRow("left leg g+i+l bmode")
            << Organ::left_leg_vessels << QStringLiteral("lig") << ReportType::BMode << QStringLiteral("左")
            << QStringLiteral("    "
                              "左动脉血管形态结构失常，动、静脉局限性扩张呈梭形，内径分别为mm、mm，血管内呈一致性暗区，"
                              "动静脉之间见一洞口状/管状异常瘘口连通动静脉。\r\n    "
                              "左下肢其他动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，"
                              "CDFI管腔内血流信号充盈完整，PW频谱形态、流速等在正常范围。\r\n    "
                              "左静脉局部曲张，管径增宽明显，管壁不均匀增厚，管壁回声增强，血管腔内可见实质性低、等回声"
                              "团部分/完全占据血管腔，探头加压管腔不能被压瘪。\r\n    "
                              "左下肢处探及扩张的穿静脉，内径约mm，扩张的穿静脉相对应的皮下浅筋膜层增厚，回声减低，其内"
                              "可见扩张的浅静脉。\r\n    "
                              "左下肢其他静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，"
                              "探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压"
                              "试验未见异常反流。\r\n")
            << true;
        // With only an artery pick, the veins get one normal paragraph that names each vein, in
        // place of the other-vein wording used when a vein is described.
        QTest::newRow("right leg arteries only")
            << Organ::right_leg_vessels << QStringLiteral("f") << ReportType::Colour << QStringLiteral("右")
            << QStringLiteral("    "
                              "右动脉局部动脉壁内膜分离，分离的内膜呈线状回声将管腔分隔成真假两个腔，分离的内膜回声随心"
                              "动周期不停地摆动，收缩期摆动的方向指向假腔，CDFI真腔中血流正常/"
                              "轻度紊乱，假腔内呈紊乱血流信号，假腔入口处血流收缩期由真腔流向假腔，舒张期由假腔流向真腔"
                              "，PW真腔血流速度与正常基本相同，为层流频谱，假腔中血流缓慢/"
                              "测不到血流信号，入口处探及收缩期由真腔流向假腔和舒张期由假腔流入真腔的血流频谱。\r\n    "
                              "右下肢其他动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，"
                              "CDFI管腔内血流信号充盈完整，PW频谱形态、流速等在正常范围。\r\n    "
                              "右股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示"
                              "清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示"
                              "血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。\r\n")
            << true;
    }
    // The shared helper compares each row, reading the columns that addColumns set up.
    void describesPicks() { describer_test::verifyRow(); }

    // Each organ gets its code run from a through its last letter, plus 0 for body surface. The
    // right-leg run needs the side word, as in the leg rows above.
    void everyPickJoinsCleanly() {
        describer_test::verifyCleanJoins(Organ::appendix, QStringLiteral("abcde"));
        describer_test::verifyCleanJoins(Organ::intestine, QStringLiteral("abcdef"));
        describer_test::verifyCleanJoins(Organ::body_surface, QStringLiteral("abcdefghijklmnopqrstuvwxyz0"));
        describer_test::verifyCleanJoins(
            Organ::right_leg_vessels, QStringLiteral("abcdefghijkl"), QStringLiteral("右"));
    }

    // The report and the archive store GBK: every phrase of these describers and of the
    // gynaecology ones must survive the round trip.
    void everyTextIsGbk() {
        // Appendix codes are split into a, be, c and de because the a-d group yields one winner
        // (see the a+c+e row), so only separate picks reach each of those phrases. Most other
        // organs take their full run in one call.
        const QList<std::pair<Organ, QString>> allPicks = {
            {Organ::uterus, QStringLiteral("abcdefghijklmnopqrstuvwx")},
            {Organ::very_early_pregnancy, QStringLiteral("abcdefghijk")},
            {Organ::early_pregnancy, QStringLiteral("abcdefghijklmno")},
            {Organ::early_pregnancy, QStringLiteral("p")},
            {Organ::right_adnexa, QStringLiteral("abcdefghijklmno")},
            {Organ::appendix, QStringLiteral("a")},
            {Organ::appendix, QStringLiteral("be")},
            {Organ::appendix, QStringLiteral("c")},
            {Organ::appendix, QStringLiteral("de")},
            {Organ::intestine, QStringLiteral("abcdef")},
            {Organ::body_surface, QStringLiteral("abcdefghijklmnopqrstuvwxyz0")},
            {Organ::left_leg_vessels, QStringLiteral("abcdefghijkl")},
        };
        for (const auto& [organ, codes] : allPicks) {
            // Every organ is described in colour with the side word 左. qPrintable's buffer lives
            // until the end of this statement, which covers desc's use of it.
            const QString text = desc(organ, qPrintable(codes), colour, QStringLiteral("左"));
            // Fails for any text that does not come back identical after encode then decode.
            QCOMPARE(lumeso::gbk::decode(lumeso::gbk::encode(text)), text);
        }
    }

    // The generator's arrangement of the adnexa (side words, both ovaries) and of the legs
    // (line breaks, normal texts beside a described leg). Ticked boxes as "organ" or
    // "organ:codes".
    void generatorArrangesAdnexaAndLegs_data() {
        // ticks holds one entry per ticked box: a bare organ name when no codes are picked, or
        // organ:codes.
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<ReportType>("type");
        QTest::addColumn<QString>("text");
        // Only the right text appears, with no 右 prefix, and the unpicked left adnexa adds
        // nothing.
        QTest::newRow("adnexa: right speaks of both ovaries, left not picked")
            << QStringList{QStringLiteral("right_adnexa:c"), QStringLiteral("left_adnexa")} << ReportType::Colour
            << QString(desc(Organ::right_adnexa, "c", colour));
        // Here the right pick a drops out, and the left text stands alone without a 左 prefix.
        QTest::newRow("adnexa: left speaks of both ovaries and stands alone")
            << QStringList{QStringLiteral("right_adnexa:a"), QStringLiteral("left_adnexa:d")} << ReportType::Colour
            << QString(desc(Organ::left_adnexa, "d", colour));
        // When both sides are described, each text gets its side word in front, right before left.
        QTest::newRow("adnexa: both described with side words")
            << QStringList{QStringLiteral("right_adnexa:a"), QStringLiteral("left_adnexa:b")} << ReportType::Colour
            << QString(QStringLiteral("右") + desc(Organ::right_adnexa, "a", colour) + QStringLiteral("左")
                       + desc(Organ::left_adnexa, "b", colour));
        // A lone right adnexa description keeps its 右 prefix, in B-mode too.
        QTest::newRow("adnexa: right alone, B-mode")
            << QStringList{QStringLiteral("right_adnexa:a")} << ReportType::BMode
            << QString(QStringLiteral("右") + desc(Organ::right_adnexa, "a", bMode));
        // A bare right_adnexa tick contributes a fixed normal sentence, placed before 左 and the
        // left description.
        QTest::newRow("adnexa: left described after the right normal text")
            << QStringList{QStringLiteral("right_adnexa"), QStringLiteral("left_adnexa:b")} << ReportType::Colour
            << QString(QStringLiteral("右侧附件区未见明显异常回声。左") + desc(Organ::left_adnexa, "b", colour));
        // Pick m leaves the text without a CDFI statement, so the generator appends the closing
        // CDFI line.
        QTest::newRow("adnexa: solid tumour states no CDFI, closing line")
            << QStringList{QStringLiteral("left_adnexa:m")} << ReportType::Colour
            << QString(QStringLiteral("左") + desc(Organ::left_adnexa, "m", colour)
                       + QStringLiteral("CDFI：上述脏器未探及异常血流信号。"));
        // After uterus:y, the bare right_adnexa and ovulation ticks add nothing, and only the
        // uterus text and the closing line remain.
        QTest::newRow("adnexa and ovulation left out after uterus:y")
            << QStringList{QStringLiteral("uterus:y"), QStringLiteral("right_adnexa"), QStringLiteral("ovulation")}
            << ReportType::Colour
            << QString(desc(Organ::uterus, "y", colour) + QStringLiteral("CDFI：上述脏器未探及异常血流信号。"));
        // A leg text that opens the report gets no leading line break.
        QTest::newRow("legs: right described, first in the text")
            << QStringList{QStringLiteral("right_leg_vessels:h")} << ReportType::Colour
            << QString(desc(Organ::right_leg_vessels, "h", colour, QStringLiteral("右")));
        // After the liver text and the closing CDFI line, a CR LF opens the leg block. The
        // unpicked left leg adds the generator's own normal text, which starts with CR LF and four
        // spaces, ends without a line break, and differs in wording from the describer's normal
        // paragraphs. Because the right leg text already ends in CR LF, an empty line falls
        // between the two legs.
        QTest::newRow("legs: right described after other text, left normal")
            << QStringList{QStringLiteral("liver"),
                           QStringLiteral("right_leg_vessels:h"),
                           QStringLiteral("left_leg_vessels")}
            << ReportType::Colour
            << QString(
                   QStringLiteral("肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状"
                                  "结构无扩张，门脉主干内径mm，肝外胆管内径mm。")
                   + QStringLiteral("CDFI：上述脏器未探及异常血流信号。") + QStringLiteral("\r\n")
                   + desc(Organ::right_leg_vessels, "h", colour, QStringLiteral("右"))
                   + QStringLiteral("\r\n    "
                                    "左侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常"
                                    "，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速"
                                    "、阻力指数等在正常范围。\r\n    "
                                    "左侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉"
                                    "瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充"
                                    "盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"));
        // In the opposite arrangement the right normal text leads and ends with CR LF, with no
        // further break before the left description.
        QTest::newRow("legs: left described after the right normal text, B-mode")
            << QStringList{QStringLiteral("right_leg_vessels"), QStringLiteral("left_leg_vessels:k")}
            << ReportType::BMode
            << QString(QStringLiteral("    "
                                      "右侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正"
                                      "常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、"
                                      "流速、阻力指数等在正常范围。\r\n    "
                                      "右侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静"
                                      "脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信"
                                      "号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。\r\n")
                       + desc(Organ::left_leg_vessels, "k", bMode, QStringLiteral("左")));
        // The appendix normal sentence gets no closing CDFI line here, and a CR LF comes before
        // each leg description.
        QTest::newRow("legs: both described after the appendix")
            << QStringList{QStringLiteral("appendix"),
                           QStringLiteral("right_leg_vessels:a"),
                           QStringLiteral("left_leg_vessels:j")}
            << ReportType::Colour
            << QString(QStringLiteral("右下腹扫查未见典型阑尾肿大声像，肠管未见扩张，肠蠕动可。")
                       + QStringLiteral("\r\n") + desc(Organ::right_leg_vessels, "a", colour, QStringLiteral("右"))
                       + QStringLiteral("\r\n") + desc(Organ::left_leg_vessels, "j", colour, QStringLiteral("左")));
    }
    // Builds the selection from the tick strings and compares the whole generated description with
    // the expected text.
    void generatorArrangesAdnexaAndLegs() {
        QFETCH(QStringList, ticks);
        QFETCH(ReportType, type);
        QFETCH(QString, text);
        QCOMPARE(generateDescription(lumeso::test::selectionOf(ticks), type), text);
    }
};

// Creates a non-GUI application object and runs every slot of the class.
QTEST_GUILESS_MAIN(TestDescribersSurfaceLegs)
#include "test_describers_surface_legs.moc"
