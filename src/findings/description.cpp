// The quick description generator: walks the ticked organs in report order and joins their
// normal or described texts. The flags decide the closing colour Doppler line and whether the
// fetus and the mother get headings.
#include "findings/description.h"

#include "findings/describer.h"
#include "findings/paired_organs.h"

namespace lumeso::findings {

using namespace Qt::StringLiterals;

namespace {

// Normal texts: what an examined organ with nothing picked reads.
namespace normal {
const QString earlyMidFetus =
    u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，顶臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，胎盘0级附着于壁，厚mm，羊水深径mm。"_s;
const QString midLateFetus =
    u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉"_s;
const QString midLateFetusTail = u"，脐动脉血流S/D=。"_s;
const QString midLateFetusClosing = u"受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。"_s;
const QString heart =
    u"心脏各房室不大，心室壁不厚，室间隔与左室后壁运动协调，各瓣膜形态运动未见明显异常，心包腔未见异常"_s;
const QString heartTail = u"，CDFI各瓣口未探及异常血流信号。"_s;
const QString carotid =
    u"双侧颈总动脉、颈内动脉及颈外动脉和椎动脉走行正常，管腔内径测值正常，管壁光滑，内中膜不厚，管腔内未见明显异常回声"_s;
const QString carotidTail =
    u"。CDFI双侧颈动脉、椎动脉彩色血流充盈良好，频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。"_s;
const QString bothEyes = u"双眼大小形态及结构正常，层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰"_s;
const QString rightEyeBeside = u"右眼大小形态及结构正常，层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰"_s;
const QString leftEyeBeside = u"左眼大小形态及结构正常，层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰"_s;
const QString rightEyeAlone = u"右眼大小形态及结构正常，右眼层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰"_s;
const QString leftEyeAlone = u"左眼大小形态及结构正常，左眼层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰"_s;
const QString eyeTail = u"，CDFI眼球壁无血流信号，视网膜中央动静脉可见。"_s;
const QString thyroid =
    u"甲状腺大小形态正常，右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，腺体组织回声均匀，未见占位性病变。"_s;
const QString bothBreasts =
    u"双乳形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。"_s;
const QString rightBreastBeside =
    u"右侧乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。左侧"_s;
const QString leftBreastBeside =
    u"左侧乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。"_s;
const QString rightBreastAlone =
    u"右乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。"_s;
const QString leftBreastAlone =
    u"左乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。"_s;
const QString stomach =
    u"胃饮水600ml扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃小弯高于脐，胃蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。"_s;
const QString liver =
    u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，肝外胆管内径mm。"_s;
const QString gallbladder = u"胆囊形态大小正常，壁薄光滑，胆汁透声性好，囊腔内未见异常回声。"_s;
const QString pancreas = u"胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。"_s;
const QString spleen = u"脾脏形态大小正常，厚径mm,长径mm，实质回声均匀，脾门处脾静脉内径未见增宽。"_s;
const QString bothKidneys =
    u"双肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。双输尿管无扩张。"_s;
const QString rightKidney =
    u"右肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。右输尿管无扩张。"_s;
const QString leftKidney =
    u"左肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。左输尿管无扩张。"_s;
const QString bladder = u"膀胱充盈，壁光滑连续，腔内未见异常回声。"_s;
const QString prostate = u"前列腺形态规则，大小mmXmmXmm，包膜连续，实质回声均匀，内外腺比例正常。"_s;
const QString seminalVesicles = u"精囊位于前列腺基底部后外侧膀胱后方，呈梭形低回声囊样结构，大小正常，囊壁光滑完整。"_s;
const QString bothTestes =
    u"双侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声。"_s;
const QString rightTestis =
    u"右侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声。"_s;
const QString leftTestis =
    u"左侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声。"_s;
const QString appendix = u"右下腹扫查未见典型阑尾肿大声像，肠管未见扩张，肠蠕动可。"_s;
const QString intestine = u"肠区扫查未见明显异常声像。"_s;
const QString uterus = u"子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。"_s;
const QString veryEarlyPregnancy =
    u"子宫增大，大小mmXmmXmm，宫内见一mmXmmXmm囊状暗区，囊壁厚呈高回声，其内未见胎芽及卵黄囊。"_s;
const QString earlyPregnancy =
    u"子宫增大，大小mmXmmXmm，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天），可见胎心搏动。"_s;
const QString bothAdnexa = u"双侧附件区未见明显异常回声。"_s;
const QString rightAdnexum = u"右侧附件区未见明显异常回声。"_s;
const QString rightAdnexumBefore = u"右侧附件区未见明显异常回声。左"_s;
const QString leftAdnexum = u"左侧附件区未见明显异常回声。"_s;
const QString ovulation = u"双侧卵巢可见大小不等的卵泡回声，右侧卵巢最大卵泡mmXmm，左侧卵巢最大卵泡mmXmm。"_s;
const QString closingCdfiLine = u"CDFI：上述脏器未探及异常血流信号。"_s;
const QString pleuralEffusion =
    u"胸腔/肺底/肋膈角探及片状无回声区，范围mmXmmXmm，内部透声好。标记穿刺点进针深度不宜超过皮下mm。"_s;
const QString ascites =
    u"腹部探及片状无回声区，范围mmXmmXmm，内部透声好，可见肠管飘浮其间。标记穿刺点进针深度不宜超过皮下mm。"_s;
const QString bodySurface = u"肿胀处扫查见皮下各层组织层次清晰规整，未探及明显囊、实性占位"_s;
const QString bodySurfaceTail = u"，CDFI未见异常血流信号。"_s;
// The leg texts in their first-in-the-text form; after other text they follow a line break,
// and a right leg before a described left leg ends with one.
const QString bothLegs =
    u"    双侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    双侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s;
const QString rightLeg =
    u"    右侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    右侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s;
const QString leftLeg =
    u"    左侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    左侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s;
}  // namespace normal

const QString kLineBreak = u"\r\n"_s;
const QString kPancreasNotShown = u"胰腺因胃肠气干扰未显示。"_s;
const QString kBladderNotShown = u"膀胱无尿未显示。"_s;

// The texts of a pair of organs whose normal texts depend on what the other side shows.
struct PairTexts {
    QString both;         // both ticked, neither described
    QString rightBeside;  // right normal, left described (written before the left text)
    QString leftBeside;   // left normal, right described
    QString rightAlone;   // only the right ticked
    QString leftAlone;    // only the left ticked
};

struct Pair {
    OrganPair organs;
    QString rightSideWord = {};  // handed to the describer
    QString leftSideWord = {};
    QString bothSideWord = {};  // non-empty: equal selections on both sides are described once
    QString rightPrefix = {};   // written in front of a description by the generator
    QString leftPrefix = {};
    PairTexts normals;
    QString normalTail = {};  // non-empty: normal pieces carry this colour tail and state CDFI
};

const Pair kEyePair = {.organs = kEyes,
                       .rightSideWord = kRightSide.toString(),
                       .leftSideWord = kLeftSide.toString(),
                       .normals = {normal::bothEyes,
                                   normal::rightEyeBeside,
                                   normal::leftEyeBeside,
                                   normal::rightEyeAlone,
                                   normal::leftEyeAlone},
                       .normalTail = normal::eyeTail};
// The breast describer takes no side word: the generator writes the side.
const Pair kBreastPair = {.organs = kBreasts,
                          .rightPrefix = u"右侧"_s,
                          .leftPrefix = u"左侧"_s,
                          .normals = {normal::bothBreasts,
                                      normal::rightBreastBeside,
                                      normal::leftBreastBeside,
                                      normal::rightBreastAlone,
                                      normal::leftBreastAlone}};
const Pair kKidneyPair = {
    .organs = kKidneys,
    .rightSideWord = kRightSide.toString(),
    .leftSideWord = kLeftSide.toString(),
    .normals = {normal::bothKidneys, normal::rightKidney, normal::leftKidney, normal::rightKidney, normal::leftKidney}};
const Pair kTestisPair = {
    .organs = kTestes,
    .rightSideWord = kRightSide.toString(),
    .leftSideWord = kLeftSide.toString(),
    .bothSideWord = kBothSides.toString(),
    .normals = {normal::bothTestes, normal::rightTestis, normal::leftTestis, normal::rightTestis, normal::leftTestis}};

class Generation {
public:
    Generation(const Selection& selection, ReportType reportType) : selection_(selection), reportType_(reportType) {}

