// How far the diamonds are from a line: for each line the diamonds' flights alone leave within
// the moves, a judgement of whether the cells to clear and to fill and the routes leave it within
// them. A position with no line in reach is not searched (docs/solver.md, claims 4 to 9). The
// judgements are kept by all that they read (claim 16).
#pragma once

#include "core/solver/blocks.h"
#include "core/solver/caches.h"
#include "core/solver/internal.h"
#include "core/solver/lines.h"
#include "core/solver/routes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quandor::solver {

class LineBound {
public:
    LineBound(const Board& board, int rows, int cols, const Settings& settings);

    // Takes note of a cell the search changed on the board.
    void refresh(Cell c) { board_.refresh(c); }

    const BlockBoard& board() const { return board_; }
    const Settings& settings() const { return settings_; }
    // A shortlist entry's line.
    const Line& lineOf(std::uint32_t entry) const { return lines_[entry & 0xffff]; }

    // The lines that the diamonds' flights alone leave within moves, fewest flights first. The
    // board does not count: grey hits keep one shortlist.
    struct Shortlist {
        bool always = false;                // every position is in reach
        std::vector<std::uint32_t> entries; // fewest flights << 16 | line
        std::size_t lastFound = 0;          // the entry that showed the last position in reach
    };
    void shortlist(const std::vector<Cell>& diamonds, int moves, Shortlist& list) const;

    // Whether some line may be made within moves, the shortlist's; false when the diamonds are
    // surely too far.
    bool reachable(Shortlist& list, const std::vector<Cell>& diamonds, int moves) const;

    // Whether the line of a shortlist entry may be made within moves. fewestGrey: 1 to judge only
    // the plays that make a grey hit, else 0. routed: set when the answer rests on a diamond's
    // route, which reads more of the board than the judgement. routeReads: gets the cells that
    // looking for the routes read; routeNearing: those of them whose change may bring a route.
    bool lineInReach(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                     int fewestGrey = 0, bool* routed = nullptr, CellBits* routeReads = nullptr,
                     Reads* routeNearing = nullptr) const;

    // The cells that judging the line within moves reads as the board stands, but not what
    // looking for its routes reads.
    Reads readCells(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves) const;

    // For a line out of reach: the cells whose emptying (crossed) or filling (stops) may bring it
    // within reach.
    void nearingCells(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                      Reads& nearing) const;

    // Every cell a judgement of the line may read, for the diamonds as they stand.
    const CellBits& layoutReads(std::uint32_t line, const std::vector<Cell>& diamonds) const {
        return layoutOf(line, diamonds).reads;
    }

    // The shortlist entry of a line for the diamonds as they stand.
    std::uint32_t entryOf(std::uint32_t entry, const std::vector<Cell>& diamonds) const {
        const std::uint32_t line = entry & 0xffff;
        return static_cast<std::uint32_t>(fewestFlights(diamonds, lines_[line])) << 16 | line;
    }

private:
    // A line's judgement: in reach, or out of reach unless a diamond has one of the routes it
    // names, which read more of the board than the judgement's key holds.
    static constexpr std::uint32_t OutOfReach = 0;
    static constexpr std::uint32_t InReach = 1;
    // Marks the key of a line's nearing cells apart from the key of its judgement.
    static constexpr std::uint32_t NearingKey = 1u << 31;
    // Marks the key of the judgement of the plays that make a grey hit.
    static constexpr std::uint32_t GreyKey = 1u << 30;

    // What judging a line reads, the board aside, for the diamonds as they stand: the blocks on
    // the legs of the diamonds' short ways and ways along to its cells (which take in the cells
    // themselves), from the cell behind each leg to the cell beyond it, the blocks beside each
    // diamond and each cell it is to take (endsClears), and the sides of each cell beyond a leg
    // where no diamond on its way stands, which stop a block landing there when it is empty.
    struct Layout {
        std::uint32_t line = ~0u;
        std::uint32_t diamonds = 0;
        std::vector<std::uint32_t> words; // a row, or MaxRows + a column, << 24 | the cells read
        struct Stop {
            Cell cell;
            std::array<Cell, 4> sides; // x -1 off the stage
        };
        std::vector<Stop> stops;
        CellBits stopCells; // the cells of stops
        CellBits reads;     // every cell the key may read
    };

    static std::optional<bool> plainly(std::uint32_t entry, int blocked, int moves);
    std::uint32_t judgement(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                            int fewestGrey, const RouteQuery*& routes) const;
    std::uint32_t judgeLine(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                            Reads* nearing, int fewestGrey = 0,
                            std::vector<RouteQuery>* routes = nullptr) const;
    const Layout& layoutOf(std::uint32_t line, const std::vector<Cell>& diamonds) const;
    void judgementKey(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                      KeyTable::Key& key) const;
    void checkKept(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                   int fewestGrey, std::uint32_t verdict, const RouteQuery* routes) const;

    const Settings& settings_;
    BlockBoard board_;
    int rows_;
    int cols_;
    std::vector<Line> lines_;
    mutable Judgements judged_;
    mutable std::vector<RouteQuery> routesFound_; // by the judgement being made
    mutable Nearings nearings_;
    mutable KeyTable::Key key_;           // the key of the line being judged
    mutable std::vector<Layout> layouts_; // by line and diamonds
    mutable std::size_t layoutMisses_ = 0;
};

} // namespace quandor::solver
