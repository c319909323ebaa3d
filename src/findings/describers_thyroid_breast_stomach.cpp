/*
 * Writes the thyroid, breast and stomach report sentences from the picked codes. Each describer
 * starts from normal default phrases in its slots, lets replaceWhenPicked entries overwrite them
 * with the later entry of a list winning, lets addWhenPicked entries append, and joins the slots
 * in a fixed order through asOneSentence. The boolean returned beside the text comes from the
 * codes whose phrases carry a Doppler clause. Because replacements and defaults depend on order,
 * reordering entries within a list changes which finding is reported.
 */
#include "findings/describer.h"
#include "findings/describer_rules.h"

namespace lumeso::findings::describers {

Description thyroid(const DescriberInput& in) {
    // a, c and e all give the diffuse symmetric wording and take precedence over b; with none of
    // the four the size phrase is empty.
    const QString size = anyPicked(in.codes, u"ace") ? QStringLiteral("呈弥漫对称增大，包膜规整，")
                         : in.has(u'b') ? QStringLiteral("两侧叶呈非对称性增大，表面不平，")
                                        : QString();

    QString parenchyma;
    // Entries are listed a, c, b, d, e, so with a and b both picked b's nodular wording is kept,
    // and with b and e, e's.
    replaceWhenPicked(in,
                      parenchyma,
                      {{u'a',
                        QStringLiteral("腺体内回声增粗/散在边界模糊的小结节/可见多个形态不一的薄壁无回声区")
                            + fullStopTail(in, QStringLiteral("，CDFI腺体内血流条状均匀分布。"))},
                       {u'c',
                        QStringLiteral("腺体回声尚均匀")
                            + fullStopTail(in, QStringLiteral("，CDFI腺体内血流丰富呈火海征，Vmax>70cm/s。"))},
                       {u'b',
                        QStringLiteral("侧甲状腺回声不均匀，内见多个形态不规则大小不等不均质低/"
                                       "中高回声结节，边界模糊，无包膜，一些结节内见薄壁无回声区，最大结节大小mmXmm")
                            + fullStopTail(in, QStringLiteral("，CDFI结节内血流信号明显少于其周边。"))},
                       {u'd',
                        QStringLiteral("侧甲状腺不均匀，见数个形态不规则低回声区，边界不清，无包膜")
                            + fullStopTail(in, QStringLiteral("，CDFI低回声区血流信号稀疏，周边血流信号略增多。"))},
                       {u'e',
                        QStringLiteral("实质内条状高回声与小的低回声区相间呈网格状改变")
                            + fullStopTail(in, QStringLiteral("，CDFI腺体内血流信号略增多。"))}});
    // Focal lesions g, f, h are appended after any diffuse wording, in that order.
    addWhenPicked(
        in,
        parenchyma,
        {{u'g',
          QStringLiteral(
              "侧叶内探及一类圆形低回声团块，大小mmXmmXmm，边界清晰，周围有光滑低回声晕圈，团块内见少量不规则无回声区")
              + fullStopTail(in, QStringLiteral("，CDFI见团块周围血管环绕，并从周边进入团块内部。"))},
         {u'f',
          QStringLiteral("侧叶内探及一类圆形无回声区，大小mmXmmXmm，边界清晰，内见数个条状分隔")
              + fullStopTail(in, QStringLiteral("，CDFI无回声区内部及周边未见明显血流信号。"))},
         {u'h',
          QStringLiteral("侧叶内探及一实质性低回声区，大小mmXmmXmm，形态不规则，边缘模糊，内见多粒点状强回声")
              + fullStopTail(in, QStringLiteral("，CDFI见病灶内有多而弯曲、混乱的彩色血流。"))}});

    // Every code a to h carries a Doppler tail, so any pick sets the flag.
    return {asOneSentence(QStringLiteral("甲状腺右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，") + size + parenchyma),
            anyPicked(in.codes, u"abcdefgh")};
}

Description breast(const DescriberInput& in) {
    // Hyperplasia: the most marked form picked describes the gland.
    QString gland = QStringLiteral("乳房大体形态正常，层次清晰，腺体层内腺体分布均匀，");
    replaceWhenPicked(
        in,
        gland,
        {{u'a',
          QStringLiteral("乳房形态正常，组织层次清晰，腺体层厚度正常/"
                         "局部轻度增厚约10-"
                         "15mm，边缘欠平整，腺体层间质回声增强，小叶数目增多，呈粗大斑点状、条纹状低回声，分布欠均。")},
         {u'b',
          QStringLiteral("乳房形态正常，组织层次清，腺体层边缘不平整，腺体层增厚，约15-"
                         "20mm，腺体层结构紊乱，可见高回声区夹杂不规则低回区，呈粗网状/蜂窝状结构。")},
         {u'c',
          QStringLiteral(
              "乳房形态正常，组织层次清，腺体层边缘不平整，腺体层明显增厚，局部厚度＞20mm，腺体层结构杂乱回声增强，可见"
              "粗大的高回声团夹杂着少量杂乱低回区呈无包膜结节状/簇状结构，边界不清，后方回声衰减")
              + fullStopTail(in, QStringLiteral("，CDFI内部未见明显血流信号。"))}});
    // Cystic change 'd' adds its sentence to a hyperplasia wording when a, b or c is picked; on
    // its own it replaces the normal default.
    if (in.has(u'd'))
        gland = anyPicked(in.codes, u"abc")
                    ? gland + QStringLiteral("腺体层内另见散在分布短管状或小囊肿样无回声区，无回声区后方回声增强。")
                    : QStringLiteral("乳房形态正常，组织层次清，腺体层结构紊乱，回声分布不均，腺体层散在分布短管状或小"
                                     "囊肿样无回声区，无回声区后方回声增强。");

    QString lesion;
    // The duct slot is joined last, after the lesions.
    QString duct = QStringLiteral("乳头下导管无增宽，");
    replaceWhenPicked(
        in,
        lesion,
        {{u'f',
          QStringLiteral("点钟方向距乳头约mm皮下mm处，局部组织回声减低/增高，范围约mmXmmXmm，边界模糊，内部回声不均")
              + fullStopTail(in, QStringLiteral("，CDFI病灶区内部及周边彩色血流信号增多，PW呈高速低阻型动脉频谱。"))}});
    replaceWhenPicked(
        in,
        duct,
        {{u'g',
          QStringLiteral("乳头、乳晕下方见多个明显扩张的乳腺导管，导管内透声欠佳")
              + fullStopTail(in, QStringLiteral("，CDFI局部可见点条状彩色血流，PW呈高速低阻型动脉频谱。"))}});
    addWhenPicked(
        in,
        lesion,
        {{u'h',
          QStringLiteral("点钟方向距乳头约mm皮下mm处，见一不规则混合性回声，大小mmXmmXmm，压痛明显，其无回声区内见密集"
                         "点状回声，加压见液体流动征")
              + fullStopTail(in, QStringLiteral("，CDFI见局灶边缘有丰富彩色血流信号，PW呈高速低阻型动脉频谱。"))}});
    // Inflammatory codes f, g, h overwrite the gland slot afterwards, discarding any a to d
    // wording.
    if (anyPicked(in.codes, u"fgh"))
        gland = QStringLiteral("乳房饱满，腺体层增厚，最厚处厚mm，回声增粗，");

    // Masses e, j, i, k, l, m are appended in that order after any f or h text.
    addWhenPicked(
        in,
        lesion,
        {{u'e',
          QStringLiteral(
              "点钟方向距乳头约mm皮下mm处，探及一欠均质低回声结节，大小mmXmmXmm，纵横比＜1，无分叶，边界清楚，无包膜")
              + fullStopTail(in, QStringLiteral("，CDFI低回声结节内部及周边未见血流信号。"))},
         {u'j',
          QStringLiteral("点钟方向距乳头约mm皮下mm处，见一类圆形囊实混合性回声，大小mmXmmXmm，囊壁局部增厚，实质部分呈"
                         "不均质高回声，无回声区内有漂浮絮状回声")
              + fullStopTail(in, QStringLiteral("，CDFI显示周边囊壁增厚处有血流信号。"))},
         {u'i',
          QStringLiteral(
              "点钟方向距乳头约mm皮下mm处，见一类圆形无回声区，大小mmXmmXmm，边界清晰光滑，内部透声好，后壁回声增强")
              + fullStopTail(in, QStringLiteral("，CDFI内部及边缘未见血流信号。"))},
         {u'k',
          QStringLiteral(
              "点钟方向距乳头约mm皮下mm处，探及一类圆均质低回声团块，大小mmXmmXmm，边界清晰有包膜，后方回声略增强")
              + fullStopTail(in, QStringLiteral("，CDFI显示周边极少血流信号，内部未见明显血流信号。"))},
         {u'l',
          QStringLiteral("点钟方向距乳头约mm皮下mm处，探及一形态不规则低回声团块，大小mmXmmXmm，纵横比＞1，边界毛糙，内"
                         "部回声不均，内可见多粒沙粒样点状高回声，后方声衰减")
              + fullStopTail(
                  in, QStringLiteral("，CDFI团块边缘及内部血流信号丰富，PW呈高速高阻型动脉频谱，RI，Vmaxcm/s。"))},
         {u'm',
          QStringLiteral("点钟方向距乳头约mm皮下mm处，探及一类圆形均质低回声团块，大小mmXmmXmm")
              + fullStopTail(in, QStringLiteral("，CDFI团块内见点条状彩色血流，RI≥0.7。"))}});

    // a, b and d are left out because their phrases have no Doppler tail.
    return {asOneSentence(gland + lesion + duct), anyPicked(in.codes, u"cfghejiklm")};
}

Description stomach(const DescriberInput& in) {
    QString ptosis;
    replaceWhenPicked(in, ptosis, {{u'a', QStringLiteral("胃小弯位于脐下mm，胃下界位于脐下mm，")}});

    QString wall = QStringLiteral("胃壁厚度正常，");
    // 'e' is listed last with an empty text, so a picked 'e' removes the wall phrase even when 'b'
    // is picked.
    replaceWhenPicked(
        in, wall, {{u'b', QStringLiteral("胃部胃壁呈弥漫性、均匀性、对称性增厚，回声减低，")}, {u'e', QString()}});

    QString mucosa = QStringLiteral("粘膜皱襞无明显增粗，");
    replaceWhenPicked(
        in,
        mucosa,
        {{u'b', QStringLiteral("粘膜明显水肿，皱襞肿胀，胃部胃腔相对变小，")},
         {u'c', QStringLiteral("粘膜稍水肿，皱襞略肿胀，以胃小弯或胃窦部改变明显，")},
         {u'd', QStringLiteral("粘膜层变薄，皱襞稀少，以胃体部或胃窦部改变明显，")},
         {u'e', QStringLiteral("粘膜层增厚回声粗糙，可见粘膜呈绒球样中高回声团突入胃腔，肌层回声正常，")}});

    QString motility = QStringLiteral("胃蠕动正常，");
    // 'k' and 'l' share the same rigid-peristalsis wording.
    replaceWhenPicked(in,
                      motility,
                      {{u'b', QStringLiteral("胃壁蠕动减弱，")},
                       {u'k', QStringLiteral("病灶胃壁蠕动僵硬，")},
                       {u'l', QStringLiteral("病灶胃壁蠕动僵硬，")}});

    QString pylorus = QStringLiteral("幽门开放自然，");
    // 'l' empties the pylorus phrase, since its lesion text already describes the thickened,
    // narrowed pyloric canal.
    replaceWhenPicked(in, pylorus, {{u'b', QStringLiteral("幽门管关闭欠佳，")}, {u'l', QString()}});

    QString duodenum = QStringLiteral("十二指肠球形态大小及内部回声未见异常。");
    replaceWhenPicked(
        in,
        duodenum,
        {{u'f', QStringLiteral("十二指肠球部形态尚规则，面积变小，粘膜增厚水肿，未见明显溃疡灶，球部充盈有激惹征象。")},
         {u'h',
          QStringLiteral("十二指肠球部形态欠规则，面积偏小，其前壁可见mmXmm的附壁强回声斑，局部壁呈低回声增厚，球壁粘膜"
                         "皱襞略增粗。")}});

    // The cardia carcinoma phrase carries its Doppler clause in both report types.
    QString cardia = QStringLiteral("贲门形态规整，液体通过顺利，");
    replaceWhenPicked(in,
                      cardia,
                      {{u'j',
                        QStringLiteral("贲门管壁增厚形态失常层次不清，局部见一不均质低回声包块突向管腔，大小mmXmmXmm，"
                                       "管腔明显变窄，液体通过缓慢或受阻，CDFI增厚管壁内见多条细条状彩色血流，")}});
    // 'n' is appended after 'j', so varices follow the carcinoma wording.
    addWhenPicked(in,
                  cardia,
                  {{u'n',
                    QStringLiteral("贲门胃底部粘膜下见多条管状无回声，管径约mm，部分扭曲成团，向胃腔内突起")
                        + commaTail(in, QStringLiteral("，CDFI内见丰富的血流信号，PW为低速静脉频谱，"))}});

    QString retention = QStringLiteral("胃内未见潴留食物，");
    replaceWhenPicked(in, retention, {{u'l', QStringLiteral("胃内见大量潴留食物，")}});

    const QString carcinomaTail = commaTail(in, QStringLiteral("，CDFI增厚胃壁内见多条细条状彩色血流，"));
    QString lesion;
    // 'g' fills the slot first; i, k, l, m append after it, with k and l sharing carcinomaTail.
    replaceWhenPicked(in,
                      lesion,
                      {{u'g',
                        QStringLiteral("胃局部胃壁呈低回声增厚，范围约mmXmm，粘膜面可见一mmXmm凹陷，表面附着少量不规则"
                                       "强回声斑，局部壁层次不清，病灶周边粘膜皱襞增粗，")}});
    addWhenPicked(
        in,
        lesion,
        {{u'i',
          QStringLiteral(
              "胃部见一中/低回声小肿块，大小mmXmm，自粘膜面向胃腔内隆起，表面尚光滑，随蠕动而移动但不消失，")},
         {u'k',
          QStringLiteral("胃壁局限性不规则增厚，最厚达mm，范围达mm，层次紊乱回声减低，其粘膜面见一mm深的火山口状凹陷，"
                         "表面见强回声斑块附着，浆膜连续（或不连续，和周围组织粘连浸润）")
              + carcinomaTail},
         {u'l',
          QStringLiteral("幽门管处胃壁不规则增厚，呈一mmXmmXmm包块，层次不清，粘膜破溃，表面高低不平，管腔明显变窄")
              + carcinomaTail},
         {u'm',
          QStringLiteral("胃部胃壁粘膜下见一欠类圆形低回声实性团块，大小mmXmmXmm，边界清晰，局部粘膜完整//"
                         "局部粘膜表面见一mm溃疡凹陷，周围胃壁层次清晰")
              + commaTail(in, QStringLiteral("，CDFI病灶内血流信号丰富，"))}});
    // The no-mass default is written only when none of g, i, k, l, m is picked.
    if (lesion.isEmpty())
        lesion = QStringLiteral("未见明显肿块和溃疡灶，");

    // The cardia carcinoma's Doppler clause counts as a CDFI statement where it is meant as
    // one, in a colour report; otherwise the closing line would deny the flow it describes.
    const bool cdfiStated = anyPicked(in.codes, u"klmn") || (in.colour() && in.has(u'j'));
    // The slots join in a fixed reading order: cardia and retention before ptosis, then the wall
    // layers, lesion, motility, pylorus and duodenum.
    return {asOneSentence(QStringLiteral("胃饮水600mm扫查，") + cardia + retention + ptosis
                          + QStringLiteral("胃壁层次均匀清晰连续，") + wall + mucosa + lesion + motility + pylorus
                          + duodenum),
            cdfiStated};
}

}  // namespace lumeso::findings::describers
