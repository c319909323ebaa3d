#include "conclusion/conclusion.h"

#include "conclusion/phrase.h"
#include "findings/paired_organs.h"

#include <QStringView>

#include <array>
#include <optional>

namespace lumeso::conclusion {

namespace {

using findings::Organ;
using findings::OrganPair;
using findings::PairState;
using Builder = Phrase (*)(const PhraseInput&);

constexpr QStringView kRight = findings::kRightSide;
constexpr QStringView kLeft = findings::kLeftSide;
constexpr QStringView kBoth = findings::kBothSides;

// Clauses the closing sentence carries for organs that were not shown or are reported normal
// in their own words, in the order they are written.
enum class Clause {
    Gallbladder,
    Pancreas,
    Spleen,
    Bladder,
    Prostate,
    Appendix,
    Intestine,
    BothAdnexa,
    RightAdnexa,
    LeftAdnexa
};
constexpr int kClauseCount = 10;

struct ClauseText {
    QStringView alone;     // when the closing sentence is still empty
    QStringView appended;  // after something already written
};

// The intestine reads "未见" alone and "未发现" appended; both are kept as users know them.
constexpr std::array<ClauseText, kClauseCount> kClauseTexts = {{
    {u"餐后胆囊未显示", u"，餐后胆囊未显示"},
    {u"胰腺因胃肠气干扰未显示", u"，胰腺因胃肠气干扰未显示"},
    {u"脾因肺下界掩盖未显示", u"，脾因肺下界掩盖未显示"},
    {u"膀胱无尿未显示", u"，膀胱无尿未显示"},
    {u"前列腺未显示", u"，前列腺未显示"},
    {u"右下腹未见典型阑尾肿大声像", u"，右下腹未见典型阑尾肿大声像"},
    {u"肠区扫查未见明显异常声像", u"，肠区扫查未发现明显异常声像"},
    {u"双附件显示不清", u"，双附件显示不清"},
    {u"右附件显示不清", u"，右附件显示不清"},
    {u"左附件显示不清", u"，左附件显示不清"},
}};

// Two organs of one kind, one per side. A side with nothing picked is named in the closing
// sentence; a side with picks becomes a finding.
struct PairedOrgans {
    OrganPair organs;
    QStringView bothNormal;   // both ticked, nothing picked
    QStringView leftBeside;   // the left is normal beside a right finding
    QStringView rightBeside;  // the right is normal beside a left finding
    QStringView rightAlone;   // only the right ticked, nothing picked
    QStringView leftAlone;    // only the left ticked, nothing picked
    Builder build;
    bool sideWordInFront;  // the builder takes no side: the generator writes it before the phrase
    bool mergeEqualSides;  // equal selections on both sides give one "双" phrase
};

constexpr PairedOrgans kEyes{findings::kEyes, u"双眼", u"左眼", u"右眼", u"右眼", u"左眼", phrases::eye, false, true};
constexpr PairedOrgans kBreasts{
    findings::kBreasts, u"双侧乳房", u"左侧乳房", u"右侧乳房", u"右乳房", u"左乳房", phrases::breast, true, true};
constexpr PairedOrgans kKidneys{findings::kKidneys,
                                u"双肾双输尿管",
                                u"左肾",
                                u"右肾",
                                u"右肾右输尿管",
                                u"左肾左输尿管",
                                phrases::kidney,
                                false,
                                true};
constexpr PairedOrgans kTestes{
    findings::kTestes, u"双侧睾丸", u"左睾丸", u"右睾丸", u"右睾丸", u"左睾丸", phrases::testis, false, true};
constexpr PairedOrgans kLegVessels{findings::kLegVessels,
                                   u"双下肢血管扫查未见明显异常声像。",
                                   u"左下肢血管扫查未见明显异常声像。",
                                   u"右下肢血管扫查未见明显异常声像。",
                                   u"右下肢血管扫查未见明显异常声像。",
                                   u"左下肢血管扫查未见明显异常声像。",
                                   phrases::legVessels,
                                   false,
                                   false};

// The four pregnancy stages; the panel keeps at most one ticked, the first ticked is used.
struct PregnancyStage {
    Organ organ;
    Builder build;
    QStringView pouchEffusionOnly;  // the selection text meaning only 子宫直肠窝积液 (empty: none)
    QStringView sentence;           // written when nothing else is picked
    bool early;                     // early sentence (normal organs follow directly) or mid
};

constexpr PregnancyStage kPregnancyStages[] = {
    {Organ::very_early_pregnancy, phrases::veryEarlyPregnancy, u"k", u"宫内早早孕。", true},
    {Organ::early_pregnancy, phrases::earlyPregnancy, u"i", u"宫内早孕。", true},
    {Organ::early_mid_pregnancy, phrases::earlyMidPregnancy, u"", u"单活胎头位中孕（相当于孕周天）。", false},
    {Organ::mid_late_pregnancy, phrases::midLatePregnancy, u"", u"单活胎头位中晚孕。", false},
};

struct AdnexumSide {
    Organ organ;
    QStringView name;  // "右附件" / "左附件"
    Clause unclear;
    QStringView otherName;  // the opposite side's name
};

constexpr AdnexumSide kRightAdnexum{Organ::right_adnexa, u"右附件", Clause::RightAdnexa, u"左附件"};
constexpr AdnexumSide kLeftAdnexum{Organ::left_adnexa, u"左附件", Clause::LeftAdnexa, u"右附件"};

constexpr char16_t kPouchEffusionCode = u'x';        // uterus: 子宫直肠窝积液
constexpr char16_t kUterusAdnexaUnclearCode = u'y';  // uterus: 子宫附件显示不清
constexpr char16_t kPrimordialUterusCode = u'w';     // uterus: 始基子宫

// Per side: that side's ureter is still to be named normal (kidneys only).
struct UreterFlags {
    bool right = false;
    bool left = false;
};

// The working state of one generation.
class Generation {
public:
    explicit Generation(const findings::Selection& selection) : m_selection(selection) {}

