// The fetal, liver, gallbladder, pancreas and spleen describers: (picks, report type) →
// exact text and CDFI result. Expected texts are put together from the report phrases.
#include "findings/describer.h"
#include "findings/describer_rules.h"

#include <QTest>

using namespace lumeso::findings;
using lumeso::findings::describers::asOneSentence;
using namespace Qt::StringLiterals;

namespace {

// C and B keep the row calls short. Pairs of rows that differ only in these show what the colour
// text adds, for example the extra CDFI phrase in the single-artery pair.
constexpr auto C = ReportType::Colour;
constexpr auto B = ReportType::BMode;

// These fragments are shared by the early-mid rows and MidLate::text(), so each common phrase is
// written once.
const QString fetusOpening = u"宫内可见1个胎儿，胎方位位，"_s;
const QString femur = u"股骨长mm，"_s;
// text() appends this unchanged to every mid-late expectation, whatever slots a row overrides.
const QString midLateClosing = u"受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。"_s;

// The mid-late fetus with every slot at its default, except those given.
struct MidLate {
    // Each field holds the default phrase for one slot. A row overrides only the slots its picks
    // change, and text() joins them in a fixed order around fixed spine and heart phrases. Inside
    // the struct, the member femur hides the namespace-level femur, so text() reads the member.
    QString head = u"颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，"_s;
    QString cord = u"无脐带绕颈，"_s;
    QString femur = u"股骨长mm，"_s;
    // The abdominal circumference phrase stays last in this slot. The abdomen-additions row
    // rebuilds the slot with that same final phrase, and the dysplasia row prepends to it.
    QString abdomen = u"腹壁完整，肝脏、胃泡、肾、膀胱可见，"_s + u"腹围mm，"_s;
    QString placenta = u"胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，"_s;
    QString fluid = u"羊水深径mm，羊水指数mm，"_s;
    // text() does no punctuation fix-up, so every slot carries its own trailing mark. Here the
    // vessels slot closes the findings sentence with a full stop before the closing sentence.
    QString vessels = u"脐带可见2根脐动脉及1根脐静脉"_s + u"，脐动脉血流S/D=。"_s;
    // The heart and lung phrase is fixed here rather than held in a slot. That is why the mid-late
    // death row rewrites it afterwards with QString::replace.
    QString text() const {
        return fetusOpening + head + cord + u"脊柱连续整齐，"_s + femur
               + u"四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，"_s + abdomen + placenta + fluid + vessels
               + midLateClosing;
    }
};

// The fixed liver frame has four variable slots in order: echo, intrahepatic ducts, bile ducts,
// common duct. Passing {} leaves a slot out. The whole string goes through asOneSentence, so the
// expectation gets the same sentence handling that function applies.
QString liverText(const QString& echo, const QString& ducts, const QString& bileDucts, const QString& commonDuct) {
    return asOneSentence(u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，"_s + u"被膜光滑连续，"_s + echo + ducts
                         + bileDucts + u"门脉主干内径mm，"_s + commonDuct);
}
// These three are the normal-liver phrases. A row swaps out only the slot its picks change.
const QString liverEcho = u"实质回声均匀，"_s;
const QString liverDucts = u"肝内管状结构无扩张，"_s;
const QString liverCommonDuct = u"肝外胆管内径mm。"_s;

}  // namespace

