/*
 * Prepares a stage for the solver and translates the answer for the editor. checkSearchStage may
 * raise the move limit for the search, so judgeCheck has to be given the stage with its own limit,
 * not the raised copy.
 */
#include "core/stagecheck.h"

#include "core/rules.h"

#include <algorithm>

namespace quandor {

Stage checkSearchStage(const Stage& stage) {
    Stage searched = stage;
    searched.moveLimit = std::max(stage.moveLimit, CheckMoveCap);
    return searched;
}

StageCheck judgeCheck(const Stage& stage, const Solution& solution) {
    StageCheck check;
    switch (solution.verdict) {
    case Verdict::Undecided:
        check.verdict = CheckVerdict::Undecided;
        return check;
    // A player who cannot start clears nothing, however far the search goes.
    case Verdict::Unplayable:
    case Verdict::Unsolvable:
        check.verdict = CheckVerdict::NotWithinCap;
        check.searchedMoves = checkSearchStage(stage).moveLimit;
        return check;
    case Verdict::Solved:
        break;
    }
    check.fewest = static_cast<int>(solution.hits.size());
    for (const SolutionHit& hit : solution.hits)
        check.solutionLines.push_back(solutionLine(hit.player, hit.direction, hit.kind));
    if (check.fewest <= stage.moveLimit) {
        check.verdict = CheckVerdict::WithinLimit;
        check.spare = stage.moveLimit - check.fewest;
    } else {
        // With a limit of 12 and 14 moves needed, 15, 16 and 17 are offered; 14 itself would leave
        // nothing to spare.
        check.verdict = CheckVerdict::OverLimit;
        for (int more = 1; more <= MostSpareOffered; ++more)
            check.offeredLimits.push_back(check.fewest + more);
    }
    return check;
}

// An undecided or unplayable stage gives false too.
bool provedUnclearable(const Solution& solution) {
    return solution.verdict == Verdict::Unsolvable;
}

} // namespace quandor
