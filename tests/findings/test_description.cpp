// The description generator: normal texts, the order of the organs, the closing colour
// Doppler line, the paired organs and the fetus/mother headings. Expected texts are the
// report texts themselves; where another organ's describer is involved its own text is
// taken from describe(), so these cases check the arrangement, not that describer.
#include "findings/describer.h"
#include "findings/description.h"
#include "support/selection_words.h"

#include <QTest>

using namespace lumeso::findings;
using namespace Qt::StringLiterals;

namespace {

// Returns only the text field of describe(). Rows build their expected strings from it whenever a
// describer's own findings are involved, so those rows fail only when the arrangement around that
// text changes.
QString desc(Organ organ, const QString& codes, ReportType type, const QString& side = {}) {
    return describe(organ, codes, type, side).text;
}

// Short aliases that keep the row tables readable: C is colour, B is B-mode.
constexpr auto C = ReportType::Colour;
constexpr auto B = ReportType::BMode;

// In these rows it follows the organ texts of colour reports and comes before effusion texts. It
// is absent for the heart, eyes, carotid, appendix, ovulation, body surface, legs, a not-shown
// pancreas or bladder, a CDFI-stating liver and a mid-late fetus.
const QString closing = u"CDFI：上述脏器未探及异常血流信号。"_s;

}  // namespace

