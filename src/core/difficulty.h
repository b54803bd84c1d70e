// How hard a stage is, as one figure with its parts. The figure is the luck a player needs who
// hits blindly: at every position he picks one of the moves there at random, all alike. The fewer
// the plays that clear the stage, the more moves it takes, the more moves there are to choose from
// and the more of them lose for good, the smaller his chance; the figure is that chance in bits,
// so higher is harder and one more bit is half the chance. docs/difficulty.md gives the reasons.
#pragma once

#include "core/solver.h"
#include "core/stage.h"

#include <cstdint>

namespace quandor {

struct Difficulty {
    double figure = 0;            // -log2 of the chance that blind hits clear it within its limit
    int fewest = 0;               // the fewest moves that clear it
    int spare = 0;                // its move limit less the fewest moves
    std::int64_t fewestPlays = 0; // different plays of the fewest moves (hit by hit) that clear it
    double fewestBits = 0;        // -log2 of the chance that blind hits play one of them
    int firstMoves = 0;           // the different moves at the start
    int traps = 0;                // first moves after which no play clears it within its limit
};

struct Rating {
    // Solved: rated. Unsolvable: no play clears it within its limit, Unplayable: it cannot start,
    // Undecided: the budget ran out first.
    Verdict verdict = Verdict::Unsolvable;
    Difficulty difficulty;

    bool rated() const { return verdict == Verdict::Solved; }
};

// Rates the stage from its start within its own move limit, asking the solver about every position
// a blind play can reach from which the stage can still be cleared; the budget's time and cancel
// count for the whole rating (its progress is not called).
Rating rateStage(const Stage& stage, const SolveBudget& budget = {});

} // namespace quandor
