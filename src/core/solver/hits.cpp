#include "core/solver/hits.h"

#include "core/solver/region.h"

#include <algorithm>
#include <cstdlib>

namespace quandor::solver {

/* Whether a hit from here (b) is one of those done at the position before (Hit::done), the
grey hit that led here (last) made after it instead. Say the position before is P, and the
hit that led here is a. When neither hit changes a cell that the other reads (from the
player's cell to the cell that stops what flies), and the player may make a after b, P then b
then a changes the board as P then a then b does. When the player stands in one region after
both, the two positions are one. A play from there within the moves left after b would clear
the stage from P after b within one move more, which the bound or the search there ruled
out: so none does (claim 15). */
bool cutBefore(const Hit& last, const Hit& b, int rows, int cols) {
    if (!isSet((*last.done)[static_cast<std::size_t>(b.plan.direction)], b.player))
        return false;
    const auto onWay = [](const Hit& hit, Cell c) {
        const Cell from = hit.player;
        const Cell stop = neighbour(hit.landing, hit.plan.direction);
        if (hit.plan.direction == DirLeft || hit.plan.direction == DirRight)
            return c.y == from.y && std::min(from.x, stop.x) <= c.x &&
                   c.x <= std::max(from.x, stop.x);
        return c.x == from.x && std::min(from.y, stop.y) <= c.y && c.y <= std::max(from.y, stop.y);
    };
    if (onWay(last, b.plan.target) || onWay(last, b.landing) || onWay(b, last.plan.target) ||
        onWay(b, last.landing))
        return false;
    // The player's cell for a stays in the region after b, made from P and from here: b's
    // target joins the region, and its landing cuts no cell of it off.
    const Cell landing = b.landing;
    if (landing == b.plan.target)
        return true;
    const auto joined = [&](const CellBits& emptyBefore) {
        CellBits emptyAfter = emptyBefore;
        setBit(emptyAfter, b.plan.target, true);
        setBit(emptyAfter, landing, false);
        return joinedAround(emptyAfter, rows, cols, landing);
    };
    const bool landsInRegionBefore = isSet(*last.region, landing);
    if (landsInRegionBefore && !joined(*last.empty))
        return false;
    // The cells about the landing that joinedAround reads are alike on both boards unless
    // a changed one of them.
    const auto about = [&](Cell c) {
        return std::abs(c.x - landing.x) <= 1 && std::abs(c.y - landing.y) <= 1;
    };
    return !isSet(*b.region, landing) ||
           (landsInRegionBefore && !about(last.plan.target) && !about(last.landing)) ||
           joined(*b.empty);
}

// claim 12. The grey blocks that, hit each way, empty a cell of nearing.crossed or land on a cell
// of nearing.stops: a block lands on an empty cell when the cells between are empty and the cell
// beyond is not.
std::array<CellBits, 4> hittable(const Stage& stage, const CellBits& greys, const CellBits& empty,
                                 const Reads& nearing) {
    std::array<CellBits, 4> hits{};
    for (int y = 0; y < stage.rows; ++y)
        for (CellBits& way : hits)
            way[y] = greys[y] & nearing.crossed[y];
    for (int y = 0; y < stage.rows; ++y) {
        for (std::uint32_t bits = nearing.stops[y] & empty[y]; bits != 0; bits &= bits - 1) {
            const Cell stop{std::countr_zero(bits), y};
            for (int d = 0; d < 4; ++d) {
                const Cell beyond = neighbour(stop, d);
                if (stage.inside(beyond) && isSet(empty, beyond))
                    continue;
                Cell from = neighbour(stop, d ^ 1);
                while (stage.inside(from) && isSet(empty, from))
                    from = neighbour(from, d ^ 1);
                if (stage.inside(from) && isSet(greys, from))
                    setBit(hits[static_cast<std::size_t>(d)], from, true);
            }
        }
    }
    return hits;
}

} // namespace quandor::solver
