// Liver, gallbladder, pancreas and spleen. Each slot starts from its normal wording; picked
// findings replace or extend it in the order below, later rules winning over earlier ones.
#include "findings/describer.h"
#include "findings/describer_rules.h"

namespace lumeso::findings::describers {

using namespace Qt::StringLiterals;

// Each slot is assigned or extended in a fixed order, so a later picked finding overrides an
// earlier one in the same slot. The slots are joined in a different fixed order at the end.
Description liver(const DescriberInput& in) {
    QString size = u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，"_s;
    QString echo = u"实质回声均匀，"_s;
    QString ducts = u"肝内管状结构无扩张，"_s;
    QString veins;
    QString capsule = u"被膜光滑连续，"_s;
    QString edge;
    QString bileDucts;
    QString commonDuct;

    if (in.has(u'a'))  // 肝增大
        size = u"肝脏增大，左叶前后径mm，右叶最大斜径mm，"_s;
    if (in.has(u's'))  // 慢性肝病
        echo = u"实质回声弥漫性增粗，"_s;
    // The else-if makes 'c' win over 'b' when both are picked. Both forms end with "。", which
    // becomes "，" in the final sentence.
    if (in.has(u'c')) {  // 非均匀性脂肪肝, before plain fatty liver
        ducts = u"肝内管状结构无扩张/不欠清晰，"_s;
        echo =
            u"实质回声细密增强，深部肝组织回声衰减，肝叶实质内见一欠规则均匀低回声区，范围mmXmm，边缘清晰无声晕，低回声区无血管绕行或中断现象。"_s;
    } else if (in.has(u'b')) {  // 脂肪肝
        ducts = u"肝内管状结构无扩张/不欠清晰，"_s;
        echo = u"实质回声细密增强，深部肝组织回声衰减。"_s;
    }
    // Runs after the fatty-liver rules, so 'd' overwrites their echo wording, and 't' below
    // overwrites 'd' in turn.
    if (in.has(u'd')) {  // 肝淤血
        veins = u"肝静脉增宽，内径mm,"_s;
        ducts.clear();
        echo = u"实质回声减低均匀，"_s;
    }
    if (in.has(u't')) {  // 肝硬化
        veins = u"肝静脉变细走行迂曲，"_s;
        ducts.clear();
        echo = u"实质回声粗糙增强，"_s;
        edge = u"肝缘钝，"_s;
        capsule = u"表面不光滑呈波浪状，"_s;
    }
    // Focal lesions, each with its colour tail where it has one.
    addWhenPicked(in,
                  echo,
                  {
                      {u'e',
                       u"肝叶实质内探及一类圆形薄壁囊肿，大小mmXmmXmm，内透声好，后方回声增强"_s
                           + fullStopTail(in, u"，CDFI囊肿内无彩色血流信号。"_s)},  // 肝囊肿
                      {u'f',
                       u"肝叶实质内探及一类圆形低中高回声团块，大小mmXmmXmm，内部回声欠均匀，边缘回声清晰略增强无声晕"_s
                           + fullStopTail(in, u"，CDFI病灶内部及周边未见血流信号。"_s)},            // 血管瘤
                      {u'g', u"肝叶实质内探及一强回声团伴声影，大小mmXmm，"_s},                     // 肝内钙化
                      {u'h', u"肝叶探及沿肝内胆管走行方向分布的斑点样、串珠样、条带样强回声。"_s},  // 肝内胆管结石
                  });
    // 'i' wins over 'l'. Either one clears the default duct wording so that the two statements do
    // not contradict each other.
    if (in.has(u'i')) {  // 左右肝管结石
        bileDucts = u"左右肝管内探及一等/高回声团，其后方有声影，大小mmXmm，阻塞部位以上肝管扩张，"_s;
        ducts.clear();
    } else if (in.has(u'l')) {  // 肝内胆管扩张
        bileDucts = u"肝内胆管树叉样扩张，"_s;
        ducts.clear();
    }
    if (in.has(u'j')) {  // 肝外胆管结石
        commonDuct = u"肝外胆管管腔增宽，内径mm，内探及一等/高回声团伴声影，大小mmXmm。"_s;
        ducts.clear();
    }
    // With both 'j' and 'k' picked, only the 'k' wording is kept, because the assignment replaces
    // the 'j' text.
    if (in.has(u'k')) {  // 肝外胆管蛔虫
        commonDuct = u"肝外胆管内探及一条平行双线状强回声带，宽2—5mm，前端圆钝，有蠕动，近端胆管轻度扩张。"_s;
        ducts.clear();
    }
    // 'm' is skipped whenever 'j', 'k' or 'y' is picked. Its plain widening text therefore never
    // replaces a stone or ascaris wording, and it never precedes the ampulla wording.
    if (in.has(u'm') && !anyPicked(in.codes, u"jky")) {  // 肝外胆管扩张
        commonDuct = u"肝外胆管增宽，内径mm，远端因胃肠气体干扰未显示。"_s;
        ducts.clear();
    }
    // These lesions are appended after the first group of focal lesions. Within echo they read in
    // table order, for example a cyst 'e' before an abscess 'n'.
    addWhenPicked(
        in,
        echo,
        {
            {u'n',
             u"肝叶实质内探及一不均质低回声区，大小mmXmmXmm，边缘模糊，后方回声无明显改变"_s
                 + fullStopTail(in, u"，CDFI病灶周边血流丰富。"_s)},  // 肝脓肿早期
            {u'o',
             u"肝叶实质内探及一混合回声区，大小mmXmmXmm，边缘模糊，周围有mm宽环形低回声带，内部不规则无回声区内散在斑片状高回声"_s
                 + fullStopTail(in, u"，CDFI病灶周边血流丰富。"_s)},  // 肝脓肿不全液化
            {u'p',
             u"肝叶实质内探及一无回声区，大小mmXmmXmm，边缘模糊，周围有mm宽环形低回声带，内壁不整，无回声区内漂浮点状低回声"_s
                 + fullStopTail(in, u"，CDFI病灶周边血流丰富。"_s)},  // 肝脓肿完全液化
            {u'q',
             u"肝叶见一类圆形/不规则形欠均质低回声区，大小mmXmmXmm，边界欠/清晰，无包膜无声晕，后方回声无明显改变"_s
                 + fullStopTail(in, u"，CDFI：病灶内部及周边未见明显的血流信号。"_s)},  // 肝炎性假瘤
            {u'r',
             u"肝叶见一形态欠规则高/低/等回声区，大小mmXmmXmm，边界清晰，无声晕，病灶中央可见星芒样发出细条索样高回声向周围放射状分布"_s
                 + fullStopTail(in, u"，CDFI：病灶中央有粗大动脉向四周放射，呈高速低阻动脉血流。"_s)},  // 局灶性增生
            {u'u',
             u"肝叶见一类圆形低/等/高回声区，大小mmXmmXmm，内部回声均匀细密，边界清晰有包膜，后方回声无改变"_s
                 + fullStopTail(
                     in,
                     u"，CDFI：病灶内见丰富点条状血流信号，其周边可见彩色血流环绕或分支进入病灶内，PW可探及持续低速静脉频谱及低速低阻动脉频谱。"_s)},  // 肝腺瘤
            {u'v',
             u"肝叶实质内探及一类圆形欠均质回声团块，大小mmXmmXmm，边缘有低回声晕"_s
                 + fullStopTail(
                     in,
                     u"，CDFI团块周边见彩色血流环绕，内部血流信号丰富，呈高速高阻频谱。//，CDFI团块周边见彩色血流绕行，内部未见明显血流信号。"_s)},  // 肝细胞癌
            {u'w',
             u"肝叶实质内探及一类圆形欠均质回声团块，大小mmXmmXmm，边界模糊，团块周围肝内胆管壁增厚向管腔隆起，病灶阻塞胆管致远端小胆管扩张"_s
                 + fullStopTail(in, u"，CDFI团块内部血流稀少。"_s)},  // 肝胆管癌
            {u'x',
             u"肝叶实质内探及多个类圆形欠均质高/等/低回声团块，最大的mmXmmXmm，边界欠清有声晕呈靶环征，内部回声不均"_s
                 + fullStopTail(in, u"，CDFI团块周边见彩色血流绕行，内部未见明显血流信号。"_s)},  // 肝转移癌
        });
    if (in.has(u'w'))  // 肝胆管癌
        ducts.clear();
    // 'y' appends rather than replaces. With 'j' and 'y' both picked, the stone sentence is
    // followed by the ampulla sentence.
    if (in.has(u'y')) {  // 壶腹部癌
        commonDuct += u"肝外胆管扩张，内径mm，胆总管末端见一不规则不均质低回声团块，大小mmXmmXmm，边缘模糊"_s
                      + fullStopTail(in, u"，CDFI内部见点状血流信号。"_s);
        ducts.clear();
    }
    // The measurement-only wording appears only when no bile-duct rule filled commonDuct.
    if (commonDuct.isEmpty())
        commonDuct = u"肝外胆管内径mm。"_s;

    // The portal-vein phrase always sits between the bile ducts and the common duct, whatever is
    // picked.
    const QString text = size + capsule + edge + echo + ducts + veins + bileDucts + u"门脉主干内径mm，"_s + commonDuct;
    // asOneSentence turns every inner "。", including those from the lesion tails, into "，". The
    // commonDuct texts all end in "。", which stays the final mark. The flag depends only on the
    // lesion codes, not on the report type.
    return {asOneSentence(text), anyPicked(in.codes, u"efnopqruvwxy")};
}

// No sentence finish here: the phrases keep their own full stops.
Description gallbladder(const DescriberInput& in) {
    // Computed before the early returns, so the "not shown" texts also carry the flag when 'c',
    // 'j', 'l' or 'm' is picked.
    const bool cdfi = anyPicked(in.codes, u"cjlm");
    // 'n' is tested first, so it wins over 'o' when both are picked.
    if (in.has(u'n'))  // 餐后胆囊未显示
        return {u"餐后胆囊未显示。"_s, cdfi};
    if (in.has(u'o'))  // 胆囊未探及
        return {u"胆囊未探及。"_s, cdfi};

    QString size = u"胆囊形态大小正常，"_s;
    QString wall = u"壁薄光滑，"_s;
    QString bile = u"胆汁透声性好，"_s;
    QString content = u"囊腔内未见异常回声。"_s;

    if (in.has(u'a'))  // 胆囊增大
        size = u"胆囊增大，长径mm，横径mm，"_s;
    if (in.has(u'b'))  // 囊壁水肿
        wall = u"囊壁增厚呈双边影，厚mm，"_s;
    // 'c' overwrites the size and wall set by 'a' and 'b'. 'd' below then overwrites both slots
    // again.
    if (in.has(u'c')) {  // 急性胆囊炎
        wall = u"囊壁增厚呈双边影，回声粗乱，厚mm"_s + commaTail(in, u"，CDFI囊壁有短条状血流信号，"_s);
        bile = u"胆汁透声差充满细点状回声，"_s;
        size = u"胆囊增大，长径mm，横径mm，"_s;
    }
    if (in.has(u'd')) {  // 慢性胆囊炎
        wall = u"囊壁增厚毛糙，厚mm，"_s;
        size = u"胆囊较正常偏小，"_s;
    }
    // Sediment replaces the bile statement too. 'f' and then 'g' below replace only the content,
    // so 'g' wins over both.
    if (in.has(u'e')) {  // 胆囊沉积物
        content =
            u"胆囊内见结构松散的细小点状/絮状弱回声沉积于胆囊低位，所占范围mmXmm，后方无声影，可随体位改变而移动或飘浮。"_s;
        bile.clear();
    }
    if (in.has(u'f'))  // 胆囊结石
        content = u"胆囊内见一等高回声团不伴声影，大小mmXmm，随体位移动。"_s;
    if (in.has(u'g'))  // 泥沙样结石
        content =
            u"胆囊内见少许/较多碎屑状、小颗粒状等/高回声位于胆囊低位，随体位移动，总大小mmXmm，后方无明显/有声影。"_s;
    addWhenPicked(in,
                  wall,
                  {
                      // 胆囊壁结石. Beside 急性胆囊炎 the wall already carries the Doppler tail; repeating it
                      // gave "移动，，CDFI…" with the tail twice.
                      {u'i', u"胆囊壁内见一强回声斑伴慧尾征，大小mmXmm，不随体位改变而移动，"_s},
                      {u'j',
                       u"胆囊壁见一等回声团块向腔内突出，大小mmXmm，无声影，不随体位移动"_s
                           + commaTail(in, u"，CDFI团块内无明显血流信号，"_s)},  // 胆囊息肉
                      {u'l',
                       u"胆囊壁见一等回声团块向腔内突出，大小mmXmmXmm，无声影，基底部较窄"_s
                           + commaTail(in, u"，CDFI：未见明显血流信号，"_s)},  // 胆囊腺瘤
                  });
    // Clearing wall also drops the 'i', 'j' and 'l' texts just appended. The size slot then holds
    // the whole filled-gallbladder sentence.
    if (in.has(u'h')) {  // 胆囊充满结石
        content.clear();
        bile.clear();
        wall.clear();
        size = u"胆囊窝正常无回声的胆囊腔消失，前方胆囊壁可见，囊壁后方见宽大弧形强回声伴声影。"_s;
    }
    // Appended after the 'h' clearing, so adenomyomatosis and carcinoma survive a filled
    // gallbladder.
    addWhenPicked(
        in,
        wall,
        {
            {u'k',
             u"囊壁弥漫性/局部/节段性增厚达mm，增厚的囊壁回声不均内见多个微小无回声区，小囊腔内有斑点状高回声伴慧尾征，"_s},  // 胆囊腺肌增生症
            {u'm',
             u"胆囊壁见不规则低回声团块突向囊腔内，基底宽，大小mmXmmXmm"_s
                 + commaTail(in, u"，CDFI低回声团块内有血流信号，PW呈动脉频谱，Vmaxcm/s，RI，"_s)},  // 胆囊癌
        });
    // The parts keep their own punctuation, for example the default
    // "胆囊形态大小正常，壁薄光滑，胆汁透声性好，囊腔内未见异常回声。".
    return {size + wall + bile + content, cdfi};
}

Description pancreas(const DescriberInput& in) {
    const bool cdfi = anyPicked(in.codes, u"hig");
    // 'j' returns early, dropping every other pick, though the flag still reflects 'h', 'i' and
    // 'g'.
    if (in.has(u'j'))  // 胰腺未显示
        return {u"胰腺因胃肠气干扰未显示。"_s, cdfi};

    QString size = u"胰腺形态大小正常，"_s;
    QString contour = u"轮廓规整，"_s;
    QString echo = u"实质回声均匀，"_s;
    QString duct = u"主胰管无扩张，"_s;
    QString surroundings = u"胰周动静脉走行正常。"_s;

    // The inflammations and the carcinoma, each replacing the slots it names.
    if (in.has(u'a')) {  // 水肿型胰腺炎; the duct stays as it was
        size = u"胰腺弥漫性增大，胰头mm，胰体mm，胰尾mm，"_s;
        contour = u"边缘光滑清晰，"_s;
        echo = u"实质回声均匀减低，"_s;
        surroundings = u"胰周未见异常回声。"_s;
    }
    // The inflammations 'a' to 'd' and the carcinoma 'h' each rewrite their slots in that order,
    // so the last picked one decides each slot.
    if (in.has(u'b')) {  // 坏死型胰腺炎
        size = u"胰腺增大形态失常，胰头mm，胰体mm，胰尾mm，"_s;
        contour = u"边缘模糊不规则，"_s;
        echo = u"实质回声不均，"_s;
        duct = u"主胰管扩张，内径mm，"_s;
        surroundings = u"胰周可见环绕胰腺的低/无回声带。"_s;
    }
    if (in.has(u'c')) {  // 慢性胰腺炎
        size = u"胰腺稍增大/大小正常/体积缩小，胰头mm，胰体mm，胰尾mm，"_s;
        contour = u"形态僵硬，边缘欠清晰不规整，"_s;
        echo = u"实质回声增强/减低不均匀，"_s;
        duct = u"主胰管扭曲扩张，内径mm，"_s;
        surroundings = u"胰周未见异常回声。"_s;
    }
    if (in.has(u'd')) {  // 局限性胰腺炎
        size = u"胰腺实质回声增粗，表面欠光滑，"_s;
        contour.clear();
        echo =
            u"胰部见一形态较规整较均质低回声肿块，大小mmXmmXmm，边缘不清，内见一斑点状钙化灶，肿块内有胰管贯穿，肿块后方回声增强/无衰减，"_s;
        duct = u"主胰管无/轻度扩张，内径mm，"_s;
        surroundings = u"胰周未见异常回声。"_s;
    }
    if (in.has(u'h')) {  // 胰腺癌
        size = u"胰腺不规则增大形态失常，胰头mm，胰体mm，胰尾mm，"_s;
        contour.clear();
        echo = u"胰部见一形态不规则不均质低回声团块，大小mmXmmXmm，边缘不清，后方回声衰减"_s
               + commaTail(in, u"，CDFI内部可见少许点状血流信号，"_s);
        duct = u"主胰管扩张，内径mm，"_s;
        surroundings = u"胰周未见异常回声。"_s;
    }
    // 'i', 'f' and 'g' append to echo after the carcinoma rule, so they follow whatever wording
    // 'a' to 'h' left there.
    if (in.has(u'i'))  // 胰岛素瘤
        echo += u"胰部实质内见一类圆形均质低回声团块，大小mmXmmXmm，边界清晰光滑"_s
                + commaTail(in, u"，CDFI团块内血流信号丰富，"_s);
    if (in.has(u'e'))  // 胰腺结石
        duct += u"胰管内见数个强回声团，"_s;
    if (in.has(u'f'))  // 胰腺真性囊肿
        echo += u"胰部实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，透声性好，"_s;
    if (in.has(u'g'))  // 胰腺假性囊肿
        echo += u"胰部见一类圆形无回声区，大小mmXmmXmm，内壁不光滑，内部回声不清晰，可见碎屑样回声"_s
                + commaTail(in, u"，CDFI无回声区内无彩色血流，"_s);
    // With nothing changed this gives "胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。".
    return {asOneSentence(size + contour + echo + duct + surroundings), cdfi};
}

// The spleen states CDFI for its lesions only when it was shown at all.
Description spleen(const DescriberInput& in) {
    // When the spleen is not shown, the flag stays false even with lesion codes picked.
    const bool shown = !in.has(u'l') && !in.has(u'm');
    const bool cdfi = shown && anyPicked(in.codes, u"dehfgijk");
    if (in.has(u'l'))  // 脾未显示
        return {u"脾被肺下界掩盖未显示。"_s, cdfi};
    if (in.has(u'm'))  // 脾未探及
        return {u"脾未探及。"_s, cdfi};

    QString size = u"脾脏形态大小正常，厚径mm,长径mm，"_s;
    QString hilum = u"脾门处脾静脉内径未见增宽。"_s;
    QString parenchyma = u"实质回声均匀，"_s;
    QString extra;
    // Built once and shared by the cyst 'd' and the solid mass 'e'.
    const QString noFlowTail = commaTail(in, u"，CDFI病灶内无血流信号，"_s);

    if (in.has(u'a'))  // 脾肿大
        size = u"脾脏增大，厚径mm，长径mm，"_s;
    // The widened-vein text ends in "，" instead of "。", since the hilum may be followed by the
    // extra slot.
    if (in.has(u'b'))  // 脾静脉扩张
        hilum = u"脾门处脾静脉内径mm"_s + u"，"_s;
    addWhenPicked(
        in,
        parenchyma,
        {
            {u'c', u"脾实质内见一强回声团伴声影，大小mmXmm，"_s},                                        // 脾钙化
            {u'd', u"脾实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强"_s + noFlowTail},  // 脾囊肿
            {u'e', u"脾实质内见一类圆形高回声团块，大小mmXmmXmm，边界清晰"_s + noFlowTail},  // 脾实质性占位
            {u'h',
             u"脾实质内见一楔形低回声区，大小mmXmmXmm，底部宽朝向包膜，尖端指向脾门"_s
                 + commaTail(in, u"，CDFI病灶内无血流信号，脾内树枝状血流到达病灶前中断，"_s)},  // 脾梗死
        });
    if (in.has(u'f'))  // 副脾
        extra = u"脾脏旁近脾门处另见一类圆形肿物，大小mmXmmXmm，内部回声与脾回声相同，包膜光滑"_s
                + fullStopTail(in, u"，CDFI见肿物血管与脾血管相通。"_s);
    // Clears the accessory spleen 'f'. The rupture rules below can still refill the parenchyma
    // and, for 'k', the extra slot.
    if (in.has(u'g')) {  // 异位脾
        size = u"脾区未探及脾，腹部发现一轮廓形状及内部回声与脾相似的肿块，大小mmXmmXmm，有类似脾门结构"_s
               + fullStopTail(in, u"，CDFI血流分布与脾相似。"_s);
        hilum.clear();
        parenchyma.clear();
        extra.clear();
    }
    // 'i', 'j' and 'k' replace the parenchyma, discarding any 'c', 'd', 'e' or 'h' text appended
    // above. 'k' wins when several are picked.
    if (in.has(u'i'))  // 包膜下脾破裂
        parenchyma = u"大部分实质回声均匀，包膜下见一梭形/不规则形低回声区，大小mmXmmXmm"_s
                     + commaTail(in, u"，CDFI低回声区未见彩色血流信号，"_s);
    if (in.has(u'j'))  // 中央型脾破裂
        parenchyma = u"脾包膜完整，实质内见一不规则形/片状/线状高回声区，大小mmXmmXmm"_s
                     + commaTail(in, u"，CDFI高回声区未见血流信号，"_s);
    if (in.has(u'k')) {  // 真性脾破裂
        parenchyma = u"脾包膜连续性中断，实质内见一回声不均区，大小mmXmmXmm"_s
                     + commaTail(in, u"，CDFI回声不均区未见血流信号，"_s);
        extra = u"脾周可见无回声区。"_s;
    }
    // The hilum is joined after the parenchyma, and the extra text (accessory spleen or
    // perisplenic fluid) comes last.
    return {asOneSentence(size + parenchyma + hilum + extra), cdfi};
}

}  // namespace lumeso::findings::describers