    QString run() {
        plainOrgan(Organ::heart, u"心脏", phrases::heart);
        plainOrgan(Organ::carotid, u"双侧颈动脉", phrases::carotid);
        pairedOrgans(kEyes);
        plainOrgan(Organ::thyroid, u"甲状腺", phrases::thyroid);
        pairedOrgans(kBreasts);
        plainOrgan(Organ::stomach, u"胃", phrases::stomach);
        plainOrgan(Organ::liver, u"肝", phrases::liver);
        organWithNotShownClause(Organ::gallbladder, u"胆", phrases::gallbladder, Clause::Gallbladder);
        organWithNotShownClause(Organ::pancreas, u"胰", phrases::pancreas, Clause::Pancreas);
        organWithNotShownClause(Organ::spleen, u"脾", phrases::spleen, Clause::Spleen);
        kidneys();
        organWithNotShownClause(Organ::bladder, u"膀胱", phrases::bladder, Clause::Bladder);
        organWithNotShownClause(Organ::prostate, u"前列腺", phrases::prostate, Clause::Prostate);
        plainOrgan(Organ::seminal_vesicles, u"双侧精囊", phrases::seminalVesicles);
        pairedOrgans(kTestes);
        organWithNormalClause(Organ::appendix, phrases::appendix, Clause::Appendix);
        organWithNormalClause(Organ::intestine, phrases::intestine, Clause::Intestine);
        uterus();
        pregnancy();
        adnexa();
        closingSentence();
        tickOnlyFinding(Organ::pleural_effusion, u"胸腔积液。");
        tickOnlyFinding(Organ::ascites, u"腹腔积液。");
        plainOrgan(Organ::body_surface, u"体表肿胀处扫查未见明显异常声像。", phrases::bodySurface);
        pairedOrgans(kLegVessels);
        return assemble() + ovulationSentence();
    }

private:
    bool ticked(Organ organ) const { return m_selection.ticked(organ); }
    const QString& codes(Organ organ) const { return m_selection.codes(organ); }

    void addFinding(const QString& text) {
        ++m_itemCount;
        m_findings += QString::number(m_itemCount) + QStringLiteral("、") + text + QStringLiteral("\r\n");
    }
    void appendNormal(QStringView name) { m_normal += name; }

