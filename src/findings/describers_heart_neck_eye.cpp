/*
 * Writes the echocardiography, carotid and vertebral artery, and eye report text from the picked
 * codes. The heart report is fixed text gated by 'a', with its spectral and colour Doppler section
 * passed through colourOnly. Each carotid side goes through carotidSide, which chooses intima
 * wording by roughness and plaque presence and then appends plaquePhrase alternatives for every
 * picked plaque site. The vertebral paragraph takes calibre and course wording from two-by-two
 * tables indexed by the right and left codes. The eye report fills lens, vitreous and fundus
 * slots, where later replacement entries win and appended entries follow.
 */
#include "findings/describer.h"
#include "findings/describer_rules.h"

namespace lumeso::findings::describers {

namespace {

// A plaque at its site, followed by the three alternatives the sonographer chooses from
// (no narrowing // narrowing // occlusion), each with its Doppler tail.
QString plaquePhrase(const DescriberInput& in, QStringView site) {
    // Each alternative after the first starts with "//" so the sonographer keeps the one that
    // applies; every alternative carries its own Doppler tail.
    return site.toString()
           + fullStopTail(in, QStringLiteral("，CDFI斑块处彩色血流充盈缺损，PW血流速度、频谱形态无明显改变。"))
           + QStringLiteral("//斑块处管径变窄，狭窄程度约%")
           + fullStopTail(in, QStringLiteral("，CDFI斑块处彩色血流充盈缺损，狭窄处见多彩血流，PW峰值流速cm/s，RI。"))
           + QStringLiteral("//斑块处血管完全闭塞") + fullStopTail(in, QStringLiteral("，CDFI远端无血流信号。"));
}

QString plaquesPicked(const DescriberInput& in, std::initializer_list<CodeText> sites) {
    // Sites are emitted in the order given, not the order picked; unpicked sites add nothing, and
    // an empty result means no plaque.
    QString text;
    for (const CodeText& site : sites) {
        if (in.has(site.code))
            text += plaquePhrase(in, site.text);
    }
    return text;
}

// The intima wording of one side. The two sides word roughness differently on purpose.
struct IntimaWords {
    // The rough words are used only when the side's roughness code is picked; the BesidePlaque
    // pair is used only when one of that side's plaque sites is picked.
    QString smooth;
    QString roughWithoutPlaque;
    QString smoothBesidePlaque;
    QString roughBesidePlaque;
};

QString carotidSide(const DescriberInput& in, char16_t roughness, const IntimaWords& words,
                    std::initializer_list<CodeText> plaqueSites) {
    const bool rough = in.has(roughness);
    // Any single picked site switches the side to plaque wording, e.g. only 'd' on the right gives
    // smoothBesidePlaque or roughBesidePlaque.
    bool plaque = false;
    for (const CodeText& site : plaqueSites)
        plaque = plaque || in.has(site.code);
    if (!plaque)
        return (rough ? words.roughWithoutPlaque : words.smooth)
               + fullStopTail(
                   in,
                   QStringLiteral(
                       "，CDFI彩色血流充盈良好，PW频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。"));
    // With a plaque the normal-flow Doppler tail is dropped; the Doppler wording comes from each
    // plaque's phrases instead.
    return (rough ? words.roughBesidePlaque : words.smoothBesidePlaque) + QStringLiteral("，")
           + plaquesPicked(in, plaqueSites);
}

}  // namespace

Description heart(const DescriberInput& in) {
    // Without 'a' the heart report is empty; with it the flag is always true.
    if (!in.has(u'a'))
        return {};
    return {
        QStringLiteral("心脏超声检查：\r\n    "
                       "二维测量值：左心室舒张末期内径mm，左心室收缩末期内径mm，右心室舒张末期内径mm，右心室流出道内径m"
                       "m，室间隔舒张期厚mm，室间隔收缩期厚mm，左室后壁舒张期厚mm，左室后壁收缩期厚mm，主动脉根部内径mm"
                       "，左室射血分数%，左室短轴缩短率%，左心房内径mm，右心房内径mm。")
            + colourOnly(in,
                         QStringLiteral("\r\n    "
                                        "频谱多谱勒：二尖瓣E峰最大流速cm/s，二尖瓣A峰最大流速cm/s，三尖瓣最大流速cm/"
                                        "s，主动脉根部最大流速cm/s，主肺动脉最大流速cm/s。\r\n    "
                                        "彩色多谱勒：二尖瓣返流，三尖瓣返流，主动脉瓣返流，肺动脉瓣返流，心房水平分流，"
                                        "心室水平分流，大动脉水平分流。"))
            + QStringLiteral("\r\n    "
                             "二维声像图：左房不大，左室不大，室间隔无增厚，左室后壁无增厚，室间隔与左室后壁运动协调，"
                             "二尖瓣回声纤细柔软，开放幅度正常，关闭活动未见异常；右房不大，右室不大，三尖瓣回声纤细柔"
                             "软，开放幅度正常，关闭活动未见异常；房间隔回声无中断，室间隔回声无中断；主动脉位置正常，"
                             "形态正常，主动脉瓣开放活动正常，关闭活动未见异常；肺动脉位置正常，形态正常，肺动脉瓣开放"
                             "活动正常，关闭活动未见异常；左肺动脉根部与降主动脉之间未见异常通道；心包腔未见积液。"),
        true};
}

Description carotid(const DescriberInput& in) {
    // Right side: roughness code 'b', plaque codes c, d, e for the common, internal and external
    // carotid.
    const QString rightSide = carotidSide(
        in,
        u'b',
        {QStringLiteral("右颈总动脉、右颈内动脉、右颈外动脉内膜表面光滑"),
         QStringLiteral("右颈总动脉、右颈内动脉、右颈外动脉内膜表面毛糙"),
         QStringLiteral("右颈总动脉、右颈内动脉、右颈外动脉内膜大体尚光滑"),
         QStringLiteral("右颈总动脉、右颈内动脉、右颈外动脉内膜局部表面粗糙不平")},
        {{u'c',
          QStringLiteral("右颈总动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整")},
         {u'd',
          QStringLiteral("右颈内动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整")},
         {u'e',
          QStringLiteral(
              "右颈外动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整")}});
    // The left side mirrors the right with 'i' and j, k, l, but its rough and rough-beside-plaque
    // words are swapped, e.g. 'i' without a plaque gives the local-roughness wording the right
    // side uses beside a plaque.
    const QString leftSide = carotidSide(
        in,
        u'i',
        {QStringLiteral("左颈总动脉、左颈内动脉、左颈外动脉内膜表面光滑"),
         QStringLiteral("左颈总动脉、左颈内动脉、左颈外动脉内膜局部表面粗糙不平"),
         QStringLiteral("左颈总动脉、左颈内动脉、左颈外动脉内膜大体尚光滑"),
         QStringLiteral("左颈总动脉、左颈内动脉、左颈外动脉内膜表面毛糙")},
        {{u'j',
          QStringLiteral("左颈总动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整")},
         {u'k',
          QStringLiteral("左颈内动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整")},
         {u'l',
          QStringLiteral(
              "左颈外动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整")}});
    const QString carotidParagraph =
        QStringLiteral(
            "    双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-中膜厚mm，")
        + rightSide + leftSide;

    // Indexed [right vertebral picked][left vertebral picked].
    const QString calibre[2][2] = {
        {QStringLiteral("    双侧椎动脉管径大小正常，"),
         QStringLiteral("    右椎动脉管径大小正常，左椎动脉管径全程细小，内径mm（参考值3.4—4.2mm），")},
        {QStringLiteral("    右椎动脉管径全程细小，内径mm（参考值3.2—4.2mm），左椎动脉管径大小正常，"),
         QStringLiteral(
             "    双侧椎动脉管径全程细小，右椎动脉内径mm（参考值3.2—4.2mm），左椎动脉内径mm（参考值3.4—4.2mm），")}};
    // Indexed like calibre, by 'g' for the right and 'n' for the left; e.g. only 'n' picked
    // selects course[0][1], the left tortuous wording.
    const QString course[2][2] = {
        {QStringLiteral("两侧椎动脉走行正常，"), QStringLiteral("右侧椎动脉走行正常，左侧椎动脉走行迂曲，")},
        {QStringLiteral("右侧椎动脉走行迂曲，左侧椎动脉走行正常，"), QStringLiteral("两侧椎动脉走行迂曲，")}};
    // 'q' is checked first, so with both q and r picked only the right vertebral is reported as
    // reversed.
    const QString steal =
        in.has(u'q') ? QStringLiteral(
            "CDFI右侧椎动脉血流色彩与同侧颈总动脉相反呈倒流状态，左侧椎动脉血流色彩与同侧颈总动脉相同，")
        : in.has(u'r') ? QStringLiteral(
              "CDFI右侧椎动脉血流色彩与同侧颈总动脉相同，左侧椎动脉血流色彩与同侧颈总动脉相反呈倒流状态，")
                       : QStringLiteral("CDFI两侧椎动脉血流色彩与同侧颈总动脉相同，");
    // The bool indexes convert to 0 or 1; with f and m both picked, calibre[1][1] reports both
    // vertebrals thin with their separate reference ranges.
    const QString vertebralParagraph = asOneSentence(
        calibre[in.has(u'f')][in.has(u'm')] + course[in.has(u'g')][in.has(u'n')] + colourOnly(in, steal)
        + plaquesPicked(
            in,
            {{u'o',
              QStringLiteral(
                  "右椎动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整")},
             {u'p',
              QStringLiteral(
                  "左椎动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整")}}));

    // The paragraphs are separated and terminated by CRLF, and the flag is true whatever codes are
    // picked.
    return {carotidParagraph + QStringLiteral("\r\n") + vertebralParagraph + QStringLiteral("\r\n"), true};
}

Description eye(const DescriberInput& in) {
    // A sideWord of "双" writes both eyes' axis and lens measurements, left first; any other value
    // prefixes a single-eye phrase.
    const QString axis = in.sideWord == QStringLiteral("双")
                             ? QStringLiteral("左眼轴长mm，左眼晶状体厚mm，右眼轴长mm，右眼晶状体厚mm，")
                             : in.sideWord + QStringLiteral("眼轴长mm，晶状体厚mm，");

    QString lens;
    // The dislocation wordings b and c replace one another, the later winning; cataract 'a' is
    // appended afterwards, so it follows a dislocation phrase.
    replaceWhenPicked(in,
                      lens,
                      {{u'b', QStringLiteral("晶状体位置的异常，一侧悬空位于玻璃体内，一侧相连悬挂于睫状突上，")},
                       {u'c', QStringLiteral("玻璃体前方未见晶状体回声，玻璃体后壁见椭圆形晶状体回声，")}});
    addWhenPicked(in, lens, {{u'a', QStringLiteral("晶状体囊透明膜回声增强，晶状体内可见斑片状强回声，")}});
    if (lens.isEmpty())
        lens = QStringLiteral("晶状体呈凸透镜样无回声，");

    const QString bandTail = commaTail(in, QStringLiteral("，CDFI中高回声带内未见血流信号，"));
    const QString echoAreaTail = commaTail(in, QStringLiteral("，CDFI中高回声区内未见血流信号，"));
    const QString retinaTail =
        commaTail(in, QStringLiteral("，CDFI强回声带可见红蓝伴行的血流信号，与视网膜中央动静脉相连续，"));
    const QString choroidTail = commaTail(in, QStringLiteral("，CDFI高回声带可见血流信号，为动脉频谱，"));
    QString vitreous;
    // 'f' and 'g' fill the slot first, then d, e, h, i, j, k are appended after them in that
    // order.
    replaceWhenPicked(
        in,
        vitreous,
        {{u'f',
          QStringLiteral("玻璃体区域内见与眼球壁相连的连续光滑的中高回声带，不与视盘相连，运动度大，后运动明显")
              + bandTail},
         {u'g',
          QStringLiteral("玻璃体区域内见长弧形连续光滑的中高回声带，不与眼底相连，运动度大，后运动明显") + bandTail}});
    addWhenPicked(
        in,
        vitreous,
        {{u'd', QStringLiteral("玻璃体内可见点片状、絮状弱回声，与眼底带状回声不相连，有后运动，")},
         {u'e', QStringLiteral("玻璃体内可见形态不规则中高回声带，运动度及后运动明显") + bandTail},
         {u'h', QStringLiteral("玻璃体内见不规则不均质中高回声，无明确边界，(一般)不与眼底光带相连") + echoAreaTail},
         {u'i',
          QStringLiteral("玻璃体无回声区内见一强回声带，薄而整齐，凹面向前，后端连接视乳头，(前端可达锯齿缘，)"
                         "有轻度运动，无后运动")
              + retinaTail},
         {u'j',
          QStringLiteral("玻璃体无回声区内见强回声带呈V字，薄而整齐，凹面向前，后端连接视乳头，(前端可达锯齿缘，)"
                         "有轻度运动，无后运动")
              + retinaTail},
         {u'k',
          QStringLiteral("玻璃体内见多个弧形高回声带，与球壁相连，不与视盘相连，其凸面均指向玻璃体中轴，呈玫瑰花征，有"
                         "轻度运动，无后运动")
              + choroidTail}});

    QString fundus;
    replaceWhenPicked(
        in,
        fundus,
        {{u'l',
          QStringLiteral("玻璃体内见一mmXmmXmm与眼底相连的不规则高回声团块，回声不均")
              + commaTail(in, QStringLiteral("，CDFI其内可见红蓝伴行的血流信号，与视网膜中央动静脉相连续，"))},
         {u'm',
          QStringLiteral("玻璃体内见一mmXmmXmm与眼球后壁相连的蘑菇样实性团块，表面光滑，前方回声高，后方逐渐衰减")
              + fullStopTail(in, QStringLiteral("，CDFI其内血流信号丰富，呈动脉频谱，与睫后短动脉相延续。"))}});

    // A normal vitreous also shows the normal fundus, unless a tumour was picked for it.
    if (vitreous.isEmpty()) {
        vitreous = QStringLiteral("玻璃体呈无回声，");
        if (fundus.isEmpty())
            fundus = QStringLiteral("眼底呈光滑带状回声，");
    }

    const QString closing = colourOnly(in, QStringLiteral("CDFI眼球壁无血流信号，视网膜中央动静脉可见。"));
    return {asOneSentence(axis + QStringLiteral("虹膜对称，") + lens + vitreous + fundus
                          + QStringLiteral("视神经位于眼底中央后方，呈带状低回声，") + closing),
            true};
}

}  // namespace lumeso::findings::describers
