// The judgement of a line, cached by all it reads, and the shortlists of lines to judge.
#include "core/solver/linebound.h"

#include "core/solver/checks.h"
#include "core/solver/choices.h"

#include <algorithm>
#include <bit>

namespace quandor::solver {

LineBound::LineBound(const Board& board, int rows, int cols, const Settings& settings)
    : settings_(settings), board_(board, rows, cols), rows_(rows), cols_(cols),
      lines_(possibleLines(rows, cols)), judged_(settings.judgementWords, settings.judgementRoutes),
      nearings_(settings.nearingWords),
      layouts_(std::min<std::size_t>(256, std::max<std::size_t>(settings.layoutSlots, 1))) {}

void LineBound::shortlist(const std::vector<Cell>& diamonds, int moves, Shortlist& list) const {
    list.entries.clear();
    list.lastFound = 0;
    // More diamonds leave spare ones to stop the others, fewer never make a line.
    list.always = diamonds.size() > 3;
    if (diamonds.size() != 3)
        return;
    std::array<std::vector<std::uint32_t>, 7> byFlights; // no line needs more than six
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const int fewest = fewestFlights(diamonds, lines_[l]);
        if (fewest <= moves)
            byFlights[static_cast<std::size_t>(fewest)].push_back(
                static_cast<std::uint32_t>(fewest) << 16 | static_cast<std::uint32_t>(l));
    }
    for (const auto& entries : byFlights) {
        // claim 4. A line six moves short of the limit is in reach whatever blocks it: three cells
        // to clear, and a flight more for each diamond.
        if (!entries.empty() && static_cast<int>(entries.front() >> 16) + 6 <= moves) {
            list.always = true;
            list.entries.clear();
            return;
        }
        list.entries.insert(list.entries.end(), entries.begin(), entries.end());
    }
}

// The line that showed the last position in reach is tried first, for most hits change nothing it
// needs (claim 9).
bool LineBound::reachable(Shortlist& list, const std::vector<Cell>& diamonds, int moves) const {
    if (list.always)
        return true;
    if (list.lastFound < list.entries.size() &&
        lineInReach(list.entries[list.lastFound], diamonds, moves))
        return true;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (i != list.lastFound && lineInReach(list.entries[i], diamonds, moves)) {
            list.lastFound = i;
            return true;
        }
    }
    return false;
}

bool LineBound::lineInReach(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                            int fewestGrey, bool* routed, CellBits* routeReads,
                            Reads* routeNearing) const {
    const RouteQuery* routes = nullptr;
    const bool inReach =
        judgement(entry, diamonds, moves, fewestGrey, routes) == InReach ||
        (routes != nullptr && !settings_.routes) ||
        routesServe(board_, lineOf(entry), diamonds, routes, routeReads, routeNearing);
    if (routed != nullptr)
        *routed = routes != nullptr;
    return inReach;
}

// claim 11: its own cells, and those of the ways (addNeeds, addNeedsAlong) of each diamond to
// each cell that an order short enough for moves gives it: each leg crossed from the cell behind
// to its end, the cells that may stop it, and the cells beside the diamond and beside its cell
// (endsClears).
Reads LineBound::readCells(std::uint32_t entry, const std::vector<Cell>& diamonds,
                           int moves) const {
    const Line& line = lines_[entry & 0xffff];
    Reads reads{};
    int blocked = 0;
    for (const Cell t : line) {
        setBit(reads.crossed, t, true);
        blocked += board_.holdsBlock(t);
    }
    if (plainly(entry, blocked, moves) == true)
        return reads;
    std::array<std::array<bool, 3>, 3> judged{}; // [diamond][cell]
    for (const auto& order : Orders)
        if (flightsOf(diamonds, line, order) + blocked <= moves)
            for (std::size_t j = 0; j < 3; ++j)
                judged[static_cast<std::size_t>(order[j])][j] = true;
    const Layout& layout = layoutOf(entry & 0xffff, diamonds);
    const auto leg = [&](Cell from, Cell to) {
        const int d = directionOf(from, to);
        for (Cell c = neighbour(from, d ^ 1);; c = neighbour(c, d)) {
            if (board_.onStage(c))
                setBit(reads.crossed, c, true);
            if (c == to)
                break;
        }
        const Cell beyond = neighbour(to, d);
        if (!board_.onStage(beyond))
            return;
        setBit(reads.stops, beyond, true);
        // A block lands on a stop to fill against one of the cells about it.
        if (board_.at(beyond) == CellEmpty && isSet(layout.stopCells, beyond))
            for (int e = 0; e < 4; ++e)
                if (const Cell side = neighbour(beyond, e); e != (d ^ 1) && board_.onStage(side))
                    setBit(reads.stops, side, true);
    };
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            const Cell d = diamonds[i];
            const Cell t = line[j];
            const int flights = flightsBetween(d, t);
            if (!judged[i][j] || flights == 0)
                continue;
            board_.addAround(reads.crossed, d);
            board_.addAround(reads.crossed, t);
            eachLeg(d, t, leg);
            // The way along stops against either cell beside its end.
            if (flights == 1)
                setBit(reads.stops, neighbour(t, directionOf(t, d)), true);
        }
    }
    return reads;
}

