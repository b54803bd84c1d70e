// The editor's check of a stage: can it be cleared within its own move limit, and how tight is
// that limit. The solver does the search; this judges what it found, in the designer's terms.
#pragma once

#include "core/solver.h"
#include "core/stage.h"

#include <string>
#include <vector>

namespace quandor {

// A stage whose limit is lower than this is still searched this far, so that one that needs a
// few moves more can tell how many.
constexpr int CheckMoveCap = 50;
// What the check may spend before it calls the stage undecided; Save's check is only a glance.
constexpr double CheckSeconds = 10;
constexpr double SaveCheckSeconds = 1;
// The limits offered above the fewest moves, as the shipped stages leave one to three to spare.
constexpr int MostSpareOffered = 3;

enum class CheckVerdict {
    WithinLimit,  // cleared within the move limit
    OverLimit,    // cleared, but only in more moves than the limit
    NotWithinCap, // no play of up to searchedMoves moves clears it
    Undecided,    // the time ran out first
};

struct StageCheck {
    CheckVerdict verdict = CheckVerdict::Undecided;
    int fewest = 0;                         // the fewest moves that clear it, when cleared
    int spare = 0;                          // WithinLimit: the moves left over at the limit
    int searchedMoves = 0;                  // NotWithinCap: the moves searched within
    std::vector<int> offeredLimits;         // OverLimit: move limits it can be cleared within
    std::vector<std::string> solutionLines; // the fewest hits, as the solution list shows them
};

// The stage the check hands the solver: its move limit raised to the cap.
Stage checkSearchStage(const Stage& stage);

// What the solver's answer on checkSearchStage(stage) means for stage.
StageCheck judgeCheck(const Stage& stage, const Solution& solution);

// Save's glance, with the solver run on the stage as it is: true only when the search proved that
// no play clears it within its limit.
bool provedUnclearable(const Solution& solution);

} // namespace quandor
