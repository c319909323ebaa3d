#pragma once

#include "findings/catalogue.h"
#include "findings/selection.h"

#include <QStringView>

// Organs that come as a right and a left one. Both generators word a pair by the same
// cases: which sides are examined (ticked), and which of those carry picks.
namespace lumeso::findings {

struct OrganPair {
    Organ right;
    Organ left;
};

inline constexpr OrganPair kEyes{Organ::right_eye, Organ::left_eye};
inline constexpr OrganPair kBreasts{Organ::right_breast, Organ::left_breast};
inline constexpr OrganPair kKidneys{Organ::right_kidney, Organ::left_kidney};
inline constexpr OrganPair kTestes{Organ::right_testis, Organ::left_testis};
inline constexpr OrganPair kAdnexa{Organ::right_adnexa, Organ::left_adnexa};
inline constexpr OrganPair kLegVessels{Organ::right_leg_vessels, Organ::left_leg_vessels};

// The side words the describers and the phrase builders take.
inline constexpr QStringView kRightSide = u"右";
inline constexpr QStringView kLeftSide = u"左";
inline constexpr QStringView kBothSides = u"双";

enum class PairState {
    NotExamined,       // neither side ticked
    BothNormal,        // both ticked, nothing picked
    RightFinding,      // both ticked, picks on the right only
    LeftFinding,       // both ticked, picks on the left only
    BothFindings,      // both ticked, picks on both sides
    RightOnlyNormal,   // only the right ticked, nothing picked
    RightOnlyFinding,  // only the right ticked, with picks
    LeftOnlyNormal,
    LeftOnlyFinding,
};

PairState pairState(const Selection& selection, const OrganPair& pair);

// Both sides carry the same selection text (in the same picking order).
inline bool sameOnBothSides(const Selection& selection, const OrganPair& pair) {
    return selection.codes(pair.right) == selection.codes(pair.left);
}

}  // namespace lumeso::findings