void LineBound::nearingCells(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                             Reads& nearing) const {
    nearing = {};
    if (diamonds.size() != 3 || !nearings_.keeps()) {
        judgeLine(entry, diamonds, moves, &nearing);
        return;
    }
    judgementKey(entry, diamonds, moves, key_);
    key_[0] |= NearingKey;
    if (nearings_.find(key_, nearing)) {
        if constexpr (SOLVER_CHECKS_ON) {
            Reads fresh{};
            judgeLine(entry, diamonds, moves, &fresh);
            SOLVER_CHECK(fresh.crossed == nearing.crossed && fresh.stops == nearing.stops);
        }
        return;
    }
    judgeLine(entry, diamonds, moves, &nearing);
    nearings_.keep(key_, nearing, rows_);
}

// The judgement of a line that its blocks and its fewest flights give alone: with every diamond off
// its short ways nothing but the line's blocks is needed, and each of those takes a hit at least
// (claims 5 and 9).
std::optional<bool> LineBound::plainly(std::uint32_t entry, int blocked, int moves) {
    const auto fewest = static_cast<int>(entry >> 16);
    if (fewest + blocked + 3 <= moves)
        return true;
    if (fewest + blocked > moves)
        return false;
    return std::nullopt;
}

std::uint32_t LineBound::judgement(std::uint32_t entry, const std::vector<Cell>& diamonds,
                                   int moves, int fewestGrey, const RouteQuery*& routes) const {
    routes = nullptr;
    if (diamonds.size() != 3 || !judged_.keeps()) {
        const std::uint32_t verdict =
            judgeLine(entry, diamonds, moves, nullptr, fewestGrey, &routesFound_);
        if (!routesFound_.empty()) {
            routesFound_.back().last = true;
            routes = routesFound_.data();
        }
        return verdict;
    }
    if (const std::optional<bool> plain =
            plainly(entry, std::max(board_.blockedOn(lineOf(entry)), fewestGrey), moves))
        return *plain ? InReach : OutOfReach;
    judgementKey(entry, diamonds, moves, key_);
    key_[0] |= fewestGrey > 0 ? GreyKey : 0;
    // claim 16: the key holds all that the judgement reads.
    if (const std::optional<std::uint32_t> known = judged_.find(key_, routes)) {
        if constexpr (SOLVER_CHECKS_ON)
            checkKept(entry, diamonds, moves, fewestGrey, *known, routes);
        return *known;
    }
    const std::uint32_t verdict =
        judgeLine(entry, diamonds, moves, nullptr, fewestGrey, &routesFound_);
    routes = judged_.keep(key_, verdict, routesFound_);
    return verdict;
}

