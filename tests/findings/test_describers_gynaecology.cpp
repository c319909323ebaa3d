#include "common/gbk.h"
#include "findings/describer.h"

#include <QTest>

using namespace lumeso::findings;

namespace {

struct OrganCodes {
    Organ organ;
    QString codes;
    QString sideWord;
};

// Every code of each organ on its own and all of them together, in both report types.
QList<OrganCodes> everyPick(const QList<OrganCodes>& lists) {
    QList<OrganCodes> picks;
    for (const OrganCodes& list : lists) {
        picks << list;
        for (const QChar code : list.codes)
            picks << OrganCodes{list.organ, QString(code), list.sideWord};
    }
    return picks;
}

// Punctuation that only a wrongly joined phrase produces.
const QStringList kBrokenJoins = {QStringLiteral("，，"), QStringLiteral("，。"), QStringLiteral("。，"),
                                  QStringLiteral("。。")};

}  // namespace

class TestDescribersGynaecology : public QObject {
    Q_OBJECT
private slots:
    void describesPicks_data() {
        QTest::addColumn<Organ>("organ");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("sideWord");
        QTest::addColumn<ReportType>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cdfiStated");
        QTest::addColumn<bool>("bothOvaries");
        // Rows generated from the phrase tables' source text.
        QTest::newRow("uterus h+i colour") << Organ::uterus << QStringLiteral("ih") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫前位，大小mmXmmXmm，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI低回声区内部及边缘未见血流信号/低回声区边缘可见血流信号，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，宫腔线居中/偏离中心，内膜厚mm。")
            << true << false;
        QTest::newRow("uterus m alone colour") << Organ::uterus << QStringLiteral("m") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，子宫内膜均匀性增厚，边缘规整，最厚处达mm，呈均匀高回声，宫腔线居中，CDFI子宫内膜未探及血流信号。")
            << true << false;
        QTest::newRow("uterus j alone colour") << Organ::uterus << QStringLiteral("j") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔区域间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号。")
            << true << false;
        QTest::newRow("uterus h+i bmode") << Organ::uterus << QStringLiteral("ih") << QStringLiteral("") << ReportType::BMode
            << QStringLiteral("子宫前位，大小mmXmmXmm，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，宫腔线居中/偏离中心，内膜厚mm。")
            << true << false;
        QTest::newRow("uterus m alone bmode") << Organ::uterus << QStringLiteral("m") << QStringLiteral("") << ReportType::BMode
            << QStringLiteral("子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，子宫内膜均匀性增厚，边缘规整，最厚处达mm，呈均匀高回声，宫腔线居中。")
            << true << false;
        QTest::newRow("uterus j alone bmode") << Organ::uterus << QStringLiteral("j") << QStringLiteral("") << ReportType::BMode
            << QStringLiteral("子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔区域间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样。")
            << true << false;
        QTest::newRow("uterus m+n: polyp, no thickening") << Organ::uterus << QStringLiteral("nm") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，子宫内膜厚mm，子宫内膜局部回声增强不均匀，内见一椭圆形/舌状/乳头状高回声团，大小mmXmmXmm，边界清无包膜，CDFI高回声团内未见血流信号。")
            << true << false;
        QTest::newRow("uterus u+x") << Organ::uterus << QStringLiteral("xu") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("盆腔正中、膀胱后方无子宫结构，仅见阴道闭合气线回声，子宫直肠窝可见片状无回声区，范围mmXmm。")
            << false << false;
        QTest::newRow("uterus y wins over h") << Organ::uterus << QStringLiteral("hy") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("膀胱不充盈，子宫及双附件图象模糊难辨，建议充盈膀胱后复查。")
            << false << false;
        QTest::newRow("uterus t+g+d") << Organ::uterus << QStringLiteral("dgt") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫次全切除手术后宫颈残端大小mmXmm，形态规则，实质回声尚均匀，子宫颈部探及一小囊样无回声区，大小mmXmm，宫腔正中探及节育环强回声。")
            << false << false;
        QTest::newRow("uterus c after a") << Organ::uterus << QStringLiteral("ca") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫前位，大小mmXmmXmm，子宫横切面见宫底平滑，横径增宽，其内可见两个宫腔内膜回声，中央有一条状等回声的隔，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。")
            << false << false;
        QTest::newRow("uterus v then w") << Organ::uterus << QStringLiteral("vw") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("膀胱后方未见典型子宫图像，仅见条索状低回声，其内未见宫腔线，可见阴道气线。")
            << false << false;
        QTest::newRow("uterus k+i: cavity twice") << Organ::uterus << QStringLiteral("ki") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫前位，大小mmXmmXmm，形态失常，表面凹凸不平，子宫肌层内见多个大小不等的类圆形不均质低回声区，边缘欠清晰，内呈旋涡样，最大的大小mmXmmXmm，CDFI低回声区内部及边缘未见血流信号/低回声区边缘可见血流信号，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，宫腔线偏离中心/居中，内膜厚mm，宫腔线居中/偏离中心，内膜厚mm。")
            << true << false;
        QTest::newRow("uterus b+l+q bmode") << Organ::uterus << QStringLiteral("bql") << QStringLiteral("") << ReportType::BMode
            << QStringLiteral("子宫前位，大小mmXmmXmm，子宫横面见宫底有一凹陷，子宫中段至宫底可见两个宫腔，只见单个宫颈，形态饱满，表面光滑，子宫壁肌层增厚，回声粗糙，内见多个小无回声区，子宫肌层内见一蜂窝状回声不均区，大小mmXmmXmm，内充满大小不等的无回声区，宫腔线居中，内膜厚mm。")
            << true << false;
        QTest::newRow("very early i+j+g+h") << Organ::very_early_pregnancy << QStringLiteral("ijgh") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内见两个独立的囊状暗区，大小分别为mmXmmXmm、mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊，囊状暗区旁可见无回声区，范围mmXmm，子宫处探及节育环强回声。")
            << false << false;
        QTest::newRow("very early d+f+k colour") << Organ::very_early_pregnancy << QStringLiteral("dfk") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，子宫颈部探及一小囊样无回声区，大小mmXmmXmm，宫腔内见一囊状暗区，大小mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊，子宫直肠窝可见片状无回声区，范围mmXmm。")
            << true << false;
        QTest::newRow("very early d+f+k bmode") << Organ::very_early_pregnancy << QStringLiteral("dfk") << QStringLiteral("") << ReportType::BMode
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，子宫颈部探及一小囊样无回声区，大小mmXmmXmm，宫腔内见一囊状暗区，大小mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊，子宫直肠窝可见片状无回声区，范围mmXmm。")
            << true << false;
        QTest::newRow("early l+m: no extra fluid") << Organ::early_pregnancy << QStringLiteral("lm") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一皱缩变形孕囊，边缘缺损，胎囊位置下移，胚胎长mm，CDFI未探及胎心搏动，孕囊旁可见无回声区，范围mmXmm。")
            << true << false;
        QTest::newRow("early l alone") << Organ::early_pregnancy << QStringLiteral("l") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天），可见胎心搏动，孕囊旁可见无回声区，范围mmXmm。")
            << false << false;
        QTest::newRow("early j+k") << Organ::early_pregnancy << QStringLiteral("jk") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内见一孕囊，大小mmXmmXmm，孕囊内可见两个胚胎，两个胚胎均可见胎心博动，顶臀长分别为mm（相当于孕周天）、mm（相当于孕周天）。")
            << false << false;
        QTest::newRow("early e+g+i") << Organ::early_pregnancy << QStringLiteral("egi") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天），可见胎心搏动，囊状暗区旁可见节育环强回声，子宫直肠窝可见片状无回声区，范围mmXmm。")
            << true << false;
        QTest::newRow("early o colour") << Organ::early_pregnancy << QStringLiteral("o") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一形态欠规整孕囊，大小mmXmmXmm，胚胎萎小，长mm，CDFI无心管搏动，卵黄囊结构不清。")
            << true << false;
        QTest::newRow("early p+l colour") << Organ::early_pregnancy << QStringLiteral("pl") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("子宫小于停经孕周，子宫肌壁回声均匀，宫腔内回声杂乱，孕囊变形/结构不清，残存胚胎呈不规则形高回声，可见宫腔积液，CDFI宫腔内未探及血流信号。")
            << true << false;
        QTest::newRow("early o bmode") << Organ::early_pregnancy << QStringLiteral("o") << QStringLiteral("") << ReportType::BMode
            << QStringLiteral("子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一形态欠规整孕囊，大小mmXmmXmm，胚胎萎小，长mm，卵黄囊结构不清。")
            << true << false;
        QTest::newRow("early p+l bmode") << Organ::early_pregnancy << QStringLiteral("pl") << QStringLiteral("") << ReportType::BMode
            << QStringLiteral("子宫小于停经孕周，子宫肌壁回声均匀，宫腔内回声杂乱，孕囊变形/结构不清，残存胚胎呈不规则形高回声，可见宫腔积液。")
            << true << false;
        QTest::newRow("adnexum k") << Organ::right_adnexa << QStringLiteral("k") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("附件区探及一囊实混合性包块，大小mmXmmXmm，内见增厚分隔，囊壁不规则增厚，包块内可见较大实质性结节，囊腔无回区有胶冻样点状回声，CDFI增厚囊壁及分隔内见丰富血流信号。")
            << true << false;
        QTest::newRow("adnexum a+p") << Organ::left_adnexa << QStringLiteral("ap") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("附件显示不清。")
            << false << false;
        QTest::newRow("adnexum c+p keeps both ovaries") << Organ::right_adnexa << QStringLiteral("pc") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("附件显示不清。")
            << false << true;
        QTest::newRow("adnexum m") << Organ::right_adnexa << QStringLiteral("m") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("附件区探及一类圆形低回声实质性占位，大小mmXmmXmm，边界清晰。")
            << false << false;
        QTest::newRow("adnexum m bmode") << Organ::right_adnexa << QStringLiteral("m") << QStringLiteral("") << ReportType::BMode
            << QStringLiteral("附件区探及一类圆形低回声实质性占位，大小mmXmmXmm，边界清晰。")
            << false << false;
        QTest::newRow("adnexum d+a bmode in table order") << Organ::left_adnexa << QStringLiteral("da") << QStringLiteral("") << ReportType::BMode
            << QStringLiteral("卵巢探及一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内部透声好，后方回声增强。双侧卵巢增大，大小mmXmmXmm，双侧卵巢内探及类圆形多房无回声区，壁薄光滑，分隔纤细，透声好，后方回声增强。")
            << true << true;
        QTest::newRow("adnexum o+m colour") << Organ::left_adnexa << QStringLiteral("om") << QStringLiteral("") << ReportType::Colour
            << QStringLiteral("附件区探及一类圆形低回声实质性占位，大小mmXmmXmm，边界清晰。附件区见一形态欠规则的杂乱回声团，大小mmXmmXmm，边界欠清，CDFI病灶周边可见点条状血流信号。")
            << true << false;
    }
    void describesPicks() {
        QFETCH(Organ, organ);
        QFETCH(QString, codes);
        QFETCH(QString, sideWord);
        QFETCH(ReportType, type);
        QFETCH(QString, text);
        QFETCH(bool, cdfiStated);
        QFETCH(bool, bothOvaries);
        const Description d = describe(organ, codes, type, sideWord);
        QCOMPARE(d.text, text);
        QCOMPARE(d.cdfiStated, cdfiStated);
        QCOMPARE(d.bothOvaries, bothOvaries);
    }

    void everyPickReadsCleanly() {
        const QList<OrganCodes> lists = {
            {Organ::uterus, QStringLiteral("abcdefghijklmnopqrstuvwx"), {}},
            {Organ::very_early_pregnancy, QStringLiteral("abcdefghijk"), {}},
            {Organ::early_pregnancy, QStringLiteral("abcdefghijklmnop"), {}},
            {Organ::right_adnexa, QStringLiteral("abcdefghijklmnop"), {}},
        };
        for (const OrganCodes& pick : everyPick(lists)) {
            for (const ReportType type : {ReportType::Colour, ReportType::BMode}) {
                const QString text = describe(pick.organ, pick.codes, type, pick.sideWord).text;
                QVERIFY2(!text.isEmpty(), qPrintable(pick.codes));
                QCOMPARE(lumeso::gbk::decode(lumeso::gbk::encode(text)), text);
                for (const QString& join : kBrokenJoins)
                    QVERIFY2(!text.contains(join), qPrintable(pick.codes + u' ' + text));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestDescribersGynaecology)
#include "test_describers_gynaecology.moc"