    QString generate() {
        fetalPart();
        heart();
        carotid();
        pair(kEyePair);
        organ(Organ::thyroid, normal::thyroid);
        pair(kBreastPair);
        organ(Organ::stomach, normal::stomach);
        organ(Organ::liver, normal::liver);
        organ(Organ::gallbladder, normal::gallbladder);
        organ(Organ::pancreas, normal::pancreas, kPancreasNotShown);
        organ(Organ::spleen, normal::spleen);
        pair(kKidneyPair);
        organ(Organ::bladder, normal::bladder, kBladderNotShown);
        organ(Organ::prostate, normal::prostate);
        organ(Organ::seminal_vesicles, normal::seminalVesicles);
        pair(kTestisPair);
        organ(Organ::appendix, normal::appendix, {}, AsksForCdfiLine::No);
        organ(Organ::intestine, normal::intestine);
        organ(Organ::uterus, normal::uterus);
        if (ticked(Organ::very_early_pregnancy))
            organ(Organ::very_early_pregnancy, normal::veryEarlyPregnancy);
        else
            organ(Organ::early_pregnancy, normal::earlyPregnancy);
        adnexaAndOvulation();
        closingCdfiLine();
        effusion(Organ::pleural_effusion, normal::pleuralEffusion);
        effusion(Organ::ascites, normal::ascites);
        bodySurface();
        legs();
        return assembly();
    }

private:
    enum class AsksForCdfiLine { No, Yes };

