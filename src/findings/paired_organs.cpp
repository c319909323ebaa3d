/*
 * Sorts a right and left organ pair into one PairState, using the two examined flags and whether
 * each side has picks. Both generators then word a pair from this single case split.
 */
#include "findings/paired_organs.h"

namespace lumeso::findings {

PairState pairState(const Selection& selection, const OrganPair& pair) {
    const bool right = selection.ticked(pair.right);
    const bool left = selection.ticked(pair.left);
    const bool rightPicks = selection.hasPicks(pair.right);
    const bool leftPicks = selection.hasPicks(pair.left);
    if (right && left) {
        if (rightPicks && leftPicks)
            return PairState::BothFindings;
        // With both sides ticked and only one side picked, the picked side names the state.
        if (rightPicks)
            return PairState::RightFinding;
        return leftPicks ? PairState::LeftFinding : PairState::BothNormal;
    }
    if (right)
        return rightPicks ? PairState::RightOnlyFinding : PairState::RightOnlyNormal;
    if (left)
        return leftPicks ? PairState::LeftOnlyFinding : PairState::LeftOnlyNormal;
    return PairState::NotExamined;
}

}  // namespace lumeso::findings