// A kept judgement is the one made afresh: its key holds all that it reads.
void LineBound::checkKept([[maybe_unused]] std::uint32_t entry,
                          [[maybe_unused]] const std::vector<Cell>& diamonds,
                          [[maybe_unused]] int moves, [[maybe_unused]] int fewestGrey,
                          [[maybe_unused]] std::uint32_t verdict,
                          [[maybe_unused]] const RouteQuery* routes) const {
#if SOLVER_CHECKS_ON
    std::vector<RouteQuery> fresh;
    SOLVER_CHECK(judgeLine(entry, diamonds, moves, nullptr, fewestGrey, &fresh) == verdict);
    std::size_t count = 0;
    for (const RouteQuery* at = routes; at != nullptr; at = at->last ? nullptr : at + 1) {
        RouteQuery kept = *at;
        kept.last = false;
        SOLVER_CHECK(count < fresh.size() && kept == fresh[count]);
        ++count;
    }
    SOLVER_CHECK(count == fresh.size());
#endif
}

const LineBound::Layout& LineBound::layoutOf(std::uint32_t line,
                                             const std::vector<Cell>& diamonds) const {
    std::uint32_t cells = 0;
    for (const Cell d : diamonds)
        cells = cells << 9 | static_cast<std::uint32_t>(board_.indexOf(d));
    const auto slot = [&]() -> std::size_t {
        const int bits = std::countr_zero(layouts_.size());
        return bits == 0 ? 0 : (line * 0x9e3779b1u ^ cells * 0x85ebca6bu) >> (32 - bits);
    };
    if (const Layout& known = layouts_[slot()]; known.line == line && known.diamonds == cells)
        return known;
    // A small cache serves small boards; one that misses often is made larger.
    if (++layoutMisses_ > 2 * layouts_.size() && layouts_.size() < settings_.layoutSlots) {
        layouts_ = std::vector<Layout>(4 * layouts_.size());
        layoutMisses_ = 0;
    }
    Layout& layout = layouts_[slot()];
    layout.line = line;
    layout.diamonds = cells;
    layout.words.clear();
    layout.stops.clear();
    layout.stopCells = {};
    CellBits rows{};
    std::array<std::uint32_t, MaxCols> cols{};
    const auto mark = [&](Cell a, Cell b) { // from a to b, in a line
        if (a.y == b.y)
            rows[a.y] |=
                bitsFrom(std::max(std::min(a.x, b.x), 0), std::min(std::max(a.x, b.x), cols_ - 1));
        else
            cols[a.x] |=
                bitsFrom(std::max(std::min(a.y, b.y), 0), std::min(std::max(a.y, b.y), rows_ - 1));
    };
    const Line& cellsOfLine = lines_[line];
    CellBits mayHold{};
    const auto leg = [&](Cell from, Cell to) {
        const int d = directionOf(from, to);
        const Cell beyond = neighbour(to, d);
        mark(neighbour(from, d ^ 1), beyond);
        if (!board_.onStage(beyond) || isSet(mayHold, beyond) || isSet(layout.stopCells, beyond))
            return;
        setBit(layout.stopCells, beyond, true);
        Layout::Stop stop{beyond, {}};
        for (int e = 0; e < 4; ++e) {
            const Cell c = neighbour(beyond, e);
            stop.sides[static_cast<std::size_t>(e)] = board_.onStage(c) ? c : Cell{-1, 0};
        }
        layout.stops.push_back(stop);
    };
    const auto around = [&](Cell c) { // its neighbours
        mark({c.x - 1, c.y}, {c.x + 1, c.y});
        mark({c.x, c.y - 1}, {c.x, c.y + 1});
    };
    for (const Cell d : diamonds) {
        mayHold = mayHoldOf(cellsOfLine, diamonds, d);
        for (const Cell t : cellsOfLine) {
            if (d == t)
                continue;
            around(d);
            around(t);
            eachLeg(d, t, leg);
        }
    }
    layout.reads = rows;
    for (int y = 0; y < rows_; ++y)
        if (rows[y] != 0)
            layout.words.push_back(static_cast<std::uint32_t>(y) << 24 | rows[y]);
    for (int x = 0; x < cols_; ++x) {
        if (cols[x] != 0)
            layout.words.push_back(static_cast<std::uint32_t>(MaxRows + x) << 24 | cols[x]);
        for (std::uint32_t bits = cols[x]; bits != 0; bits &= bits - 1)
            setBit(layout.reads, {x, std::countr_zero(bits)}, true);
    }
    for (const Layout::Stop& stop : layout.stops) {
        setBit(layout.reads, stop.cell, true);
        for (const Cell side : stop.sides)
            if (side.x >= 0)
                setBit(layout.reads, side, true);
    }
    for (const Cell c : cellsOfLine)
        setBit(layout.reads, c, true);
    return layout;
}

