/*
 * Builds the conclusion phrases for the heart, carotid arteries, one eye, thyroid and breasts from
 * fixed row tables walked in table order. Each carotid row pairs a right and a left code and picks
 * a both-sides, right-only or left-only form, and these are comma-joined through FormJoin. The
 * carotid phrase also names the side with no picked finding. Eye, thyroid and breast findings are
 * 伴-joined, and the eye phrase is led by the input's side word.
 */
#include "conclusion/phrase.h"
#include "conclusion/phrase_table.h"

namespace lumeso::conclusion::phrases {

using namespace phrase_table;

namespace {

// The text used when this is the first finding in the phrase, and the comma-led text for any later
// one.
struct Forms {
    QStringView first;
    QStringView following;
};

// One right/left pair of carotid findings. A pair without a both-sides text (subclavian steal)
// reports the right side when both are picked.
struct CarotidRow {
    char16_t rightCode;
    char16_t leftCode;
    Forms both;
    Forms rightOnly;
    Forms leftOnly;
};

constexpr CarotidRow carotidRows[] = {
    {u'a',
     u'h',
     {u"双侧颈动脉内中膜增厚", u"，双侧颈动脉内中膜增厚"},
     {u"右颈动脉内中膜增厚", u"，右颈动脉内中膜增厚"},
     {u"左颈动脉内中膜增厚", u"，左颈动脉内中膜增厚"}},
    {u'b',
     u'i',
     {u"双侧颈动脉内膜粗糙", u"，双侧颈动脉内膜局部粗糙"},
     {u"右颈动脉内膜局部粗糙", u"，右颈动脉内膜局部粗糙"},
     {u"左颈动脉内膜局部粗糙", u"，左颈动脉内膜局部粗糙"}},
    {u'c',
     u'j',
     {u"双侧颈总动脉附壁斑块", u"，双侧颈总动脉附壁斑块"},
     {u"右颈总动脉附壁斑块", u"，右颈总动脉附壁斑块"},
     {u"左颈总动脉附壁斑块", u"，左颈总动脉附壁斑块"}},
    {u'd',
     u'k',
     {u"双侧颈内动脉附壁斑块", u"，双侧颈内动脉附壁斑块"},
     {u"右颈内动脉附壁斑块", u"，右颈内动脉附壁斑块"},
     {u"左颈内动脉附壁斑块", u"，左颈内动脉附壁斑块"}},
    {u'e',
     u'l',
     {u"双侧颈外动脉附壁斑块", u"，双侧颈外动脉附壁斑块"},
     {u"右颈外动脉附壁斑块", u"，右颈外动脉附壁斑块"},
     {u"左颈外动脉附壁斑块", u"，左颈外动脉附壁斑块"}},
    {u'f',
     u'm',
     {u"双椎动脉发育细小", u"，双侧椎动脉发育细小"},
     {u"右椎动脉发育细小", u"，右椎动脉发育细小"},
     {u"左椎动脉发育细小", u"，左椎动脉发育细小"}},
    {u'q',
     u'r',
     {u"", u""},
     {u"右锁骨下动脉盗血", u"，右锁骨下动脉盗血"},
     {u"左锁骨下动脉盗血", u"，左锁骨下动脉盗血"}},
    {u'g',
     u'n',
     {u"双侧椎动脉走行扭曲", u"，双侧椎动脉走行扭曲"},
     {u"右椎动脉走行扭曲", u"，右椎动脉走行扭曲"},
     {u"左椎动脉走行扭曲", u"，左椎动脉走行扭曲"}},
    {u'o',
     u'p',
     {u"双侧椎动脉附壁斑块", u"，双侧椎动脉附壁斑块"},
     {u"右椎动脉附壁斑块", u"，右椎动脉附壁斑块"},
     {u"左椎动脉附壁斑块", u"，左椎动脉附壁斑块"}},
};

constexpr CodeText eyeRows[] = {
    {u'a', u"白内障"},
    {u'b', u"晶状体半脱位"},
    {u'c', u"晶状体完全脱位"},
    {u'd', u"玻璃体出血"},
    {u'e', u"玻璃体机化膜"},
    {u'f', u"部分性玻璃体后脱离"},
    {u'g', u"完全性玻璃体后脱离"},
    {u'h', u"玻璃体脓肿"},
    {u'i', u"部分性视网膜脱离"},
    {u'j', u"完全性视网膜脱离"},
    {u'k', u"脉络膜脱离"},
    {u'l', u"视网膜母细胞瘤"},
    {u'm', u"脉络膜黑色素瘤"},
};

constexpr CodeText thyroidRows[] = {
    {u'a', u"单纯性甲状腺肿"},
    {u'b', u"结节性甲状腺肿"},
    {u'c', u"毒性弥漫性甲状腺肿"},
    {u'd', u"亚急性甲状腺炎"},
    {u'e', u"慢性淋巴性甲状腺炎"},
    {u'f', u"甲状腺囊肿"},
    {u'g', u"甲状腺腺瘤"},
    {u'h', u"甲状腺癌"},
};

// At most one hyperplasia type is named: the first picked row wins.
constexpr CodeText breastHyperplasiaRows[] = {
    {u'c', u"乳腺硬化腺病型增生"},
    {u'b', u"乳腺纤维腺病型增生"},
    {u'a', u"乳腺小叶增生"},
};

constexpr CodeText breastRows[] = {
    {u'd', u"乳腺囊性增生"},
    {u'e', u"乳腺低回声实性结节（BI-RADS分类3类）"},
    {u'f', u"乳腺炎"},
    {u'g', u"浆细胞乳腺炎"},
    {u'h', u"乳腺脓肿"},
    {u'j', u"乳腺积乳囊肿"},
    {u'i', u"乳腺囊肿"},
    {u'k', u"乳腺实性占位（考虑乳腺纤维腺瘤可能）"},
    {u'l', u"乳腺实性占位（考虑乳腺癌可能）"},
    {u'm', u"乳腺实性占位（考虑乳腺淋巴瘤可能）"},
};

// Returns null when neither side of the row is picked. When both are picked but the both-sides
// text is empty, the right-only form is used, so picks "qr" give "右锁骨下动脉盗血" alone.
const Forms* chosenCarotidForms(const CarotidRow& row, const PhraseInput& input) {
    const bool right = input.has(row.rightCode);
    const bool left = input.has(row.leftCode);
    if (right && left && !row.both.first.isEmpty())
        return &row.both;
    if (right)
        return &row.rightOnly;
    if (left)
        return &row.leftOnly;
    return nullptr;
}

}  // namespace

Phrase heart(const PhraseInput& input) {
    // Only code a yields a text; any other selection returns the default Phrase, with empty text
    // and shown left true.
    if (input.has(u'a'))
        return textPhrase(QStringLiteral(u"心。"));
    return {};
}

Phrase carotid(const PhraseInput& input) {
    FormJoin join;
    // Example: picks "bk" give "右颈动脉内膜局部粗糙，左颈内动脉附壁斑块".
    for (const CarotidRow& row : carotidRows)
        if (const Forms* forms = chosenCarotidForms(row, input))
            join.add(forms->first.toString(), forms->following.toString());
    Phrase phrase = textPhrase(closed(join.text()));
    // Picks "c" give 左侧颈动脉 as the normal side; picks "ah" touch both lists and give an empty name.
    phrase.normalSideName = normalSideName(input, u"abcdefgoq", u"hijklmnpr", u"右侧颈动脉", u"左侧颈动脉");
    return phrase;
}

Phrase eye(const PhraseInput& input) {
    WithJoin join;
    withJoinPicked(join, input, eyeRows);
    // The side word comes first, then 眼, then the findings: side 右 with picks "aj" gives
    // "右眼白内障伴完全性视网膜脱离。".
    return textPhrase(closed(input.sideWord + QStringLiteral(u"眼") + join.text()));
}

Phrase thyroid(const PhraseInput& input) {
    WithJoin join;
    withJoinPicked(join, input, thyroidRows);
    return textPhrase(closed(join.text()));
}

Phrase breast(const PhraseInput& input) {
    WithJoin join;
    // The hyperplasia table runs c, b, a, so picks "ac" name only 乳腺硬化腺病型增生. The other breast
    // findings then 伴-join after it; for example, "ad" gives "乳腺小叶增生伴乳腺囊性增生。".
    for (const CodeText& row : breastHyperplasiaRows) {
        if (input.has(row.code)) {
            join.add(row.text.toString());
            break;
        }
    }
    withJoinPicked(join, input, breastRows);
    return textPhrase(closed(join.text()));
}

}  // namespace lumeso::conclusion::phrases