// Qt runs describers once per row that describers_data adds. cdfiResults runs once on its own.
class TestDescribersFetalAbdomen : public QObject {
    Q_OBJECT
private slots:
    // QTest matches streamed values to these five columns by position and type. The row lambda
    // below keeps that order in one place, and QFETCH later reads the columns by these names.
    void describers_data() {
        QTest::addColumn<Organ>("organ");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<ReportType>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cdfi");
        // The name becomes the QTest data tag, which is what a failure report shows for the row.
        const auto row =
            [](const char* name, Organ organ, const QString& codes, ReportType type, const QString& text, bool cdfi) {
                QTest::newRow(name) << organ << codes << type << text << cdfi;
            };

        // Early-mid pregnancy.
        row("early-mid, cord round the neck",
            Organ::early_mid_pregnancy,
            u"a"_s,
            C,
            u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，可见脐带绕颈圈，脊柱排列规整，头臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，腹部未见明显异常回声，胎盘0级附着于壁，厚mm，羊水深径mm。"_s,
            true);
        // deadHead and deadRest are shared by the three early-mid death rows. deadHead is used
        // again for the mid-late death row, so the death wording is pinned once across both
        // stages.
        const QString deadHead = u"颅骨呈叠瓦状，双顶径mm，颅内结构不清，"_s;
        // deadRest ends with a comma, so each death row decides how the sentence closes: a colour
        // no-flow sentence, a B-mode vessel sentence, or a bare full stop.
        const QString deadRest = u"脊柱排列规整，头臀长mm，"_s + femur + u"胸廓塌陷，胎心胎动消失，"_s
                                 + u"胸腹部及肢体皮下组织层呈双层回声，"_s + u"胎盘肿胀厚达mm，"_s
                                 + u"羊水减少，羊水无回声区内悬浮斑点状回声，深径mm，"_s;
        // The expectation has no trace of the anencephaly phrase. The vessel slot becomes the
        // colour no-flow sentence, and the flag is true.
        row("early-mid, death in utero wins over anencephaly",
            Organ::early_mid_pregnancy,
            u"gk"_s,
            C,
            fetusOpening + deadHead + deadRest + u"未探及脐带血流信号。"_s,
            true);
        // deadBMode is not const because the next death row reuses it with different parts.
        QString deadBMode = fetusOpening + deadHead + deadRest + u"脐带仅见一条脐动脉一条脐静脉。"_s;
        // In B-mode with b picked, the single-artery vessel sentence survives beside the death
        // findings.
        row("early-mid, death in utero keeps the B-mode vessels",
            Organ::early_mid_pregnancy,
            u"kb"_s,
            B,
            deadBMode,
            true);
        // The string is rebuilt from the same parts without a vessel phrase. back() then
        // overwrites deadRest's final comma with a full stop. back() needs a non-empty string,
        // which this concatenation always is.
        deadBMode = fetusOpening + deadHead + deadRest;
        deadBMode.back() = u'。';
        row("early-mid, death in utero, B-mode", Organ::early_mid_pregnancy, u"k"_s, B, deadBMode, true);
        // The early-mid head phrase stops after head circumference. MidLate's default also
        // includes the midline, ventricle and fossa clauses.
        const QString defaultHead = u"颅骨光环完整，双顶径mm，头围mm，"_s;
        // The picks are written "dec", but the expectation lists the placenta additions in their
        // own fixed order after the base placenta phrase. So the code-string order does not drive
        // output order. The last addition attaches to the amniotic fluid phrase.
        row("early-mid, placenta additions in their order",
            Organ::early_mid_pregnancy,
            u"dec"_s,
            B,
            fetusOpening + defaultHead + u"脊柱排列规整，头臀长mm，"_s + femur
                + u"可见胎心博动及胎动，心率次/分，律齐，"_s + u"腹部未见明显异常回声，"_s
                + u"胎盘0级附着于壁，厚mm，"_s + u"胎盘下缘达到/覆盖宫颈内口，"_s
                + u"胎盘侧局部呈柱状体样横越羊膜腔与对侧胎盘相连，柱体内部回声与胎盘实质回声相似，"_s
                + u"胎盘与子宫壁间见形态不规则边缘粗糙的无回声区，内散在斑点状强回声，胎盘明显增厚达mm，向羊膜腔膨出，"_s
                + u"羊水深径mm，羊水指数mm，羊水中散在点状高回声。"_s,
            true);
        // The single-ventricle phrase takes the place of the default heartbeat clause. In colour,
        // a CDFI atrioventricular-flow clause follows it before the heart rate.
        const QString singleVentricle = u"心脏四腔结构消失，仅见一个心房一个心室，"_s;
        row("early-mid, single ventricle, colour",
            Organ::early_mid_pregnancy,
            u"h"_s,
            C,
            fetusOpening + defaultHead + u"脊柱排列规整，头臀长mm，"_s + femur + singleVentricle
                + u"CDFI只显示一条房室血流，"_s + u"心率次/分，律齐，"_s + u"腹部未见明显异常回声，"_s
                + u"胎盘0级附着于壁，厚mm，"_s + u"羊水深径mm。"_s,
            true);

        // Mid-late pregnancy.
        row("mid-late, low placenta changes nothing", Organ::mid_late_pregnancy, u"e"_s, C, MidLate{}.text(), true);
        // m is shared by the following rows and reset with m = {} before each new case. Only the
        // colour single-artery row builds on the state left by the B-mode row before it.
        MidLate m;
        // Central praevia replaces the whole placenta slot, so the marginal pick h adds nothing.
        m.placenta = u"胎盘位于子宫下段，厚mm，成熟度级，胎盘实质回声完全覆盖子宫颈内口，"_s;
        row("mid-late, central praevia wins over marginal", Organ::mid_late_pregnancy, u"hf"_s, C, m.text(), true);
        // Assigning {} restores every default member initializer, so earlier overrides cannot leak
        // into this row.
        m = {};
        // This replaces the vessel slot with the B-mode single-artery phrase, which ends with a
        // comma. midLateClosing still follows it directly.
        m.vessels = u"脐带横切面呈“吕”字形，"_s;
        row("mid-late, single artery, B-mode", Organ::mid_late_pregnancy, u"b"_s, B, m.text(), true);
        // The B-mode row has already been stored with the text built at the time of its call.
        // Appending here changes only the colour expectation, which is the B-mode text plus the
        // CDFI phrase.
        m.vessels += u"CDFI仅见一条脐动脉一条脐静脉，脐动脉血流S/D=，"_s;
        row("mid-late, single artery, colour", Organ::mid_late_pregnancy, u"b"_s, C, m.text(), true);
        m = {};
        // Three slots change for dysplasia: head, abdomen (a phrase prepended) and femur (replaced
        // by the long-bone and chest phrase). The anencephaly pick adds nothing.
        m.head = u"颅骨光环增大，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，"_s;
        m.abdomen = u"腹部明显膨隆，"_s + m.abdomen;
        m.femur = u"四肢长骨明显缩短，股骨长约mm，肱骨长约mm，胸围明显缩小，约mm，"_s;
        row("mid-late, dysplasia wins over anencephaly", Organ::mid_late_pregnancy, u"pv"_s, C, m.text(), true);
        m = {};
        // Wall defect, cysts, bowel and both kidney phrases come before the circumference phrase,
        // which the slot keeps last.
        m.abdomen = u"腹壁连续性中断，腹腔脏器由此脱入羊水中，在羊水中漂浮，"_s
                    + u"左上腹见两个相通的无回声区，大小分别为mmXmm、mmXmm，"_s + u"腹腔见肠袢扩张内径大于23mm，"_s
                    + u"右肾窦分离mm，"_s + u"左肾窦分离mm，"_s + u"腹围mm，"_s;
        // These placenta additions are appended after the default placenta phrase, which stays.
        m.placenta += u"胎盘边缘呈环状/片/柱状突向羊膜腔，胎盘边缘突起处的内部回声与胎盘实质回声相似，"_s
                      + u"胎盘部明显增厚，内见多个不规则无回声区，其内呈翻滚云雾状，"_s
                      + u"胎盘后间隙消失，胎盘附着处子宫肌层菲薄/消失，"_s;
        // B-mode vessels drop the S/D phrase and close the findings sentence with a full stop.
        m.vessels = u"脐带可见2根脐动脉及1根脐静脉。"_s;
        // Seven picks in one row pin the combined order of the abdomen and placenta additions.
        row("mid-late, abdomen additions and implanted placenta, B-mode",
            Organ::mid_late_pregnancy,
            u"dcutjis"_s,
            B,
            m.text(),
            true);
        // m is reset here, so only the death overrides below differ from the defaults.
        m = {};
        m.head = deadHead;
        m.abdomen = u"胸腹部及肢体皮下组织层呈双层回声，"_s + m.abdomen;
        m.placenta = u"胎盘肿胀厚达mm，"_s;
        m.fluid = u"羊水减少，羊水无回声区内悬浮斑点状回声，深径mm，"_s;
        m.vessels = u"脐带可见2根脐动脉及1根脐静脉。"_s;
        // The text is built first and then edited, because the heart and lung phrase lives inside
        // text(), not in a slot.
        QString deadMidLate = m.text();
        // replace changes every occurrence of the phrase, and text() produces it exactly once.
        deadMidLate.replace(u"四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，"_s,
                            u"胸廓塌陷，胎心胎动消失，"_s);
        row("mid-late, death in utero, B-mode", Organ::mid_late_pregnancy, u"w"_s, B, deadMidLate, true);

        // Liver.
        const QString nonUniformFat =
            u"实质回声细密增强，深部肝组织回声衰减，肝叶实质内见一欠规则均匀低回声区，范围mmXmm，边缘清晰无声晕，低回声区无血管绕行或中断现象。"_s;
        // fatDucts is used only by the fatty-liver row. The others keep liverDucts or empty the
        // slot.
        const QString fatDucts = u"肝内管状结构无扩张/不欠清晰，"_s;
        // The bile-duct slot is empty and the flag is false. Pick c adds nothing to the
        // non-uniform fatty-liver text.
        row("liver, non-uniform fatty liver wins",
            Organ::liver,
            u"bc"_s,
            C,
            liverText(nonUniformFat, fatDucts, {}, liverCommonDuct),
            false);
        // The intrahepatic-duct slot is emptied because the stone phrase in the bile-duct slot
        // replaces it.
        row("liver, hepatic duct stones win over dilatation",
            Organ::liver,
            u"li"_s,
            C,
            liverText(liverEcho,
                      {},
                      u"左右肝管内探及一等/高回声团，其后方有声影，大小mmXmm，阻塞部位以上肝管扩张，"_s,
                      liverCommonDuct),
            false);
        // The stone phrase replaces the common-duct slot entirely, so the dilatation pick m
        // contributes nothing of its own.
        row("liver, common duct stone wins over dilatation",
            Organ::liver,
            u"mj"_s,
            C,
            liverText(liverEcho, {}, {}, u"肝外胆管管腔增宽，内径mm，内探及一等/高回声团伴声影，大小mmXmm。"_s),
            false);
        // Dilatation alone also empties both duct slots and uses its own common-duct phrase.
        row("liver, common duct dilatation",
            Organ::liver,
            u"m"_s,
            C,
            liverText(liverEcho, {}, {}, u"肝外胆管增宽，内径mm，远端因胃肠气体干扰未显示。"_s),
            false);
        // ampulla has no closing mark, so each of the next two rows ends it differently. Colour
        // adds the CDFI clause, and B-mode adds only a full stop.
        const QString ampulla = u"肝外胆管扩张，内径mm，胆总管末端见一不规则不均质低回声团块，大小mmXmmXmm，边缘模糊"_s;
        row("liver, ampullary carcinoma",
            Organ::liver,
            u"y"_s,
            C,
            liverText(liverEcho, {}, {}, ampulla + u"，CDFI内部见点状血流信号。"_s),
            true);
        // The flag is true here too although the text has no CDFI clause. cdfiResults likewise
        // checks the liver flag in B-mode.
        row("liver, ampullary carcinoma, B-mode",
            Organ::liver,
            u"y"_s,
            B,
            liverText(liverEcho, {}, {}, ampulla + u"。"_s),
            true);
        // The hepatic-vein phrase sits in the ducts slot and ends with an ASCII comma. The
        // expectation keeps that comma instead of the full-width one.
        row("liver, congestion keeps its ASCII comma",
            Organ::liver,
            u"d"_s,
            B,
            liverText(u"实质回声减低均匀，"_s, u"肝静脉增宽，内径mm,"_s, {}, liverCommonDuct),
            false);
        // Both findings sit in the echo slot after the normal echo phrase. The cyst's CDFI clause
        // ends its own sentence, and liverDucts follows the calcification.
        row("liver, cyst then calcification",
            Organ::liver,
            u"ge"_s,
            C,
            liverText(liverEcho + u"肝叶实质内探及一类圆形薄壁囊肿，大小mmXmmXmm，内透声好，后方回声增强"_s
                          + u"，CDFI囊肿内无彩色血流信号。"_s + u"肝叶实质内探及一强回声团伴声影，大小mmXmm，"_s,
                      liverDucts,
                      {},
                      liverCommonDuct),
            true);
        // The cirrhosis size and surface phrases differ from liverText's fixed frame, so this row
        // builds the sentence itself.
        row("liver, cirrhosis",
            Organ::liver,
            u"at"_s,
            B,
            asOneSentence(u"肝脏增大，左叶前后径mm，右叶最大斜径mm，"_s + u"表面不光滑呈波浪状，"_s + u"肝缘钝，"_s
                          + u"实质回声粗糙增强，"_s + u"肝静脉变细走行迂曲，"_s + u"门脉主干内径mm，"_s
                          + liverCommonDuct),
            false);
        // The lesion phrase ends with its own full stop. Both duct slots stay empty and
        // liverCommonDuct starts a new sentence.
        row("liver, cholangiocarcinoma empties the ducts",
            Organ::liver,
            u"w"_s,
            B,
            liverText(
                liverEcho
                    + u"肝叶实质内探及一类圆形欠均质回声团块，大小mmXmmXmm，边界模糊，团块周围肝内胆管壁增厚向管腔隆起，病灶阻塞胆管致远端小胆管扩张"_s
                    + u"。"_s,
                {},
                {},
                liverCommonDuct),
            true);

        // Gallbladder.
        row("gallbladder, not shown after a meal wins", Organ::gallbladder, u"on"_s, C, u"餐后胆囊未显示。"_s, false);
        // Not found alone gives a one-sentence text, and the flag is false.
        row("gallbladder, not found", Organ::gallbladder, u"o"_s, C, u"胆囊未探及。"_s, false);
        // The tail begins with a comma and ends with one, so it joins the wall phrase to the next
        // phrase.
        const QString inflamedTail = u"，CDFI囊壁有短条状血流信号，"_s;
        // The wall already carries the inflammation's Doppler tail; the stone does not repeat it.
        row("gallbladder, acute inflammation with a wall stone",
            Organ::gallbladder,
            u"ic"_s,
            C,
            u"胆囊增大，长径mm，横径mm，"_s + u"囊壁增厚呈双边影，回声粗乱，厚mm"_s + inflamedTail
                + u"胆囊壁内见一强回声斑伴慧尾征，大小mmXmm，不随体位改变而移动，"_s + u"胆汁透声差充满细点状回声，"_s
                + u"囊腔内未见异常回声。"_s,
            true);
        // With only the wall stone picked, the size and wall phrases return to normal and the flag
        // is false.
        row("gallbladder, wall stone alone, B-mode",
            Organ::gallbladder,
            u"i"_s,
            B,
            u"胆囊形态大小正常，"_s + u"壁薄光滑，"_s
                + u"胆囊壁内见一强回声斑伴慧尾征，大小mmXmm，不随体位改变而移动，"_s + u"胆汁透声性好，"_s
                + u"囊腔内未见异常回声。"_s,
            false);
        // The full-of-stones sentence replaces the frame. Adenomyomatosis follows it, and no bile
        // or cavity sentence comes after.
        row("gallbladder, full of stones then adenomyomatosis",
            Organ::gallbladder,
            u"kfhb"_s,
            C,
            u"胆囊窝正常无回声的胆囊腔消失，前方胆囊壁可见，囊壁后方见宽大弧形强回声伴声影。"_s
                + u"囊壁弥漫性/局部/节段性增厚达mm，增厚的囊壁回声不均内见多个微小无回声区，小囊腔内有斑点状高回声伴慧尾征，"_s,
            false);
        // The flag is true in B-mode although no CDFI clause appears, so it follows the pick.
        row("gallbladder, polyp, B-mode",
            Organ::gallbladder,
            u"j"_s,
            B,
            u"胆囊形态大小正常，"_s + u"壁薄光滑，"_s
                + u"胆囊壁见一等回声团块向腔内突出，大小mmXmm，无声影，不随体位移动"_s + u"，"_s + u"胆汁透声性好，"_s
                + u"囊腔内未见异常回声。"_s,
            true);

        // Each lesion keeps its own CDFI clause, the carcinoma's with PW readings, before the
        // normal bile and cavity phrases.
        row("gallbladder, adenoma and carcinoma, colour",
            Organ::gallbladder,
            u"ml"_s,
            C,
            u"胆囊形态大小正常，"_s + u"壁薄光滑，"_s
                + u"胆囊壁见一等回声团块向腔内突出，大小mmXmmXmm，无声影，基底部较窄"_s
                + u"，CDFI：未见明显血流信号，"_s + u"胆囊壁见不规则低回声团块突向囊腔内，基底宽，大小mmXmmXmm"_s
                + u"，CDFI低回声团块内有血流信号，PW呈动脉频谱，Vmaxcm/s，RI，"_s + u"胆汁透声性好，"_s
                + u"囊腔内未见异常回声。"_s,
            true);

        // Pancreas.
        row("pancreas, focal inflammation wins",
            Organ::pancreas,
            u"ad"_s,
            C,
            asOneSentence(
                u"胰腺实质回声增粗，表面欠光滑，"_s
                + u"胰部见一形态较规整较均质低回声肿块，大小mmXmmXmm，边缘不清，内见一斑点状钙化灶，肿块内有胰管贯穿，肿块后方回声增强/无衰减，"_s
                + u"主胰管无/轻度扩张，内径mm，"_s + u"胰周未见异常回声。"_s),
            false);
        // Not shown replaces everything, yet the flag stays true because of the other pick.
        row("pancreas, not shown wins", Organ::pancreas, u"jh"_s, C, u"胰腺因胃肠气干扰未显示。"_s, true);
        // Chronic inflammation replaces the size, contour, echo and duct phrases but keeps the
        // peripancreatic closing.
        row("pancreas, chronic inflammation",
            Organ::pancreas,
            u"c"_s,
            B,
            asOneSentence(u"胰腺稍增大/大小正常/体积缩小，胰头mm，胰体mm，胰尾mm，"_s
                          + u"形态僵硬，边缘欠清晰不规整，"_s + u"实质回声增强/减低不均匀，"_s
                          + u"主胰管扭曲扩张，内径mm，"_s + u"胰周未见异常回声。"_s),
            false);
        // Oedema keeps the non-dilated duct phrase, and the stone phrase is inserted after it.
        row("pancreas, oedema keeps the duct, stones added",
            Organ::pancreas,
            u"ea"_s,
            C,
            asOneSentence(u"胰腺弥漫性增大，胰头mm，胰体mm，胰尾mm，"_s + u"边缘光滑清晰，"_s + u"实质回声均匀减低，"_s
                          + u"主胰管无扩张，"_s + u"胰管内见数个强回声团，"_s + u"胰周未见异常回声。"_s),
            false);
        // The pseudocyst's CDFI clause sets the flag, and the closing becomes the vessel-course
        // phrase.
        row("pancreas, pseudocyst",
            Organ::pancreas,
            u"g"_s,
            C,
            asOneSentence(u"胰腺形态大小正常，"_s + u"轮廓规整，"_s + u"实质回声均匀，"_s
                          + u"胰部见一类圆形无回声区，大小mmXmmXmm，内壁不光滑，内部回声不清晰，可见碎屑样回声"_s
                          + u"，CDFI无回声区内无彩色血流，"_s + u"主胰管无扩张，"_s + u"胰周动静脉走行正常。"_s),
            true);

        // Spleen.
        const QString spleenSize = u"脾脏形态大小正常，厚径mm,长径mm，"_s;
        // spleenSize contains an ASCII comma, which every spleen expectation using it keeps.
        row("spleen, dilated splenic vein",
            Organ::spleen,
            u"b"_s,
            C,
            spleenSize + u"实质回声均匀，"_s + u"脾门处脾静脉内径mm。"_s,
            false);
        // Not shown replaces the whole text whatever other picks come with it.
        row("spleen, not shown wins", Organ::spleen, u"dlm"_s, C, u"脾被肺下界掩盖未显示。"_s, false);
        row("spleen, not found", Organ::spleen, u"me"_s, C, u"脾未探及。"_s, false);
        // The cyst phrase has no closing mark, so a separate comma joins it to the splenic vein
        // phrase.
        row("spleen, cyst",
            Organ::spleen,
            u"d"_s,
            B,
            spleenSize + u"实质回声均匀，"_s + u"脾实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强"_s
                + u"，"_s + u"脾门处脾静脉内径未见增宽。"_s,
            true);
        // Calcification comes before the infarct even though h is written first.
        row("spleen, infarct after calcification, colour",
            Organ::spleen,
            u"hc"_s,
            C,
            asOneSentence(spleenSize + u"实质回声均匀，"_s + u"脾实质内见一强回声团伴声影，大小mmXmm，"_s
                          + u"脾实质内见一楔形低回声区，大小mmXmmXmm，底部宽朝向包膜，尖端指向脾门"_s
                          + u"，CDFI病灶内无血流信号，脾内树枝状血流到达病灶前中断，"_s
                          + u"脾门处脾静脉内径未见增宽。"_s),
            true);
        // The ectopic sentence replaces the size frame. The rupture clause follows, and nothing
        // comes after it.
        row("spleen, ectopic then subcapsular rupture",
            Organ::spleen,
            u"ig"_s,
            C,
            asOneSentence(u"脾区未探及脾，腹部发现一轮廓形状及内部回声与脾相似的肿块，大小mmXmmXmm，有类似脾门结构"_s
                          + u"，CDFI血流分布与脾相似。"_s
                          + u"大部分实质回声均匀，包膜下见一梭形/不规则形低回声区，大小mmXmmXmm"_s
                          + u"，CDFI低回声区未见彩色血流信号，"_s),
            true);
        // The true-rupture phrase replaces the echo phrase, and the accessory-spleen pick adds a
        // fluid sentence at the end.
        row("spleen, true rupture and accessory spleen",
            Organ::spleen,
            u"fk"_s,
            B,
            asOneSentence(spleenSize + u"脾包膜连续性中断，实质内见一回声不均区，大小mmXmmXmm"_s + u"，"_s
                          + u"脾门处脾静脉内径未见增宽。"_s + u"脾周可见无回声区。"_s),
            true);
    }
    // Each row calls describe once and checks both the text and the CDFI flag. QFETCH names must
    // match the column names declared in describers_data.
    void describers() {
        QFETCH(Organ, organ);
        QFETCH(QString, codes);
        QFETCH(ReportType, type);
        QFETCH(QString, text);
        QFETCH(bool, cdfi);
        const Description d = describe(organ, codes, type);
        QCOMPARE(d.text, text);
        QCOMPARE(d.cdfiStated, cdfi);
    }

    // CDFI results for the organs whose result is a list of entries.
    void cdfiResults() {
        // The two strings split liver codes a–y between them with no overlap: 12 codes expected
        // true and 13 expected false. Each QChar converts to a one-letter code string, and the
        // message names the failing code.
        for (QChar code : u"efnopqruvwxy"_s)
            QVERIFY2(describe(Organ::liver, code, B).cdfiStated, qPrintable(QString(code)));
        for (QChar code : u"abcdghijklmst"_s)
            QVERIFY2(!describe(Organ::liver, code, B).cdfiStated, qPrintable(QString(code)));
        // Each spleen code is checked on its own. The combination "abc" is checked in a single
        // call.
        for (QChar code : u"dehfgijk"_s)
            QVERIFY(describe(Organ::spleen, code, C).cdfiStated);
        QVERIFY(!describe(Organ::spleen, u"abc"_s, C).cdfiStated);
    }
};

// QTEST_GUILESS_MAIN supplies main without a GUI application. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDescribersFetalAbdomen)
#include "test_describers_fetal_abdomen.moc"
