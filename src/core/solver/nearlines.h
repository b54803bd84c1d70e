// The near lines of the positions on the search's path: after a hit, only the lines in reach
// with one move more before it are judged, and only where the hit changed what they read
// (docs/solver.md, claims 10 to 14).
#pragma once

#include "core/solver/caches.h"
#include "core/solver/linebound.h"

#include <cstdint>
#include <vector>

namespace quandor::solver {

class NearLines {
public:
    explicit NearLines(const LineBound& bound) : bound_(bound) {}

    struct Near {
        std::uint32_t entry;
        bool inReach;
        // The cells that looking for the routes its judgement rests on read, if it rests on any,
        // and those of them whose emptying or filling may bring a route where none was
        // (routeWithin).
        CellBits routeReads{};
        Reads routeNearing{};
        // What judging it reads as the board stands, worked out before the first grey hit
        // (prepare): most positions are left by diamonds' hits alone, or by none.
        bool readsKnown = false;
        Reads reads{};
        // For a line out of reach, the cells that may bring it within reach, worked out before
        // the first grey hit that changes a cell it reads (prepare).
        bool nearingKnown = false;
        Reads nearing{};
        // The grey hits on a target off the line judge it alike when they land on no cell it
        // reads, for the cells read change only with the blocks on the line: the targets so
        // judged, and those that left it in reach.
        CellBits judged{};
        CellBits judgedInReach{};

        bool changed(Cell target, Cell landing) const {
            return isSet(reads.crossed, target) || isSet(reads.stops, target) ||
                   isSet(reads.crossed, landing) || isSet(reads.stops, landing) ||
                   isSet(routeReads, target) || isSet(routeReads, landing);
        }
        // For a line out of reach: whether the hit may bring it within reach; landing is the
        // target for a break.
        bool nearer(Cell target, Cell landing) const {
            const Reads& cells = nearingKnown ? nearing : reads;
            return isSet(cells.crossed, target) || isSet(routeNearing.crossed, target) ||
                   (landing != target &&
                    (isSet(cells.stops, landing) || isSet(routeNearing.stops, landing)));
        }
    };

    // The near lines of one position of the search's path.
    struct Before {
        explicit Before(std::size_t siblingSlots) : siblings(siblingSlots) {}

        bool known = false; // whether the near lines are known; else every line is in reach
        std::vector<Near> near;
        // Verdicts on near lines after a hit, for the positions this one leads to by a grey hit.
        Siblings siblings;
        // The parent's, when a grey hit led here, and the cells it changed.
        Siblings* shared = nullptr;
        Cell hitTarget;
        Cell hitLanding;
    };

    // The near lines of a position with moves + 1 left, out of its shortlist for them.
    void before(const LineBound::Shortlist& list, const std::vector<Cell>& diamonds, int moves,
                Before& before) const;
    // The near lines of a position reached by a hit from one whose near lines are known: only
    // those can be near here. moves: as for before(). For a grey hit, target and landing are the
    // cells it changed.
    void inherit(Before& parent, const std::vector<Cell>& diamonds, int moves, bool diamondsMoved,
                 Cell target, Cell landing, Before& before) const;

    // Before a grey hit that changes the two cells, as the board stands: works out what the near
    // lines read, and the cells that may bring those out of reach within reach, where the hit may
    // need them.
    void prepare(Before& before, const std::vector<Cell>& diamonds, int moves, Cell target,
                 Cell landing) const;
    // Whether some line may be made within moves after a grey hit; the near lines are known.
    bool reachableAfter(Before& before, const std::vector<Cell>& diamonds, int moves, Cell target,
                        Cell landing) const;
    // Whether some line may be made within moves after a diamond's hit, the diamonds as they
    // stand after it; the near lines are known.
    bool reachableMoved(const Before& before, const std::vector<Cell>& diamonds, int moves) const;

    // Whether the near lines are known and none is in reach within moves.
    static bool outOfReach(const Before& before);
    // For a position out of reach: the cells whose emptying (crossed) or filling (stops) may
    // bring a near line within reach within moves (claim 12). False when no line does.
    bool nearingCells(Before& before, const std::vector<Cell>& diamonds, int moves,
                      Reads& cells) const;
    // For a position with a line in reach within moves: the cells whose emptying or filling may
    // bring such a line within reach within moves - 1. False when no line asks for any, as when
    // one is in reach within moves - 1 already.
    bool closingCells(const Before& before, const std::vector<Cell>& diamonds, int moves,
                      Reads& cells) const;

private:
    // lineInReach after a hit from the position before: a sibling's verdict if one stands.
    static constexpr std::uint32_t MovedDiamond = (1u << 18) - 1;
    bool inReachAfter(const Before& before, std::uint32_t entry, const std::vector<Cell>& diamonds,
                      int moves, std::uint32_t hit, bool& routed) const;
    Near nearLine(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves) const;
    void knowNearing(Near& near, const std::vector<Cell>& diamonds, int moves) const;

    const LineBound& bound_;
};

} // namespace quandor::solver