    // A ticked organ with nothing picked is named in the closing sentence; with picks it
    // gives its phrase to the caller.
    std::optional<Phrase> namedOrPhrase(Organ organ, QStringView normalName, Builder build) {
        if (!ticked(organ))
            return std::nullopt;
        m_reported = true;
        if (codes(organ).isEmpty()) {
            appendNormal(normalName);
            return std::nullopt;
        }
        return build(PhraseInput{codes(organ), {}});
    }

    // Heart, carotid, thyroid, stomach, liver, seminal vesicles, body surface.
    void plainOrgan(Organ organ, QStringView normalName, Builder build) {
        if (const std::optional<Phrase> phrase = namedOrPhrase(organ, normalName, build)) {
            addFinding(phrase->text);
            appendNormal(phrase->normalSideName);
        }
    }

    // Gallbladder, pancreas, spleen, bladder, prostate: "not shown" goes to the closing sentence.
    void organWithNotShownClause(Organ organ, QStringView normalName, Builder build, Clause notShown) {
        if (const std::optional<Phrase> phrase = namedOrPhrase(organ, normalName, build)) {
            if (phrase->shown)
                addFinding(phrase->text);
            else
                setClause(notShown);
        }
    }

    // Appendix, intestine: ticked with nothing picked is a normal clause of its own.
    void organWithNormalClause(Organ organ, Builder build, Clause normal) {
        if (!ticked(organ))
            return;
        if (codes(organ).isEmpty()) {
            setClause(normal);
            return;
        }
        const Phrase phrase = build(PhraseInput{codes(organ), {}});
        if (phrase.shown) {
            addFinding(phrase.text);
            m_reported = true;
        }
    }

    void tickOnlyFinding(Organ organ, QStringView finding) {
        if (!ticked(organ))
            return;
        addFinding(finding.toString());
        m_reported = true;
    }

    Phrase sidePhrase(const PairedOrgans& pair, const QString& selection, QStringView side) const {
        Phrase phrase = pair.build(PhraseInput{selection, pair.sideWordInFront ? QString() : side.toString()});
        if (pair.sideWordInFront)
            phrase.text.prepend(side);
        return phrase;
    }

    // One side's phrase written as a finding of its own.
    Phrase sideFinding(const PairedOrgans& pair, const QString& selection, QStringView side) {
        const Phrase phrase = sidePhrase(pair, selection, side);
        addFinding(phrase.text);
        return phrase;
    }

    UreterFlags pairedOrgans(const PairedOrgans& pair) {
        const QString& right = codes(pair.organs.right);
        const QString& left = codes(pair.organs.left);
        const PairState state = findings::pairState(m_selection, pair.organs);
        if (state != PairState::NotExamined)
            m_reported = true;
        switch (state) {
        case PairState::NotExamined:
            break;
        case PairState::BothNormal:
            appendNormal(pair.bothNormal);
            break;
        case PairState::RightFinding: {
            const Phrase phrase = sideFinding(pair, right, kRight);
            appendNormal(pair.leftBeside);
            return {phrase.ureterNormal, true};
        }
        case PairState::LeftFinding: {
            const Phrase phrase = sideFinding(pair, left, kLeft);
            appendNormal(pair.rightBeside);
            return {true, phrase.ureterNormal};
        }
        case PairState::BothFindings: {
            if (pair.mergeEqualSides && findings::sameOnBothSides(m_selection, pair.organs)) {
                const Phrase phrase = sideFinding(pair, right, kBoth);
                return {phrase.ureterNormal, phrase.ureterNormal};
            }
            const Phrase rightPhrase = sidePhrase(pair, right, kRight);
            const Phrase leftPhrase = sidePhrase(pair, left, kLeft);
            addFinding(rightPhrase.text + leftPhrase.text);
            return {rightPhrase.ureterNormal, leftPhrase.ureterNormal};
        }
        case PairState::RightOnlyNormal:
            appendNormal(pair.rightAlone);
            break;
        case PairState::LeftOnlyNormal:
            appendNormal(pair.leftAlone);
            break;
        case PairState::RightOnlyFinding:
            return {sideFinding(pair, right, kRight).ureterNormal, false};
        case PairState::LeftOnlyFinding:
            return {false, sideFinding(pair, left, kLeft).ureterNormal};
        }
        return {};
    }

