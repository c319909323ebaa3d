/*
 * Qt Test cases check the heart, carotid and eye describers. describes_data adds rows through the
 * shared describer_test column set, and describes checks each row with describer_test::verifyRow.
 * everyPickJoinsCleanly gives each organ's pick alphabet to describer_test::verifyCleanJoins. Two
 * further slots call describe directly: one checks that a heart pick other than a gives empty text
 * and no CDFI flag, and one checks the vertebral paragraph's full stops in both report types.
 */
#include "describer_test_support.h"

#include <QTest>

using namespace lumeso::findings;

class TestDescribersHeartNeckEye : public QObject {
    Q_OBJECT
private slots:
    void describes_data() {
        // The fourth streamed value is empty for heart and carotid rows. For eye rows it holds the
        // side, 右, 左 or 双, which becomes the prefix of the eye text.
        describer_test::addColumns();
        // The heart text is a heading followed by paragraphs, each starting with "\r\n" and four
        // spaces. Colour adds the spectral and colour Doppler paragraphs that the B-mode row below
        // leaves out. Both rows report true.
        QTest::newRow("heart colour")
            << Organ::heart << QStringLiteral("a") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral("心脏超声检查：\r\n    "
                              "二维测量值：左心室舒张末期内径mm，左心室收缩末期内径mm，右心室舒张末期内径mm，右心室流出"
                              "道内径mm，室间隔舒张期厚mm，室间隔收缩期厚mm，左室后壁舒张期厚mm，左室后壁收缩期厚mm，主"
                              "动脉根部内径mm，左室射血分数%，左室短轴缩短率%，左心房内径mm，右心房内径mm。\r\n    "
                              "频谱多谱勒：二尖瓣E峰最大流速cm/s，二尖瓣A峰最大流速cm/s，三尖瓣最大流速cm/"
                              "s，主动脉根部最大流速cm/s，主肺动脉最大流速cm/s。\r\n    "
                              "彩色多谱勒：二尖瓣返流，三尖瓣返流，主动脉瓣返流，肺动脉瓣返流，心房水平分流，心室水平分"
                              "流，大动脉水平分流。\r\n    "
                              "二维声像图：左房不大，左室不大，室间隔无增厚，左室后壁无增厚，室间隔与左室后壁运动协调，"
                              "二尖瓣回声纤细柔软，开放幅度正常，关闭活动未见异常；右房不大，右室不大，三尖瓣回声纤细柔"
                              "软，开放幅度正常，关闭活动未见异常；房间隔回声无中断，室间隔回声无中断；主动脉位置正常，"
                              "形态正常，主动脉瓣开放活动正常，关闭活动未见异常；肺动脉位置正常，形态正常，肺动脉瓣开放"
                              "活动正常，关闭活动未见异常；左肺动脉根部与降主动脉之间未见异常通道；心包腔未见积液。")
            << true;
        QTest::newRow("heart B-mode")
            << Organ::heart << QStringLiteral("a") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("心脏超声检查：\r\n    "
                              "二维测量值：左心室舒张末期内径mm，左心室收缩末期内径mm，右心室舒张末期内径mm，右心室流出"
                              "道内径mm，室间隔舒张期厚mm，室间隔收缩期厚mm，左室后壁舒张期厚mm，左室后壁收缩期厚mm，主"
                              "动脉根部内径mm，左室射血分数%，左室短轴缩短率%，左心房内径mm，右心房内径mm。\r\n    "
                              "二维声像图：左房不大，左室不大，室间隔无增厚，左室后壁无增厚，室间隔与左室后壁运动协调，"
                              "二尖瓣回声纤细柔软，开放幅度正常，关闭活动未见异常；右房不大，右室不大，三尖瓣回声纤细柔"
                              "软，开放幅度正常，关闭活动未见异常；房间隔回声无中断，室间隔回声无中断；主动脉位置正常，"
                              "形态正常，主动脉瓣开放活动正常，关闭活动未见异常；肺动脉位置正常，形态正常，肺动脉瓣开放"
                              "活动正常，关闭活动未见异常；左肺动脉根部与降主动脉之间未见异常通道；心包腔未见积液。")
            << true;
        // The carotid text starts with four spaces and ends with "\r\n", and holds two paragraphs:
        // carotid, then vertebral. In colour, each side's surface clause carries its own CDFI and
        // PW tail.
        QTest::newRow("carotid right roughness only, colour")
            << Organ::carotid << QStringLiteral("b") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "    "
                   "双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-"
                   "中膜厚mm，右颈总动脉、右颈内动脉、右颈外动脉内膜表面毛糙，CDFI彩色血流充盈良好，PW频谱形态正常，血"
                   "流速度、阻力指数、搏动指数等在正常范围。左颈总动脉、左颈内动脉、左颈外动脉内膜表面光滑，CDFI彩色血"
                   "流充盈良好，PW频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。\r\n    "
                   "双侧椎动脉管径大小正常，两侧椎动脉走行正常，CDFI两侧椎动脉血流色彩与同侧颈总动脉相同。\r\n")
            << true;
        // B-mode drops every CDFI tail. The plaque alternatives stay separated by "//" and commas
        // inside the single vertebral sentence.
        QTest::newRow("carotid right vertebral plaque, B-mode")
            << Organ::carotid << QStringLiteral("o") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral(
                   "    "
                   "双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-"
                   "中膜厚mm，右颈总动脉、右颈内动脉、右颈外动脉内膜表面光滑。左颈总动脉、左颈内动脉、左颈外动脉内膜表"
                   "面光滑。\r\n    "
                   "双侧椎动脉管径大小正常，两侧椎动脉走行正常，右椎动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmX"
                   "mmXmm，表面欠不平整，纤维帽不完整，//斑块处管径变窄，狭窄程度约%，//斑块处血管完全闭塞。\r\n")
            << true;
        // With plaques present, the right side's surface clause becomes the local-roughness
        // wording. Each plaque then lists its three alternatives, joined by "。//", each with its
        // own colour tail.
        QTest::newRow("carotid right plaques beside roughness, colour")
            << Organ::carotid << QStringLiteral("dbc") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "    "
                   "双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-"
                   "中膜厚mm，右颈总动脉、右颈内动脉、右颈外动脉内膜局部表面粗糙不平，右颈总动脉壁见一形态欠不规则欠不"
                   "均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整，CDFI斑块处彩色血流充盈缺损，PW血流速度"
                   "、频谱形态无明显改变。//"
                   "斑块处管径变窄，狭窄程度约%，CDFI斑块处彩色血流充盈缺损，狭窄处见多彩血流，PW峰值流速cm/s，RI。//"
                   "斑块处血管完全闭塞，CDFI远端无血流信号。右颈内动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmm"
                   "Xmm，表面欠不平整，纤维帽不完整，CDFI斑块处彩色血流充盈缺损，PW血流速度、频谱形态无明显改变。//"
                   "斑块处管径变窄，狭窄程度约%，CDFI斑块处彩色血流充盈缺损，狭窄处见多彩血流，PW峰值流速cm/s，RI。//"
                   "斑块处血管完全闭塞，CDFI远端无血流信号。左颈总动脉、左颈内动脉、左颈外动脉内膜表面光滑，CDFI彩色血"
                   "流充盈良好，PW频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。\r\n    "
                   "双侧椎动脉管径大小正常，两侧椎动脉走行正常，CDFI两侧椎动脉血流色彩与同侧颈总动脉相同。\r\n")
            << true;
        // The left side pairs its plaque with the rough-surface wording. The next two rows pin the
        // other two left-side wordings: roughness alone and plaque alone.
        QTest::newRow("carotid left plaque smooth, left roughness alone reads differently")
            << Organ::carotid << QStringLiteral("li") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("    "
                              "双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-"
                              "中膜厚mm，右颈总动脉、右颈内动脉、右颈外动脉内膜表面光滑。左颈总动脉、左颈内动脉、左颈外"
                              "动脉内膜表面毛糙，左颈外动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠"
                              "不平整，纤维帽不完整。//斑块处管径变窄，狭窄程度约%。//斑块处血管完全闭塞。\r\n    "
                              "双侧椎动脉管径大小正常，两侧椎动脉走行正常。\r\n")
            << true;
        QTest::newRow("carotid left roughness without plaque")
            << Organ::carotid << QStringLiteral("i") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("    "
                              "双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-"
                              "中膜厚mm，右颈总动脉、右颈内动脉、右颈外动脉内膜表面光滑。左颈总动脉、左颈内动脉、左颈外"
                              "动脉内膜局部表面粗糙不平。\r\n    双侧椎动脉管径大小正常，两侧椎动脉走行正常。\r\n")
            << true;
        QTest::newRow("carotid left plaque without roughness")
            << Organ::carotid << QStringLiteral("j") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("    "
                              "双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-"
                              "中膜厚mm，右颈总动脉、右颈内动脉、右颈外动脉内膜表面光滑。左颈总动脉、左颈内动脉、左颈外"
                              "动脉内膜大体尚光滑，左颈总动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面"
                              "欠不平整，纤维帽不完整。//斑块处管径变窄，狭窄程度约%。//斑块处血管完全闭塞。\r\n    "
                              "双侧椎动脉管径大小正常，两侧椎动脉走行正常。\r\n")
            << true;
        // Thinness on both sides puts both diameters in one clause with their reference ranges.
        // Tortuosity and steal are then stated per side within one sentence.
        QTest::newRow("carotid both thin, right tortuous, both steals")
            << Organ::carotid << QStringLiteral("fmgqr") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "    "
                   "双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-"
                   "中膜厚mm，右颈总动脉、右颈内动脉、右颈外动脉内膜表面光滑，CDFI彩色血流充盈良好，PW频谱形态正常，血"
                   "流速度、阻力指数、搏动指数等在正常范围。左颈总动脉、左颈内动脉、左颈外动脉内膜表面光滑，CDFI彩色血"
                   "流充盈良好，PW频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。\r\n    "
                   "双侧椎动脉管径全程细小，右椎动脉内径mm（参考值3.2—4.2mm），左椎动脉内径mm（参考值3.4—4."
                   "2mm），右侧椎动脉走行迂曲，左侧椎动脉走行正常，CDFI右侧椎动脉血流色彩与同侧颈总动脉相反呈倒流状态，"
                   "左侧椎动脉血流色彩与同侧颈总动脉相同。\r\n")
            << true;
        // Vertebral plaques here are joined by commas and "，//", not "。//", so the vertebral
        // paragraph stays one sentence. vertebralParagraphIsOneSentence checks that.
        QTest::newRow("carotid left thin and tortuous, left steal, both vertebral plaques")
            << Organ::carotid << QStringLiteral("mnrpo") << ReportType::Colour << QStringLiteral("")
            << QStringLiteral(
                   "    "
                   "双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-"
                   "中膜厚mm，右颈总动脉、右颈内动脉、右颈外动脉内膜表面光滑，CDFI彩色血流充盈良好，PW频谱形态正常，血"
                   "流速度、阻力指数、搏动指数等在正常范围。左颈总动脉、左颈内动脉、左颈外动脉内膜表面光滑，CDFI彩色血"
                   "流充盈良好，PW频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。\r\n    "
                   "右椎动脉管径大小正常，左椎动脉管径全程细小，内径mm（参考值3.4—4."
                   "2mm），右侧椎动脉走行正常，左侧椎动脉走行迂曲，CDFI右侧椎动脉血流色彩与同侧颈总动脉相同，左侧椎动脉"
                   "血流色彩与同侧颈总动脉相反呈倒流状态，右椎动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm"
                   "，表面欠不平整，纤维帽不完整，CDFI斑块处彩色血流充盈缺损，PW血流速度、频谱形态无明显改变，//"
                   "斑块处管径变窄，狭窄程度约%，CDFI斑块处彩色血流充盈缺损，狭窄处见多彩血流，PW峰值流速cm/s，RI，//"
                   "斑块处血管完全闭塞，CDFI远端无血流信号，左椎动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXm"
                   "m，表面欠不平整，纤维帽不完整，CDFI斑块处彩色血流充盈缺损，PW血流速度、频谱形态无明显改变，//"
                   "斑块处管径变窄，狭窄程度约%，CDFI斑块处彩色血流充盈缺损，狭窄处见多彩血流，PW峰值流速cm/s，RI，//"
                   "斑块处血管完全闭塞，CDFI远端无血流信号。\r\n")
            << true;
        // Steal is a colour-only finding here, so in B-mode q leaves no trace. Tortuosity on both
        // sides merges into one clause.
        QTest::newRow("carotid right thin, both tortuous, steal left out in B-mode")
            << Organ::carotid << QStringLiteral("fgnq") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral(
                   "    "
                   "双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-"
                   "中膜厚mm，右颈总动脉、右颈内动脉、右颈外动脉内膜表面光滑。左颈总动脉、左颈内动脉、左颈外动脉内膜表"
                   "面光滑。\r\n    "
                   "右椎动脉管径全程细小，内径mm（参考值3.2—4.2mm），左椎动脉管径大小正常，两侧椎动脉走行迂曲。\r\n")
            << true;
        // These picks give exactly the no-finding B-mode text, with the flag still true.
        QTest::newRow("carotid IMT entries change nothing")
            << Organ::carotid << QStringLiteral("ah") << ReportType::BMode << QStringLiteral("")
            << QStringLiteral("    "
                              "双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-"
                              "中膜厚mm，右颈总动脉、右颈内动脉、右颈外动脉内膜表面光滑。左颈总动脉、左颈内动脉、左颈外"
                              "动脉内膜表面光滑。\r\n    双侧椎动脉管径大小正常，两侧椎动脉走行正常。\r\n")
            << true;
        // The side value becomes the first character. Colour appends the globe-wall and
        // central-vessel CDFI clauses at the end.
        QTest::newRow("eye cataract, colour, right")
            << Organ::right_eye << QStringLiteral("a") << ReportType::Colour << QStringLiteral("右")
            << QStringLiteral("右眼轴长mm，晶状体厚mm，虹膜对称，晶状体囊透明膜回声增强，晶状体内可见斑片状强回声，玻璃"
                              "体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信"
                              "号，视网膜中央动静脉可见。")
            << true;
        QTest::newRow("eye cataract, B-mode, left")
            << Organ::left_eye << QStringLiteral("a") << ReportType::BMode << QStringLiteral("左")
            << QStringLiteral("左眼轴长mm，晶状体厚mm，虹膜对称，晶状体囊透明膜回声增强，晶状体内可见斑片状强回声，玻璃"
                              "体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声。")
            << true;
        // With subluxation and luxation both picked, only the luxation wording appears.
        QTest::newRow("eye subluxation and luxation keep the luxation")
            << Organ::right_eye << QStringLiteral("bc") << ReportType::BMode << QStringLiteral("右")
            << QStringLiteral("右眼轴长mm，晶状体厚mm，虹膜对称，玻璃体前方未见晶状体回声，玻璃体后壁见椭圆形晶状体回声"
                              "，玻璃体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声。")
            << true;
        QTest::newRow("eye subluxation with cataract")
            << Organ::right_eye << QStringLiteral("ab") << ReportType::BMode << QStringLiteral("右")
            << QStringLiteral("右眼轴长mm，晶状体厚mm，虹膜对称，晶状体位置的异常，一侧悬空位于玻璃体内，一侧相连悬挂于"
                              "睫状突上，晶状体囊透明膜回声增强，晶状体内可见斑片状强回声，玻璃体呈无回声，眼底呈光滑带"
                              "状回声，视神经位于眼底中央后方，呈带状低回声。")
            << true;
        // Each vitreous finding brings its own CDFI clause before the final globe-wall clause.
        QTest::newRow("eye vitreous detachments and haemorrhage, colour")
            << Organ::left_eye << QStringLiteral("dgf") << ReportType::Colour << QStringLiteral("左")
            << QStringLiteral("左眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体区域内见长弧形连续光滑的"
                              "中高回声带，不与眼底相连，运动度大，后运动明显，CDFI中高回声带内未见血流信号，玻璃体内可"
                              "见点片状、絮状弱回声，与眼底带状回声不相连，有后运动，视神经位于眼底中央后方，呈带状低回"
                              "声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。")
            << true;
        // The picks are written in reverse, but the phrases appear in rule order. The bracketed
        // optional parts are kept verbatim.
        QTest::newRow("eye vitreous additions in rule order, B-mode")
            << Organ::right_eye << QStringLiteral("kjihe") << ReportType::BMode << QStringLiteral("右")
            << QStringLiteral("右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体内可见形态不规则中高回声"
                              "带，运动度及后运动明显，玻璃体内见不规则不均质中高回声，无明确边界，(一般)"
                              "不与眼底光带相连，玻璃体无回声区内见一强回声带，薄而整齐，凹面向前，后端连接视乳头，("
                              "前端可达锯齿缘，)"
                              "有轻度运动，无后运动，玻璃体无回声区内见强回声带呈V字，薄而整齐，凹面向前，后端连接视乳"
                              "头，(前端可达锯齿缘，)"
                              "有轻度运动，无后运动，玻璃体内见多个弧形高回声带，与球壁相连，不与视盘相连，其凸面均指向"
                              "玻璃体中轴，呈玫瑰花征，有轻度运动，无后运动，视神经位于眼底中央后方，呈带状低回声。")
            << true;
        // This is the colour version of two of those additions, each followed by its own CDFI
        // clause.
        QTest::newRow("eye vitreous additions with tails, colour")
            << Organ::right_eye << QStringLiteral("eh") << ReportType::Colour << QStringLiteral("右")
            << QStringLiteral(
                   "右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体内可见形态不规则中高回声带，运动度"
                   "及后运动明显，CDFI中高回声带内未见血流信号，玻璃体内见不规则不均质中高回声，无明确边界，(一般)"
                   "不与眼底光带相连，CDFI中高回声区内未见血流信号，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无"
                   "血流信号，视网膜中央动静脉可见。")
            << true;
        QTest::newRow("eye retinal detachment beside melanoma, colour")
            << Organ::right_eye << QStringLiteral("im") << ReportType::Colour << QStringLiteral("右")
            << QStringLiteral("右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体无回声区内见一强回声带，"
                              "薄而整齐，凹面向前，后端连接视乳头，(前端可达锯齿缘，)"
                              "有轻度运动，无后运动，CDFI强回声带可见红蓝伴行的血流信号，与视网膜中央动静脉相连续，玻璃"
                              "体内见一mmXmmXmm与眼球后壁相连的蘑菇样实性团块，表面光滑，前方回声高，后方逐渐衰减，CDFI"
                              "其内血流信号丰富，呈动脉频谱，与睫后短动脉相延续，视神经位于眼底中央后方，呈带状低回声，"
                              "CDFI眼球壁无血流信号，视网膜中央动静脉可见。")
            << true;
        // A normal vitreous phrase and the retinoblastoma phrase appear together, so the normal
        // wording is not dropped.
        QTest::newRow("eye retinoblastoma with a normal vitreous keeps the tumour")
            << Organ::left_eye << QStringLiteral("l") << ReportType::Colour << QStringLiteral("左")
            << QStringLiteral(
                   "左眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体呈无回声，玻璃体内见一mmXmmXmm与眼"
                   "底相连的不规则高回声团块，回声不均，CDFI其内可见红蓝伴行的血流信号，与视网膜中央动静脉相连续，视神"
                   "经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。")
            << true;
        QTest::newRow("eye melanoma, B-mode")
            << Organ::left_eye << QStringLiteral("m") << ReportType::BMode << QStringLiteral("左")
            << QStringLiteral("左眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体呈无回声，玻璃体内见一mm"
                              "XmmXmm与眼球后壁相连的蘑菇样实性团块，表面光滑，前方回声高，后方逐渐衰减，视神经位于眼底"
                              "中央后方，呈带状低回声。")
            << true;
        QTest::newRow("eye choroidal detachment, colour")
            << Organ::left_eye << QStringLiteral("k") << ReportType::Colour << QStringLiteral("左")
            << QStringLiteral(
                   "左眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体内见多个弧形高回声带，与球壁相连，"
                   "不与视盘相连，其凸面均指向玻璃体中轴，呈玫瑰花征，有轻度运动，无后运动，CDFI高回声带可见血流信号，"
                   "为动脉频谱，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。")
            << true;
        // The organ is right_eye, but side 双 makes the text open with both eyes' axial and lens
        // measurements, left first. The rest of the text is shared.
        QTest::newRow("eye both sides at once")
            << Organ::right_eye << QStringLiteral("a") << ReportType::BMode << QStringLiteral("双")
            << QStringLiteral(
                   "左眼轴长mm，左眼晶状体厚mm，右眼轴长mm，右眼晶状体厚mm，虹膜对称，晶状体囊透明膜回声增强，晶状体内"
                   "可见斑片状强回声，玻璃体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声。")
            << true;
    }
    // verifyRow reads the current data row itself, so this slot only delegates.
    void describes() { describer_test::verifyRow(); }

    // Heart gets only a, carotid a–r (18 codes) and the right eye a–m (13 codes). The eye call
    // also passes the side value, as its rows do.
    void everyPickJoinsCleanly() {
        describer_test::verifyCleanJoins(Organ::heart, QStringLiteral("a"));
        describer_test::verifyCleanJoins(Organ::carotid, QStringLiteral("abcdefghijklmnopqr"));
        describer_test::verifyCleanJoins(Organ::right_eye, QStringLiteral("abcdefghijklm"), QStringLiteral("右"));
    }

    // Pick b is not in heart's alphabet, so describe returns empty text and a false flag. Pick a
    // reports true in both report types.
    void heartWithoutItsEntrySaysNothing() {
        const Description d = describe(Organ::heart, QStringLiteral("b"), ReportType::Colour);
        QVERIFY(d.text.isEmpty());
        QVERIFY(!d.cdfiStated);
    }

    // The vertebral paragraph is one sentence: its only full stop is the last character.
    void vertebralParagraphIsOneSentence() {
        // Both report types are checked because the colour and B-mode vertebral texts join their
        // plaque alternatives differently.
        for (const ReportType type : {ReportType::Colour, ReportType::BMode}) {
            // These picks include both vertebral plaques, thinness, tortuosity and steal, which
            // gives the longest vertebral paragraph.
            const QString text = describe(Organ::carotid, QStringLiteral("opfmgnqr"), type).text;
            // section with "\r\n" as separator and index 1 takes the second paragraph. This relies
            // on the carotid paragraph containing no "\r\n" of its own.
            const QString vertebral = text.section(QStringLiteral("\r\n"), 1, 1);
            // Splitting on "\r\n" leaves the four-space indent at the start of each paragraph, so
            // its presence confirms the split landed on a paragraph.
            QVERIFY(vertebral.startsWith(QStringLiteral("    ")));
            // Together with the endsWith check, a count of exactly one means the paragraph's only
            // full stop is its last character.
            QCOMPARE(vertebral.count(QStringLiteral("。")), 1);
            QVERIFY(vertebral.endsWith(QStringLiteral("。")));
        }
    }
};

// QTEST_GUILESS_MAIN supplies main without a GUI application. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDescribersHeartNeckEye)
#include "test_describers_heart_neck_eye.moc"
