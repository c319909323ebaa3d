/*
 * Builds the conclusion phrases for the uterus, the four pregnancy stages and one adnexa side from
 * fixed row tables walked in table order. The uterus and the two early stages 伴-join their picked
 * rows. The two later stages append rows whose texts carry their own leading comma after a fixed
 * opening sentence. The uterus and both early stages report a picked pouch-effusion code only
 * through the Phrase flag, never in their text, and adnexa records whether any picked row concerns
 * both ovaries.
 */
#include "conclusion/phrase.h"
#include "conclusion/phrase_table.h"

namespace lumeso::conclusion::phrases {

using namespace phrase_table;

namespace {

// A replacing row discards what was built before it; later rows still add to it.
enum class UterusAction { join, replace };

struct UterusRow {
    char16_t code;
    UterusAction action;
    QStringView text;
    QStringView unlessAny;  // the row is skipped when any of these is picked
};

// Table order decides the text: for picks "mo", m is skipped because o is in its unlessAny list,
// giving "子宫实质性占位（子宫内膜癌可能）"; for picks "htg", h is joined, t then replaces it and g still follows,
// giving "宫颈残端伴宫颈囊肿".
constexpr UterusRow uterusRows[] = {
    {u'a', UterusAction::join, u"双子宫", u""},
    {u'b', UterusAction::join, u"双角子宫", u""},
    {u'c', UterusAction::join, u"纵隔子宫", u""},
    {u'd', UterusAction::join, u"带环子宫", u""},
    {u'e', UterusAction::join, u"宫内节育环下移", u""},
    {u'f', UterusAction::join, u"宫内节育环嵌顿", u""},
    {u'h', UterusAction::join, u"子宫浆膜下肌瘤", u""},
    {u'i', UterusAction::join, u"子宫肌壁间肌瘤", u""},
    {u'j', UterusAction::join, u"子宫粘膜下肌瘤", u""},
    {u'k', UterusAction::join, u"子宫多发肌瘤", u""},
    {u'l', UterusAction::join, u"子宫腺肌症", u""},
    {u'm', UterusAction::join, u"子宫内膜增厚", u"opqrtu"},
    {u'n', UterusAction::join, u"子宫内膜高回声团（子宫内膜息肉可能）", u""},
    {u'o', UterusAction::join, u"子宫实质性占位（子宫内膜癌可能）", u""},
    {u'p', UterusAction::join, u"完全性葡萄胎", u""},
    {u'q', UterusAction::join, u"子宫壁不均质占位（侵袭性葡萄胎可能）", u""},
    {u'r', UterusAction::join, u"子宫壁不均质占位（绒毛膜癌可能）", u""},
    {u't', UterusAction::replace, u"宫颈残端", u""},
    {u'g', UterusAction::join, u"宫颈囊肿", u""},
    {u's', UterusAction::join, u"宫颈实质性占位（宫颈癌可能）", u""},
    {u'v', UterusAction::replace, u"幼稚子宫", u""},
    {u'w', UterusAction::replace, u"始基子宫", u""},
    {u'u', UterusAction::replace, u"子宫全切术后，仅见阴道闭合气线回声", u""},
};

// Uterus findings named before the pregnancy itself, the same in both early stages.
constexpr CodeText earlyUterusRows[] = {
    {u'a', u"双子宫"},
    {u'b', u"双角子宫"},
    {u'c', u"纵隔子宫"},
    {u'd', u"子宫浆膜下肌瘤"},
    {u'e', u"子宫肌壁间肌瘤"},
    {u'g', u"宫内节育环"},
    {u'h', u"宫内节育环下移"},
};

// Joined after the very-early pregnancy text; in this stage the effusion beside the sac is its own
// row.
constexpr CodeText veryEarlyRowsAfterPregnancy[] = {
    {u'j', u"孕囊旁积液"},
    {u'f', u"宫颈囊肿"},
};

// The first row whose codes are all picked and whose excluded codes are not names the pregnancy.
struct PregnancyRow {
    QStringView allOf;
    QStringView noneOf;
    QStringView text;
};

// Checked top to bottom by earlyPregnancyText. For picks "ol" the l row is skipped because o is in
// its noneOf list, and the "ol" row matches before the plain "o" row; for picks "jl" the j row
// wins and the effusion is not named.
constexpr PregnancyRow earlyPregnancyRows[] = {
    {u"j", u"", u"宫内双孕囊双胎早孕"},
    {u"k", u"", u"宫内单孕囊双胎早孕"},
    {u"l", u"mnop", u"宫内早孕伴孕囊旁少量积液"},
    {u"m", u"", u"孕囊皱缩变形下移无胎心（考虑难免流产）"},
    {u"n", u"", u"宫腔不规则性高回声组织（考虑不全流产可能）"},
    {u"ol", u"", u"胚胎萎小未见胎心（考虑胚胎停止发育）伴孕囊旁少量积液"},
    {u"o", u"l", u"胚胎萎小未见胎心（考虑胚胎停止发育）"},
    {u"p", u"", u"子宫小于停经孕周，孕囊变形/结构不清无胎心（考虑过期流产可能）"},
};

constexpr CodeText earlyRowsAfterPregnancy[] = {
    {u'f', u"宫颈囊肿"},
};

// Fetal findings: each text carries its own leading comma. Named once, listed by each stage
// under its own codes.
namespace fetal {
constexpr QStringView encephalocele = u"，脑膨出";
constexpr QStringView anencephaly = u"，无脑儿";
constexpr QStringView singleVentricle = u"，单腔心";
constexpr QStringView spinaBifida = u"，脊柱裂";
constexpr QStringView gastroschisis = u"，腹裂";
constexpr QStringView circumvallatePlacenta = u"，轮状胎盘";
constexpr QStringView placentalAbruption = u"，胎盘早剥";
constexpr QStringView singleUmbilicalArtery = u"，单脐动脉";
constexpr QStringView nuchalCord = u"，脐带绕颈圈";
}  // namespace fetal

constexpr CodeText earlyMidRows[] = {
    {u'f', fetal::encephalocele},
    {u'g', fetal::anencephaly},
    {u'h', fetal::singleVentricle},
    {u'i', fetal::spinaBifida},
    {u'j', fetal::gastroschisis},
    {u'c', u"，胎盘前置状态"},
    {u'e', fetal::circumvallatePlacenta},
    {u'd', fetal::placentalAbruption},
    {u'b', fetal::singleUmbilicalArtery},
    {u'a', fetal::nuchalCord},
};

// Mid–late findings are written in three runs: these rows, then the renal pelvis text, then the
// rows after it.
constexpr CodeText midLateRowsBeforeRenalPelvis[] = {
    {u'l', u"，唇裂"},
    {u'm', u"，脑积液"},
    {u'n', u"，Dandy-Walker综合征"},
    {u'o', fetal::encephalocele},
    {u'p', fetal::anencephaly},
    {u'q', fetal::singleVentricle},
    {u'r', fetal::spinaBifida},
    {u's', fetal::gastroschisis},
    {u't', u"，十二指肠闭锁可能"},
    {u'u', u"，结肠扩张"},
};

constexpr CodeText midLateRowsAfterRenalPelvis[] = {
    {u'v', u"，致死性软骨发育不全可能"},
    {u'e', u"，低置胎盘"},
    {u'f', u"，边缘性前置胎盘"},
    {u'g', u"，部分性前置胎盘"},
    {u'h', u"，中央性前置胎盘"},
    {u'i', fetal::circumvallatePlacenta},
    {u'j', u"，胎盘植入"},
    {u'k', fetal::placentalAbruption},
    {u'b', fetal::singleUmbilicalArtery},
    {u'a', fetal::nuchalCord},
};

struct AdnexaRow {
    char16_t code;
    QStringView text;
    bool concernsBothOvaries;
};

constexpr AdnexaRow adnexaRows[] = {
    {u'a', u"囊性回声（卵泡囊肿可能）", false},
    {u'b', u"囊性回声（黄体囊肿可能）", false},
    {u'c', u"多囊卵巢", true},
    {u'd', u"黄素囊肿", true},
    {u'e', u"囊性占位（巧克力囊肿可能）", false},
    {u'f', u"囊性占位（卵巢冠囊肿可能）", false},
    {u'g', u"囊性占位（浆液性囊腺瘤可能）", false},
    {u'h', u"囊性占位（浆液性乳头状囊腺瘤可能）", false},
    {u'i', u"囊性占位（浆液性囊腺癌可能）", false},
    {u'j', u"囊性占位（粘液性囊腺瘤可能）", false},
    {u'k', u"囊性占位（粘液性囊腺癌可能）", false},
    {u'l', u"囊性占位（囊性畸胎瘤可能）", false},
    {u'm', u"实质性占位", false},
    {u'n', u"厚壁囊样包块（宫外孕待排，请结合临床，进一步检查。）", false},
    {u'o', u"混合性包块（宫外孕破裂可能，请结合临床，进一步检查。）", false},
};

// Falls back to plain "宫内早孕" when no row matches, which includes the case where none of j to p is
// picked.
QStringView earlyPregnancyText(const PhraseInput& input) {
    for (const PregnancyRow& row : earlyPregnancyRows)
        if (allPicked(input.codes, row.allOf) && !anyPicked(input.codes, row.noneOf))
            return row.text;
    return u"宫内早孕";
}

// The order is early uterus rows, then the pregnancy text, then the stage's trailing rows. The
// pregnancy text is always added, so the text is never just "。". The pouch-effusion code differs
// by stage (k very early, i early) and only sets the flag.
Phrase earlyStagePhrase(const PhraseInput& input, char16_t pouchEffusionCode, QStringView pregnancyText,
                        std::span<const CodeText> rowsAfterPregnancy) {
    WithJoin join;
    withJoinPicked(join, input, earlyUterusRows);
    join.add(pregnancyText.toString());
    withJoinPicked(join, input, rowsAfterPregnancy);
    Phrase phrase = textPhrase(closed(join.text()));
    phrase.pouchEffusion = input.has(pouchEffusionCode);
    return phrase;
}

// Plain concatenation with no separator, because these row texts start with their own comma.
void appendPicked(QString& text, const PhraseInput& input, std::span<const CodeText> rows) {
    for (const CodeText& row : rows)
        if (input.has(row.code))
            text += row.text;
}

// c is the right side and d the left; when both are picked, one 双侧 text is written instead of two.
QStringView renalPelvisText(const PhraseInput& input) {
    const bool right = input.has(u'c');
    const bool left = input.has(u'd');
    if (right && left)
        return u"，双侧肾窦分离";
    if (right)
        return u"，右侧肾窦分离";
    if (left)
        return u"，左侧肾窦分离";
    // Empty when neither is picked, so nothing is appended.
    return {};
}

}  // namespace

Phrase uterus(const PhraseInput& input) {
    // Uterus and adnexa not made out: nothing else about them, the effusion included.
    if (input.has(u'y'))
        return textPhrase(QStringLiteral(u"膀胱不充盈，子宫附件图象模糊难辨。"));
    WithJoin join;
    // Each row is filtered by its own code and by its unlessAny list. A replace row resets the
    // join, so it starts a fresh text and later rows 伴-join to it.
    for (const UterusRow& row : uterusRows) {
        if (!input.has(row.code) || anyPicked(input.codes, row.unlessAny))
            continue;
        if (row.action == UterusAction::replace)
            join = WithJoin();
        join.add(row.text.toString());
    }
    // With only x picked the join is empty and the text is just "。".
    Phrase phrase = textPhrase(closed(join.text()));
    phrase.pouchEffusion = input.has(u'x');
    return phrase;
}

Phrase veryEarlyPregnancy(const PhraseInput& input) {
    // Picking i names twin sacs; k is this stage's pouch-effusion code.
    const QStringView pregnancy = input.has(u'i') ? u"宫内双孕囊早早孕（双胎？）" : u"宫内早早孕";
    return earlyStagePhrase(input, u'k', pregnancy, veryEarlyRowsAfterPregnancy);
}

Phrase earlyPregnancy(const PhraseInput& input) {
    return earlyStagePhrase(input, u'i', earlyPregnancyText(input), earlyRowsAfterPregnancy);
}

Phrase earlyMidPregnancy(const PhraseInput& input) {
    // Picking k switches to the fetal-death opening; picked earlyMidRows follow it in table order.
    QString text = input.has(u'k') ? QStringLiteral(u"单胎头位中孕（相当于孕周天），胎死宫内")
                                   : QStringLiteral(u"单活胎头位中孕（相当于孕周天）");
    appendPicked(text, input, earlyMidRows);
    return textPhrase(closed(text));
}

Phrase midLatePregnancy(const PhraseInput& input) {
    // Picking w switches to the fetal-death opening. Example: picks "ace" give
    // "单活胎头位晚孕，右侧肾窦分离，低置胎盘，脐带绕颈圈。".
    QString text = input.has(u'w') ? QStringLiteral(u"单胎头位晚孕，胎死宫内") : QStringLiteral(u"单活胎头位晚孕");
    appendPicked(text, input, midLateRowsBeforeRenalPelvis);
    text += renalPelvisText(input);
    appendPicked(text, input, midLateRowsAfterRenalPelvis);
    return textPhrase(closed(text));
}

Phrase adnexa(const PhraseInput& input) {
    // Not made out: no other finding of this side is reported, so none concerns both ovaries.
    if (input.has(u'p')) {
        Phrase phrase = textPhrase(QStringLiteral(u"附件显示不清。"));
        phrase.shown = false;
        return phrase;
    }
    WithJoin join;
    bool bothOvaries = false;
    // bothOvaries becomes true once c or d is among the picked rows and stays true.
    for (const AdnexaRow& row : adnexaRows) {
        if (input.has(row.code)) {
            join.add(row.text.toString());
            bothOvaries = bothOvaries || row.concernsBothOvaries;
        }
    }
    Phrase phrase = textPhrase(closed(join.text()));
    // Not shown when no adnexa row is picked, so a bare "。" is never used as a finding.
    phrase.shown = !join.isEmpty();
    phrase.bothOvaries = bothOvaries;
    return phrase;
}

}  // namespace lumeso::conclusion::phrases