    bool colour() const { return reportType_ == ReportType::Colour; }
    QString tail(const QString& colourTail) const { return colour() ? colourTail : u"。"_s; }
    bool ticked(Organ o) const { return selection_.ticked(o); }
    bool hasPicks(Organ o) const { return selection_.hasPicks(o); }

    void add(const QString& text) {
        body_ += text;
        if (!text.isEmpty())
            bodyPart_ = true;
    }

    // The describer's result for the organ's selection.
    Description run(Organ o, const QString& sideWord = {}) const {
        return describe(o, selection_.codes(o), reportType_, sideWord);
    }

    // The describer's result for the organ's selection, its CDFI result counted.
    Description counted(Organ o, const QString& sideWord = {}) {
        const Description d = run(o, sideWord);
        cdfiStated_ = cdfiStated_ || d.cdfiStated;
        return d;
    }
    QString described(Organ o, const QString& sideWord = {}) { return counted(o, sideWord).text; }

    // The fetal describers' CDFI results do not count: the fetus stands apart from the organs.
    void fetalPart() {
        if (ticked(Organ::early_mid_pregnancy)) {
            fetal_ =
                hasPicks(Organ::early_mid_pregnancy) ? run(Organ::early_mid_pregnancy).text : normal::earlyMidFetus;
        } else if (ticked(Organ::mid_late_pregnancy)) {
            if (hasPicks(Organ::mid_late_pregnancy)) {
                fetal_ = run(Organ::mid_late_pregnancy).text;
            } else {
                fetal_ = normal::midLateFetus + tail(normal::midLateFetusTail) + normal::midLateFetusClosing;
                cdfiStated_ = true;
            }
        } else {
            return;
        }
        fetalPart_ = true;
    }

