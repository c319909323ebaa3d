/*
 * Builds the urinary and male genital phrases from picked codes. The kidney text is assembled in
 * order: the findings placed before the obstruction, then at most one obstruction text chosen by
 * addObstruction, then the findings placed after it. The KidneyMark that addObstruction returns
 * stops the kidney stone from being named twice and decides ureterNormal. Seminal vesicles choose
 * per row between a both-sides, right-only and left-only text. Bladder and prostate hide their
 * phrase when a "not shown" code is picked.
 */
#include "conclusion/phrase.h"
#include "conclusion/phrase_table.h"

namespace lumeso::conclusion::phrases {

using namespace phrase_table;

namespace {

// Kidney texts are written after the side word; a text naming two organs repeats it.
constexpr CodeText kidneyRowsBeforeObstruction[] = {
    {u'u', u"肾重复肾"},
    {u'w', u"肾小"},
    {u'v', u"肾急性肾衰竭可能"},
    {u'h', u"肾囊肿"},
    {u'i', u"肾盂旁囊肿"},
    {u'j', u"肾多囊肾"},
    {u'm', u"肾髓质海绵肾"},
};

// Row 'g' is skipped here when the obstruction text already named the stone.
constexpr CodeText kidneyRowsAfterObstruction[] = {
    {u'k', u"肾皮质内钙化灶"},
    {u'l', u"肾钙乳症"},
    {u'g', u"肾结石"},
    {u'n', u"肾实质性占位（肾错构瘤可能）"},
    {u'o', u"肾实质性占位（肾细胞癌可能）"},
    {u'p', u"肾实质性占位（肾盂癌）"},
    {u'q', u"肾结核"},
    {u'r', u"肾挫伤"},
    {u's', u"肾部分裂伤"},
    {u't', u"肾全层裂伤"},
};

// Only the first picked degree counts, because addObstruction returns on its first match; with 'd'
// and 'f' both picked, the mild text is used.
constexpr CodeText hydronephrosisDegrees[] = {
    {u'd', u"肾轻度积液"},
    {u'e', u"肾中度积液"},
    {u'f', u"肾重度积液"},
};

// ureterInvolved clears ureterNormal; stoneNamed suppresses the later 'g' row.
enum class KidneyMark { none, ureterInvolved, stoneNamed };

// A cause of hydronephrosis, named together with its degree. Causes are tried in this order,
// each against the degrees mild to severe; the first match names the obstruction.
struct ObstructionCause {
    // A cause applies when at least one of these codes is picked.
    QStringView codes;  // any of them; empty: the hydronephrosis alone
    KidneyMark mark;
    // A plain function pointer, so the captureless lambdas in obstructionCauses convert to it and
    // the table can stay constexpr.
    QString (*text)(const PhraseInput&, QStringView degree);
};

// Puts the side word in front of one text. Texts naming two organs call this once per organ.
QString sided(const PhraseInput& input, QStringView text) { return joined(input.sideWord, text); }

// First match wins. With 'a', 'g' and 'd' picked, the ureter stone cause is chosen with the mild
// degree, and the mark is ureterInvolved, so the kidney stone 'g' is still listed afterwards. With
// only 'g' and 'e' picked, the third cause gives the stone with moderate hydronephrosis and marks
// stoneNamed.
constexpr ObstructionCause obstructionCauses[] = {
    {u"ab",
     KidneyMark::ureterInvolved,
     [](const PhraseInput& input, QStringView degree) {
         // When both 'a' and 'b' are picked, the 'b' wording wins.
         return sided(input, input.has(u'b') ? u"输尿管末端结石伴" : u"输尿管段结石伴") + sided(input, degree);
     }},
    {u"c",
     KidneyMark::ureterInvolved,
     [](const PhraseInput& input, QStringView degree) {
         return sided(input, u"输尿管近段扩张伴") + sided(input, degree) + QStringLiteral(u"(考虑")
                + sided(input, u"输尿管远段结石可能)");
     }},
    {u"g",
     KidneyMark::stoneNamed,
     [](const PhraseInput& input, QStringView degree) { return sided(input, u"肾结石伴") + sided(input, degree); }},
    {u"", KidneyMark::none, [](const PhraseInput& input, QStringView degree) { return sided(input, degree); }},
};

// Ureter findings without hydronephrosis.
constexpr CodeText ureterRows[] = {
    {u'b', u"输尿管膀胱壁内段结石"},
    {u'a', u"输尿管段结石"},
    {u'c', u"输尿管段扩张"},
};

constexpr CodeText bladderRows[] = {
    {u'a', u"膀胱高度充盈"},
    {u'c', u"输尿管末端囊肿"},
    {u'b', u"膀胱结石"},
    {u'd', u"膀胱憩室"},
    {u'e', u"膀胱血凝块"},
    {u'g', u"膀胱颈肥厚"},
    {u'h', u"腺性膀胱炎"},
    {u'i', u"膀胱癌"},
    {u'f', u"膀胱小梁形成"},
};

constexpr CodeText prostateRows[] = {
    {u'a', u"急性前列腺炎"},
    {u'b', u"慢性前列腺炎可能"},
    {u'c', u"前列腺度良性增生"},
    {u'g', u"前列腺囊肿"},
    {u'h', u"前列腺癌"},
    {u'd', u"前列腺钙化灶"},
    {u'e', u"前列腺内外腺间结石"},
    {u'f', u"尿道前列腺部结石"},
};

struct SeminalVesicleRow {
    char16_t rightCode;
    char16_t leftCode;
    QStringView both;
    QStringView rightOnly;
    QStringView leftOnly;
};

constexpr char16_t rightVesicleNotFound = u'g';
constexpr char16_t leftVesicleNotFound = u'n';

constexpr SeminalVesicleRow seminalVesicleRows[] = {
    {u'f', u'm', u"双侧精囊发育不良", u"右精囊发育不良", u"左精囊发育不良"},
    {u'a', u'h', u"双侧精囊急性精囊炎", u"右侧精囊急性精囊炎", u"左侧精囊急性精囊炎"},
    {u'b', u'i', u"双侧精囊慢性精囊炎", u"右侧精囊慢性精囊炎", u"左侧精囊慢性精囊炎"},
    {u'c', u'j', u"双侧精囊结石", u"右精囊结石", u"左精囊结石"},
    {u'd', u'k', u"双侧精囊囊肿", u"右精囊囊肿", u"左精囊囊肿"},
    {u'e',
     u'l',
     u"双侧精囊实性占位（考虑精囊肿瘤）",
     u"右精囊实性占位（考虑精囊肿瘤）",
     u"左精囊实性占位（考虑精囊肿瘤）"},
    {u'g', u'n', u"双侧精囊未探及", u"右精囊未探及", u"左精囊未探及"},
};

constexpr CodeText testisRows[] = {
    {u'a', u"睾丸炎"},
    {u'c', u"睾丸扭转"},
    {u'd', u"附睾炎"},
    {u'b', u"睾丸鞘膜积液"},
    {u'e', u"精索静脉曲张"},
};

// Adds the one obstruction text that applies, if any, and says what it named.
KidneyMark addObstruction(WithJoin& join, const PhraseInput& input) {
    // The last cause has empty codes, so any picked degree always yields at least the
    // hydronephrosis-alone text.
    for (const ObstructionCause& cause : obstructionCauses) {
        if (!cause.codes.isEmpty() && !anyPicked(input.codes, cause.codes))
            continue;
        for (const CodeText& degree : hydronephrosisDegrees) {
            if (input.has(degree.code)) {
                join.add(cause.text(input, degree.text));
                return cause.mark;
            }
        }
    }
    // This is reached only when no degree is picked. Only the first picked ureter row is added, in
    // the order 'b', 'a', 'c'.
    for (const CodeText& row : ureterRows) {
        if (input.has(row.code)) {
            join.add(sided(input, row.text));
            return KidneyMark::ureterInvolved;
        }
    }
    return KidneyMark::none;
}

// A side whose vesicle was not found reports none of its other findings; the other side still
// reports its own.
QStringView chosenSeminalVesicleText(const SeminalVesicleRow& row, const PhraseInput& input) {
    // A finding counts for a side when its code is picked and either it is that side's not-found
    // code or that side's not-found code is not picked. Example: right 'c' and 'g' plus left 'j'
    // are picked. The stone row then gives the left-only text, and the not-found row gives the
    // right-only text.
    const auto reported = [&input](char16_t code, char16_t notFoundCode) {
        return input.has(code) && (code == notFoundCode || !input.has(notFoundCode));
    };
    const bool right = reported(row.rightCode, rightVesicleNotFound);
    const bool left = reported(row.leftCode, leftVesicleNotFound);
    if (right && left)
        return row.both;
    if (right)
        return row.rightOnly;
    if (left)
        return row.leftOnly;
    return {};
}

// Bladder and prostate: a "not shown" pick leaves the organ to the closing sentence.
Phrase shownOrNot(const PhraseInput& input, std::span<const CodeText> rows, char16_t notShownCode) {
    // The rows are not consulted at all when the not-shown code is picked.
    if (input.has(notShownCode)) {
        Phrase phrase;
        phrase.shown = false;
        return phrase;
    }
    WithJoin join;
    withJoinPicked(join, input, rows);
    return textPhrase(closed(join.text()));
}

}  // namespace

Phrase kidney(const PhraseInput& input) {
    WithJoin join;
    withJoinPicked(join, input, kidneyRowsBeforeObstruction, input.sideWord);
    const KidneyMark mark = addObstruction(join, input);
    for (const CodeText& row : kidneyRowsAfterObstruction) {
        // Applies only to row 'g', and only when the obstruction text was the stone cause.
        const bool stoneAlreadyNamed = row.code == u'g' && mark == KidneyMark::stoneNamed;
        join.addIf(input.has(row.code) && !stoneAlreadyNamed, sided(input, row.text));
    }
    // A picked 'x' replaces every other kidney text with the not-found one, though the join is
    // still built and the mark still computed.
    const bool notFound = input.has(u'x');
    Phrase phrase = textPhrase(closed(notFound ? sided(input, u"肾未探及") : join.text()));
    // Cleared when the ureter was named, and also when the kidney was not found.
    phrase.ureterNormal = mark != KidneyMark::ureterInvolved && !notFound;
    return phrase;
}

// 'j' is the bladder's not-shown code.
Phrase bladder(const PhraseInput& input) { return shownOrNot(input, bladderRows, u'j'); }

// 'i' is the prostate's not-shown code.
Phrase prostate(const PhraseInput& input) { return shownOrNot(input, prostateRows, u'i'); }

Phrase seminalVesicles(const PhraseInput& input) {
    FormJoin join;
    for (const SeminalVesicleRow& row : seminalVesicleRows) {
        const QStringView text = chosenSeminalVesicleText(row, input);
        join.addIf(!text.isEmpty(), text.toString(), joined(u"，", text));
    }
    Phrase phrase = textPhrase(closed(join.text()));
    // The two code sets are exactly the rightCode and leftCode columns of seminalVesicleRows.
    phrase.normalSideName = normalSideName(input, u"abcdefg", u"hijklmn", u"右侧精囊", u"左侧精囊");
    return phrase;
}

Phrase testis(const PhraseInput& input) {
    WithJoin join;
    withJoinPicked(join, input, testisRows);
    // The side word is placed once before the whole testis text, not before each finding as in
    // kidney.
    return textPhrase(closed(input.sideWord + join.text()));
}

}  // namespace lumeso::conclusion::phrases