    void kidneys() {
        const UreterFlags ureters = pairedOrgans(kKidneys);
        if (ureters.right && ureters.left)
            appendNormal(u"双输尿管");
        else if (ureters.right)
            appendNormal(u"右输尿管");
        else if (ureters.left)
            appendNormal(u"左输尿管");
        if (ureters.right || ureters.left)
            m_reported = true;
    }

    void uterus() {
        if (!ticked(Organ::uterus))
            return;
        m_reported = true;
        const QString& selection = codes(Organ::uterus);
        if (selection.isEmpty() || selection == QChar(kPouchEffusionCode)) {
            appendNormal(u"子宫");
            m_pouchEffusion = m_pouchEffusion || !selection.isEmpty();
            return;
        }
        const Phrase phrase = phrases::uterus(PhraseInput{selection, {}});
        addFinding(phrase.text);
        m_pouchEffusion = m_pouchEffusion || phrase.pouchEffusion;
    }

    void pregnancy() {
        for (const PregnancyStage& stage : kPregnancyStages) {
            if (!ticked(stage.organ))
                continue;
            const QString& selection = codes(stage.organ);
            const bool pouchEffusionOnly = !stage.pouchEffusionOnly.isEmpty() && selection == stage.pouchEffusionOnly;
            if (selection.isEmpty() || pouchEffusionOnly) {
                m_pouchEffusion = m_pouchEffusion || pouchEffusionOnly;
                (stage.early ? m_earlySentence : m_midSentence) = stage.sentence.toString();
            } else {
                const Phrase phrase = stage.build(PhraseInput{selection, {}});
                addFinding(phrase.text);
                m_pouchEffusion = m_pouchEffusion || phrase.pouchEffusion;
                m_reported = true;
            }
            return;
        }
    }

    void adnexa() {
        if (codes(Organ::uterus).contains(QChar(kUterusAdnexaUnclearCode)))
            return;
        const QString& right = codes(Organ::right_adnexa);
        const QString& left = codes(Organ::left_adnexa);
        const PairState state = findings::pairState(m_selection, findings::kAdnexa);
        if (state != PairState::NotExamined)
            m_reported = true;
        switch (state) {
        case PairState::NotExamined:
            break;
        case PairState::BothNormal:
            appendNormal(u"双侧附件");
            break;
        case PairState::RightFinding:
            oneAdnexum(right, kRightAdnexum, true);
            break;
        case PairState::LeftFinding:
            oneAdnexum(left, kLeftAdnexum, true);
            break;
        case PairState::BothFindings:
            if (findings::sameOnBothSides(m_selection, findings::kAdnexa))
                twoEqualAdnexa(right);
            else
                twoDifferentAdnexa(right, left);
            break;
        case PairState::RightOnlyNormal:
        case PairState::RightOnlyFinding:
            oneAdnexum(right, kRightAdnexum, false);
            break;
        case PairState::LeftOnlyNormal:
        case PairState::LeftOnlyFinding:
            oneAdnexum(left, kLeftAdnexum, false);
            break;
        }
    }

    static Phrase adnexumPhrase(const QString& selection) { return phrases::adnexa(PhraseInput{selection, {}}); }

    // One adnexum with its picks; otherSideNormal: the opposite side is ticked with nothing
    // picked. A finding that concerns both ovaries covers the opposite side too.
    void oneAdnexum(const QString& selection, const AdnexumSide& side, bool otherSideNormal) {
        if (selection.isEmpty()) {
            appendNormal(side.name);
            return;
        }
        const Phrase phrase = adnexumPhrase(selection);
        const bool coversBoth = phrase.shown && phrase.bothOvaries;
        if (phrase.shown)
            addFinding((coversBoth ? QStringLiteral("双附件") : side.name.toString()) + phrase.text);
        else
            setClause(side.unclear);
        if (otherSideNormal && !coversBoth)
            appendNormal(side.otherName);
    }