class TestDescription : public QObject {
    Q_OBJECT
private slots:
    // Columns: the organ entries passed to selectionOf (a name, optionally followed by ":" and
    // pick letters), the report type and the exact full text.
    void generate_data() {
        QTest::addColumn<QStringList>("organs");
        QTest::addColumn<ReportType>("type");
        QTest::addColumn<QString>("expected");
        // QTest::newRow takes a const char* name, hence the raw pointer parameter.
        const auto row = [](const char* name, const QStringList& organs, ReportType type, const QString& expected) {
            QTest::newRow(name) << organs << type << expected;
        };

        // Every normal text once. B-mode leaves out the closing line and turns colour tails into "。".
        row("nothing ticked", {}, C, {});
        // Liver colour and B-mode differ only by the closing line.
        row("liver, colour",
            {u"liver"_s},
            C,
            u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，肝外胆管内径mm。"_s
                + closing);
        row("liver, B-mode",
            {u"liver"_s},
            B,
            u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，肝外胆管内径mm。"_s);
        // The heart's colour tail is its own CDFI clause, so no closing line follows.
        row("heart states CDFI itself",
            {u"heart"_s},
            C,
            u"心脏各房室不大，心室壁不厚，室间隔与左室后壁运动协调，各瓣膜形态运动未见明显异常，心包腔未见异常"_s
                + u"，CDFI各瓣口未探及异常血流信号。"_s);
        row("heart, B-mode",
            {u"heart"_s},
            B,
            u"心脏各房室不大，心室壁不厚，室间隔与左室后壁运动协调，各瓣膜形态运动未见明显异常，心包腔未见异常"_s
                + u"。"_s);
        // Listed liver then heart, the heart text comes first, and the closing line the liver
        // alone would get is dropped.
        row("heart's CDFI drops the closing line",
            {u"liver"_s, u"heart"_s},
            C,
            u"心脏各房室不大，心室壁不厚，室间隔与左室后壁运动协调，各瓣膜形态运动未见明显异常，心包腔未见异常"_s
                + u"，CDFI各瓣口未探及异常血流信号。"_s
                + u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，肝外胆管内径mm。"_s);
        // Carotid carries its own CDFI sentence and a trailing "\r\n"; no closing line follows in
        // colour.
        row("carotid",
            {u"carotid"_s},
            C,
            u"双侧颈总动脉、颈内动脉及颈外动脉和椎动脉走行正常，管腔内径测值正常，管壁光滑，内中膜不厚，管腔内未见明显异常回声"_s
                + u"。CDFI双侧颈动脉、椎动脉彩色血流充盈良好，频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。"_s
                + u"\r\n"_s);
        // The "\r\n" ending stays in B-mode too.
        row("carotid, B-mode",
            {u"carotid"_s},
            B,
            u"双侧颈总动脉、颈内动脉及颈外动脉和椎动脉走行正常，管腔内径测值正常，管壁光滑，内中膜不厚，管腔内未见明显异常回声"_s
                + u"。\r\n"_s);
        row("thyroid",
            {u"thyroid"_s},
            B,
            u"甲状腺大小形态正常，右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，腺体组织回声均匀，未见占位性病变。"_s);
        row("stomach",
            {u"stomach"_s},
            B,
            u"胃饮水600ml扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃小弯高于脐，胃蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。"_s);
        row("gallbladder", {u"gallbladder"_s}, B, u"胆囊形态大小正常，壁薄光滑，胆汁透声性好，囊腔内未见异常回声。"_s);
        row("pancreas",
            {u"pancreas"_s},
            B,
            u"胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。"_s);
        row("spleen", {u"spleen"_s}, B, u"脾脏形态大小正常，厚径mm,长径mm，实质回声均匀，脾门处脾静脉内径未见增宽。"_s);
        row("bladder", {u"bladder"_s}, B, u"膀胱充盈，壁光滑连续，腔内未见异常回声。"_s);
        row("prostate",
            {u"prostate"_s},
            B,
            u"前列腺形态规则，大小mmXmmXmm，包膜连续，实质回声均匀，内外腺比例正常。"_s);
        row("seminal vesicles",
            {u"seminal_vesicles"_s},
            B,
            u"精囊位于前列腺基底部后外侧膀胱后方，呈梭形低回声囊样结构，大小正常，囊壁光滑完整。"_s);
        // The appendix text is unchanged in colour, and no closing line follows.
        row("appendix asks for no closing line",
            {u"appendix"_s},
            C,
            u"右下腹扫查未见典型阑尾肿大声像，肠管未见扩张，肠蠕动可。"_s);
        // Unlike the appendix, the intestine text is followed by the closing line.
        row("intestine", {u"intestine"_s}, C, u"肠区扫查未见明显异常声像。"_s + closing);
        row("uterus",
            {u"uterus"_s},
            B,
            u"子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。"_s);
        row("very early pregnancy",
            {u"very_early_pregnancy"_s},
            B,
            u"子宫增大，大小mmXmmXmm，宫内见一mmXmmXmm囊状暗区，囊壁厚呈高回声，其内未见胎芽及卵黄囊。"_s);
        row("early pregnancy",
            {u"early_pregnancy"_s},
            B,
            u"子宫增大，大小mmXmmXmm，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天），可见胎心搏动。"_s);
        row("ovulation asks for no closing line",
            {u"ovulation"_s},
            C,
            u"双侧卵巢可见大小不等的卵泡回声，右侧卵巢最大卵泡mmXmm，左侧卵巢最大卵泡mmXmm。"_s);
        // Listed ascites, pleural effusion, liver, the output is liver, closing line, pleural
        // effusion, then ascites, whatever the list order.
        row("effusions after the closing line",
            {u"ascites"_s, u"pleural_effusion"_s, u"liver"_s},
            C,
            u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，肝外胆管内径mm。"_s
                + closing
                + u"胸腔/肺底/肋膈角探及片状无回声区，范围mmXmmXmm，内部透声好。标记穿刺点进针深度不宜超过皮下mm。"_s
                + u"腹部探及片状无回声区，范围mmXmmXmm，内部透声好，可见肠管飘浮其间。标记穿刺点进针深度不宜超过皮下mm。"_s);
        // The colour tail here ends in a CDFI clause, so no closing line is added.
        row("body surface",
            {u"body_surface"_s},
            C,
            u"肿胀处扫查见皮下各层组织层次清晰规整，未探及明显囊、实性占位"_s + u"，CDFI未见异常血流信号。"_s);
        row("body surface, B-mode",
            {u"body_surface"_s},
            B,
            u"肿胀处扫查见皮下各层组织层次清晰规整，未探及明显囊、实性占位"_s + u"。"_s);
        // Listed spleen, stomach, thyroid, gallbladder, the output runs thyroid, stomach,
        // gallbladder, spleen.
        row("organ order",
            {u"spleen"_s, u"stomach"_s, u"thyroid"_s, u"gallbladder"_s},
            B,
            u"甲状腺大小形态正常，右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，腺体组织回声均匀，未见占位性病变。"_s
                + u"胃饮水600ml扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃小弯高于脐，胃蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。"_s
                + u"胆囊形态大小正常，壁薄光滑，胆汁透声性好，囊腔内未见异常回声。"_s
                + u"脾脏形态大小正常，厚径mm,长径mm，实质回声均匀，脾门处脾静脉内径未见增宽。"_s);

        // Eyes: normal pieces carry the colour tail and state CDFI.
        row("both eyes",
            {u"right_eye"_s, u"left_eye"_s},
            C,
            u"双眼大小形态及结构正常，层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰"_s
                + u"，CDFI眼球壁无血流信号，视网膜中央动静脉可见。"_s);
        // Alone, the eye text repeats the side word before the layering clause. Beside the other
        // eye (rows 414 and 420), the normal eye's text leaves that repeat out.
        row("right eye alone",
            {u"right_eye"_s},
            B,
            u"右眼大小形态及结构正常，右眼层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰"_s + u"。"_s);
        row("left eye alone",
            {u"left_eye"_s},
            C,
            u"左眼大小形态及结构正常，左眼层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰"_s
                + u"，CDFI眼球壁无血流信号，视网膜中央动静脉可见。"_s);
        // The described right eye is passed side 右 to its describer; the normal left eye follows
        // in the pair form.
        row("left eye beside a described right eye",
            {u"right_eye:a"_s, u"left_eye"_s},
            C,
            desc(Organ::right_eye, u"a"_s, C, u"右"_s)
                + u"左眼大小形态及结构正常，层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰"_s
                + u"，CDFI眼球壁无血流信号，视网膜中央动静脉可见。"_s);
        row("right eye beside a described left eye",
            {u"right_eye"_s, u"left_eye:d"_s},
            B,
            u"右眼大小形态及结构正常，层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰"_s + u"。"_s
                + desc(Organ::left_eye, u"d"_s, B, u"左"_s));

        // Breasts: the generator writes the side.
        row("both breasts",
            {u"right_breast"_s, u"left_breast"_s},
            B,
            u"双乳形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。"_s);
        row("right breast alone",
            {u"right_breast"_s},
            B,
            u"右乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。"_s);
        row("left breast alone",
            {u"left_breast"_s},
            B,
            u"左乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。"_s);
        // The described breast's text is produced without a side and prefixed with "右侧". The
        // normal left breast then reads "左侧乳房" rather than the alone form "左乳房".
        row("left breast beside a described right breast",
            {u"right_breast:a"_s, u"left_breast"_s},
            B,
            u"右侧"_s + desc(Organ::right_breast, u"a"_s, B)
                + u"左侧乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。"_s);
        // The "左侧" prefix for the described left breast is joined straight after the normal right
        // breast's text.
        row("right breast beside a described left breast",
            {u"right_breast"_s, u"left_breast:a"_s},
            B,
            u"右侧乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。左侧"_s
                + desc(Organ::left_breast, u"a"_s, B));
        row("both breasts described",
            {u"right_breast:a"_s, u"left_breast:b"_s},
            B,
            u"右侧"_s + desc(Organ::right_breast, u"a"_s, B) + u"左侧"_s + desc(Organ::left_breast, u"b"_s, B));

        // Kidneys and testes.
        row("both kidneys",
            {u"right_kidney"_s, u"left_kidney"_s},
            B,
            u"双肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。双输尿管无扩张。"_s);
        row("right kidney",
            {u"right_kidney"_s},
            B,
            u"右肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。右输尿管无扩张。"_s);
        row("left kidney",
            {u"left_kidney"_s},
            B,
            u"左肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。左输尿管无扩张。"_s);
        // The described right kidney is given side 右, and the normal left keeps its single-kidney
        // form, ureter sentence included.
        row("left kidney beside a described right one",
            {u"right_kidney:g"_s, u"left_kidney"_s},
            B,
            desc(Organ::right_kidney, u"g"_s, B, u"右"_s)
                + u"左肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。左输尿管无扩张。"_s);
        row("right kidney beside a described left one",
            {u"right_kidney"_s, u"left_kidney:h"_s},
            B,
            u"右肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。右输尿管无扩张。"_s
                + desc(Organ::left_kidney, u"h"_s, B, u"左"_s));
        row("both testes",
            {u"right_testis"_s, u"left_testis"_s},
            B,
            u"双侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声。"_s);
        row("right testis",
            {u"right_testis"_s},
            B,
            u"右侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声。"_s);
        row("left testis",
            {u"left_testis"_s},
            B,
            u"左侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声。"_s);
        // Identical pick strings give one text described with side 双.
        row("testes with equal picks are described once",
            {u"right_testis:ab"_s, u"left_testis:ab"_s},
            B,
            desc(Organ::right_testis, u"ab"_s, B, u"双"_s));
        // "ab" and "ba" are different strings, so each testis is described on its own with its own
        // side. Equality is judged on the pick strings as written, not on the set of letters.
        row("testes picked in another order are described apart",
            {u"right_testis:ab"_s, u"left_testis:ba"_s},
            B,
            desc(Organ::right_testis, u"ab"_s, B, u"右"_s) + desc(Organ::left_testis, u"ba"_s, B, u"左"_s));

        // Adnexa and ovulation.
        row("both adnexa", {u"right_adnexa"_s, u"left_adnexa"_s}, B, u"双侧附件区未见明显异常回声。"_s);
        row("right adnexum", {u"right_adnexa"_s}, B, u"右侧附件区未见明显异常回声。"_s);
        row("left adnexum", {u"left_adnexa"_s}, B, u"左侧附件区未见明显异常回声。"_s);
        // The adnexa describer gets no side; the generator prefixes the one character "左", while
        // the normal text spells out "右侧".
        row("right adnexum before a described left one",
            {u"right_adnexa"_s, u"left_adnexa:a"_s},
            B,
            u"右侧附件区未见明显异常回声。左"_s + desc(Organ::left_adnexa, u"a"_s, B));
        row("described right adnexum before a normal left one",
            {u"right_adnexa:a"_s, u"left_adnexa"_s},
            B,
            u"右"_s + desc(Organ::right_adnexa, u"a"_s, B) + u"左侧附件区未见明显异常回声。"_s);
        // The right c text speaks of both ovaries and stands alone: the normal left adnexum's text
        // is dropped.
        row("a both-ovaries text stands alone",
            {u"right_adnexa:c"_s, u"left_adnexa"_s},
            B,
            desc(Organ::right_adnexa, u"c"_s, B));
        // Even with no right side present, the described left text still gets its "左" prefix.
        row("left adnexum alone keeps its side word",
            {u"left_adnexa:a"_s},
            B,
            u"左"_s + desc(Organ::left_adnexa, u"a"_s, B));
        row("both described, no both-ovaries text",
            {u"right_adnexa:a"_s, u"left_adnexa:b"_s},
            C,
            u"右"_s + desc(Organ::right_adnexa, u"a"_s, C) + u"左"_s + desc(Organ::left_adnexa, u"b"_s, C));
        // The left c text stands alone, and the right a text is dropped.
        row("both described, the left speaks of both ovaries",
            {u"right_adnexa:a"_s, u"left_adnexa:c"_s},
            C,
            desc(Organ::left_adnexa, u"c"_s, C));
        // The right d text is written without a side prefix, and the left a text still follows
        // with "左".
        row("both described, the right speaks of both ovaries",
            {u"right_adnexa:d"_s, u"left_adnexa:a"_s},
            C,
            desc(Organ::right_adnexa, u"d"_s, C) + u"左"_s + desc(Organ::left_adnexa, u"a"_s, C));
        // cp speaks of both ovaries without stating CDFI (checked below), and here both sides are
        // written with side prefixes, as if neither spoke of both.
        row("both described, the left both-ovaries text shown unclearly",
            {u"right_adnexa:a"_s, u"left_adnexa:cp"_s},
            C,
            u"右"_s + desc(Organ::right_adnexa, u"a"_s, C) + u"左"_s + desc(Organ::left_adnexa, u"cp"_s, C));
        // The uterus y text is the whole output; the right adnexum and ovulation are dropped.
        row("uterus shown unclearly leaves out adnexa and ovulation",
            {u"uterus:y"_s, u"right_adnexa"_s, u"ovulation"_s},
            B,
            desc(Organ::uterus, u"y"_s, B));
        // A leading "-" entry still suppresses the adnexa and ovulation but writes no uterus text,
        // so the colour report is empty, with no closing line.
        row("unconfirmed uterus picks count too", {u"-uterus:y"_s, u"left_adnexa"_s, u"ovulation"_s}, C, {});
        // The adnexa text follows the uterus text, and the closing line comes last.
        row("adnexa and ovulation",
            {u"uterus"_s, u"left_adnexa"_s},
            C,
            u"子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。"_s
                + u"左侧附件区未见明显异常回声。"_s + closing);

        // Pancreas and bladder that were not shown do not ask for the closing line.
        row("pancreas not shown", {u"pancreas:j"_s}, C, desc(Organ::pancreas, u"j"_s, C));
        row("bladder not shown", {u"bladder:j"_s}, C, desc(Organ::bladder, u"j"_s, C));
        // liver e states CDFI, so no closing line follows; liver g does not, so it gets one.
        row("described liver states CDFI", {u"liver:e"_s}, C, desc(Organ::liver, u"e"_s, C));
        row("described liver without CDFI", {u"liver:g"_s}, C, desc(Organ::liver, u"g"_s, C) + closing);

        // Fetus and mother.
        row("early-mid fetus",
            {u"early_mid_pregnancy"_s},
            C,
            u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，顶臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，胎盘0级附着于壁，厚mm，羊水深径mm。"_s);
        // The colour tail is the umbilical S/D clause; the limitation sentence follows it in both
        // report types.
        row("mid-late fetus",
            {u"mid_late_pregnancy"_s},
            C,
            u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉"_s
                + u"，脐动脉血流S/D=。"_s + u"受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。"_s);
        row("mid-late fetus, B-mode",
            {u"mid_late_pregnancy"_s},
            B,
            u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉"_s
                + u"。"_s + u"受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。"_s);
        // With a maternal organ, the headings split the text into fetus and mother parts. The
        // mid-late fetus's CDFI tail keeps the closing line away from the mother part.
        row("fetus and mother",
            {u"mid_late_pregnancy"_s, u"liver"_s},
            C,
            u"胎儿：\r\n"_s
                + u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉"_s
                + u"，脐动脉血流S/D=。"_s + u"受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。"_s
                + u"\r\n\r\n母体：\r\n"_s
                + u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，肝外胆管内径mm。"_s);
        // An early-mid fetus states no CDFI, so the closing line ends the mother part.
        row("early-mid fetus leaves the closing line to the mother",
            {u"early_mid_pregnancy"_s, u"liver"_s},
            C,
            u"胎儿：\r\n"_s
                + u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，顶臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，胎盘0级附着于壁，厚mm，羊水深径mm。"_s
                + u"\r\n\r\n母体：\r\n"_s
                + u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，肝外胆管内径mm。"_s
                + closing);
        // A described fetus's CDFI, whatever it says, is ignored for the closing line, which still
        // ends the mother part.
        row("a described fetus's CDFI does not count",
            {u"early_mid_pregnancy:b"_s, u"liver"_s},
            C,
            u"胎儿：\r\n"_s + desc(Organ::early_mid_pregnancy, u"b"_s, C) + u"\r\n\r\n母体：\r\n"_s
                + u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，肝外胆管内径mm。"_s
                + closing);

        // Legs: the first-in-the-text forms open with four spaces, later ones with a line break.
        row("right leg first",
            {u"right_leg_vessels"_s},
            C,
            u"    右侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    右侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s);
        // Listed before the liver, the leg text comes after it. B-mode leaves the leg text's CDFI
        // sentences as they are.
        row("left leg after other text",
            {u"left_leg_vessels"_s, u"liver"_s},
            B,
            u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，肝外胆管内径mm。"_s
                + u"\r\n    左侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    左侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s);
        row("both legs first",
            {u"right_leg_vessels"_s, u"left_leg_vessels"_s},
            C,
            u"    双侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    双侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s);
        // Leg text is placed after the ascites text as well.
        row("both legs after other text",
            {u"right_leg_vessels"_s, u"left_leg_vessels"_s, u"ascites"_s},
            C,
            u"腹部探及片状无回声区，范围mmXmmXmm，内部透声好，可见肠管飘浮其间。标记穿刺点进针深度不宜超过皮下mm。"_s
                + u"\r\n    双侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    双侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s);
        // The normal right leg text ends with "\r\n" before the described left leg, which gets
        // side 左.
        row("right leg before a described left leg, first",
            {u"right_leg_vessels"_s, u"left_leg_vessels:k"_s},
            C,
            u"    右侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    右侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。\r\n"_s
                + desc(Organ::left_leg_vessels, u"k"_s, C, u"左"_s));
        row("right leg before a described left leg, after",
            {u"right_leg_vessels"_s, u"left_leg_vessels:k"_s, u"liver"_s},
            B,
            u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，肝外胆管内径mm。"_s
                + u"\r\n    右侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    右侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。\r\n"_s
                + desc(Organ::left_leg_vessels, u"k"_s, B, u"左"_s));
        // The described right leg gets only "\r\n" before it, while the normal left leg after it
        // gets "\r\n" plus four spaces.
        row("described right leg before a normal left leg",
            {u"right_leg_vessels:a"_s, u"left_leg_vessels"_s, u"liver"_s},
            B,
            u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，肝外胆管内径mm。"_s
                + u"\r\n"_s + desc(Organ::right_leg_vessels, u"a"_s, B, u"右"_s)
                + u"\r\n    左侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    左侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s);
        // With both legs described and nothing before them, the texts are joined by "\r\n" alone,
        // with no leading spaces.
        row("both legs described",
            {u"right_leg_vessels:a"_s, u"left_leg_vessels:k"_s},
            C,
            desc(Organ::right_leg_vessels, u"a"_s, C, u"右"_s) + u"\r\n"_s
                + desc(Organ::left_leg_vessels, u"k"_s, C, u"左"_s));
        // The legs alone make up the mother part, in their first-in-text form, and no closing line
        // follows.
        row("legs alone beside a fetus make a mother part",
            {u"early_mid_pregnancy"_s, u"left_leg_vessels"_s},
            C,
            u"胎儿：\r\n"_s
                + u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，顶臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，胎盘0级附着于壁，厚mm，羊水深径mm。"_s
                + u"\r\n\r\n母体：\r\n"_s
                + u"    左侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    左侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s);
    }
    void generate() {
        // QFETCH names must match the addColumn names in generate_data.
        QFETCH(QStringList, organs);
        QFETCH(ReportType, type);
        QFETCH(QString, expected);
        // selectionOf turns the row's entry strings into the selection that generateDescription
        // takes.
        QCOMPARE(generateDescription(lumeso::test::selectionOf(organs), type), expected);
    }

    // The arrangement above leans on these results of the adnexa describer.
    void adnexaResultsUsedAbove() {
        // The rows with right c and right d rely on these two picks reporting both ovaries.
        QVERIFY(describe(Organ::right_adnexa, u"c"_s, C).bothOvaries);
        QVERIFY(describe(Organ::right_adnexa, u"d"_s, C).bothOvaries);
        // The cp row relies on both-ovaries being set while cdfiStated is not.
        const Description unclear = describe(Organ::left_adnexa, u"cp"_s, C);
        QVERIFY(unclear.bothOvaries && !unclear.cdfiStated);
        // The a pick must not report both ovaries, or the rows that write both sides apart would
        // change.
        QVERIFY(!describe(Organ::left_adnexa, u"a"_s, C).bothOvaries);
    }
};

// Same GUI-less entry point as the other test files.
QTEST_GUILESS_MAIN(TestDescription)
#include "test_description.moc"
