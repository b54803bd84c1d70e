// The search for a route: forward a flight at a time from the diamond, and back from the cells
// where the last flight may start.
#include "core/solver/routes.h"

#include <bit>

namespace quandor::solver {

namespace {

/* claim 8: whether a diamond may fly from one cell to another in flights flights or fewer, the
blocks standing but for those in mayFree, which may be gone. Each flight starts with the player's
cell behind the diamond and the cell ahead free of blocks, and stops against a block, the edge, or
maybe a cell of stoppers. The last one comes along the row or column of its end, from a cell
with the player's cell behind it.

When there is none, nearing gets, if the search gathers it, the cells whose emptying (crossed)
or filling (stops) may bring one, whatever else changes at once. Take the first flight of a new
route that is none of those looked at, a last one included: it starts where a flight looked at
ends. It is new for a block gone from beside its start or from its way, or for a block that
stops it. Then it goes on, or stops, in the row or column of the block's cell: in that of to
when only the last flight is left after it. So the cells are: those the last flights read,
the cells beside to and beside each start, and the cells beyond those a flight crosses with
room after them for the flights left. */
template <bool GathersNearing>
bool routeWithin(const BlockBoard& board, Cell from, Cell to, int flights, const CellBits& stoppers,
                 const CellBits& mayFree, CellBits& seen, Reads* nearing = nullptr) {
    bool lastFlights = GathersNearing; // all that the last flights read counts
    const auto blocks = [&](Cell c) {
        if (GathersNearing && lastFlights)
            setBit(nearing->crossed, c, true);
        return board.holdsBlockRead(c, seen);
    };
    // Whether a flight may pass through c (free), and whether it may stop against it.
    struct Look {
        bool free;
        bool mayStop;
    };
    const auto look = [&](Cell c) {
        const bool on = board.onStage(c);
        const bool block = on && blocks(c);
        return Look{on && (!block || isSet(mayFree, c)), !on || block || isSet(stoppers, c)};
    };
    const auto free = [&](Cell c) { return look(c).free; };
    CellSet lastStarts;
    for (int d = 0; d < 4; ++d) {
        if (GathersNearing && board.onStage(neighbour(to, d)))
            setBit(nearing->stops, neighbour(to, d), true);
        if (!look(neighbour(to, d)).mayStop)
            continue;
        Cell c = neighbour(to, d ^ 1);
        for (bool freeHere = free(c); freeHere; c = neighbour(c, d ^ 1)) {
            freeHere = free(neighbour(c, d ^ 1)); // the cell behind, next on the way
            if (freeHere)
                lastStarts.add(c);
        }
    }
    if (lastStarts.inRows == 0)
        return false;
    lastFlights = false;
    // Whether a flight with left flights after it may stop on c, or go on that way from c.
    const auto room = [&](Cell c, int left) { return left >= 2 || c.x == to.x || c.y == to.y; };
    const auto roomOn = [&](Cell c, int d, int left) {
        const Cell step{neighbour(c, d).x - c.x, neighbour(c, d).y - c.y};
        return room(c, left) ||
               (step.x != 0 ? (to.x - c.x) * step.x > 0 : (to.y - c.y) * step.y > 0);
    };
    // Whether a flight from a cell of at may stop on a last start. Fewer flights stop on those
    // than leave the cells reached, so they are looked for from there, back the way they came
    // as far as a cell of at lies. Nearing is gathered from the flights forward, so a search
    // that gathers it takes them all that way.
    const auto intoLastStart = [&](const CellSet& at) {
        return lastStarts.any([&](Cell start) {
            for (int d = 0; d < 4; ++d) {
                int origins = std::popcount(at.before(start, d));
                if (origins == 0 || !look(neighbour(start, d)).mayStop)
                    continue;
                for (Cell c = neighbour(start, d ^ 1); free(c); c = neighbour(c, d ^ 1)) {
                    if (!isSet(at.rows, c))
                        continue;
                    if (free(neighbour(c, d ^ 1)))
                        return true;
                    if (--origins == 0)
                        break;
                }
            }
            return false;
        });
    };
    CellSet at;
    at.add(from);
    for (int flight = 1; flight < flights; ++flight) {
        if (!GathersNearing && flight == flights - 1)
            return intoLastStart(at);
        CellSet next;
        const bool found = at.any([&](Cell c) {
            if (GathersNearing)
                board.addAround(nearing->crossed, c);
            std::array<bool, 4> open{};
            for (int d = 0; d < 4; ++d)
                open[static_cast<std::size_t>(d)] = free(neighbour(c, d));
            for (int d = 0; d < 4; ++d) {
                if (!open[static_cast<std::size_t>(d ^ 1)] || !open[static_cast<std::size_t>(d)])
                    continue;
                for (Cell e = neighbour(c, d);; e = neighbour(e, d)) {
                    const Cell beyond = neighbour(e, d);
                    const Look there = look(beyond);
                    if (GathersNearing && board.onStage(beyond)) {
                        if (room(e, flights - flight))
                            setBit(nearing->stops, beyond, true);
                        if (!there.free && roomOn(beyond, d, flights - flight))
                            setBit(nearing->crossed, beyond, true);
                    }
                    if (there.mayStop) {
                        if (isSet(lastStarts.rows, e))
                            return true;
                        next.add(e);
                    }
                    if (!there.free)
                        break;
                }
            }
            return false;
        });
        if (found)
            return true;
        at = next;
    }
    return false;
}

} // namespace

// The other diamonds may stop one where a diamond on its way may stand, and on the rows and
// columns the route names. The grey hit that empties a cell to clear may land on any cell from
// there up to the next block; the one that fills a cell flies there from the block nearest to it.
// nearing gets the cells that make the stoppers, and those routeWithin names.
bool routesServe(const BlockBoard& board, const Line& line, const std::vector<Cell>& diamonds,
                 const RouteQuery* routes, CellBits* seen, Reads* nearing) {
    if (routes == nullptr)
        return false;
    CellBits unseen{};
    CellBits& read = seen != nullptr ? *seen : unseen;
    const auto blocks = [&](Cell c) {
        if (nearing != nullptr) {
            setBit(nearing->crossed, c, true);
            setBit(nearing->stops, c, true);
        }
        return board.holdsBlockRead(c, read);
    };
    // The others stand where they are and on their ways; the diamond flying is gone. Kept for
    // the next route, which is mostly the same diamond's.
    Cell heldFlying{-1, -1};
    CellBits held{};
    const auto serves = [&](const RouteQuery& route) {
        const Cell flying = board.cellAt(route.from);
        if (flying != heldFlying) {
            heldFlying = flying;
            held = mayHoldOf(line, diamonds, flying);
            for (const Cell d : diamonds)
                if (d != flying)
                    setBit(held, d, true);
        }
        CellBits stoppers = held;
        CellBits mayFree{};
        if ((route.rows | route.columns) != 0)
            for (int y = 0; y < board.rows(); ++y)
                stoppers[static_cast<std::size_t>(y)] |=
                    (route.rows >> y & 1) != 0 ? (1u << board.cols()) - 1 : route.columns;
        for (int i = 0; i < route.clearCount; ++i) {
            const Cell c = board.cellAt(route.clears[static_cast<std::size_t>(i)]);
            if (!board.onStage(c) || !blocks(c))
                continue;
            setBit(mayFree, c, true);
            for (int d = 0; d < 4; ++d)
                for (Cell e = neighbour(c, d); board.onStage(e) && !blocks(e); e = neighbour(e, d))
                    setBit(stoppers, e, true);
        }
        for (int i = 0; i < route.fillCount; ++i) {
            const Cell c = board.cellAt(route.fills[static_cast<std::size_t>(i)]);
            if (!board.onStage(c))
                continue;
            setBit(stoppers, c, true);
            for (int d = 0; d < 4; ++d) {
                Cell e = neighbour(c, d);
                while (board.onStage(e) && !blocks(e))
                    e = neighbour(e, d);
                if (board.onStage(e))
                    setBit(mayFree, e, true);
            }
        }
        const Cell to = board.cellAt(route.to);
        return nearing != nullptr
                   ? routeWithin<true>(board, flying, to, route.flights, stoppers, mayFree, read,
                                       nearing)
                   : routeWithin<false>(board, flying, to, route.flights, stoppers, mayFree, read);
    };
    for (;; ++routes) {
        bool served = serves(*routes);
        for (; routes->withNext; ++routes) // looked for only while all before it are there
            served = served && serves(routes[1]);
        if (served)
            return true;
        if (routes->last)
            return false;
    }
}

} // namespace quandor::solver
