// The lines a play may end with, and the diamonds' short ways to their cells: the geometry the
// line bound counts on (docs/solver.md, claims 4 and 5).
#pragma once

#include "core/solver/bits.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quandor::solver {

using Line = std::array<Cell, 3>;

// The lines a play may end with: three cells in a row or a column, touching the stage's edges at
// most once, for more contacts are a dead end.
std::vector<Line> possibleLines(int rows, int cols);

// The flights a diamond needs at least to reach a cell: none, one in its row or column, else two.
inline int flightsBetween(Cell from, Cell to) {
    return from == to ? 0 : from.x == to.x || from.y == to.y ? 1 : 2;
}

// The ways of giving the line's three cells to three diamonds: order[j] is cell j's diamond.
constexpr int Orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

// The flights of the diamonds to the line's cells, the order naming each cell's diamond.
inline int flightsOf(const std::vector<Cell>& diamonds, const Line& line, const int (&order)[3]) {
    int sum = 0;
    for (std::size_t j = 0; j < 3; ++j)
        sum += flightsBetween(diamonds[static_cast<std::size_t>(order[j])], line[j]);
    return sum;
}

// The fewest flights over every order.
inline int fewestFlights(const std::vector<Cell>& diamonds, const Line& line) {
    int fewest = 6;
    for (const auto& order : Orders)
        fewest = std::min(fewest, flightsOf(diamonds, line, order));
    return fewest;
}

// The way from one cell to another in its row or column.
inline int directionOf(Cell from, Cell to) {
    return from.x == to.x ? (to.y > from.y ? DirDown : DirUp)
                          : (to.x > from.x ? DirRight : DirLeft);
}

// Calls leg with each straight flight of the short ways from a diamond to another cell: the one
// flight, or both flights by either corner.
template <class Leg> void eachLeg(Cell from, Cell to, Leg leg) {
    if (from.x == to.x || from.y == to.y) {
        leg(from, to);
        return;
    }
    for (const Cell corner : {Cell{to.x, from.y}, Cell{from.x, to.y}}) {
        leg(from, corner);
        leg(corner, to);
    }
}

// The cells where a diamond may stand on its way to the line: the line's, and the corners of any
// diamond's short ways to it but flying's, for that one never stops against itself.
inline CellBits mayHoldOf(const Line& line, const std::vector<Cell>& diamonds,
                          Cell flying = {-1, -1}) {
    CellBits mayHold{};
    for (const Cell c : line) {
        setBit(mayHold, c, true);
        for (const Cell d : diamonds) {
            if (d == flying)
                continue;
            setBit(mayHold, {c.x, d.y}, true);
            setBit(mayHold, {d.x, c.y}, true);
        }
    }
    return mayHold;
}

} // namespace quandor::solver
