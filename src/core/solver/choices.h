// The count at the heart of the line bound: for the ways of an order of the diamonds to a line's
// cells, the fewest extra moves over the choices of a way for each diamond (docs/solver.md,
// claims 5 to 9).
#pragma once

#include "core/solver/routes.h"
#include "core/solver/ways.h"

#include <array>
#include <span>
#include <vector>

namespace quandor::solver {

// The fewest extra moves for the diamonds to take the line's cells by the ways given (taken[j]:
// the ways of cell j's diamond), or a number above allowed once it is known to be above.
// lineBlocks: the first blocked cells hold the line's blocks. fewestGrey: 1 to count only the plays
// that make a grey hit, else 0. routes: gets the routes that, if a diamond has one, bring them
// within allowed. nearing: when given, gets instead the cells whose change may bring the count
// within allowed, and scratch serves as the list of routes while working them out.
int extraMoves(const BlockBoard& board, const std::array<const Ways*, 3>& taken,
               const std::array<int, 3>& lineBlocks, int blocked, int allowed, Reads* nearing,
               int fewestGrey, std::vector<RouteQuery>* routes, std::vector<RouteQuery>& scratch);

// Cells of which a hit is to fill one.
struct Fill {
    std::array<int, 4> cells{};
    int count = 0;

    void add(int cell) { cells[static_cast<std::size_t>(count++)] = cell; }
};

// The extra moves of one choice of ways: for each diamond, the index of its way in needs, or
// Neither. Worked out a step at a time, each step one part of the argument.
class ExtraMoves {
public:
    ExtraMoves(const BlockBoard& board, const std::array<const Ways*, 3>& taken,
               const std::array<int, 3>& chosen, const std::array<int, 3>& lineBlocks, int blocked,
               int fewestGrey);

    // The count, or above when it is not fewer. stopper: gets the cells of which one is to be
    // filled to stop a block on a fill, if any. routes and allowed: as for extraMoves.
    int count(int above, Fill* stopper, std::vector<RouteQuery>* routes, int allowed);

private:
    static constexpr std::size_t MostCleared = 3 + 3 * MostClears;

    void takeWays();
    void findEither();
    void findStopSides();
    void listFills();
    int withLeastFlights(int fewest);
    int withMoreFlights(int fewest);

    int greyHits(int greyFills, bool loneKnown);
    bool joins(int clearing, int filling) const;
    RouteQuery routeQuery(std::size_t cell, int flights) const;
    bool routeAsked(int extra, std::span<const RouteQuery> asked);
    void clear(int cell);
    bool isFill(int cell) const;
    bool mayStand(int cell) const;
    bool isEither(int cell) const;
    bool stops(int cell, std::size_t f) const;

    const BlockBoard& board_;
    const std::array<const Ways*, 3>& taken_;
    const std::array<int, 3>& chosen_;
    int fewestGrey_;
    std::vector<RouteQuery>* routes_ = nullptr;
    int allowed_ = 0;

    std::array<int, MostCleared> cleared_; // the line's cells to clear, then the ways'
    int clears_ = 0;
    std::array<int, 3 * 2> fill_;           // the first singleFills_ are set
    std::array<int, 3 * 2> fillEnd_;        // the end of the one leg each stops; -1 for several
    std::array<std::size_t, 3 * 2> fillOf_; // the diamond of that leg
    int singleFills_ = 0;
    // The corners and cells of the line where the diamonds on their short ways stand.
    std::array<int, 3 * 2> stands_;
    std::array<std::size_t, 3 * 2> standOf_;
    int standing_ = 0;
    int offFlights_ = 0; // the fewest flights beyond the diamonds' numbers
    // The rows and columns of the cells and ends of the diamonds off their short ways, and the
    // stops they make on the way with no flight more than offFlights_.
    std::uint32_t offRows_ = 0;
    std::uint32_t offCols_ = 0;
    int offStops_ = 0;
    std::array<std::array<int, 2>, 3> eitherFills_{};
    int eithers_ = 0;
    std::array<const Needs*, 3> wayOf_{}; // each diamond's way, when on one
    // The cells of the line whose diamonds are off both their short ways and the way along.
    std::array<std::size_t, 3> offCells_{};
    int offCount_ = 0;

    int lone_ = 0; // single fills where no diamond off its ways stops
    Fill either_;  // a lone pair of either fills if there is one
    bool eitherLone_ = false;
    Fill stopSides_; // the sides of a fill that nothing stops a block on
    bool stopLone_ = false;
    std::array<Fill, 3 * 2 + 2> fillCells_; // every fill, the lone ones first
    int fills_ = 0;
    int lones_ = 0;
    int lonePairs_ = -1;
    int allPairs_ = -1;
};

} // namespace quandor::solver
