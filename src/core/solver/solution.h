// A solution's presses: the walk to each hit found, the turn towards it and the hit.
#pragma once

#include "core/solver.h"

#include <cstdint>
#include <vector>

namespace quandor::solver {

// The hits as the search found them, a cell index * 4 + the direction each, played from the
// stage's start: the arrow presses of a shortest walk to each, then the hit.
std::vector<SolutionHit> playHits(Stage stage, const std::vector<std::uint16_t>& hits);

} // namespace quandor::solver