// What judging a line reads: the line, the moves, the diamonds' cells, the blocks its layout names,
// and the blocks beside the stops that are empty. Which stops are empty shows in the words before
// the last, so keys alike up to there are laid out alike.
void LineBound::judgementKey(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                             KeyTable::Key& key) const {
    const Layout& layout = layoutOf(entry & 0xffff, diamonds);
    key.clear();
    key.push_back((entry & 0xffff) | static_cast<std::uint32_t>(moves) << 16);
    key.push_back(layout.diamonds);
    for (const std::uint32_t word : layout.words) {
        key.push_back(board_.word(word >> 24) & word);
    }
    std::uint32_t sides = 1; // a leading bit, so that no empty stop goes unseen
    for (const Layout::Stop& stop : layout.stops) {
        if (board_.at(stop.cell) != CellEmpty)
            continue;
        for (const Cell side : stop.sides)
            sides = sides << 1 | static_cast<std::uint32_t>(side.x >= 0 && board_.holdsBlock(side));
        if (sides >> 28 != 0) {
            key.push_back(sides);
            sides = 1;
        }
    }
    key.push_back(sides);
}

// routes: gets the routes that bring the line within reach if one of them is there, unless it is
// in reach without them, when there are none.
std::uint32_t LineBound::judgeLine(std::uint32_t entry, const std::vector<Cell>& diamonds,
                                   int moves, Reads* nearing, int fewestGrey,
                                   std::vector<RouteQuery>* routes) const {
    if (routes != nullptr)
        routes->clear();
    const Line& line = lines_[entry & 0xffff];
    std::array<int, 3> lineBlocks{};
    int blocked = 0;
    for (const Cell c : line)
        if (board_.holdsBlock(c))
            lineBlocks[static_cast<std::size_t>(blocked++)] = board_.indexOf(c);
    if (nearing != nullptr)
        for (const Cell c : line)
            setBit(nearing->crossed, c, true);
    // claim 5: each of the line's blocks takes a grey hit.
    const int lineGrey = std::max(blocked, fewestGrey);
    if (const std::optional<bool> plain = plainly(entry, lineGrey, moves))
        return *plain ? InReach : OutOfReach;
    std::array<CellBits, 3> mayHold;
    for (std::size_t i = 0; i < 3 && i < diamonds.size(); ++i)
        mayHold[i] = mayHoldOf(line, diamonds, diamonds[i]);
    // Each diamond's ways to each cell, worked out when an order of them is short enough:
    // whether they need anything (1), or all they need (2).
    std::array<std::array<Ways, 3>, 3> ways; // [diamond][cell]
    std::array<std::array<int, 3>, 3> known{};
    for (const auto& order : Orders) {
        const int sum = flightsOf(diamonds, line, order);
        if (sum + lineGrey > moves)
            continue;
        std::array<const Ways*, 3> taken{};
        for (std::size_t j = 0; j < 3; ++j) {
            const auto i = static_cast<std::size_t>(order[j]);
            const int asked = sum == moves && nearing == nullptr ? 1 : 2;
            if (known[i][j] < asked) {
                waysOf(board_, diamonds[i], line[j], mayHold[i], asked == 1, ways[i][j]);
                known[i][j] = asked;
            }
            taken[j] = &ways[i][j];
        }
        if (sum + extraMoves(board_, taken, lineBlocks, blocked, moves - sum, nearing, fewestGrey,
                             routes, routesFound_) <=
            moves) {
            if (routes != nullptr)
                routes->clear();
            return InReach;
        }
    }
    return OutOfReach;
}

} // namespace quandor::solver
