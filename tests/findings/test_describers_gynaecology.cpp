/*
 * Qt Test cases check the gynaecology describers: uterus, very early and early pregnancy, and the
 * adnexa. describesPicks_data adds rows through the shared describer_test column set, and
 * describesPicks hands each row to describer_test::verifyRow. reportsBothOvaries calls describe
 * directly and checks the bothOvaries flag, which the row table does not cover.
 * everyPickJoinsCleanly passes each organ's whole pick alphabet to
 * describer_test::verifyCleanJoins.
 */
#include "describer_test_support.h"

using namespace lumeso::findings;

class TestDescribersGynaecology : public QObject {
    Q_OBJECT
private slots:
    // Rows generated from the phrase tables' source text.
    void describesPicks_data() {
        // Each newRow below streams six values: organ, codes, report type, a string that is always
        // empty here, expected text, and the CDFI flag. QTest matches streamed values to columns
        // by position and type, so this order must match what addColumns declares.
        describer_test::addColumns();
        // Compare this row with its B-mode twin further down. The colour text adds a CDFI clause
        // after each lesion, and the last column stays true in both rows. So the flag follows the
        // picks, not the report type.
        QTest::newRow("uterus h+i colour")
            << Organ::uterus << QStringLiteral("ih") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "子宫前位，大小mmXmmXmm，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘"
                   "欠清晰，内呈旋涡样，CDFI低回声区内部及边缘未见血流信号/"
                   "低回声区边缘可见血流信号，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡"
                   "样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，宫腔线居中/偏离中心，内膜厚mm。")
            << true;
        // With m alone, colour ends on a CDFI clause about the endometrium. The B-mode twin ends
        // the same sentence without it.
        QTest::newRow("uterus m alone colour")
            << Organ::uterus << QStringLiteral("m") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，子宫内膜均匀性增厚，边缘"
                              "规整，最厚处达mm，呈均匀高回声，宫腔线居中，CDFI子宫内膜未探及血流信号。")
            << true;
        // Pick j puts its lesion after the normal myometrium clause and ends the sentence there.
        // It has no cavity-line or endometrium phrase, unlike the h+i rows.
        QTest::newRow("uterus j alone colour")
            << Organ::uterus << QStringLiteral("j") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔区域间见一类圆形欠均质低回声区"
                   "，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号。")
            << true;
        // This is the B-mode counterpart of the h+i colour row. The text is identical except that
        // both CDFI clauses are dropped, and the flag is still true.
        QTest::newRow("uterus h+i bmode")
            << Organ::uterus << QStringLiteral("ih") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("子宫前位，大小mmXmmXmm，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXm"
                              "mXmm，边缘欠清晰，内呈旋涡样，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠"
                              "清晰，内呈旋涡样，宫腔线居中/偏离中心，内膜厚mm。")
            << true;
        QTest::newRow("uterus m alone bmode")
            << Organ::uterus << QStringLiteral("m") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，子宫内膜均匀性增厚，边缘"
                              "规整，最厚处达mm，呈均匀高回声，宫腔线居中。")
            << true;
        QTest::newRow("uterus j alone bmode")
            << Organ::uterus << QStringLiteral("j") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔区域间见一类圆形欠均"
                              "质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样。")
            << true;
        // Adding n to m removes the uniform-thickening clause that the m-alone rows carry. The
        // thickness reading and n's lesion with its CDFI clause take its place.
        QTest::newRow("uterus m+n: polyp, no thickening")
            << Organ::uterus << QStringLiteral("nm") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，子宫内膜厚mm，子宫内膜局部回声增强"
                   "不均匀，内见一椭圆形/舌状/乳头状高回声团，大小mmXmmXmm，边界清无包膜，CDFI高回声团内未见血流信号。")
            << true;
        // The expectation has no normal uterus frame (position, size), so these picks replace the
        // whole base sentence. The flag is false.
        QTest::newRow("uterus u+x")
            << Organ::uterus << QStringLiteral("xu") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "盆腔正中、膀胱后方无子宫结构，仅见阴道闭合气线回声，子宫直肠窝可见片状无回声区，范围mmXmm。")
            << false;
        // Pick y replaces everything with one sentence, so h's lesion and its CDFI clause vanish.
        // The flag is false even though h-containing rows above report true.
        QTest::newRow("uterus y wins over h")
            << Organ::uterus << QStringLiteral("hy") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("膀胱不充盈，子宫及双附件图象模糊难辨，建议充盈膀胱后复查。") << false;
        // Three picks give one sentence with no size triple or endometrium phrase. This pins that
        // the frame changes when these picks are present.
        QTest::newRow("uterus t+g+d") << Organ::uterus << QStringLiteral("dgt") << ReportType::Colour
                                      << QStringLiteral("")
                                      << QStringLiteral(
                                             "子宫次全切除手术后宫颈残端大小mmXmm，形态规则，实质回声尚均匀，子宫颈部探"
                                             "及一小囊样无回声区，大小mmXmm，宫腔正中探及节育环强回声。")
                                      << false;
        // The name gives c after a. The septum description sits between the size and the
        // symmetric-walls clause instead of at the end.
        QTest::newRow("uterus c after a")
            << Organ::uterus << QStringLiteral("ca") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("子宫前位，大小mmXmmXmm，子宫横切面见宫底平滑，横径增宽，其内可见两个宫腔内膜回声，中央有"
                              "一条状等回声的隔，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。")
            << false;
        // Both picks together give a single sentence with no uterus frame, and the flag is false.
        QTest::newRow("uterus v then w")
            << Organ::uterus << QStringLiteral("vw") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("膀胱后方未见典型子宫图像，仅见条索状低回声，其内未见宫腔线，可见阴道气线。") << false;
        // k and i each bring their own cavity-line and endometrium phrase, and both appear, in
        // opposite option order. The row pins that they are not merged.
        QTest::newRow("uterus k+i: cavity twice")
            << Organ::uterus << QStringLiteral("ki") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("子宫前位，大小mmXmmXmm，形态失常，表面凹凸不平，子宫肌层内见多个大小不等的类圆形不均质低"
                              "回声区，边缘欠清晰，内呈旋涡样，最大的大小mmXmmXmm，CDFI低回声区内部及边缘未见血流信号/"
                              "低回声区边缘可见血流信号，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰"
                              "，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，宫腔线偏离中心/"
                              "居中，内膜厚mm，宫腔线居中/偏离中心，内膜厚mm。")
            << true;
        // Three B-mode picks with the flag still true, which the support helper compares against
        // describe's result.
        QTest::newRow("uterus b+l+q bmode")
            << Organ::uterus << QStringLiteral("bql") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("子宫前位，大小mmXmmXmm，子宫横面见宫底有一凹陷，子宫中段至宫底可见两个宫腔，只见单个宫颈"
                              "，形态饱满，表面光滑，子宫壁肌层增厚，回声粗糙，内见多个小无回声区，子宫肌层内见一蜂窝状"
                              "回声不均区，大小mmXmmXmm，内充满大小不等的无回声区，宫腔线居中，内膜厚mm。")
            << true;
        // The very-early frame starts with an enlarged uterus. Four picks add twin sacs, fluid
        // beside them and a device echo, with no CDFI clause and the flag false.
        QTest::newRow("very early i+j+g+h")
            << Organ::very_early_pregnancy << QStringLiteral("ijgh") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内见两个独立的囊状暗区，大小分别为mmXmmXmm"
                              "、mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊，囊状暗区旁可见无回声区，范围mmXmm，子"
                              "宫处探及节育环强回声。")
            << false;
        // The colour and B-mode rows for d+f+k differ only in the CDFI clause after the subserosal
        // lesion, and both report true.
        QTest::newRow("very early d+f+k colour")
            << Organ::very_early_pregnancy << QStringLiteral("dfk") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "子宫增大，大小mmXmmXmm，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘"
                   "欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/"
                   "病灶边缘可见血流信号，子宫颈部探及一小囊样无回声区，大小mmXmmXmm，宫腔内见一囊状暗区，大小mmXmmXmm"
                   "，囊壁厚呈高回声，其内未见胎芽及卵黄囊，子宫直肠窝可见片状无回声区，范围mmXmm。")
            << true;
        QTest::newRow("very early d+f+k bmode")
            << Organ::very_early_pregnancy << QStringLiteral("dfk") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral(
                   "子宫增大，大小mmXmmXmm，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘"
                   "欠清晰，内呈旋涡样，子宫颈部探及一小囊样无回声区，大小mmXmmXmm，宫腔内见一囊状暗区，大小mmXmmXmm，"
                   "囊壁厚呈高回声，其内未见胎芽及卵黄囊，子宫直肠窝可见片状无回声区，范围mmXmm。")
            << true;
        // With l and m together, the fluid-beside-the-sac clause that ends the l-alone row appears
        // once, not a second time.
        QTest::newRow("early l+m: no extra fluid")
            << Organ::early_pregnancy << QStringLiteral("lm") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一皱缩变形孕囊，边缘缺损，胎囊位置下移，"
                              "胚胎长mm，CDFI未探及胎心搏动，孕囊旁可见无回声区，范围mmXmm。")
            << true;
        // Pick l alone keeps the normal sac, embryo and heartbeat description and adds the fluid
        // clause. The flag is false.
        QTest::newRow("early l alone")
            << Organ::early_pregnancy << QStringLiteral("l") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵"
                              "黄囊，顶臀长mm（相当于孕周天），可见胎心搏动，孕囊旁可见无回声区，范围mmXmm。")
            << false;
        // Twins replace the single-embryo clause and list two crown-rump lengths, joined by the
        // list comma.
        QTest::newRow("early j+k")
            << Organ::early_pregnancy << QStringLiteral("jk") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内见一孕囊，大小mmXmmXmm，孕囊内可见两个胚"
                              "胎，两个胚胎均可见胎心博动，顶臀长分别为mm（相当于孕周天）、mm（相当于孕周天）。")
            << false;
        // The intramural lesion with its CDFI clause comes before the sac, and the device and
        // pouch-fluid clauses follow the heartbeat.
        QTest::newRow("early e+g+i")
            << Organ::early_pregnancy << QStringLiteral("egi") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "子宫增大，大小mmXmmXmm，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样"
                   "，CDFI病灶内部及边缘未见血流信号/"
                   "病灶边缘可见血流信号，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天）"
                   "，可见胎心搏动，囊状暗区旁可见节育环强回声，子宫直肠窝可见片状无回声区，范围mmXmm。")
            << true;
        // This colour text differs from the o B-mode row only by the CDFI no-heartbeat clause.
        // Both rows report true.
        QTest::newRow("early o colour") << Organ::early_pregnancy << QStringLiteral("o") << ReportType::Colour
                                        << QStringLiteral("")
                                        << QStringLiteral(
                                               "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一形态欠规整孕囊，大小m"
                                               "mXmmXmm，胚胎萎小，长mm，CDFI无心管搏动，卵黄囊结构不清。")
                                        << true;
        // Pick p replaces the enlarged-uterus size clause with a smaller-than-dates clause, so
        // this frame has no size triple.
        QTest::newRow("early p+l colour")
            << Organ::early_pregnancy << QStringLiteral("pl") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("子宫小于停经孕周，子宫肌壁回声均匀，宫腔内回声杂乱，孕囊变形/"
                              "结构不清，残存胚胎呈不规则形高回声，可见宫腔积液，CDFI宫腔内未探及血流信号。")
            << true;
        QTest::newRow("early o bmode") << Organ::early_pregnancy << QStringLiteral("o") << ReportType::BMode
                                       << QStringLiteral("")
                                       << QStringLiteral("子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一形态欠规整"
                                                         "孕囊，大小mmXmmXmm，胚胎萎小，长mm，卵黄囊结构不清。")
                                       << true;
        QTest::newRow("early p+l bmode") << Organ::early_pregnancy << QStringLiteral("pl") << ReportType::BMode
                                         << QStringLiteral("")
                                         << QStringLiteral("子宫小于停经孕周，子宫肌壁回声均匀，宫腔内回声杂乱，孕囊变"
                                                           "形/结构不清，残存胚胎呈不规则形高回声，可见宫腔积液。")
                                         << true;
        // An adnexa row uses only the mass sentence with its CDFI clause, with no ovary frame.
        QTest::newRow("adnexum k")
            << Organ::right_adnexa << QStringLiteral("k") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("附件区探及一囊实混合性包块，大小mmXmmXmm，内见增厚分隔，囊壁不规则增厚，包块内可见较大实"
                              "质性结节，囊腔无回区有胶冻样点状回声，CDFI增厚囊壁及分隔内见丰富血流信号。")
            << true;
        // a+p collapses to the not-shown sentence. reportsBothOvaries checks a alone and p alone
        // as false as well.
        QTest::newRow("adnexum a+p") << Organ::left_adnexa << QStringLiteral("ap") << ReportType::Colour
                                     << QStringLiteral("") << QStringLiteral("附件显示不清。") << false;
        // The text is the same collapsed sentence as a+p. reportsBothOvaries expects "pc" to
        // report both ovaries even so, so the flag survives the text collapse.
        QTest::newRow("adnexum c+p keeps both ovaries")
            << Organ::right_adnexa << QStringLiteral("pc") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("附件显示不清。") << false;
        // Pick m gives the same text in colour and B-mode, with the flag false in both, so m
        // carries no CDFI clause.
        QTest::newRow("adnexum m") << Organ::right_adnexa << QStringLiteral("m") << ReportType::Colour
                                   << QStringLiteral("")
                                   << QStringLiteral("附件区探及一类圆形低回声实质性占位，大小mmXmmXmm，边界清晰。")
                                   << false;
        QTest::newRow("adnexum m bmode") << Organ::right_adnexa << QStringLiteral("m") << ReportType::BMode
                                         << QStringLiteral("")
                                         << QStringLiteral(
                                                "附件区探及一类圆形低回声实质性占位，大小mmXmmXmm，边界清晰。")
                                         << false;
        // Two picks give two sentences, each with its own full stop, in table order rather than in
        // the "da" order of the code string.
        QTest::newRow("adnexum d+a bmode in table order")
            << Organ::left_adnexa << QStringLiteral("da") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral(
                   "卵巢探及一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内部透声好，后方回声增强。双侧卵巢增大，大小mmXmm"
                   "Xmm，双侧卵巢内探及类圆形多房无回声区，壁薄光滑，分隔纤细，透声好，后方回声增强。")
            << true;
        // The second sentence carries the CDFI clause and sets the flag, while m alone reports
        // false.
        QTest::newRow("adnexum o+m colour")
            << Organ::left_adnexa << QStringLiteral("om") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("附件区探及一类圆形低回声实质性占位，大小mmXmmXmm，边界清晰。附件区见一形态欠规则的杂乱回"
                              "声团，大小mmXmmXmm，边界欠清，CDFI病灶周边可见点条状血流信号。")
            << true;
    }
    // verifyRow reads the current data row itself, so this slot only delegates.
    void describesPicks() { describer_test::verifyRow(); }

    // Only the ovarian cysts that speak of both ovaries report it, also beside "显示不清".
    void reportsBothOvaries() {
        // The cases cover single picks, pairs and a triple, all run on left_adnexa in colour. "ad"
        // and "pc" report true although a alone and p alone report false, so one qualifying pick
        // in the mix is enough.
        const QList<std::pair<QString, bool>> cases = {
            {QStringLiteral("c"), true},
            {QStringLiteral("d"), true},
            {QStringLiteral("ad"), true},
            {QStringLiteral("pc"), true},
            {QStringLiteral("a"), false},
            {QStringLiteral("m"), false},
            {QStringLiteral("p"), false},
            {QStringLiteral("bef"), false},
        };
        // QCOMPARE returns from the slot at the first mismatch, so later cases are not checked in
        // that run.
        for (const auto& [codes, both] : cases)
            QCOMPARE(describe(Organ::left_adnexa, codes, ReportType::Colour).bothOvaries, both);
    }

    // Uterus gets a–x (24 codes), very early a–k (11), early a–p (16) and right_adnexa a–p (16).
    // Left adnexa is not passed here.
    void everyPickJoinsCleanly() {
        describer_test::verifyCleanJoins(Organ::uterus, QStringLiteral("abcdefghijklmnopqrstuvwx"));
        describer_test::verifyCleanJoins(Organ::very_early_pregnancy, QStringLiteral("abcdefghijk"));
        describer_test::verifyCleanJoins(Organ::early_pregnancy, QStringLiteral("abcdefghijklmnop"));
        describer_test::verifyCleanJoins(Organ::right_adnexa, QStringLiteral("abcdefghijklmnop"));
    }
};

// QTEST_GUILESS_MAIN supplies main without a GUI application. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDescribersGynaecology)
#include "test_describers_gynaecology.moc"
