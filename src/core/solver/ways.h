// What each short way of a diamond to a cell of the line needs as the board stands: cells to
// clear and stops to fill (docs/solver.md, claims 4 and 5).
#pragma once

#include "core/solver/blocks.h"

#include <array>

namespace quandor::solver {

constexpr int Neither = 2; // a diamond on none of the ways worked out

// The cells one short way needs cleared and filled as the board stands. There is room for
// all of them: the cell behind and the cells crossed on both legs, and a stop after each.
constexpr std::size_t MostClears = MaxRows + MaxCols;
struct Needs {
    bool firstOnly = false; // whether any at all is all that is asked
    bool possible = true;
    std::array<int, MostClears> clear; // the first clears are set
    int clears = 0;
    std::array<int, 2> fill;    // the first fills are set
    std::array<int, 2> fillEnd; // the end of the leg each fill stops
    int fills = 0;
    std::array<int, 2> eitherFill{-1, -1}; // two cells of which one is to be filled, or none
    // The cell behind the diamond, when it is to clear: that is done before the diamond
    // leaves, so its block never flies that way, into the diamond.
    int heldCell = -1;
    int heldToward = DirDown;
};

// The short ways of one diamond to one cell of the line: none when it stands there, else
// one or two. A diamond in its cell's row or column has the way of two flights along it
// in the second needs.
struct Ways {
    int flights = 0;
    Cell from;
    Cell to;
    std::array<Needs, 2> needs;
};

// Works out the ways of a diamond from one cell to another; firstOnly: whether any need at all is
// all that is asked. mayHold: the cells where another diamond may stand.
void waysOf(const BlockBoard& board, Cell from, Cell to, const CellBits& mayHold, bool firstOnly,
            Ways& ways);

inline bool isFree(const Needs& way) {
    return way.possible && way.clears == 0 && way.fills == 0 && way.eitherFill[0] < 0;
}

// The fewest flights a diamond takes beyond its number by the way chosen: none on a short
// way, one on the way along, and off both at least one, or two from its cell's row or column.
inline int flightsOff(const Ways& ways, int chosen) {
    if (ways.flights == 0)
        return 0;
    if (chosen == Neither)
        return ways.flights == 1 ? 2 : 1;
    return ways.flights == 1 && chosen == 1 ? 1 : 0;
}

} // namespace quandor::solver
