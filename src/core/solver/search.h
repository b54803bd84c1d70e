// The search for the fewest moves (docs/solver.md, claims 1 to 3 and 15).
#pragma once

#include "core/solver/internal.h"

namespace quandor::solver {

// Searches a playable stage that is neither a dead end nor cleared at the start; fills solution.
void search(const Stage& stage, const SolveBudget& budget, const Settings& settings,
            Solution& solution);

} // namespace quandor::solver