    void heart() {
        if (!ticked(Organ::heart))
            return;
        if (hasPicks(Organ::heart)) {
            add(described(Organ::heart) + kLineBreak + kLineBreak);
        } else {
            add(normal::heart + tail(normal::heartTail));
            cdfiStated_ = true;
        }
    }

    void carotid() {
        if (!ticked(Organ::carotid))
            return;
        if (hasPicks(Organ::carotid)) {
            add(described(Organ::carotid));
        } else {
            add(normal::carotid + tail(normal::carotidTail) + kLineBreak);
            cdfiStated_ = true;
        }
    }

    // A single organ: its description or its normal text. The organ asks for the closing
    // CDFI line unless it does not, or its description says it could not be shown.
    void organ(Organ o, const QString& normalText, const QString& notShownText = {},
               AsksForCdfiLine asks = AsksForCdfiLine::Yes) {
        if (!ticked(o))
            return;
        const QString text = hasPicks(o) ? described(o) : normalText;
        add(text);
        if (asks == AsksForCdfiLine::Yes && (notShownText.isEmpty() || text != notShownText))
            shown_ = true;
    }

    // Either side's description or normal text; a pair always asks for the closing CDFI line.
    void pair(const Pair& p) {
        const auto normalPiece = [&](const QString& text) {
            if (p.normalTail.isEmpty())
                return text;
            cdfiStated_ = true;
            return text + tail(p.normalTail);
        };
        const auto right = [&] { return p.rightPrefix + described(p.organs.right, p.rightSideWord); };
        const auto left = [&] { return p.leftPrefix + described(p.organs.left, p.leftSideWord); };
        switch (pairState(selection_, p.organs)) {
        case PairState::NotExamined:
            return;
        case PairState::BothNormal:
            add(normalPiece(p.normals.both));
            break;
        case PairState::RightFinding:
            add(right() + normalPiece(p.normals.leftBeside));
            break;
        // The right beside-text already names the left side.
        case PairState::LeftFinding:
            add(normalPiece(p.normals.rightBeside) + described(p.organs.left, p.leftSideWord));
            break;
        case PairState::BothFindings:
            if (!p.bothSideWord.isEmpty() && sameOnBothSides(selection_, p.organs))
                add(described(p.organs.right, p.bothSideWord));
            else
                add(right() + left());
            break;
        case PairState::RightOnlyNormal:
            add(normalPiece(p.normals.rightAlone));
            break;
        case PairState::RightOnlyFinding:
            add(right());
            break;
        case PairState::LeftOnlyNormal:
            add(normalPiece(p.normals.leftAlone));
            break;
        case PairState::LeftOnlyFinding:
            add(left());
            break;
        }
        shown_ = true;
    }

    void adnexaAndOvulation() {
        if (picked(selection_.codes(Organ::uterus), u'y'))  // 子宫附件显示不清
            return;
        adnexa();
        if (ticked(Organ::ovulation))
            add(normal::ovulation);
    }

    // A description that speaks of both ovaries goes out without a side word and stands for
    // both adnexa.
    void adnexa() {
        const PairState state = pairState(selection_, kAdnexa);
        if (state == PairState::NotExamined)
            return;
        shown_ = true;
        switch (state) {
        case PairState::NotExamined:
            break;
        case PairState::BothFindings:
            bothAdnexaDescribed();
            break;
        case PairState::RightFinding:
        case PairState::RightOnlyFinding: {
            const Description right = counted(Organ::right_adnexa);
            const QString leftNormal = state == PairState::RightFinding ? normal::leftAdnexum : QString();
            add(right.bothOvaries ? right.text : kRightSide.toString() + right.text + leftNormal);
            break;
        }
        case PairState::LeftFinding:
        case PairState::LeftOnlyFinding: {
            const Description left = counted(Organ::left_adnexa);
            const QString before = state == PairState::LeftFinding ? normal::rightAdnexumBefore : kLeftSide.toString();
            add(left.bothOvaries ? left.text : before + left.text);
            break;
        }
        case PairState::BothNormal:
            add(normal::bothAdnexa);
            break;
        case PairState::RightOnlyNormal:
            add(normal::rightAdnexum);
            break;
        case PairState::LeftOnlyNormal:
            add(normal::leftAdnexum);
            break;
        }
    }

