// A hit the search tries, and what a hit alone tells: whether it commutes with the hit before
// (docs/solver.md, claim 15), and which grey hits may bring a line nearer (claim 12).
#pragma once

#include "core/rules.h"
#include "core/solver/bits.h"

#include <array>

namespace quandor::solver {

// A hit from a position, with what the position knows (cutBefore).
struct Hit {
    const CellBits* region; // the region and empty cells there
    const CellBits* empty;
    Cell player;
    HitPlan plan;
    Cell landing;
    // The hits there after which no play within the moves left then clears the stage: those
    // cut, and those searched on already; by the player's cell and the way.
    const std::array<CellBits, 4>* done;
};

// Whether b, a hit from here, is one of those done at the position before (Hit::done), last,
// the grey hit that led here, made after it instead: then no play after b clears the stage.
bool cutBefore(const Hit& last, const Hit& b, int rows, int cols);

// The grey blocks that, hit each way, empty a cell of nearing.crossed or land on a cell of
// nearing.stops.
std::array<CellBits, 4> hittable(const Stage& stage, const CellBits& greys, const CellBits& empty,
                                 const Reads& nearing);

} // namespace quandor::solver
