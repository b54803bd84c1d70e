// The player's region as rows of bits, grown a row at a time, and kept up to date after a hit
// without a flood fill where a hit changes it only where it lands and leaves.
#include "core/solver/region.h"

#include "core/solver/checks.h"

#include <bit>

namespace quandor::solver {

namespace {

// Spreads the cells of bits along their row, through empty cells, both ways at once: each step
// doubles the reach (a Kogge-Stone fill).
std::uint32_t fillRow(std::uint32_t bits, std::uint32_t empty) {
    std::uint32_t left = bits;
    std::uint32_t right = bits;
    std::uint32_t throughLeft = empty;
    std::uint32_t throughRight = empty;
    for (int shift = 1; shift < 32; shift *= 2) {
        left |= throughLeft & left << shift;
        right |= throughRight & right >> shift;
        throughLeft &= throughLeft << shift;
        throughRight &= throughRight >> shift;
    }
    return left | right;
}

} // namespace

CellBits emptyCells(const Board& board, int rows, int cols) {
    CellBits empty{};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            empty[r] |= static_cast<std::uint32_t>(board[r][c] == CellEmpty) << c;
    return empty;
}

// The search floods a region for every hit it tries, so it fills whole rows at a time, down the
// board and back up, until nothing grows.
CellBits regionOf(const CellBits& empty, int rows, Cell from) {
    CellBits region{};
    region[from.y] = 1u << from.x;
    const auto spread = [&](int r) {
        std::uint32_t bits = region[r];
        if (r > 0)
            bits |= region[r - 1] & empty[r];
        if (r + 1 < rows)
            bits |= region[r + 1] & empty[r];
        bits = fillRow(bits, empty[r]);
        const bool grew = bits != region[r];
        region[r] = bits;
        return grew;
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (int r = 0; r < rows; ++r)
            grew |= spread(r);
        for (int r = rows - 1; r >= 0; --r)
            grew |= spread(r);
    }
    return region;
}

// The empty side neighbours all lie on one run of empty cells round the eight cells about it.
bool joinedAround(const CellBits& empty, int rows, int cols, Cell c) {
    constexpr int dx[] = {0, 1, 1, 1, 0, -1, -1, -1}; // clockwise from above; even: the sides
    constexpr int dy[] = {-1, -1, 0, 1, 1, 1, 0, -1};
    unsigned ring = 0;
    for (int i = 0; i < 8; ++i) {
        const Cell around{c.x + dx[i], c.y + dy[i]};
        if (insideStage(around, rows, cols) && isSet(empty, around))
            ring |= 1u << i;
    }
    if (ring == 0xff)
        return true;
    int runsWithSide = 0;
    for (int start = 0; start < 8; ++start) {
        if ((ring >> start & 1) == 0 || (ring >> ((start + 7) % 8) & 1) != 0)
            continue;
        bool side = false;
        for (int i = start; (ring >> (i % 8) & 1) != 0; ++i)
            side |= i % 2 == 0;
        runsWithSide += side;
    }
    return runsWithSide <= 1;
}

// claim 2. Most hits only free the target beside the player and fill the cell a flying block lands
// on: the region gains the one and loses the other, unless the target opens the way to more cells
// or the landing cell cuts the region. Only then is it flooded again.
CellBits regionAfter(const CellBits& region, const CellBits& empty, int rows, int cols, Cell player,
                     Cell target, Cell landing) {
    const auto kept = [&](const CellBits& after) {
        SOLVER_CHECK(after == regionOf(empty, rows, player));
        return after;
    };
    CellBits after = region;
    setBit(after, target, true);
    setBit(after, landing, isSet(empty, landing));
    for (int d = 0; d < 4; ++d) {
        const Cell beside = neighbour(target, d);
        if (insideStage(beside, rows, cols) && isSet(empty, beside) && !isSet(after, beside))
            return regionOf(empty, rows, player);
    }
    if (isSet(region, landing) && !joinedAround(empty, rows, cols, landing))
        return regionOf(empty, rows, player);
    return kept(after);
}

int regionName(const CellBits& region, int cols) {
    int r = 0;
    while (region[r] == 0)
        ++r;
    return r * cols + std::countr_zero(region[r]);
}

} // namespace quandor::solver
