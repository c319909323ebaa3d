/*
 * Builds the uterus, early-pregnancy and adnexa report text from the single-letter codes picked in
 * a DescriberInput, returning a Description whose flag records whether a Doppler clause was
 * written. The uterus and pregnancy describers fill separate slots (position, contour, myometrium,
 * cavity, pouch and so on) and join them in a fixed order at the end, so the slot a phrase lands
 * in decides where it reads, not when the code runs. The two pregnancy describers share the wall
 * findings through pregnantUterusWall, whose codes differ from the uterus list's: there 'd' is a
 * subserous fibroid, while in uterus it is an intrauterine device. Later steps may clear or
 * overwrite earlier slots, so moving a step changes which findings survive.
 */
#include "findings/describer.h"
#include "findings/describer_rules.h"

namespace lumeso::findings::describers {

namespace {

// A fibroid's colour Doppler tail, or the comma that stands for it in B-mode.
QString fibroidTail(const DescriberInput& in) {
    return commaTail(in, QStringLiteral("，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，"));
}

// The uterine anomalies, the first three codes of every uterus list; a later one replaces an
// earlier one.
QString anomaly(const DescriberInput& in) {
    QString contour;
    replaceWhenPicked(
        in,
        contour,
        {
            {u'a', QStringLiteral("子宫横切面见两个宫腔，可见两个宫颈及两条阴道气体回声，")},
            {u'b', QStringLiteral("子宫横面见宫底有一凹陷，子宫中段至宫底可见两个宫腔，只见单个宫颈，")},
            {u'c',
             QStringLiteral("子宫横切面见宫底平滑，横径增宽，其内可见两个宫腔内膜回声，中央有一条状等回声的隔，")},
        });
    return contour;
}

QString bulgingSurface() { return QStringLiteral("子宫表面局部隆起，"); }
QString subserousFibroid() {
    return QStringLiteral("子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样");
}
QString intramuralFibroid() {
    return QStringLiteral("子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样");
}

// Only the code differs between callers, because each list letters the rectouterine effusion
// differently: 'x' for the uterus, 'k' and 'i' in the two pregnancy lists.
QString pouchEffusion(const DescriberInput& in, char16_t code) {
    return in.has(code) ? QStringLiteral("子宫直肠窝可见片状无回声区，范围mmXmm。") : QString();
}

// The findings both pregnancy lists share (codes a to h): anomaly, fibroids, cervical cyst
// and the intrauterine device.
struct PregnantUterusWall {
    // Anomaly wording plus the raised-surface phrase of a subserous fibroid; it stays empty when
    // neither is picked, since no default outline is written for a pregnant uterus.
    QString contour;
    // Fibroid and cervical cyst phrases, or the even-wall default when none of d, e, f is picked.
    QString myometrium;
    // Device sentence placed after the sac in both pregnancy texts; empty unless 'g' or 'h' is
    // picked.
    QString device;
};

PregnantUterusWall pregnantUterusWall(const DescriberInput& in) {
    // The subserous step must run before 'e' and 'f' because it assigns myometrium while they
    // append; with d and e both picked the text is the subserous phrase and its tail, then the
    // intramural phrase and its tail.
    PregnantUterusWall wall;
    wall.contour = anomaly(in);
    if (in.has(u'd')) {  // 浆膜下肌瘤
        wall.contour += bulgingSurface();
        wall.myometrium = subserousFibroid() + fibroidTail(in);
    }
    if (in.has(u'e'))  // 肌壁间肌瘤
        wall.myometrium += intramuralFibroid() + fibroidTail(in);
    if (in.has(u'f'))  // 宫颈囊肿
        wall.myometrium += QStringLiteral("子宫颈部探及一小囊样无回声区，大小mmXmmXmm，");
    // The default is written only when no wall lesion was picked, so it never sits beside a
    // fibroid or cyst.
    if (wall.myometrium.isEmpty())
        wall.myometrium = QStringLiteral("子宫肌壁回声均匀，");
    // With both 'g' and 'h' picked only the later entry, 'h', is kept.
    replaceWhenPicked(in,
                      wall.device,
                      {
                          {u'g', QStringLiteral("囊状暗区旁可见节育环强回声。")},
                          {u'h', QStringLiteral("子宫处探及节育环强回声。")},
                      });
    return wall;
}

}  // namespace

Description uterus(const DescriberInput& in) {
    // An unclear view short-circuits every other code and reports no Doppler clause.
    if (in.has(u'y'))  // 子宫附件显示不清
        return {QStringLiteral("膀胱不充盈，子宫及双附件图象模糊难辨，建议充盈膀胱后复查。"), false};

    QString position = QStringLiteral("子宫前位，大小mmXmmXmm，");
    QString contour = anomaly(in);
    QString myometrium;
    QString cavity;
    QString pouch;

    // Computed once because the subserous and multiple-fibroid phrases end with the same
    // low-echo-area tail.
    const QString subserousTail =
        commaTail(in, QStringLiteral("，CDFI低回声区内部及边缘未见血流信号/低回声区边缘可见血流信号，"));
    // 'h' assigns rather than appends, so it has to stay the first myometrium step; 'k' and 'l'
    // add after it.
    if (in.has(u'h')) {  // 浆膜下肌瘤
        contour += bulgingSurface();
        myometrium = subserousFibroid() + subserousTail;
    }
    if (in.has(u'k')) {  // 子宫多发肌瘤
        contour += QStringLiteral("形态失常，表面凹凸不平，");
        myometrium +=
            QStringLiteral("子宫肌层内见多个大小不等的类圆形不均质低回声区，边缘欠清晰，内呈旋涡样，最大的大小mmXmmXmm")
            + subserousTail;
        // 'k' assigns the cavity line; a later 'i' appends its own cavity line, so picking both
        // gives two.
        cavity = QStringLiteral("宫腔线偏离中心/居中，内膜厚mm。");
    }
    if (in.has(u'l')) {  // 子宫腺肌症
        contour += QStringLiteral("形态饱满，表面光滑，");
        myometrium += QStringLiteral("子宫壁肌层增厚，回声粗糙，内见多个小无回声区")
                      + commaTail(in, QStringLiteral("，CDFI血流分布杂乱，无明显边界，无血流环绕分布现象，"));
    }
    // The regular-outline default appears only when no anomaly and none of h, k, l touched the
    // contour; 'i' is handled after this check and never changes the contour.
    if (contour.isEmpty())
        contour = QStringLiteral("轮廓规整，");
    if (in.has(u'i')) {  // 肌壁间肌瘤
        myometrium += intramuralFibroid() + fibroidTail(in);
        cavity += QStringLiteral("宫腔线居中/偏离中心，内膜厚mm。");
    }
    // Each picked endometrial lesion among j, n, o, p is appended to the cavity slot in listed
    // order, closing with a full stop because the cavity sentence ends the uterine body.
    addWhenPicked(
        in,
        cavity,
        {
            {u'j',
             QStringLiteral("宫腔区域间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样")
                 + fullStopTail(in, QStringLiteral("，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号。"))},
            {u'n',
             QStringLiteral("子宫内膜厚mm，子宫内膜局部回声增强不均匀，内见一椭圆形/舌状/"
                            "乳头状高回声团，大小mmXmmXmm，边界清无包膜")
                 + fullStopTail(in, QStringLiteral("，CDFI高回声团内未见血流信号。"))},
            {u'o',
             QStringLiteral("内膜不规则增厚，最厚处约mm")
                 + fullStopTail(in, QStringLiteral("，CDFI示可见少量血流信号。"))},
            {u'p',
             QStringLiteral("宫腔内呈蜂窝状充满大小不等的无回声区")
                 + fullStopTail(in, QStringLiteral("，CDFI蜂窝状回声区可见稀疏星点状血流信号，PI>1，RI0.78±0.07。"))},
        });
    addWhenPicked(in,
                  myometrium,
                  {
                      {u'q',
                       QStringLiteral("子宫肌层内见一蜂窝状回声不均区，大小mmXmmXmm，内充满大小不等的无回声区")
                           + commaTail(in, QStringLiteral("，CDFI蜂窝状回声区可见五彩血流信号，RI<0.4，"))},
                      {u'r',
                       QStringLiteral("子宫肌层见一回声极度不均区，大小mmXmmXmm，内可见不规则强回声、弱回声、无回声")
                           + commaTail(in, QStringLiteral("，CDFI病灶可见五彩血流信号，RI<0.4，"))},
                  });
    // A cervical stump discards position, contour, cavity and every myometrium phrase gathered so
    // far; only the cervical cyst, cervical carcinoma, device, whole-organ and pouch steps that
    // follow can still add to it.
    if (in.has(u't')) {  // 宫颈残端
        position.clear();
        contour.clear();
        cavity.clear();
        myometrium = QStringLiteral("子宫次全切除手术后宫颈残端大小mmXmm，形态规则，实质回声尚均匀，");
    }
    if (in.has(u'g'))  // 宫颈囊肿
        myometrium += QStringLiteral("子宫颈部探及一小囊样无回声区，大小mmXmm，");
    if (in.has(u's'))  // 宫颈癌
        myometrium += QStringLiteral("宫颈外口处见一欠规则低回声区，大小mmXmmXmm，边界尚清，内部回声尚均匀")
                      + commaTail(in, QStringLiteral("，CDFI病灶可见丰富血流信号，频谱为呈高速低阻型动脉血流，"));
    if (myometrium.isEmpty())
        myometrium = QStringLiteral("前后壁对称，子宫肌壁回声均匀，");
    bool thickenedEndometrium = false;
    // The default cavity line is skipped after a stump or an absent uterus ('u'); 'm' chooses the
    // thickened-endometrium wording, and only on this path does it count toward the Doppler flag.
    if (cavity.isEmpty() && !in.has(u't') && !in.has(u'u')) {
        thickenedEndometrium = in.has(u'm');
        cavity = thickenedEndometrium
                     ? QStringLiteral("子宫内膜均匀性增厚，边缘规整，最厚处达mm，呈均匀高回声，宫腔线居中")
                           + commaTail(in, QStringLiteral("，CDFI子宫内膜未探及血流信号，"))
                     : QStringLiteral("宫腔线居中，内膜厚mm。");
    }
    // Devices are appended after the default, so with only 'd' picked the cavity reads the normal
    // cavity-line sentence followed by the device sentence.
    addWhenPicked(in,
                  cavity,
                  {
                      {u'd', QStringLiteral("宫腔正中探及节育环强回声。")},
                      {u'e', QStringLiteral("宫内探及节育环强回声，下缘位于宫颈内口，上缘距宫腔底>20mm。")},
                      {u'f', QStringLiteral("宫内探及节育环强回声，节育环偏离子宫内膜，位于子宫肌壁低回声内。")},
                  });
    QString wholeOrgan;
    // v, w and u describe the whole organ; when one is picked it replaces every slot except pouch,
    // so an 'x' effusion is still reported, and the later entry wins, so 'u' beats 'w' and 'v'.
    replaceWhenPicked(
        in,
        wholeOrgan,
        {
            {u'v',
             QStringLiteral("子宫前位，大小mmXmmXmm，体积较小，内膜线居中，宫颈相对较长，宫体与宫颈长度比小于1。")},
            {u'w', QStringLiteral("膀胱后方未见典型子宫图像，仅见条索状低回声，其内未见宫腔线，可见阴道气线。")},
            {u'u', QStringLiteral("盆腔正中、膀胱后方无子宫结构，仅见阴道闭合气线回声。")},
        });
    if (!wholeOrgan.isEmpty()) {
        position.clear();
        contour.clear();
        cavity.clear();
        myometrium = wholeOrgan;
    }
    pouch = pouchEffusion(in, u'x');

    // Only codes with Doppler wording decide the flag. Example: 'm' alone sets it through
    // thickenedEndometrium; 'm' with 'i' writes no thickened wording because the cavity is already
    // filled, and 'i' sets the flag instead.
    const bool cdfiStated = anyPicked(in.codes, u"hklijnopqrs") || thickenedEndometrium;
    return {asOneSentence(position + contour + myometrium + cavity + pouch), cdfiStated};
}

Description veryEarlyPregnancy(const DescriberInput& in) {
    const PregnantUterusWall wall = pregnantUterusWall(in);
    // 'i' selects the twin-sac wording; both variants state that no embryo or yolk sac is seen.
    QString sac =
        in.has(u'i') ? QStringLiteral(
            "宫腔内见两个独立的囊状暗区，大小分别为mmXmmXmm、mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊。")
                     : QStringLiteral("宫腔内见一囊状暗区，大小mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊。");
    if (in.has(u'j'))  // 孕囊旁积液
        sac += QStringLiteral("囊状暗区旁可见无回声区，范围mmXmm。");
    const QString pouch = pouchEffusion(in, u'k');

    const QString text =
        QStringLiteral("子宫增大，大小mmXmmXmm，") + wall.contour + wall.myometrium + sac + wall.device + pouch;
    // Only the fibroid tails of 'd' and 'e' carry Doppler wording in this list, so they alone set
    // the flag.
    return {asOneSentence(text), anyPicked(in.codes, u"de")};
}

Description earlyPregnancy(const DescriberInput& in) {
    const PregnantUterusWall wall = pregnantUterusWall(in);
    QString sac;
    // Multiple-sac and failed-pregnancy phrases; when several are picked the later one wins, e.g.
    // j with n gives n's retained-tissue wording.
    replaceWhenPicked(
        in,
        sac,
        {
            {u'j',
             QStringLiteral("宫腔内见两个独立孕囊，大小分别为mmXmmXmm、mmXmmXmm，两孕囊内均可见胚胎及胎心搏动，顶臀长分"
                            "别为mm（相当于孕周天）、mm（相当于孕周天）。")},
            {u'k',
             QStringLiteral("宫腔内见一孕囊，大小mmXmmXmm，孕囊内可见两个胚胎，两个胚胎均可见胎心博动，顶臀长分别为mm（"
                            "相当于孕周天）、mm（相当于孕周天）。")},
            {u'm',
             QStringLiteral("宫内见一皱缩变形孕囊，边缘缺损，胎囊位置下移，胚胎长mm，CDFI未探及胎心搏动。孕囊旁可见无回"
                            "声区，范围mmXmm。")},
            {u'n',
             QStringLiteral("宫腔内未见正常孕囊，宫腔内见不规则高回声组织，大小mmXmmXmm，内可见少量无回声区")
                 + fullStopTail(in, QStringLiteral("，CDFI高回声内未探及血流信号。"))},
            {u'o',
             QStringLiteral("宫内见一形态欠规整孕囊，大小mmXmmXmm，胚胎萎小，长mm")
                 + colourOnly(in, QStringLiteral("，CDFI无心管搏动")) + QStringLiteral("，卵黄囊结构不清。")},
            {u'p',
             QStringLiteral("宫腔内回声杂乱，孕囊变形/结构不清，残存胚胎呈不规则形高回声，可见宫腔积液")
                 + fullStopTail(in, QStringLiteral("，CDFI宫腔内未探及血流信号。"))},
        });
    // 'p' is the last sac entry, so whenever it is picked its sac text is kept and the
    // smaller-than-dates size phrase matches it.
    const QString size =
        in.has(u'p') ? QStringLiteral("子宫小于停经孕周，") : QStringLiteral("子宫增大，大小mmXmmXmm，");
    if (sac.isEmpty())
        sac = QStringLiteral(
            "宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天），可见胎心搏动。");
    // Fluid beside the sac is skipped for 'm', whose phrase already states it, and for 'n' and
    // 'p', which describe no intact sac.
    if (in.has(u'l') && !anyPicked(in.codes, u"mnp"))  // 孕囊旁积液
        sac += QStringLiteral("孕囊旁可见无回声区，范围mmXmm。");
    const QString pouch = pouchEffusion(in, u'i');

    const QString text = size + wall.contour + wall.myometrium + sac + wall.device + pouch;
    // The 'm' phrase states the absent heartbeat by CDFI as plain text, so it sets the flag in
    // every report type, like the tailed n, o, p and the fibroid codes d and e.
    return {asOneSentence(text), anyPicked(in.codes, u"demnop")};
}

Description adnexa(const DescriberInput& in) {
    Description result;
    result.bothOvaries = anyPicked(in.codes, u"cd");  // their phrases speak of both ovaries
    // The early return comes after bothOvaries is set, so 'c' or 'd' still mark both ovaries;
    // cdfiStated keeps the Description default.
    if (in.has(u'p')) {                               // 显示不清
        result.text = QStringLiteral("附件显示不清。");
        return result;
    }
    // Every picked lesion is appended in listed order, so several cysts read as consecutive
    // sentences.
    addWhenPicked(
        in,
        result.text,
        {
            {u'a',
             QStringLiteral("卵巢探及一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内部透声好，后方回声增强")
                 + fullStopTail(in, QStringLiteral("，CDFI其内部及边缘未见血流信号。"))},
            {u'b',
             QStringLiteral("卵巢/附件区探及一类圆形无回声区，大小mmXmmXmm，壁薄/偏厚尚光滑，内部透声欠佳/"
                            "内见网状回声，后方回声增强")
                 + fullStopTail(
                     in,
                     QStringLiteral("，CDFI其内部及边缘未见血流信号。//CDFI周边见血流信号环绕，其内未见血流信号。"))},
            {u'c',
             QStringLiteral("双侧卵巢增大，包膜增厚回声增强，双侧卵巢均可见12个以上卵泡，直径在2—9mm左右，分布于卵巢周"
                            "边呈蜂窝状或项链状，卵巢髓质面积增大回声增强")
                 + fullStopTail(in, QStringLiteral("，CDFI卵巢间质血流信号丰富。"))},
            {u'd',
             QStringLiteral("双侧卵巢增大，大小mmXmmXmm，双侧卵巢内探及类圆形多房无回声区，壁薄光滑，分隔纤细，透声好，"
                            "后方回声增强")
                 + fullStopTail(in, QStringLiteral("，CDFI边缘可见血流信号。"))},
            {u'e',
             QStringLiteral("附件区探及一类圆形无回声区，大小mmXmmXmm，壁厚，内充满均匀点状低回声")
                 + fullStopTail(in, QStringLiteral("，CDFI周边及内部未探及血流信号。"))},
            {u'f',
             QStringLiteral("卵巢大小mmXmmXmm，回声正常，其旁见一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内容物透声好或"
                            "见散在的点状回声")
                 + fullStopTail(in, QStringLiteral("，CDFI其内部及边缘未见明显血流信号。"))},
            {u'g',
             QStringLiteral("附件区探及一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内见纤细分隔，透声好，后方回声增强")
                 + fullStopTail(in, QStringLiteral("，CDFI边缘可见血流信号。"))},
            {u'h',
             QStringLiteral("附件区探及一类圆形无回声区，大小mmXmmXmm，壁薄，内见纤细分隔，囊壁及分隔上可见大小不等乳头"
                            "样强回声突向囊腔，囊腔透声好，后方回声增强")
                 + fullStopTail(in, QStringLiteral("，CDFI边缘可见血流信号。"))},
            {u'i',
             QStringLiteral("附件区探及一囊实混合性包块，大小mmXmmXmm，内见增厚分隔，囊壁不规则增厚，包块内可见较大实质"
                            "性结节，囊腔透声好")
                 + fullStopTail(in, QStringLiteral("，CDFI增厚囊壁及分隔内见丰富血流信号。"))},
            {u'j',
             QStringLiteral("附件区探及一类圆形囊性占位，大小mmXmmXmm，内壁光滑较厚，分隔薄而均匀，囊腔无回声区有胶冻样"
                            "点状回声，后方回声增强")
                 + fullStopTail(in, QStringLiteral("，CDFI边缘可见血流信号。"))},
            {u'k',
             QStringLiteral("附件区探及一囊实混合性包块，大小mmXmmXmm，内见增厚分隔，囊壁不规则增厚，包块内可见较大实质"
                            "性结节，囊腔无回区有胶冻样点状回声")
                 + fullStopTail(in, QStringLiteral("，CDFI增厚囊壁及分隔内见丰富血流信号。"))},
            {u'l',
             QStringLiteral(
                 "附件区探及一囊性包块，大小mmXmmXmm，边界清楚，包膜完整，内见一mmXmmXmm强回声团，边界较清楚，附着于侧"
                 "壁，呈面团征。内见一强回声水平分界线，线上为细密均匀的强回声，水平线下为无回声区，呈脂液分层征。内部"
                 "回声细密，伴有点状强回声，呈星花征。囊壁可见隆起的强回声结节，类乳头状，后方伴有声影，呈壁立结节征。"
                 "囊内见点状、斑片状、团状强回声，后方声衰减明显，呈杂乱结构征。内见多个小囊，呈多囊征")
                 + fullStopTail(in, QStringLiteral("，CDFI囊内及周边未探及血流信号。"))},
            {u'm', QStringLiteral("附件区探及一类圆形低回声实质性占位，大小mmXmmXmm，边界清晰。")},
            {u'n',
             QStringLiteral("附件区见一类圆形厚壁嚢状暗区，大小mmXmmXmm，边界清楚，内未见明显卵黄嚢及胎芽声像")
                 + fullStopTail(in, QStringLiteral("，CDFI病灶周边可见半环形低阻动脉血流。"))},
            {u'o',
             QStringLiteral("附件区见一形态欠规则的杂乱回声团，大小mmXmmXmm，边界欠清")
                 + fullStopTail(in, QStringLiteral("，CDFI病灶周边可见点条状血流信号。"))},
        });
    // Every lesion except 'm', the one without a Doppler tail, sets the flag.
    result.cdfiStated = anyPicked(in.codes, u"abcdefghijklno");
    return result;
}

}  // namespace lumeso::findings::describers