    void twoDifferentAdnexa(const QString& right, const QString& left) {
        const Phrase rightPhrase = adnexumPhrase(right);
        const Phrase leftPhrase = adnexumPhrase(left);
        if (!rightPhrase.shown)
            setClause(Clause::RightAdnexa);
        if (!leftPhrase.shown)
            setClause(Clause::LeftAdnexa);
        const QString rightFinding = kRightAdnexum.name.toString() + rightPhrase.text;
        const QString leftFinding = kLeftAdnexum.name.toString() + leftPhrase.text;
        if (rightPhrase.shown && leftPhrase.shown) {
            // Picks in another order can still give the same phrase on both sides; only then
            // is one "双附件" phrase true to both.
            if (leftPhrase.bothOvaries && rightPhrase.text == leftPhrase.text)
                addFinding(QStringLiteral("双附件") + rightPhrase.text);
            else
                addFinding(rightFinding + leftFinding);
        } else if (rightPhrase.shown) {
            addFinding(rightFinding);
        } else if (leftPhrase.shown) {
            addFinding(leftFinding);
        }
    }

    void twoEqualAdnexa(const QString& selection) {
        const Phrase phrase = adnexumPhrase(selection);
        if (phrase.shown) {
            addFinding(QStringLiteral("双附件") + phrase.text);
        } else {
            setClause(Clause::RightAdnexa);
            setClause(Clause::LeftAdnexa);
        }
    }

    void setClause(Clause clause) { m_clauses[static_cast<int>(clause)] = true; }
    bool hasClause(Clause clause) const { return m_clauses[static_cast<int>(clause)]; }

    // The pouch effusion finding, then the sentence of normal organs with its clauses.
    void closingSentence() {
        if (m_pouchEffusion) {
            addFinding(QStringLiteral("子宫直肠窝积液。"));
            m_reported = true;
        }
        if (m_reported && !m_normal.isEmpty())
            m_normal += QStringLiteral("未见明显异常声像");
        if (hasClause(Clause::RightAdnexa) && hasClause(Clause::LeftAdnexa)) {
            m_clauses[static_cast<int>(Clause::RightAdnexa)] = false;
            m_clauses[static_cast<int>(Clause::LeftAdnexa)] = false;
            setClause(Clause::BothAdnexa);
        }
        for (int clause = 0; clause < kClauseCount; ++clause) {
            if (!m_clauses[clause])
                continue;
            m_normal += m_normal.isEmpty() ? kClauseTexts[clause].alone : kClauseTexts[clause].appended;
            m_reported = true;
        }
        if (m_reported && !m_normal.isEmpty())
            m_normal += QStringLiteral("。");
    }

    // The closing sentence, or the pregnancy sentence with it, is the last numbered item when
    // there are findings and stands alone when there are none.
    QString assemble() const {
        const auto lastItem = [this](const QString& sentence) {
            if (m_itemCount == 0)
                return sentence;
            return m_findings + QString::number(m_itemCount + 1) + QStringLiteral("、") + sentence;
        };
        const QString motherNormal = m_normal.isEmpty() ? QString() : QStringLiteral("母体") + m_normal;
        if (m_midSentence && m_reported)
            return lastItem(*m_midSentence + motherNormal);
        if (!m_earlySentence && !m_midSentence && m_reported)
            return m_itemCount > 0 && m_normal.isEmpty() ? m_findings : lastItem(m_normal);
        if (m_midSentence)
            return *m_midSentence;
        if (m_earlySentence && m_reported)
            return lastItem(*m_earlySentence + m_normal);
        if (m_earlySentence)
            return *m_earlySentence;
        return {};
    }

    // The sonographer completes the side and strikes out the alternatives by hand.
    QString ovulationSentence() const {
        if (!ticked(Organ::ovulation) || codes(Organ::uterus).contains(QChar(kPrimordialUterusCode)))
            return {};
        return QStringLiteral("侧卵巢见发展/优势/成熟卵泡。");
    }

    const findings::Selection& m_selection;
    QString m_findings;
    int m_itemCount = 0;
    QString m_normal;
    bool m_reported = false;
    bool m_pouchEffusion = false;
    std::array<bool, kClauseCount> m_clauses{};
    std::optional<QString> m_earlySentence;
    std::optional<QString> m_midSentence;
};

}  // namespace

QString generateConclusion(const findings::Selection& selection) { return Generation(selection).run(); }

}  // namespace lumeso::conclusion
