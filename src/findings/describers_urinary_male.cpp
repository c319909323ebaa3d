/*
 * Builds the findings text for kidney, bladder, prostate, seminal vesicles and testis from the
 * one-letter codes picked in a DescriberInput. Each describer starts from normal wording split
 * into slots. Picked codes then replace or extend single slots through the shared rule helpers,
 * and the slots are joined in report order through asOneSentence. Each result carries a flag that
 * is set when a code whose text ends in a colour Doppler tail is picked, and the generator uses
 * that flag to decide on its closing CDFI line. The seminal vesicle describer runs one shared
 * routine once per side, each time with that side's codes and texts.
 */
#include "findings/describer.h"
#include "findings/describer_rules.h"

#include <array>

namespace lumeso::findings::describers {

namespace {

// Slots of the kidney text, joined in field order. Later code checks overwrite or append to single
// slots, so a slot's final value depends on the order of the checks in kidney. perirenal starts
// empty, and only the s and t checks fill it.
struct KidneySlots {
    QString size;
    QString contour;
    QString cortex;
    QString sinus;
    QString perirenal;
};

// The three prostate slots; each column in prostate replaces all three together.
struct ProstateSlots {
    QString size;
    QString capsule;
    QString gland;
};

// The entries and texts of one seminal vesicle; the list names both sides.
struct VesicleSide {
    // Codes for this side's picks. The right side uses a to g and the left uses h to n, so one
    // routine serves both sides.
    char16_t acuteInflammation;
    char16_t chronicInflammation;
    char16_t stone;
    char16_t cyst;
    char16_t tumour;
    char16_t hypoplasia;
    char16_t notFound;
    // Side-specific texts. stoneClause starts with a comma so it can sit inside a content sentence
    // before its full stop.
    QString size;
    QString stoneClause;
    QString hypoplasiaTail;
    QString cystText;
    QString tumourText;
};

// Builds one side's text as size, shape, content and extra. The acute, chronic and hypoplasia
// codes rewrite both shape and content, while the stone clause is spliced into whichever content
// variant results.
QString vesicleText(const DescriberInput& in, const VesicleSide& side) {
    QString shape = QStringLiteral("呈梭形囊样结构，囊壁光滑完整，");
    replaceWhenPicked(in,
                      shape,
                      {{side.acuteInflammation, QStringLiteral("呈类似椭圆形囊样结构，囊壁模糊，")},
                       {side.chronicInflammation, QStringLiteral("呈梭形囊样结构，囊壁僵直稍增厚，")},
                       {side.hypoplasia, QStringLiteral("呈带状低回声区，")}});

    // Computed once so the stone clause appears in the normal content and in every replacement.
    // For example, a stone with chronic inflammation gives 囊内点状回声增多, then the clause, then the
    // flow tail.
    const QString stone = in.has(side.stone) ? side.stoneClause : QString();
    QString content = QStringLiteral("囊内呈低回声") + stone + QStringLiteral("。");
    replaceWhenPicked(
        in,
        content,
        {{side.acuteInflammation,
          QStringLiteral("囊内回声减低") + stone + fullStopTail(in, QStringLiteral("，CDFI囊壁血流信号增多。"))},
         {side.chronicInflammation,
          QStringLiteral("囊内点状回声增多") + stone
              + fullStopTail(in, QStringLiteral("，CDFI囊壁可见散在分布的点状血流信号。"))},
         {side.hypoplasia, QStringLiteral("内部结构不清") + stone + fullStopTail(in, side.hypoplasiaTail)}});

    // Starts empty so that nothing follows the content when there is no cyst or tumour. The cyst
    // replaces the empty text and the tumour is appended after it, so both can appear.
    QString extra;
    replaceWhenPicked(in, extra, {{side.cyst, side.cystText}});
    addWhenPicked(
        in,
        extra,
        {{side.tumour,
          side.tumourText + fullStopTail(in, QStringLiteral("，CDFI低回声团内未见血流信号/血流信号丰富。"))}});

    return side.size + shape + content + extra;
}

// True when a picked code's text on this side carries a flow tail. The stone and cyst texts have
// none, so those codes do not count.
bool vesicleFlowStated(const DescriberInput& in, const VesicleSide& side) {
    return anyPicked(in.codes,
                     std::array{side.acuteInflammation, side.chronicInflammation, side.hypoplasia, side.tumour});
}

}  // namespace

// The checks run in a fixed order and later ones win. Whole-set assignments (v, w, e, f) discard
// earlier slot edits, so picking both v and e leaves only e's texts, and d's sinus text is lost if
// e or f is also picked.
Description kidney(const DescriberInput& in) {
    const QString& side = in.sideWord;
    // A missing kidney returns here with no flag, and every other code is ignored.
    if (in.has(u'x'))
        return {side + QStringLiteral("肾未探及。"), false};

    KidneySlots k{QStringLiteral("肾大小正常，"),
                  QStringLiteral("轮廓光滑规整，"),
                  QStringLiteral("皮质髓质结构清晰，"),
                  QStringLiteral("肾窦未见分离。"),
                  {}};
    const QString cystTail = commaTail(in, QStringLiteral("，CDFI其内未见血流信号，"));
    // Whole-set assignments pass k.perirenal through, so they never clear that slot.
    if (in.has(u'v'))
        k = {QStringLiteral("肾明显增大，大小mmXmm，"),
             QStringLiteral("轮廓尚规整，"),
             QStringLiteral("肾实质增厚，回声增高，肾锥体肿大，回声极低，"),
             QStringLiteral("肾窦面积缩小。"),
             k.perirenal};
    if (in.has(u'w'))
        k = {QStringLiteral("肾小，大小mmXmm，"),
             QStringLiteral("轮廓尚规整，"),
             QStringLiteral("皮质回声增强，皮质髓质结构不清晰，"),
             QStringLiteral("肾窦未见分离") + fullStopTail(in, QStringLiteral("，CDFI肾内血流信号稀少。")),
             k.perirenal};
    if (in.has(u'd'))
        k.sinus = QStringLiteral("肾窦分离mm呈带状/鹿角状/菱角状无回声区，");
    if (in.has(u'e'))
        k = {QStringLiteral("肾稍增大，大小mmXmmXmm，"),
             QStringLiteral("轮廓饱满，"),
             QStringLiteral("肾实质轻度变薄/厚度尚正常，"),
             QStringLiteral("肾窦分离mm呈手套状/花朵状/烟斗状无回声区，"),
             k.perirenal};
    // f leaves the contour slot empty, so no contour wording is written.
    if (in.has(u'f'))
        k = {QStringLiteral("肾增大，大小mmXmmXmm，"),
             {},
             QStringLiteral("肾实质明显变薄/菲薄，"),
             QStringLiteral("肾窦分离mm呈巨大囊腔，内见残存肾柱形成的不完全分隔")
                 + fullStopTail(in, QStringLiteral("，CDFI见沿分隔走行的血流信号。")),
             k.perirenal};
    // m replaces the cortex text, so it must come before the h, i, k, l, n and o checks that
    // append to cortex.
    if (in.has(u'm'))
        k.cortex =
            QStringLiteral("肾髓质轮廓增大，肾锥体呈均匀一致高回声，呈花瓣样放射状排列，肾锥体内可见成簇点状强回声，");
    // A cyst bulging past the kidney surface clears the contour wording.
    if (in.has(u'h')) {
        k.cortex +=
            QStringLiteral("实质内见一类圆形无回声区凸出肾表面，大小mmXmmXmm，壁薄光滑，后方回声增强") + cystTail;
        k.contour.clear();
    }
    if (in.has(u'i'))
        k.cortex += QStringLiteral("肾窦边缘见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强") + cystTail;
    // j replaces cortex outright, dropping anything m, h or i wrote before it, and it also
    // rewrites contour and size.
    if (in.has(u'j')) {
        k.cortex =
            QStringLiteral(
                "肾结构紊乱，内见许多大小不等互不连通的囊泡样无回声区，壁薄光滑，后方回声增强，最大的无回声区大小mmXmm")
            + commaTail(in, QStringLiteral("，CDFI无回声区边缘可见血流信号。"))
            + QStringLiteral("肾窦回声受挤压变形，");
        k.contour = QStringLiteral("表面凹凸不平，");
        k.size = QStringLiteral("肾增大，大小mmXmmXmm，");
    }
    if (in.has(u'k'))
        k.cortex += QStringLiteral("肾皮质内见一强回声团伴声影，大小mmXmm，");
    if (in.has(u'l'))
        k.cortex +=
            QStringLiteral("实质内见一类圆形无回声区，大小mmXmm，内壁光滑，后方回声增强，内见一mmXmm强回声团伴声影")
            + commaTail(in, QStringLiteral("，CDFI无回声区未见血流信号，"));
    if (in.has(u'r')) {
        k.cortex += QStringLiteral("局部肾实质回声不规则增强，内见小片回声减低区，");
        k.contour = QStringLiteral("包膜连续，局部见包膜下与肾实质之间有一梭形低回声区，大小mmXmm，");
    }
    if (in.has(u's')) {
        k.cortex += QStringLiteral("局部肾实质见带状低回声区，");
        k.perirenal = QStringLiteral("局部肾包膜外见无/低回声区包绕。");
        k.contour = QStringLiteral("包膜局部连续性中断，");
    }
    // t overwrites the sinus slot. g runs after it, so a sinus stone still appends to t's sinus
    // text.
    if (in.has(u't')) {
        k.cortex += QStringLiteral("局部肾实质见带状低回声区，");
        k.perirenal = QStringLiteral("肾包膜外见无/低回声区包绕。");
        k.sinus = QStringLiteral("肾窦分离，内见不规则低回声。");
        k.contour = QStringLiteral("包膜局部连续性中断，");
    }
    if (in.has(u'g'))
        k.sinus += QStringLiteral("肾窦见一强回声团伴声影，大小mmXmm。");
    if (in.has(u'n'))
        k.cortex += QStringLiteral("实质内见一类圆形欠均质高回声区，大小mmXmmXmm，边缘光整")
                    + commaTail(in, QStringLiteral("，CDFI病灶内未见明显血流信号，"));
    if (in.has(u'o'))
        k.cortex +=
            QStringLiteral("实质内见一类圆形欠均质高/低回声区，大小mmXmmXmm，边界欠清")
            + commaTail(in, QStringLiteral("，CDFI其周边及内部见较多血流信号，PW呈高速低阻动脉血流，Vmaxcm/s，"));
    if (in.has(u'p'))
        k.sinus += QStringLiteral("肾窦内见一不规则形不均质低回声区，大小mmXmmXmm，边界欠清，后方无声衰减")
                   + fullStopTail(in, QStringLiteral("，CDFI其内见较多血流信号。"));
    // q replaces sinus, cortex and contour, dropping every earlier edit to these three slots.
    if (in.has(u'q')) {
        k.sinus = QStringLiteral("肾窦扩张，内壁增厚粗糙，内见多个形态不规则高回声伴声影。");
        k.cortex = QStringLiteral("实质回声不均，内见一形态不规则无回声区，大小mmXmmXmm，无回声区内可见点状高回声，");
        k.contour = QStringLiteral("肾包膜不规则，");
    }
    // Prepended last so the two-sinus wording leads whatever sinus text the earlier checks left.
    if (in.has(u'u'))
        k.sinus = QStringLiteral("内部见两组肾窦回声，两者互不相通，上位肾窦较小，") + k.sinus;

    // The first matching ureter entry: distal stone, stone, dilatation.
    QString ureter = QStringLiteral("输尿管无扩张。");
    replaceWhenPicked(
        in,
        ureter,
        {{u'c', QStringLiteral("输尿管近段扩张mm，远段因肠气干扰未显示。")},
         {u'a',
          QStringLiteral("输尿管段探及一强回声团伴声影，大小mmXmm，距肾盂口mm，强回声团以上输尿管扩张，内径mm。")},
         {u'b',
          QStringLiteral(
              "输尿管膀胱入口处见一强回声团伴声影，大小mmXmm，不随体位移动，强回声团以上输尿管扩张，内径mm。")}});

    // The side word is written twice, once before the kidney and once before the ureter. The flag
    // lists exactly the codes whose kidney texts end in a colour Doppler tail.
    return {asOneSentence(side + k.size + k.contour + k.cortex + k.sinus + k.perirenal + side + ureter),
            anyPicked(in.codes, u"wfhijlnop")};
}

Description bladder(const DescriberInput& in) {
    // This exact text is returned without asOneSentence. The generator compares an organ's text
    // against an identical string to decide whether the organ counts as shown, so changing one
    // wording without the other changes that check.
    if (in.has(u'j'))
        return {QStringLiteral("膀胱无尿未显示。"), false};

    QString filling = QStringLiteral("膀胱充盈，");
    replaceWhenPicked(in, filling, {{u'a', QStringLiteral("膀胱高度充盈，")}});

    QString cavity;
    replaceWhenPicked(in, cavity, {{u'b', QStringLiteral("膀胱内见一强回声团伴声影，大小mmXmm，可随体位移动。")}});
    addWhenPicked(in,
                  cavity,
                  {{u'e',
                    QStringLiteral("膀胱内见一形态欠规则低回声团块，大小mmXmmXmm，可随体位移动")
                        + fullStopTail(in, QStringLiteral("，CDFI团块内无血流信号。"))}});

    QString ureteralOrifice;
    replaceWhenPicked(in,
                      ureteralOrifice,
                      {{u'c',
                        QStringLiteral("侧输尿管膀胱入口处见一囊肿样膨出，大小mmXmmXmm，大小随喷尿呈周期性变化")
                            + commaTail(in, QStringLiteral("，CDFI喷尿时囊肿变小，"))}});

    QString wall;
    replaceWhenPicked(in,
                      wall,
                      {{u'f',
                        QStringLiteral("膀胱后壁不规则增厚，最厚处约mm，粘膜层可见数个强回声隆起，肌层浆膜层清晰完整，"
                                       "其余部分膀胱壁略厚，约mm，")}});
    addWhenPicked(in,
                  wall,
                  {{u'd',
                    QStringLiteral("膀胱壁见一囊肿样无回声区向外膨出，大小mmXmmXmm，与膀胱相通，内壁光滑")
                        + fullStopTail(in, QStringLiteral("，CDFI挤压膀胱时连通处见彩色信号。"))},
                   {u'h',
                    QStringLiteral("膀胱三角区粘膜片状增厚隆起，肌层回声未见异常")
                        + commaTail(in, QStringLiteral("，CDFI隆起内部未见血流信号，"))},
                   {u'i',
                    QStringLiteral("膀胱后壁见一菜花状欠均质低回声肿块，大小mmXmmXmm，基底部较宽，不随体位移动，该处膀"
                                   "胱壁粘膜层强回声连续性中断，肌层显示不清，膀胱外壁连续性尚可")
                        + commaTail(in, QStringLiteral("，CDFI肿块内见较丰富血流信号，Vmaxcm/s，RI，"))}});

    // The default smooth-wall wording applies only when none of the wall findings f, d, h and i
    // wrote text. g is appended after this default, so g alone gives the smooth-wall wording
    // followed by its own.
    if (wall.isEmpty())
        wall = QStringLiteral("壁光滑连续，");
    addWhenPicked(
        in,
        wall,
        {{u'g',
          QStringLiteral(
              "膀胱无回声区与阴道前壁间探及一椭圆形低回声区，大小mmXmmXmm，形如前列腺样，略向膀胱内突出，边缘不清晰")
              + fullStopTail(in, QStringLiteral("，CDFI低回声区内未见血流信号。"))}});
    // A carcinoma leaves the cavity unqualified rather than calling it clear.
    if (cavity.isEmpty() && !in.has(u'i'))
        cavity = QStringLiteral("腔内未见异常回声。");

    // The parts are joined as filling, wall, ureteral orifice and cavity, not in the order they
    // were built.
    return {asOneSentence(filling + wall + ureteralOrifice + cavity), anyPicked(in.codes, u"cedhig")};
}

// Columns a, b, c and h each replace all three slots. The loop visits them in array order, so when
// several are picked the last one wins; for example, h wins over c. The gland findings g, d, e and
// f are then appended to the chosen gland slot.
Description prostate(const DescriberInput& in) {
    const std::array<std::pair<char16_t, ProstateSlots>, 4> columns{{
        {u'a',
         {QStringLiteral("前列腺大小mmXmmXmm，"),
          QStringLiteral("包膜完整清晰，形态饱满，左右侧不完全对称，"),
          QStringLiteral("实质回声均匀减低") + fullStopTail(in, QStringLiteral("，CDFI前列腺内血流信号丰富。"))}},
        {u'b',
         {QStringLiteral("前列腺大小mmXmmXmm，"),
          QStringLiteral("包膜完整清晰，左右侧基本对称，"),
          QStringLiteral("实质回声欠均匀") + fullStopTail(in, QStringLiteral("，CDFI前列腺内血流信号不多。"))}},
        {u'c',
         {QStringLiteral("前列腺大小mmXmmXmm，"),
          QStringLiteral("包膜完整，形态饱满左右对称，向膀胱腔凸出，"),
          QStringLiteral("内腺呈球形增大，外腺受压变薄，内腺与全腺横径比>0.5，内外腺境界清晰回声尚均匀")
              + fullStopTail(in, QStringLiteral("，CDFI前列腺内未探及明显血流信号。//CDFI内腺血流增多对称分布。"))}},
        {u'h',
         {QStringLiteral("前列腺大小mmXmmXmm，内腺前后径mm，"),
          QStringLiteral("形态不规则，"),
          QStringLiteral("腺区见一不规则不均质低回声团块，大小mmXmmXmm，边缘不清")
              + fullStopTail(in, QStringLiteral("，CDFI其内血流信号丰富，Vmaxcm/s，RI。"))}},
    }};
    ProstateSlots p{QStringLiteral("前列腺形态规则，大小mmXmmXmm，"),
                    QStringLiteral("包膜连续，"),
                    QStringLiteral("实质回声均匀，内外腺比例正常。")};
    for (const auto& [code, column] : columns) {
        if (in.has(code))
            p = column;
    }
    addWhenPicked(in,
                  p.gland,
                  {{u'g',
                    QStringLiteral("前列腺内探及一类圆形无回声区，大小mmXmm，壁薄光滑，边界清楚，后方回声增强")
                        + fullStopTail(in, QStringLiteral("，CDFI其内未见血流信号。"))},
                   {u'd', QStringLiteral("前列腺内腺见一强回声不伴声影，大小mmXmm。")},
                   {u'e', QStringLiteral("前列腺内外腺之间见一强回声伴声影，大小mmXmm。")},
                   {u'f',
                    QStringLiteral("前列腺内位于尿道区域见一强回声团伴声影，大小mmXmm")
                        + fullStopTail(in, QStringLiteral("，CDFI强回声团后方有快闪伪像。"))}});
    // i replaces the whole text with only the not-shown wording, including any gland additions
    // made above.
    if (in.has(u'i'))
        p = {{}, {}, QStringLiteral("因膀胱无尿，前列腺未显示。")};

    // d and e are left out of the flag because their texts carry no colour Doppler tail.
    return {asOneSentence(p.size + p.capsule + p.gland), anyPicked(in.codes, u"abchgf")};
}

Description seminalVesicles(const DescriberInput& in) {
    const VesicleSide right{u'a',
                            u'b',
                            u'c',
                            u'd',
                            u'e',
                            u'f',
                            u'g',
                            QStringLiteral("右精囊大小mmXmm，"),
                            QStringLiteral("，右精囊内可见一强回声斑伴声影，大小mmXmm"),
                            QStringLiteral("，CDFI右精囊未探及血流信号。"),
                            QStringLiteral("右精囊局部另见一类圆形囊性无回声区，大小mmXmm，壁菲薄，后方回声增强。"),
                            QStringLiteral("右精囊局部另见一欠规则不均质低回声团，大小mmXmmXmm，边界不清")};
    const VesicleSide left{u'h',
                           u'i',
                           u'j',
                           u'k',
                           u'l',
                           u'm',
                           u'n',
                           QStringLiteral("左精囊大小mmXmm，"),
                           QStringLiteral("，左精囊内可见一强回声斑伴声影，大小mmXmm"),
                           QStringLiteral("，CDFI左精囊未探及血流信号。"),
                           QStringLiteral("左精囊局部另见一类圆形囊性无回声区，大小mmXmm，壁菲薄，后方回声增强。"),
                           QStringLiteral("左精囊局部另见一欠规则不均质低回声团，大小mmXmmXmm，边界不清")};
    // A side counts as present unless its not-found code is picked; when it is, that side's other
    // codes are ignored.
    const bool rightPresent = !in.has(right.notFound);
    const bool leftPresent = !in.has(left.notFound);

    QString text;
    if (rightPresent && leftPresent)
        text = vesicleText(in, right) + vesicleText(in, left);
    else if (leftPresent)
        text = vesicleText(in, left) + QStringLiteral("右侧精囊未探及。");
    else if (rightPresent)
        text = vesicleText(in, right) + QStringLiteral("左侧精囊未探及。");
    else
        text = QStringLiteral("前列腺基底部后外侧、膀胱后方扫查未探及精囊声像。");

    // Only present sides count, so flow codes picked on a side reported as not found set no flag.
    const bool cdfiStated =
        (rightPresent && vesicleFlowStated(in, right)) || (leftPresent && vesicleFlowStated(in, left));
    return {asOneSentence(text), cdfiStated};
}

// Builds the size, parenchyma, epididymis, sheath and cord parts; code c changes size, parenchyma,
// epididymis and sheath at once.
Description testis(const DescriberInput& in) {
    const QString& side = in.sideWord;

    // The default and replacement texts begin with 侧 and are completed by the side word written in
    // front of them when the parts are joined.
    QString size = QStringLiteral("侧睾丸大小形态正常，");
    replaceWhenPicked(
        in,
        size,
        {{u'a', QStringLiteral("侧睾丸增大，大小mmXmmXmm，")}, {u'c', QStringLiteral("侧睾丸稍增大，大小mmXmmXmm，")}});

    QString parenchyma = QStringLiteral("实质回声细密均匀，内未见明显异常回声，");
    replaceWhenPicked(in,
                      parenchyma,
                      {{u'a',
                        QStringLiteral("内部回声不均匀，可见多个形态不规则片状回声减低区")
                            + fullStopTail(in, QStringLiteral("，CDFI睾丸内可见丰富彩色血流信号，PW呈高速低阻血流。"))},
                       {u'c',
                        QStringLiteral("内部回声减低，可见多个形态不规则片状回声减低区")
                            + fullStopTail(in, QStringLiteral("，CDFI睾丸及附睾内未见血流信号。"))}});

    // c maps to an empty string, which removes the epididymis sentence. The d text writes the side
    // word itself.
    QString epididymis = QStringLiteral("附睾头大小形态正常，内未见明显占位性回声。");
    replaceWhenPicked(
        in,
        epididymis,
        {{u'c', QString()},
         {u'd',
          side + QStringLiteral("附睾增大，以头尾部为重，表面尚光滑，头尾部实质回声减低不均")
              + fullStopTail(in, QStringLiteral("，CDFI附睾内低回声区可见丰富彩色血流信号，PW呈高速低阻血流。"))}});

    QString sheath;
    replaceWhenPicked(in,
                      sheath,
                      {{u'c', QStringLiteral("鞘膜腔内见少量无回声区包绕睾丸。")},
                       {u'b', QStringLiteral("鞘膜腔内见无回声区，最宽达mm。")}});

    QString cord;
    replaceWhenPicked(in,
                      cord,
                      {{u'e',
                        QStringLiteral("精索走行区见多发迂曲管状无回声，内径≥2mm")
                            + fullStopTail(in, QStringLiteral("，CDFI无回声内见彩色血流信号。"))}});

    // No code changes the capsule wording. b is left out of the flag because its sheath text has
    // no colour Doppler tail.
    return {asOneSentence(side + size + QStringLiteral("包膜完整，") + parenchyma + epididymis + sheath + cord),
            anyPicked(in.codes, u"acde")};
}

}  // namespace lumeso::findings::describers
