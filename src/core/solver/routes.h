// The routes a line's judgement may rest on, and the search for one on the board as it stands:
// a diamond off its short ways flying by the blocks (docs/solver.md, claim 8).
#pragma once

#include "core/solver/blocks.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quandor::solver {

// A route that a line's judgement rests on (routeWithin): the diamond off its ways
// flies from one cell to its cell of the line within flights. The others may stand on the cells
// where a diamond on its way may, and on whole rows and columns; one grey hit may have emptied one
// of the cells to clear, or filled one of the cells to fill.
struct RouteQuery {
    std::int16_t from = 0;
    std::int16_t to = 0;
    std::uint8_t flights = 3;
    bool last = false;     // the last route of a judgement
    bool withNext = false; // serves only together with the route after it
    std::uint16_t rows = 0;
    std::uint32_t columns = 0;
    std::uint8_t clearCount = 0;
    std::array<std::int16_t, 8> clears{};
    std::uint8_t fillCount = 0;
    std::array<std::int16_t, 8> fills{};

    bool operator==(const RouteQuery&) const = default;
};

// Whether a diamond has one of the routes a judgement names, or two diamonds both of a pair of
// them (RouteQuery::withNext), on the board as it stands; routes is the first of them, and the
// last is marked. seen, if given, gets the cells read: unless one of them changes, the answer
// stays. nearing, if given, gets those whose emptying (crossed) or filling (stops) may bring a
// route where none was.
bool routesServe(const BlockBoard& board, const Line& line, const std::vector<Cell>& diamonds,
                 const RouteQuery* routes, CellBits* seen = nullptr, Reads* nearing = nullptr);

} // namespace quandor::solver