    // Both adnexa described. A left text that speaks of both ovaries (and is not the
    // "shown unclearly" text, which alone returns no CDFI statement) stands alone. Otherwise
    // a right text that speaks of both ovaries keeps no side word and the left text follows
    // with its own; else both go out with their side words. Nothing picked is dropped.
    void bothAdnexaDescribed() {
        const Description right = run(Organ::right_adnexa);
        const Description left = run(Organ::left_adnexa);
        if (left.bothOvaries && left.cdfiStated) {
            add(left.text);
            cdfiStated_ = true;
            return;
        }
        const bool rightSpeaksOfBoth = right.bothOvaries && right.cdfiStated;
        add((rightSpeaksOfBoth ? QString() : kRightSide.toString()) + right.text + kLeftSide.toString() + left.text);
        cdfiStated_ = cdfiStated_ || right.cdfiStated || left.cdfiStated;
    }

    void closingCdfiLine() {
        if (shown_ && !cdfiStated_ && colour())
            body_ += normal::closingCdfiLine;
    }

    void effusion(Organ o, const QString& text) {
        if (ticked(o))
            add(text);
    }

    // Its CDFI result does not count: the closing line has already been decided.
    void bodySurface() {
        if (!ticked(Organ::body_surface))
            return;
        add(hasPicks(Organ::body_surface) ? run(Organ::body_surface).text
                                          : normal::bodySurface + tail(normal::bodySurfaceTail));
    }

    void legs() {
        const PairState state = pairState(selection_, kLegVessels);
        if (state == PairState::NotExamined)
            return;
        const QString breakBefore = body_.isEmpty() ? QString() : kLineBreak;
        // The leg describer always states CDFI; its result is not needed.
        const auto right = [&] { return run(Organ::right_leg_vessels, kRightSide.toString()).text; };
        const auto left = [&] { return run(Organ::left_leg_vessels, kLeftSide.toString()).text; };
        switch (state) {
        case PairState::NotExamined:
            break;
        case PairState::BothNormal:
            add(breakBefore + normal::bothLegs);
            break;
        case PairState::RightFinding:
            add(breakBefore + right() + kLineBreak + normal::leftLeg);
            break;
        case PairState::LeftFinding:
            add(breakBefore + normal::rightLeg + kLineBreak + left());
            break;
        case PairState::BothFindings:
            add(breakBefore + right() + kLineBreak + left());
            break;
        case PairState::RightOnlyNormal:
            add(breakBefore + normal::rightLeg);
            break;
        case PairState::RightOnlyFinding:
            add(breakBefore + right());
            break;
        case PairState::LeftOnlyNormal:
            add(breakBefore + normal::leftLeg);
            break;
        case PairState::LeftOnlyFinding:
            add(breakBefore + left());
            break;
        }
        bodyPart_ = true;
    }

    QString assembly() const {
        if (fetalPart_ && bodyPart_)
            return u"胎儿：\r\n"_s + fetal_ + u"\r\n\r\n母体：\r\n"_s + body_;
        if (bodyPart_)
            return body_;
        if (fetalPart_)
            return fetal_;
        return {};
    }

    const Selection& selection_;
    const ReportType reportType_;
    QString fetal_;
    QString body_;
    bool fetalPart_ = false;
    bool bodyPart_ = false;
    bool shown_ = false;
    bool cdfiStated_ = false;
};

}  // namespace

QString generateDescription(const Selection& selection, ReportType reportType) {
    return Generation(selection, reportType).generate();
}

}  // namespace lumeso::findings
