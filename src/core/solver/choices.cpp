// The choices of ways and the count of each (ExtraMoves), one step of the argument a method.
#include "core/solver/choices.h"

#include <algorithm>
#include <cstdlib>

namespace quandor::solver {

namespace {

// The choices to try for each of the three diamonds: the index of its way in needs, or
// Neither.
struct Choices {
    std::array<std::array<int, 3>, 3> options{};
    std::array<int, 3> counts{};

    void offer(std::size_t diamond, int option) {
        options[diamond][static_cast<std::size_t>(counts[diamond]++)] = option;
    }
    // Calls visit with every choice of one option a diamond, until it returns true.
    template <class Visit> void each(Visit visit) const {
        std::array<int, 3> pick{};
        for (pick[0] = 0; pick[0] < counts[0]; ++pick[0])
            for (pick[1] = 0; pick[1] < counts[1]; ++pick[1])
                for (pick[2] = 0; pick[2] < counts[2]; ++pick[2])
                    if (visit(std::array<int, 3>{options[0][static_cast<std::size_t>(pick[0])],
                                                 options[1][static_cast<std::size_t>(pick[1])],
                                                 options[2][static_cast<std::size_t>(pick[2])]}))
                        return;
    }
};

// A floor under ExtraMoves::count, cheap enough to pass over most choices without it: the flights
// beyond the diamonds' numbers, and the most cells to clear that one way or the line holds.
int leastExtraMoves(const std::array<const Ways*, 3>& taken, const std::array<int, 3>& chosen,
                    int blocked) {
    int offFlights = 0;
    int clears = blocked;
    for (std::size_t j = 0; j < 3; ++j) {
        offFlights += flightsOff(*taken[j], chosen[j]);
        if (taken[j]->flights > 0 && chosen[j] != Neither)
            clears = std::max(clears, taken[j]->needs[static_cast<std::size_t>(chosen[j])].clears);
    }
    return offFlights + clears;
}

// For a diamond off its short ways: the fewest blocks, beyond the first count cells of
// cleared, that its first and last flights need gone as the board stands. The first leaves
// its cell one way, with the player's cell behind it and the cell ahead empty; the last comes
// to its end one way, through the cell before it or from there. Around cells two apart or
// nearer the two may share a block, and the more of the two counts; around no cell can it
// leave, and then no flight at all takes it off.
template <std::size_t N>
int endsClears(const BlockBoard& board, const Ways& ways, const std::array<int, N>& cleared,
               int count) {
    const auto block = [&](Cell c) {
        return static_cast<int>(board.holdsBlock(c) &&
                                std::find(cleared.begin(), cleared.begin() + count,
                                          board.indexOf(c)) == cleared.begin() + count);
    };
    constexpr int Never = MaxRows + MaxCols;
    int leave = Never;
    int arrive = Never;
    for (int d = 0; d < 4; ++d) {
        const Cell behind = neighbour(ways.from, d ^ 1);
        const Cell ahead = neighbour(ways.from, d);
        if (board.onStage(behind) && board.onStage(ahead))
            leave = std::min(leave, block(behind) + block(ahead));
        if (const Cell before = neighbour(ways.to, d ^ 1); board.onStage(before))
            arrive = std::min(arrive, block(before));
    }
    const bool apart = std::abs(ways.from.x - ways.to.x) + std::abs(ways.from.y - ways.to.y) > 2;
    return apart ? leave + arrive : std::max(leave, arrive);
}

// The most pairs of one of the cells to clear and one of the first count fills that a
// flight joins, no cell or fill in two pairs (a bipartite matching, grown a path at a time).
template <class Joins> int pairsOf(int clears, int count, Joins joins) {
    std::array<int, 3 + 3 * MostClears> pairedWith; // each cell's fill, or -1
    std::fill_n(pairedWith.begin(), clears, -1);
    std::array<bool, 3 + 3 * MostClears> tried;
    const auto pairUp = [&](const auto& self, int f) -> bool {
        for (int c = 0; c < clears; ++c) {
            const auto at = static_cast<std::size_t>(c);
            if (tried[at] || !joins(c, f))
                continue;
            tried[at] = true;
            if (pairedWith[at] < 0 || self(self, pairedWith[at])) {
                pairedWith[at] = f;
                return true;
            }
        }
        return false;
    };
    int pairs = 0;
    for (int f = 0; f < count; ++f) {
        std::fill_n(tried.begin(), clears, false);
        pairs += pairUp(pairUp, f);
    }
    return pairs;
}

// claims 11 and 12. For the ways of an order that need more than allowed extra moves: the least
// they need,
// and in nearing the needs of every choice that needs one more than allowed. A grey hit takes
// at most one from each count of a choice, and only by clearing a cell it needs cleared or
// filling one it needs filled, or a side that stops a block on one, so only those can bring
// the order within allowed; for a diamond off its ways, a block beside it or its cell too.
// Every choice is tried here, for a hit may make a free way need something.
int nearingChoices(const BlockBoard& board, const std::array<const Ways*, 3>& taken,
                   const std::array<int, 3>& lineBlocks, int blocked, int allowed, Reads& nearing,
                   std::vector<RouteQuery>& routesFound) {
    Choices choices;
    for (std::size_t j = 0; j < 3; ++j) {
        if (taken[j]->flights == 0) {
            choices.offer(j, 0);
            continue;
        }
        for (std::size_t w = 0; w < 2; ++w)
            if (taken[j]->needs[w].possible)
                choices.offer(j, static_cast<int>(w));
        choices.offer(j, Neither);
    }
    int fewest = allowed + 2;
    choices.each([&](const std::array<int, 3>& chosen) {
        if (leastExtraMoves(taken, chosen, blocked) > allowed + 1)
            return false;
        Fill stopper;
        routesFound.clear();
        const int extra = ExtraMoves(board, taken, chosen, lineBlocks, blocked, 0)
                              .count(allowed + 2, &stopper, &routesFound, allowed + 1);
        fewest = std::min(fewest, extra);
        // A grey hit that opens a route may take one from a count of its choice as well; what
        // opens a route is in the cells of NearLines::Near::routeNearing.
        const bool near = extra <= allowed + 1 || !routesFound.empty();
        for (int i = 0; near && i < stopper.count; ++i)
            setBit(nearing.stops, board.cellAt(stopper.cells[static_cast<std::size_t>(i)]), true);
        for (std::size_t k = 0; near && k < 3; ++k) {
            if (taken[k]->flights > 0 && chosen[k] == Neither) {
                board.addAround(nearing.crossed, taken[k]->from);
                board.addAround(nearing.crossed, taken[k]->to);
            }
            if (taken[k]->flights == 0 || chosen[k] == Neither)
                continue;
            const Needs& way = taken[k]->needs[static_cast<std::size_t>(chosen[k])];
            for (int i = 0; i < way.clears; ++i)
                setBit(nearing.crossed, board.cellAt(way.clear[static_cast<std::size_t>(i)]), true);
            for (int i = 0; i < way.fills; ++i)
                setBit(nearing.stops, board.cellAt(way.fill[static_cast<std::size_t>(i)]), true);
            for (const int cell : way.eitherFill)
                if (cell >= 0)
                    setBit(nearing.stops, board.cellAt(cell), true);
        }
        return false;
    });
    return fewest;
}

} // namespace

int extraMoves(const BlockBoard& board, const std::array<const Ways*, 3>& taken,
               const std::array<int, 3>& lineBlocks, int blocked, int allowed, Reads* nearing,
               int fewestGrey, std::vector<RouteQuery>* routes, std::vector<RouteQuery>& scratch) {
    // Each diamond takes one of its short ways, or the way of two flights along (index 1 of
    // a diamond one flight away), or neither (index 2), which needs nothing but flights
    // more; a diamond on its cell stays.
    // Most positions searched are close to the limit: none to spare needs a way without
    // needs for every diamond.
    if (nearing != nullptr)
        return nearingChoices(board, taken, lineBlocks, blocked, allowed, *nearing, scratch);
    if (allowed == 0) {
        bool free = blocked == 0;
        for (std::size_t j = 0; free && j < 3; ++j) {
            const Ways& ways = *taken[j];
            bool freeWay = ways.flights == 0;
            for (int w = 0; w < ways.flights; ++w) {
                const Needs& way = ways.needs[static_cast<std::size_t>(w)];
                freeWay |= way.possible && way.clears == 0 && way.fills == 0;
            }
            free = freeWay;
        }
        return free && fewestGrey == 0 ? 0 : 1;
    }
    // claim 9: a way without needs costs no more than any other choice, and the way along without
    // needs no more than neither: the others are left out. A choice of more flights lets
    // the diamonds off their ways stop on more cells, and the count with as many flights
    // more for a free way, or a diamond that stays, lets them stop there too
    // (ExtraMoves). So the least over the choices tried is the least over all, and it
    // grows with the cells to clear and to fill, as the count of each choice does.
    Choices choices;
    for (std::size_t j = 0; j < 3; ++j) {
        const Ways& ways = *taken[j];
        const auto offer = [&](int option) { choices.offer(j, option); };
        if (ways.flights == 0 || isFree(ways.needs[0])) {
            offer(0);
            continue;
        }
        if (ways.flights == 2 && isFree(ways.needs[1])) {
            offer(1);
            continue;
        }
        for (std::size_t w = 0; w < 2; ++w)
            if (ways.needs[w].possible)
                offer(static_cast<int>(w));
        if (ways.flights == 2 || !isFree(ways.needs[1]))
            offer(Neither);
    }
    int fewest = 3 + std::max(blocked, fewestGrey);
    choices.each([&](const std::array<int, 3>& chosen) {
        if (leastExtraMoves(taken, chosen, blocked) >= fewest)
            return false;
        fewest = std::min(fewest, ExtraMoves(board, taken, chosen, lineBlocks, blocked, fewestGrey)
                                      .count(fewest, nullptr, routes, allowed));
        return fewest <= allowed;
    });
    return fewest;
}

ExtraMoves::ExtraMoves(const BlockBoard& board, const std::array<const Ways*, 3>& taken,
                       const std::array<int, 3>& chosen, const std::array<int, 3>& lineBlocks,
                       int blocked, int fewestGrey)
    : board_(board), taken_(taken), chosen_(chosen), fewestGrey_(fewestGrey) {
    for (int i = 0; i < blocked; ++i)
        clear(lineBlocks[static_cast<std::size_t>(i)]);
}

int ExtraMoves::count(int above, Fill* stopper, std::vector<RouteQuery>* routes, int allowed) {
    routes_ = routes;
    allowed_ = allowed;
    takeWays();
    // Every count below takes at least these.
    if (offFlights_ + std::max(clears_, fewestGrey_) >= above)
        return above;
    findEither();
    findStopSides();
    if (stopper != nullptr)
        *stopper = stopSides_;
    listFills();
    return withMoreFlights(withLeastFlights(above));
}

void ExtraMoves::clear(int cell) {
    if (std::find(cleared_.begin(), cleared_.begin() + clears_, cell) == cleared_.begin() + clears_)
        cleared_[static_cast<std::size_t>(clears_++)] = cell;
}

// The cells to clear and to fill of each diamond's way, where the diamonds on their short ways
// stand, and the flights and stops of those off them (claims 5 and 6).
void ExtraMoves::takeWays() {
    const auto stand = [&](Cell c, std::size_t diamond) {
        stands_[static_cast<std::size_t>(standing_)] = board_.indexOf(c);
        standOf_[static_cast<std::size_t>(standing_++)] = diamond;
    };
    const auto offWay = [&](const Ways& ways, int stops) {
        offRows_ |= 1u << ways.from.y | 1u << ways.to.y;
        offCols_ |= 1u << ways.from.x | 1u << ways.to.x;
        offStops_ += stops;
    };
    for (std::size_t j = 0; j < 3; ++j) {
        const Ways& ways = *taken_[j];
        const int off = flightsOff(ways, chosen_[j]);
        offFlights_ += off;
        if (ways.flights == 0)
            continue;
        if (chosen_[j] == Neither) {
            offWay(ways, 2);
            offCells_[static_cast<std::size_t>(offCount_++)] = j;
            continue;
        }
        if (off > 0) { // the way along
            offWay(ways, 1);
        } else {
            stand(ways.to, j);
            if (ways.flights == 2)
                stand(chosen_[j] == 0 ? Cell{ways.to.x, ways.from.y} : Cell{ways.from.x, ways.to.y},
                      j);
        }
        const Needs& way = ways.needs[static_cast<std::size_t>(chosen_[j])];
        wayOf_[j] = &way;
        for (int i = 0; i < way.clears; ++i)
            clear(way.clear[static_cast<std::size_t>(i)]);
        for (int i = 0; i < way.fills; ++i) {
            const int cell = way.fill[static_cast<std::size_t>(i)];
            const auto known = std::find(fill_.begin(), fill_.begin() + singleFills_, cell);
            if (known != fill_.begin() + singleFills_) {
                fillEnd_[static_cast<std::size_t>(known - fill_.begin())] = -1;
                continue;
            }
            fillEnd_[static_cast<std::size_t>(singleFills_)] =
                way.fillEnd[static_cast<std::size_t>(i)];
            fillOf_[static_cast<std::size_t>(singleFills_)] = j;
            fill_[static_cast<std::size_t>(singleFills_++)] = cell;
        }
        if (way.eitherFill[0] >= 0)
            eitherFills_[static_cast<std::size_t>(eithers_++)] = way.eitherFill;
    }
    lone_ = static_cast<int>(std::count_if(fill_.begin(), fill_.begin() + singleFills_,
                                           [&](int cell) { return !mayStand(cell); }));
}

bool ExtraMoves::isFill(int cell) const {
    return std::find(fill_.begin(), fill_.begin() + singleFills_, cell) !=
           fill_.begin() + singleFills_;
}

// Whether a diamond off its short ways may stop there with no flight more than the least: on
// the rows and columns of its cell and its end (claim 6).
bool ExtraMoves::mayStand(int cell) const {
    return (offRows_ >> (cell / board_.cols()) & 1) != 0 ||
           (offCols_ >> (cell % board_.cols()) & 1) != 0;
}

bool ExtraMoves::isEither(int cell) const {
    for (int i = 0; i < eithers_; ++i)
        for (const int side : eitherFills_[static_cast<std::size_t>(i)])
            if (side == cell)
                return true;
    return false;
}

// Cells on either side of two ends may be one cell: however many, they ask one fill more
// (claim 5).
void ExtraMoves::findEither() {
    for (int i = 0; i < eithers_ && !eitherLone_; ++i) {
        const auto& cells = eitherFills_[static_cast<std::size_t>(i)];
        if (!isFill(cells[0]) && !isFill(cells[1])) {
            either_ = {};
            either_.add(cells[0]);
            either_.add(cells[1]);
            eitherLone_ = !mayStand(cells[0]) && !mayStand(cells[1]);
        }
    }
}

// Whether a block flying onto fill f stops against cell (claim 7): another fill, or a corner or
// cell of the line where a diamond on its short way stands, but not the end of the leg that the
// fill stops, unless another diamond stands there too: that diamond gets there after it.
bool ExtraMoves::stops(int cell, std::size_t f) const {
    if (isFill(cell) || isEither(cell))
        return true;
    for (int k = 0; k < standing_; ++k)
        if (stands_[static_cast<std::size_t>(k)] == cell &&
            (cell != fillEnd_[f] || standOf_[static_cast<std::size_t>(k)] != fillOf_[f]))
            return true;
    return false;
}

// A block lands on a fill only against something beyond it: the edge, a cell occupied now, or
// one that stops. A fill with none of these on any side needs one of its sides filled before;
// however many, they ask one fill more (claim 7).
void ExtraMoves::findStopSides() {
    for (std::size_t f = 0; f < static_cast<std::size_t>(singleFills_) && !stopLone_; ++f) {
        Fill sides;
        bool stopped = false;
        bool lonely = true;
        for (int d = 0; d < 4; ++d) {
            const Cell side = neighbour(board_.cellAt(fill_[f]), d);
            stopped = !board_.onStage(side) || board_.at(side) != CellEmpty ||
                      stops(board_.indexOf(side), f);
            if (stopped)
                break;
            sides.add(board_.indexOf(side));
            lonely &= !mayStand(board_.indexOf(side));
        }
        if (!stopped && (stopSides_.count == 0 || lonely)) {
            stopSides_ = sides;
            stopLone_ = lonely;
        }
    }
}

// The fills as sets of cells of which one is filled, the lone ones first: those where no diamond
// off its short ways stops with no flight more than the least.
void ExtraMoves::listFills() {
    for (const bool lonely : {true, false}) {
        for (int i = 0; i < singleFills_; ++i) {
            if (mayStand(fill_[static_cast<std::size_t>(i)]) != lonely)
                fillCells_[static_cast<std::size_t>(fills_++)].add(
                    fill_[static_cast<std::size_t>(i)]);
        }
        if (either_.count > 0 && eitherLone_ == lonely)
            fillCells_[static_cast<std::size_t>(fills_++)] = either_;
        if (stopSides_.count > 0 && stopLone_ == lonely)
            fillCells_[static_cast<std::size_t>(fills_++)] = stopSides_;
    }
    lones_ = lone_ + eitherLone_ + stopLone_;
}

// Whether the block on a cell to clear may fly onto one of the cells of a fill. A block held
// behind a diamond flies any way but into it.
bool ExtraMoves::joins(int clearing, int filling) const {
    const int from = cleared_[static_cast<std::size_t>(clearing)];
    const auto held = [&](int to) {
        return std::any_of(wayOf_.begin(), wayOf_.end(), [&](const Needs* way) {
            return way != nullptr && way->heldCell == from &&
                   way->heldToward == directionOf(board_.cellAt(from), board_.cellAt(to));
        });
    };
    const Fill& cells = fillCells_[static_cast<std::size_t>(filling)];
    return std::any_of(cells.cells.begin(), cells.cells.begin() + cells.count,
                       [&](int to) { return board_.mayFly(from, to) && !held(to); });
}

// A grey hit empties a cell to clear and fills a cell at once only when its block flies from the
// one to the other; every other cell to clear or to fill takes a hit of its own. So greyFills
// grey fills take, with the cells to clear, at least their sum less the most pairs of one of each
// that a flight joins. Which fills the diamonds make is not known: the pairs are counted over the
// lone fills, which only grey hits make, and one more for every other grey fill, or over all the
// fills (claim 7).
int ExtraMoves::greyHits(int greyFills, bool loneKnown) {
    if (clears_ == 0 || greyFills == 0)
        return std::max({clears_, greyFills, fewestGrey_});
    const auto joined = [this](int clearing, int filling) { return joins(clearing, filling); };
    if (allPairs_ < 0)
        allPairs_ = pairsOf(clears_, fills_, joined);
    int pairs = std::min(allPairs_, greyFills);
    if (loneKnown) {
        if (lonePairs_ < 0)
            lonePairs_ = pairsOf(clears_, lones_, joined);
        pairs = std::min(pairs, lonePairs_ + greyFills - lones_);
    }
    return std::max(clears_ + greyFills - pairs, fewestGrey_);
}

// A route for the diamond of a cell of the line off its short ways; the others on the way along
// may stand anywhere on its row or column.
RouteQuery ExtraMoves::routeQuery(std::size_t cell, int flights) const {
    RouteQuery route;
    route.from = static_cast<std::int16_t>(board_.indexOf(taken_[cell]->from));
    route.to = static_cast<std::int16_t>(board_.indexOf(taken_[cell]->to));
    route.flights = static_cast<std::uint8_t>(flights);
    for (std::size_t j = 0; j < 3; ++j) {
        const Ways& ways = *taken_[j];
        if (ways.flights == 1 && chosen_[j] == 1) { // the way along
            if (ways.from.y == ways.to.y)
                route.rows |= static_cast<std::uint16_t>(1u << ways.from.y);
            else
                route.columns |= 1u << ways.from.x;
        }
    }
    return route;
}

// Names the routes, all of which the count asks for, where they may bring it within allowed,
// and tells whether the count may take one more for them: not without a list to name them in.
bool ExtraMoves::routeAsked(int extra, std::span<const RouteQuery> asked) {
    if (routes_ == nullptr)
        return false;
    bool named = false;
    for (auto at = routes_->begin(); !named && at != routes_->end(); at += at->withNext ? 2 : 1)
        named = std::equal(asked.begin(), asked.end(), at, at + (at->withNext ? 2 : 1));
    if (extra <= allowed_ && !named)
        routes_->insert(routes_->end(), asked.begin(), asked.end());
    return true;
}

// With no flight more than the fewest, the diamonds off their short ways stop only in the rows
// and columns of their cells and ends, and in no more cells than offStops_: the cells to fill
// elsewhere, and beyond, take grey hits (claim 6). A lone diamond off its short ways flies by
// the blocks as they stand, or as one grey hit leaves them, and so do two with no grey hit: then
// a count holds only if each has a route, which the judgement leaves to be looked for apart
// (routesServe), for it reads more of the board. Without one, the play makes a grey hit more
// (claim 8).
int ExtraMoves::withLeastFlights(int fewest) {
    if (offFlights_ + std::max(clears_, lones_) >= fewest)
        return fewest;
    const int greyFills = lones_ + std::max(0, fills_ - lones_ - offStops_);
    const int grey0 = greyHits(greyFills, true);
    int grey = grey0;
    for (std::size_t j = 0; j < 3; ++j)
        if (taken_[j]->flights > 0 && chosen_[j] == Neither)
            grey = std::max(grey, clears_ + endsClears(board_, *taken_[j], cleared_, clears_));
    // The one grey hit, when the count asks for one, empties the cell to clear, or a block beside
    // the lone diamond or its cell, or fills a cell to fill.
    if (offCount_ == 1 && offFlights_ + grey < fewest &&
        (grey == 0 || (grey == 1 && (clears_ == 1 || greyFills > 0 || grey0 == 0)))) {
        RouteQuery route = routeQuery(offCells_[0], 3);
        bool known = true;
        if (grey == 1 && clears_ == 1) {
            route.clears[route.clearCount++] = static_cast<std::int16_t>(cleared_[0]);
        } else if (grey == 1 && greyFills == 0) {
            const Ways& ways = *taken_[offCells_[0]];
            for (const Cell end : {ways.from, ways.to})
                for (int d = 0; d < 4; ++d)
                    if (const Cell side = neighbour(end, d); board_.onStage(side))
                        route.clears[route.clearCount++] =
                            static_cast<std::int16_t>(board_.indexOf(side));
        } else if (grey == 1) {
            for (int f = 0; f < fills_; ++f) {
                const Fill& cells = fillCells_[static_cast<std::size_t>(f)];
                for (int i = 0; i < cells.count; ++i) {
                    known &= route.fillCount < route.fills.size();
                    if (known)
                        route.fills[route.fillCount++] =
                            static_cast<std::int16_t>(cells.cells[static_cast<std::size_t>(i)]);
                }
            }
        }
        if (known)
            grey += routeAsked(offFlights_ + grey, {&route, 1}) ? 1 : 0;
    }
    // Two with no grey hit each fly three times, the other stopping only in the rows and columns
    // of its cell and its end.
    if (offCount_ == 2 && grey == 0 && offFlights_ < fewest) {
        std::array<RouteQuery, 2> pair;
        for (std::size_t k = 0; k < 2; ++k) {
            pair[k] = routeQuery(offCells_[k], 3);
            const Ways& other = *taken_[offCells_[1 - k]];
            pair[k].rows |= static_cast<std::uint16_t>(1u << other.from.y | 1u << other.to.y);
            pair[k].columns |= 1u << other.from.x | 1u << other.to.x;
        }
        pair[0].withNext = true;
        grey += routeAsked(offFlights_, pair) ? 1 : 0;
    }
    return std::min(fewest, offFlights_ + grey);
}

// With x flights more, only the diamonds off their short ways take them, each stopping on one
// cell more, anywhere. But a diamond that stays, or takes a free way, stands for the choices of
// it off its ways too (extraMoves): two flights more or so, stopping in the rows and columns of
// its cell and end, so the fills there are not lone. Leaving a free way of two flights takes one
// flight more, stopping on two cells more: two a flight then (claim 6).
int ExtraMoves::withMoreFlights(int fewest) {
    std::uint32_t freeRows = 0;
    std::uint32_t freeCols = 0;
    bool freeCorner = false;
    for (std::size_t j = 0; j < 3; ++j) {
        const Ways& ways = *taken_[j];
        if (ways.flights > 0 &&
            (chosen_[j] == Neither || !isFree(ways.needs[static_cast<std::size_t>(chosen_[j])])))
            continue;
        freeRows |= 1u << ways.from.y | 1u << ways.to.y;
        freeCols |= 1u << ways.from.x | 1u << ways.to.x;
        freeCorner |= ways.flights == 2;
    }
    const int farLones =
        static_cast<int>(std::count_if(fill_.begin(), fill_.begin() + singleFills_, [&](int cell) {
            return !mayStand(cell) && (freeRows >> (cell / board_.cols()) & 1) == 0 &&
                   (freeCols >> (cell % board_.cols()) & 1) == 0;
        }));
    for (int x = 1; offFlights_ + x < fewest; ++x) {
        const int stops = (freeCorner ? 2 : 1) * x;
        const int greyFills = std::max({0, farLones - stops, fills_ - offStops_ - stops});
        if (offFlights_ + x + std::max(clears_, greyFills) >= fewest)
            continue;
        int grey = greyHits(greyFills, false);
        // One flight more and no grey hit: the lone diamond flies four times at most, and the
        // diamonds on free ways may stand on their rows and columns.
        if (x == 1 && grey == 0 && offCount_ == 1) {
            RouteQuery route = routeQuery(offCells_[0], 4);
            route.rows |= static_cast<std::uint16_t>(freeRows);
            route.columns |= freeCols;
            grey += routeAsked(offFlights_ + x, {&route, 1}) ? 1 : 0;
        }
        fewest = std::min(fewest, offFlights_ + x + grey);
    }
    return fewest;
}

} // namespace quandor::solver
