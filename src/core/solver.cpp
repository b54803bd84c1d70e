#include "core/solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <span>
#include <unordered_map>

namespace quandor {

namespace {

int indexOf(Cell c, int cols) {
    return c.y * cols + c.x;
}

Cell cellAt(int index, int cols) {
    return {index % cols, index / cols};
}

/* ---- Regions: the empty cells the player can walk to, as one bit a cell and a word a row */

using CellBits = std::array<std::uint32_t, MaxRows>;

CellBits emptyCells(const Board& board, int rows, int cols) {
    CellBits empty{};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            empty[r] |= static_cast<std::uint32_t>(board[r][c] == CellEmpty) << c;
    return empty;
}

void setBit(CellBits& bits, Cell c, bool on) {
    bits[c.y] = (bits[c.y] & ~(1u << c.x)) | static_cast<std::uint32_t>(on) << c.x;
}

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

bool isSet(const CellBits& bits, Cell c) {
    return (bits[c.y] >> c.x & 1) != 0;
}

// A set of cells kept by rows and by columns, with the rows that hold any: gone through a row at a
// time, and looked up along a row or a column.
struct CellSet {
    CellBits rows{};
    std::array<std::uint32_t, MaxCols> columns{};
    std::uint32_t inRows = 0;

    void add(Cell c) {
        rows[static_cast<std::size_t>(c.y)] |= 1u << c.x;
        columns[static_cast<std::size_t>(c.x)] |= 1u << c.y;
        inRows |= 1u << c.y;
    }
    // Calls visit with each cell until it returns true.
    template <class Visit> bool any(Visit visit) const {
        for (std::uint32_t ys = inRows; ys != 0; ys &= ys - 1) {
            const int y = std::countr_zero(ys);
            for (std::uint32_t xs = rows[static_cast<std::size_t>(y)]; xs != 0; xs &= xs - 1)
                if (visit(Cell{std::countr_zero(xs), y}))
                    return true;
        }
        return false;
    }
    // The cells before c the way d goes, as bits of its column or its row.
    std::uint32_t before(Cell c, int d) const {
        switch (d) {
        case DirDown:
            return columns[static_cast<std::size_t>(c.x)] & ((1u << c.y) - 1);
        case DirUp:
            return columns[static_cast<std::size_t>(c.x)] & ~((2u << c.y) - 1);
        case DirRight:
            return rows[static_cast<std::size_t>(c.y)] & ((1u << c.x) - 1);
        default:
            return rows[static_cast<std::size_t>(c.y)] & ~((2u << c.x) - 1);
        }
    }
};

// Whether the empty cells beside a cell just filled still meet without it: the empty side
// neighbours all lie on one run of empty cells round the eight cells about it.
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

// The player's region after a hit; empty is the board after it. Most hits only free the target
// beside the player and fill the cell a flying block lands on: the region gains the one and loses
// the other, unless the target opens the way to more cells or the landing cell cuts the region.
// Only then is it flooded again.
CellBits regionAfter(const CellBits& region, const CellBits& empty, int rows, int cols, Cell player,
                     Cell target, Cell landing) {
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
    return after;
}

// Any cell of a region stands for all of it; the smallest index gives each region one name.
int regionName(const CellBits& region, int cols) {
    int r = 0;
    while (region[r] == 0)
        ++r;
    return r * cols + std::countr_zero(region[r]);
}

/* ---- How far a position is from a line

Each move flies at most one diamond, and a diamond changes its row or its column with each flight.
So for a line of three cells and the diamond each cell is to take, a play needs at least the sum
of the diamonds' flights: none for a diamond on its cell, one for a diamond in its cell's row or
column, two otherwise. Call the ways that take no more flights than that the diamond's short ways:
straight to its cell, or by one of the two corners in the row of the one and the column of the
other.

The extra moves of a play, beyond that sum, are grey hits (any block but a diamond) and flights
that diamonds take beyond their own number. A flight needs, at the time it is made: the player's
cell behind the diamond on the stage and empty; the cells it crosses empty; and at its end the
edge or an occupied cell to stop it. As the board stands, a short way may lack some of these:

- a cell to clear: one that holds a grey block or an obstacle. Only a hit on that block empties
  it, so each such cell takes its own grey hit. Every cell of the line that holds one is a cell to
  clear as well.
- a stop to fill: an empty cell where the flight must stop, which is not a cell of the line and
  not a corner of another diamond's short ways to it. No other diamond on its short way ever stands
  there (a diamond on a short way stands where it stands now, on a corner or on its cell), and a
  diamond never stops against itself, so it is filled by a grey hit, which fills one cell, or by a
  diamond off its short ways. A diamond that takes k flights beyond its number stops on at most
  k + 1 <= 2k cells on the way.

A diamond in its cell's row or column that takes exactly two flights has one more way: both
flights run along that row or column, for a first flight off it leaves a second one in another
row or column. So it crosses every cell between it and its cell, and the cell behind it, away
from its cell, is empty at its first flight: the player stands there to hit it towards its cell,
or it flies through there away from it. The blocks on these cells are cells to clear. Its last
flight ends there from one side or the other, so one of the two cells on either side of its cell
must be occupied then. Unless one of them is off the stage, occupied, a stop to fill
already or a cell where another diamond may stand, that is one more cell that only a grey hit or a
diamond off its short ways fills; the cells of several such diamonds may coincide, so they count
one fill together.

So, choosing for each diamond a short way, the way of two flights along, or neither: with K
flights beyond the diamonds' numbers (one for the way along, and at least one, or two for a
diamond in its cell's row or column, for a diamond on neither) and G grey hits, G is at least the
cells to clear, and the grey hits and the diamonds' stops fill the cells to fill. The fewest extra
moves over all such choices is a lower bound: a play of fewer moves would contradict one of these
counts.

When K is just the sum of those least numbers, each diamond off its short ways takes no flight
more than its least: three flights, or the two along. A diamond in its cell's row or column that
takes neither way along nor straight needs three flights too, for two flights by a corner are the
way along. Its first flight leaves its cell along that cell's row or column, and its last reaches
its end along the end's, so it stops on two cells at most (one for the way along), each in the row
or column of its cell or of its end. A cell to fill in none of those rows and columns then takes a
grey hit, and so do the cells to fill beyond the stops the diamonds off their ways make. With x
flights more than the least, only diamonds off their short ways take them (else the play is that
of another choice), each a stop more, anywhere.

A block stops on a cell to fill only against something beyond it, the way it flies: the edge, a
cell occupied as the board stands, another cell to fill, or a corner or cell of the line where a
diamond on its short way stands. Not the end of the leg that the stop is for, unless another
diamond stands there too: its diamond gets there only by the flight that needs the stop. A stop
with none of these on any side needs one of its sides filled first: one more cell to fill, which
may serve several such stops, so they count one together.

A play whose choice has one diamond off its short ways, the others taking short ways, the way
along or staying, and that makes no grey hit, flies that diamond by the blocks as they stand; the
others stand only where a diamond on its way may, or anywhere on the row or column of a way along.
With no flight more than the least, that diamond flies three times. With one more, it flies four
times at most, and a diamond on a free way may also stand anywhere on the rows and columns of its
cell and its end. A play with no flight more and one grey hit, where the count asks for exactly
one, changes the board only where that hit does: it empties the one cell to clear, or a block
beside the diamond or its cell, and that block lands on its row or column before the next block;
or the block nearest to a cell to fill flies there. Each such play needs a route for the diamond
(routeWithin); without one, it makes a grey hit more. So does a play whose choice has two diamonds
off their short ways and the third on its short way, the way along or staying, with no flight more
than the least and no grey hit, unless each of the two has a route by the blocks as they stand:
each flies three times, and the other of the two stands only on the rows and columns of its cell
and its end.

A grey hit empties its target and fills the cell it lands on, in the target's row or column, away
from the player, who stands on the stage. So one grey hit serves a cell to clear and a cell to
fill at once only when its block flies from the one to the other, and G is at least the cells to
clear and the grey fills less the most pairs of the two that one flight joins. Which cells the
diamonds off their ways fill is not known, so the pairs are counted over the cells only grey hits
fill, and one more for each other grey fill, or over all the cells to fill, whichever is fewer. */

using Line = std::array<Cell, 3>;

// The lines a play may end with: three cells in a row or a column, touching the stage's edges at
// most once, for more contacts are a dead end.
std::vector<Line> possibleLines(int rows, int cols) {
    std::vector<Line> lines;
    const auto contacts = [&](Cell c) {
        return (c.y == 0 || c.y == rows - 1) + (c.x == 0 || c.x == cols - 1);
    };
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            for (const int d : {DirRight, DirDown}) {
                const Line line{Cell{x, y}, neighbour({x, y}, d),
                                neighbour(neighbour({x, y}, d), d)};
                if (insideStage(line[2], rows, cols) &&
                    contacts(line[0]) + contacts(line[1]) + contacts(line[2]) <= 1)
                    lines.push_back(line);
            }
        }
    }
    return lines;
}

// The bits from low to high of a row or a column's word; none when high is low - 1.
std::uint32_t bitsFrom(int low, int high) {
    return ((2u << high) - 1) & ~((1u << low) - 1);
}

int flightsBetween(Cell from, Cell to) {
    return from == to ? 0 : from.x == to.x || from.y == to.y ? 1 : 2;
}

/* ---- Tables of whole keys */

// Words kept by keys of words, the keys kept whole, so that two keys are never taken for one.
// The keys lie in chunks, each filled before the next is taken, so that none is ever copied as
// the table grows: a key's place is its chunk << 20 | where it starts in it.
class KeyTable {
public:
    using Key = std::vector<std::uint32_t>;

    // The word kept for the key, or nothing.
    std::uint32_t* find(const Key& key) {
        const std::uint64_t stored = slots_[slotOf(key, hash(key.data(), key.size()))];
        return stored == 0 ? nullptr : placed(stored) + key.size() + 1;
    }

    // Keeps a word for a key not kept yet.
    void add(const Key& key, std::uint32_t word) {
        if (2 * (kept_ + 1) > slots_.size())
            grow();
        const std::uint64_t h = hash(key.data(), key.size());
        const std::size_t need = key.size() + 2;
        if (chunks_.empty() ||
            chunks_.back().size() + need > std::min(chunks_.back().capacity(), MostChunkWords)) {
            const std::size_t size =
                chunks_.empty() ? 1024 : std::min(2 * chunks_.back().capacity(), MostChunkWords);
            chunks_.emplace_back().reserve(std::max(size, need));
            words_ += chunks_.back().capacity();
        }
        std::vector<std::uint32_t>& chunk = chunks_.back();
        const std::uint64_t place = (chunks_.size() - 1) << 20 | chunk.size();
        slots_[slotOf(key, h)] = tag(h) | (place + 1);
        chunk.push_back(static_cast<std::uint32_t>(key.size()));
        chunk.insert(chunk.end(), key.begin(), key.end());
        chunk.push_back(word);
        ++kept_;
    }

    std::size_t size() const { return kept_; }
    std::size_t words() const { return words_; } // the words of the chunks taken

    void clear() {
        chunks_.clear();
        words_ = 0;
        std::fill(slots_.begin(), slots_.end(), 0);
        kept_ = 0;
    }

private:
    static constexpr std::size_t MostChunkWords = std::size_t{1} << 20;

    static std::uint64_t hash(const std::uint32_t* key, std::size_t size) {
        std::uint64_t h = 0x9e3779b97f4a7c15;
        for (std::size_t i = 0; i < size; ++i)
            h = (h ^ key[i]) * 0xff51afd7ed558ccd;
        return h ^ h >> 29;
    }

    // The high half of the hash tells most different keys apart without reading them.
    static std::uint64_t tag(std::uint64_t h) { return h & ~std::uint64_t{0xffffffff}; }

    // Where a stored slot's key starts: its length, then its words.
    std::uint32_t* placed(std::uint64_t stored) {
        const std::uint64_t place = (stored & 0xffffffff) - 1;
        return chunks_[place >> 20].data() + (place & (MostChunkWords - 1));
    }

    // The slot of the key, or the free slot where it belongs.
    std::size_t slotOf(const Key& key, std::uint64_t h) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = h & mask;; s = (s + 1) & mask) {
            const std::uint64_t stored = slots_[s];
            if (stored == 0)
                return s;
            const std::uint32_t* kept = placed(stored);
            if (tag(stored) == tag(h) && kept[0] == key.size() &&
                std::equal(key.begin(), key.end(), kept + 1))
                return s;
        }
    }

    void grow() {
        slots_.assign(slots_.size() * 2, 0);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            const std::vector<std::uint32_t>& chunk = chunks_[c];
            for (std::size_t at = 0; at < chunk.size(); at += chunk[at] + 2) {
                const std::uint64_t h = hash(chunk.data() + at + 1, chunk[at]);
                std::size_t s = h & mask;
                while (slots_[s] != 0)
                    s = (s + 1) & mask;
                slots_[s] = tag(h) | ((c << 20 | at) + 1);
            }
        }
    }

    std::vector<std::vector<std::uint32_t>> chunks_; // each key's length, the key, then its word
    std::size_t words_ = 0;
    std::vector<std::uint64_t> slots_ = std::vector<std::uint64_t>(1024, 0); // place + 1, or 0
    std::size_t kept_ = 0;
};

// A route that a line's judgement rests on (LineBound::routeWithin): the diamond off its ways
// flies from one cell to its cell of the line within flights. The others may stand on the cells
// where a diamond on its way may, and on whole rows and columns; one grey hit may have emptied one
// of the cells to clear, or filled one of the cells to fill.
struct RouteQuery {
    std::int16_t from = 0;
    std::int16_t to = 0;
    std::uint8_t flights = 3;
    bool last = false;     // the last route of a judgement
    bool withNext = false; // serves only together with the route after it
    std::uint16_t rows = 0;
    std::uint32_t columns = 0;
    std::uint8_t clearCount = 0;
    std::array<std::int16_t, 8> clears{};
    std::uint8_t fillCount = 0;
    std::array<std::int16_t, 8> fills{};

    bool operator==(const RouteQuery&) const = default;
};

// Judgements of lines already made, each kept with all that it read: the search meets the same
// diamonds before the same blocks again and again, behind hits elsewhere on the board. A verdict
// kept is a word, its low bit the verdict and the rest where its routes start, plus one.
class Judgements {
public:
    // About 32 MB of keys, and 16 MB of routes, at the most; past that, all are forgotten and
    // judged again when met.
    static constexpr std::size_t MaxWords = std::size_t{8} << 20;
    static constexpr std::size_t MaxRoutes = std::size_t{1} << 19;

    std::optional<std::uint32_t> find(const KeyTable::Key& key, const RouteQuery*& routes) {
        const std::uint32_t* word = table_.find(key);
        if (word == nullptr)
            return std::nullopt;
        routes = (*word >> 1) == 0 ? nullptr : routes_.data() + (*word >> 1) - 1;
        return *word & 1;
    }

    // Keeps the routes too when there are any, and gives where they are now kept.
    const RouteQuery* keep(const KeyTable::Key& key, std::uint32_t verdict,
                           const std::vector<RouteQuery>& routes) {
        if (table_.words() + key.size() + 2 > MaxWords ||
            routes_.size() + routes.size() > MaxRoutes) {
            table_.clear();
            routes_.clear();
        }
        if (routes.empty()) {
            table_.add(key, verdict);
            return nullptr;
        }
        const std::size_t start = routes_.size();
        table_.add(key, verdict | static_cast<std::uint32_t>(start + 1) << 1);
        routes_.insert(routes_.end(), routes.begin(), routes.end());
        routes_.back().last = true;
        return routes_.data() + start;
    }

private:
    KeyTable table_;
    std::vector<RouteQuery> routes_;
};

// The nearing cells of lines already worked out (LineBound::knowNearing), each kept with all that
// its judgement read, a row's two words for each row that has any.
class Nearings {
public:
    // About 32 MB of keys and cells at the most; past that, all are forgotten.
    static constexpr std::size_t MaxWords = std::size_t{4} << 20;

    template <class Reads> bool find(const KeyTable::Key& key, Reads& cells) {
        const std::uint32_t* at = table_.find(key);
        if (at == nullptr)
            return false;
        const std::uint32_t* row = cells_.data() + *at;
        for (std::uint32_t n = *row++; n > 0; --n, row += 2) {
            cells.crossed[row[0] >> 24] |= row[0] & 0xffffff;
            cells.stops[row[0] >> 24] |= row[1];
        }
        return true;
    }

    template <class Reads> void keep(const KeyTable::Key& key, const Reads& cells, int rows) {
        if (table_.words() + key.size() + 2 > MaxWords || cells_.size() + 2 * rows + 1 > MaxWords) {
            table_.clear();
            cells_.clear();
        }
        table_.add(key, static_cast<std::uint32_t>(cells_.size()));
        const std::size_t count = cells_.size();
        cells_.push_back(0);
        for (int r = 0; r < rows; ++r) {
            const auto at = static_cast<std::size_t>(r);
            if ((cells.crossed[at] | cells.stops[at]) == 0)
                continue;
            cells_.push_back(static_cast<std::uint32_t>(r) << 24 | cells.crossed[at]);
            cells_.push_back(cells.stops[at]);
            ++cells_[count];
        }
    }

private:
    KeyTable table_;
    std::vector<std::uint32_t> cells_;
};

class LineBound {
    static constexpr int Orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                         {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    static constexpr int Neither = 2; // a diamond on none of the ways worked out

public:
    LineBound(const Board& board, int rows, int cols)
        : board_(board), rows_(rows), cols_(cols), lines_(possibleLines(rows, cols)) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                refresh({x, y});
    }

    // Takes note of a cell the search changed on the board.
    void refresh(Cell c) {
        // The board's own answer; holdsBlock reads these rows.
        const auto block = static_cast<std::uint32_t>(at(c) != CellEmpty && at(c) != CellDiamond);
        std::uint32_t& row = blocks_[static_cast<std::size_t>(c.y)];
        row = (row & ~(1u << c.x)) | block << c.x;
        std::uint32_t& column = blocks_[static_cast<std::size_t>(MaxRows + c.x)];
        column = (column & ~(1u << c.y)) | block << c.y;
    }

    // The lines that the diamonds' flights alone leave within moves, fewest flights first. The
    // board does not count: grey hits keep one shortlist.
    struct Shortlist {
        bool always = false;                // every position is in reach
        std::vector<std::uint32_t> entries; // fewest flights << 16 | line
        std::size_t lastFound = 0;          // the entry that showed the last position in reach
    };

    void shortlist(const std::vector<Cell>& diamonds, int moves, Shortlist& list) const {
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
            // A line six moves short of the limit is in reach whatever blocks it: three cells
            // to clear, and a flight more for each diamond.
            if (!entries.empty() && static_cast<int>(entries.front() >> 16) + 6 <= moves) {
                list.always = true;
                list.entries.clear();
                return;
            }
            list.entries.insert(list.entries.end(), entries.begin(), entries.end());
        }
    }

    // Whether some line may be made within moves, the shortlist's; false when the diamonds are
    // surely too far. The line that showed the last position in reach is tried first, for most
    // hits change nothing it needs.
    bool reachable(Shortlist& list, const std::vector<Cell>& diamonds, int moves) const {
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

    // Every hit is a move of a play: a play that makes a line within moves after a hit makes it
    // within one move more before it. The bound is below the fewest moves of any play, so a line
    // out of reach within moves + 1 before a hit is out of reach within moves after it, whatever
    // the hit did. Only the lines in reach with one move more than a hit leaves (the near lines)
    // are judged after it.
    //
    // A grey hit leaves the diamonds where they are, empties its target and fills the cell it
    // lands on (none for a break). Judging a line reads only the cells of the line and of its
    // diamonds' ways (readCells): the cells a way crosses, where a block is a cell to clear, and
    // the cells that may stop it, where an empty cell may be a stop to fill: beyond each leg's
    // end, beside the end of the way along, and beside a stop to fill. A near line none of whose
    // cells the hit changed is judged as before. Nor does a hit bring a line nearer unless it
    // empties a cell crossed or fills a cell that may stop a way or a block: emptying a stop can
    // only add a stop to fill, filling a cell crossed only a cell to clear, and the bound never
    // falls as either grows (see extraMoves for the choices it leaves out).
    struct Reads {
        CellBits crossed; // a block here is a cell to clear
        CellBits stops;   // a block here stops a flight
    };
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
    // Verdicts on near lines after a hit, kept for the positions beside the one it was made
    // from: those its parent leads to by another grey hit. The same hit from two of them leaves
    // boards that differ only on the cells the two grey hits changed, so a verdict that read none
    // of them stands for both.
    class Siblings {
    public:
        struct Verdict {
            bool inReach;
            bool routed;
        };

        void forget() { ++generation_; }

        // The verdict kept under key, if it read neither cell.
        std::optional<Verdict> find(std::uint64_t key, Cell first, Cell second) const {
            if (slots_.empty())
                return std::nullopt;
            for (std::size_t i = 0, at = slotOf(key); i < Probes; ++i, at = (at + 1) % Size) {
                const Slot& slot = slots_[at];
                if (slot.generation != generation_)
                    return std::nullopt;
                if (slot.key == key) {
                    if (isSet(slot.reads, first) || isSet(slot.reads, second))
                        return std::nullopt;
                    return slot.verdict;
                }
            }
            return std::nullopt;
        }

        // reads: every cell the verdict read.
        void keep(std::uint64_t key, Verdict verdict, const CellBits& reads) {
            if (slots_.empty())
                slots_.resize(Size);
            for (std::size_t i = 0, at = slotOf(key); i < Probes; ++i, at = (at + 1) % Size) {
                Slot& slot = slots_[at];
                if (slot.generation != generation_ || slot.key == key) {
                    slot = {key, generation_, verdict, reads};
                    return;
                }
            }
        }

    private:
        static constexpr std::size_t Size = 4096;
        static constexpr std::size_t Probes = 4;
        struct Slot {
            std::uint64_t key = 0;
            std::uint32_t generation = 0;
            Verdict verdict{};
            CellBits reads{};
        };

        static std::size_t slotOf(std::uint64_t key) {
            return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15u) >> 52);
        }

        std::vector<Slot> slots_; // made at the first verdict kept
        std::uint32_t generation_ = 1;
    };

    struct Before {
        bool known = false; // whether the near lines are known; else every line is in reach
        std::vector<Near> near;
        // For the positions this one leads to by a grey hit.
        Siblings siblings;
        // The parent's, when a grey hit led here, and the cells it changed.
        Siblings* shared = nullptr;
        Cell hitTarget;
        Cell hitLanding;
    };

    Near nearLine(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves) const {
        Near near{entry, false};
        const RouteQuery* routes = nullptr;
        near.inReach = judgement(entry, diamonds, moves, 0, routes) == InReach ||
                       routesServe(entry, diamonds, routes, &near.routeReads, &near.routeNearing);
        return near;
    }

    // Before a grey hit that changes the two cells, as the board stands: works out what the
    // near lines read, and the cells that may bring those out of reach within reach, where the
    // hit may need them.
    void prepare(Before& before, const std::vector<Cell>& diamonds, int moves, Cell target,
                 Cell landing) const {
        for (Near& near : before.near) {
            if (!near.readsKnown) {
                near.reads = readCells(near.entry, diamonds, moves);
                near.readsKnown = true;
            }
            if (!near.inReach && near.nearer(target, landing))
                knowNearing(near, diamonds, moves);
        }
    }

    // For a position with a line in reach within moves: the cells whose emptying (crossed) or
    // filling (stops) may bring such a line within reach within moves - 1 (see nearingCells).
    // False when no line asks for any, as when one is in reach within moves - 1 already.
    bool closingCells(const Before& before, const std::vector<Cell>& diamonds, int moves,
                      Reads& cells) const {
        cells = {};
        bool any = false;
        for (const Near& near : before.near) {
            if (!near.inReach || lineInReach(near.entry, diamonds, moves - 1))
                continue;
            Near closer{near.entry, false};
            knowNearing(closer, diamonds, moves - 1);
            any = true;
            for (int r = 0; r < rows_; ++r) {
                cells.crossed[r] |= closer.nearing.crossed[r];
                cells.stops[r] |= closer.nearing.stops[r];
            }
        }
        return any;
    }

    // Whether the near lines are known and none is in reach within moves.
    static bool outOfReach(const Before& before) {
        return before.known && std::none_of(before.near.begin(), before.near.end(),
                                            [](const Near& near) { return near.inReach; });
    }

    // For a position out of reach: the cells whose emptying (crossed) or filling (stops) may
    // bring a near line within reach within moves. A grey hit that empties none of the one and
    // lands on none of the other keeps every line out of reach (reachableAfter). Nor does a line
    // that no play of moves + 1 making a grey hit makes need any. False when no line does.
    bool nearingCells(Before& before, const std::vector<Cell>& diamonds, int moves,
                      Reads& cells) const {
        cells = {};
        bool any = false;
        for (Near& near : before.near) {
            if (!lineInReach(near.entry, diamonds, moves + 1, 1))
                continue;
            any = true;
            knowNearing(near, diamonds, moves);
            for (int r = 0; r < rows_; ++r) {
                cells.crossed[r] |= near.nearing.crossed[r] | near.routeNearing.crossed[r];
                cells.stops[r] |= near.nearing.stops[r] | near.routeNearing.stops[r];
            }
        }
        return any;
    }

    // The near lines of a position with moves + 1 left, out of its shortlist for them.
    void before(const Shortlist& list, const std::vector<Cell>& diamonds, int moves,
                Before& before) const {
        before.near.clear();
        before.known = !list.always;
        before.siblings.forget();
        before.shared = nullptr;
        if (list.always)
            return;
        // A line in reach within moves is in reach within one more, and most lines are in
        // neither: one judgement each.
        for (const std::uint32_t entry : list.entries)
            if (lineInReach(entry, diamonds, moves + 1))
                before.near.push_back(nearLine(entry, diamonds, moves));
    }

    // The near lines of a position reached by a hit from one whose near lines are known: only
    // those can be near here. moves: as for before(). For a grey hit, target and landing are the
    // cells it changed.
    void inherit(Before& parent, const std::vector<Cell>& diamonds, int moves, bool diamondsMoved,
                 Cell target, Cell landing, Before& before) const {
        before.near.clear();
        before.known = true;
        before.siblings.forget();
        before.shared = diamondsMoved ? nullptr : &parent.siblings;
        before.hitTarget = target;
        before.hitLanding = landing;
        for (const Near& near : parent.near) {
            const std::uint32_t entry = diamondsMoved ? entryOf(near.entry, diamonds) : near.entry;
            const bool stillNear = diamondsMoved ? lineInReach(entry, diamonds, moves + 1)
                                   : !near.changed(target, landing)
                                       ? near.inReach
                                       : (near.inReach || near.nearer(target, landing)) &&
                                             lineInReach(entry, diamonds, moves + 1);
            if (stillNear)
                before.near.push_back(nearLine(entry, diamonds, moves));
        }
    }

    // Whether some line may be made within moves after a grey hit; the near lines are known.
    bool reachableAfter(Before& before, const std::vector<Cell>& diamonds, int moves, Cell target,
                        Cell landing) const {
        for (const Near& near : before.near)
            if (near.inReach && !near.changed(target, landing))
                return true;
        for (Near& near : before.near) {
            if (!(near.inReach ? near.changed(target, landing) : near.nearer(target, landing)))
                continue;
            const Line& line = lines_[near.entry & 0xffff];
            const bool offLine = std::find(line.begin(), line.end(), target) == line.end();
            const bool noStop = landing == target || !isSet(near.reads.stops, landing);
            const bool alike =
                offLine && noStop && (landing == target || !isSet(near.reads.crossed, landing));
            // Landing on a cell crossed, and on no stop, keeps a line out of reach.
            bool inReach = false;
            if (offLine && noStop && isSet(near.judged, target) &&
                (alike || !isSet(near.judgedInReach, target))) {
                inReach = isSet(near.judgedInReach, target);
            } else {
                bool routed = false;
                inReach = inReachAfter(
                    before, near.entry, diamonds, moves,
                    static_cast<std::uint32_t>(indexOf(target) << 9 | indexOf(landing)), routed);
                if (alike && !routed) {
                    setBit(near.judged, target, true);
                    setBit(near.judgedInReach, target, inReach);
                }
            }
            if (inReach)
                return true;
        }
        return false;
    }

    // lineInReach after a hit from the position before, the diamonds as they stand after it: a
    // sibling's verdict if one stands. hit: the target's cell << 9 | the landing's for a grey hit;
    // for a diamond's, MovedDiamond, as the diamonds before and after it tell what it changed.
    static constexpr std::uint32_t MovedDiamond = (1u << 18) - 1;
    bool inReachAfter(const Before& before, std::uint32_t entry, const std::vector<Cell>& diamonds,
                      int moves, std::uint32_t hit, bool& routed) const {
        if (before.shared == nullptr || diamonds.size() != 3)
            return lineInReach(entry, diamonds, moves, 0, &routed);
        std::uint64_t key = entry & 0xffff;
        for (const Cell c : diamonds)
            key = key << 9 | static_cast<std::uint64_t>(indexOf(c));
        key = key << 18 | hit;
        if (const auto known = before.shared->find(key, before.hitTarget, before.hitLanding)) {
            routed = known->routed;
            return known->inReach;
        }
        CellBits reads{};
        const bool inReach = lineInReach(entry, diamonds, moves, 0, &routed, &reads);
        const CellBits& layoutReads = layoutOf(entry & 0xffff, diamonds).reads;
        for (int y = 0; y < rows_; ++y)
            reads[static_cast<std::size_t>(y)] |= layoutReads[static_cast<std::size_t>(y)];
        if (!isSet(reads, before.hitTarget) && !isSet(reads, before.hitLanding))
            before.shared->keep(key, {inReach, routed}, reads);
        return inReach;
    }

    // Whether some line may be made within moves after a diamond's hit, the diamonds as they
    // stand after it; the near lines are known.
    bool reachableMoved(const Before& before, const std::vector<Cell>& diamonds, int moves) const {
        return std::any_of(before.near.begin(), before.near.end(), [&](const Near& near) {
            bool routed = false;
            return inReachAfter(before, entryOf(near.entry, diamonds), diamonds, moves,
                                MovedDiamond, routed);
        });
    }

private:
    // The cells one short way needs cleared and filled as the board stands. There is room for
    // all of them: the cell behind and the cells crossed on both legs, and a stop after each.
    static constexpr std::size_t MostClears = MaxRows + MaxCols;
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
                        if (visit(
                                std::array<int, 3>{options[0][static_cast<std::size_t>(pick[0])],
                                                   options[1][static_cast<std::size_t>(pick[1])],
                                                   options[2][static_cast<std::size_t>(pick[2])]}))
                            return;
        }
    };

    // The flights of the diamonds to the line's cells, the order naming each cell's diamond.
    static int flightsOf(const std::vector<Cell>& diamonds, const Line& line,
                         const int (&order)[3]) {
        int sum = 0;
        for (std::size_t j = 0; j < 3; ++j)
            sum += flightsBetween(diamonds[static_cast<std::size_t>(order[j])], line[j]);
        return sum;
    }

    static int fewestFlights(const std::vector<Cell>& diamonds, const Line& line) {
        int fewest = 6;
        for (const auto& order : Orders)
            fewest = std::min(fewest, flightsOf(diamonds, line, order));
        return fewest;
    }

    // The shortlist entry of a line for the diamonds as they stand.
    std::uint32_t entryOf(std::uint32_t entry, const std::vector<Cell>& diamonds) const {
        const std::uint32_t line = entry & 0xffff;
        return static_cast<std::uint32_t>(fewestFlights(diamonds, lines_[line])) << 16 | line;
    }

    int at(Cell c) const { return board_[c.y][c.x]; }

    bool onStage(Cell c) const { return insideStage(c, rows_, cols_); }

    bool holdsBlock(Cell c) const {
        return (blocks_[static_cast<std::size_t>(c.y)] >> c.x & 1) != 0;
    }

    // holdsBlock, taking note of the cell read.
    bool holdsBlockRead(Cell c, CellBits& read) const {
        setBit(read, c, true);
        return holdsBlock(c);
    }

    int indexOf(Cell c) const { return c.y * cols_ + c.x; }

    static int directionOf(Cell from, Cell to) {
        return from.x == to.x ? (to.y > from.y ? DirDown : DirUp)
                              : (to.x > from.x ? DirRight : DirLeft);
    }

    // Calls leg with each straight flight of the short ways from a diamond to another cell: the
    // one flight, or both flights by either corner.
    template <class Leg> static void eachLeg(Cell from, Cell to, Leg leg) {
        if (from.x == to.x || from.y == to.y) {
            leg(from, to);
            return;
        }
        for (const Cell corner : {Cell{to.x, from.y}, Cell{from.x, to.y}}) {
            leg(from, corner);
            leg(corner, to);
        }
    }

    // The cells where a diamond may stand on its way to the line: the line's, and the corners of
    // any diamond's short ways to it but flying's, for that one never stops against itself.
    static CellBits mayHoldOf(const Line& line, const std::vector<Cell>& diamonds,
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

    // The cells that judging the line within moves reads as the board stands: its own, and
    // those of the ways (addNeeds, addNeedsAlong) of each diamond to each cell that an order
    // short enough for moves gives it: each leg crossed from the cell behind to its end, the
    // cells that may stop it, and the cells beside the diamond and beside its cell (endsClears);
    // but not what looking for its routes reads (Near::routeReads).
    Reads readCells(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves) const {
        const Line& line = lines_[entry & 0xffff];
        Reads reads{};
        int blocked = 0;
        for (const Cell t : line) {
            setBit(reads.crossed, t, true);
            blocked += holdsBlock(t);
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
                if (onStage(c))
                    setBit(reads.crossed, c, true);
                if (c == to)
                    break;
            }
            const Cell beyond = neighbour(to, d);
            if (!onStage(beyond))
                return;
            setBit(reads.stops, beyond, true);
            // A block lands on a stop to fill against one of the cells about it.
            if (at(beyond) == CellEmpty && isSet(layout.stopCells, beyond))
                for (int e = 0; e < 4; ++e)
                    if (const Cell side = neighbour(beyond, e); e != (d ^ 1) && onStage(side))
                        setBit(reads.stops, side, true);
        };
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t j = 0; j < 3; ++j) {
                const Cell d = diamonds[i];
                const Cell t = line[j];
                const int flights = flightsBetween(d, t);
                if (!judged[i][j] || flights == 0)
                    continue;
                addAround(reads.crossed, d);
                addAround(reads.crossed, t);
                eachLeg(d, t, leg);
                // The way along stops against either cell beside its end.
                if (flights == 1)
                    setBit(reads.stops, neighbour(t, directionOf(t, d)), true);
            }
        }
        return reads;
    }

    // For a line out of reach: the cells whose emptying (crossed) or filling (stops) may bring it
    // within reach; see nearingCells.
    void knowNearing(Near& near, const std::vector<Cell>& diamonds, int moves) const {
        if (near.nearingKnown)
            return;
        near.nearingKnown = true;
        near.nearing = {};
        if (diamonds.size() != 3) {
            judgeLine(near.entry, diamonds, moves, &near.nearing);
            return;
        }
        judgementKey(near.entry, diamonds, moves, key_);
        key_[0] |= NearingKey;
        if (nearings_.find(key_, near.nearing))
            return;
        judgeLine(near.entry, diamonds, moves, &near.nearing);
        nearings_.keep(key_, near.nearing, rows_);
    }

    int blockedOn(const Line& line) const {
        return holdsBlock(line[0]) + holdsBlock(line[1]) + holdsBlock(line[2]);
    }

    // The judgement of a line that its blocks and its fewest flights give alone: with every
    // diamond off its short ways nothing but the line's blocks is needed, and each of those takes
    // a hit at least.
    static std::optional<bool> plainly(std::uint32_t entry, int blocked, int moves) {
        const auto fewest = static_cast<int>(entry >> 16);
        if (fewest + blocked + 3 <= moves)
            return true;
        if (fewest + blocked > moves)
            return false;
        return std::nullopt;
    }

    // fewestGrey: 1 to judge only the plays that make a grey hit, else 0. routed: set when the
    // answer rests on a diamond's route, which reads more of the board than the judgement.
    // routeReads: gets the cells that looking for the routes read.
    bool lineInReach(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                     int fewestGrey = 0, bool* routed = nullptr,
                     CellBits* routeReads = nullptr) const {
        const RouteQuery* routes = nullptr;
        const bool inReach = judgement(entry, diamonds, moves, fewestGrey, routes) == InReach ||
                             routesServe(entry, diamonds, routes, routeReads);
        if (routed != nullptr)
            *routed = routes != nullptr;
        return inReach;
    }

    // A line's judgement: in reach, or out of reach unless a diamond has one of the routes it
    // names, which read more of the board than the judgement's key holds.
    static constexpr std::uint32_t OutOfReach = 0;
    static constexpr std::uint32_t InReach = 1;

    // routes: the routes of a verdict that rests on them, else null; good until the next
    // judgement.
    std::uint32_t judgement(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                            int fewestGrey, const RouteQuery*& routes) const {
        routes = nullptr;
        if (diamonds.size() != 3) {
            const std::uint32_t verdict =
                judgeLine(entry, diamonds, moves, nullptr, fewestGrey, &routesFound_);
            if (!routesFound_.empty()) {
                routesFound_.back().last = true;
                routes = routesFound_.data();
            }
            return verdict;
        }
        if (const std::optional<bool> plain =
                plainly(entry, std::max(blockedOn(lines_[entry & 0xffff]), fewestGrey), moves))
            return *plain ? InReach : OutOfReach;
        judgementKey(entry, diamonds, moves, key_);
        key_[0] |= fewestGrey > 0 ? GreyKey : 0;
        if (const std::optional<std::uint32_t> known = judged_.find(key_, routes))
            return *known;
        const std::uint32_t verdict =
            judgeLine(entry, diamonds, moves, nullptr, fewestGrey, &routesFound_);
        routes = judged_.keep(key_, verdict, routesFound_);
        return verdict;
    }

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

    const Layout& layoutOf(std::uint32_t line, const std::vector<Cell>& diamonds) const {
        std::uint32_t cells = 0;
        for (const Cell d : diamonds)
            cells = cells << 9 | static_cast<std::uint32_t>(indexOf(d));
        const auto slot = [&] {
            return (line * 0x9e3779b1u ^ cells * 0x85ebca6bu) >>
                   (32 - std::countr_zero(layouts_.size()));
        };
        if (const Layout& known = layouts_[slot()]; known.line == line && known.diamonds == cells)
            return known;
        // A small cache serves small boards; one that misses often is made larger.
        if (++layoutMisses_ > 2 * layouts_.size() && layouts_.size() < MostLayouts) {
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
                rows[a.y] |= bitsFrom(std::max(std::min(a.x, b.x), 0),
                                      std::min(std::max(a.x, b.x), cols_ - 1));
            else
                cols[a.x] |= bitsFrom(std::max(std::min(a.y, b.y), 0),
                                      std::min(std::max(a.y, b.y), rows_ - 1));
        };
        const Line& cellsOfLine = lines_[line];
        CellBits mayHold{};
        const auto leg = [&](Cell from, Cell to) {
            const int d = directionOf(from, to);
            const Cell beyond = neighbour(to, d);
            mark(neighbour(from, d ^ 1), beyond);
            if (!onStage(beyond) || isSet(mayHold, beyond) || isSet(layout.stopCells, beyond))
                return;
            setBit(layout.stopCells, beyond, true);
            Layout::Stop stop{beyond, {}};
            for (int e = 0; e < 4; ++e) {
                const Cell c = neighbour(beyond, e);
                stop.sides[static_cast<std::size_t>(e)] = onStage(c) ? c : Cell{-1, 0};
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

    // What judging a line reads: the line, the moves, the diamonds' cells, the blocks its layout
    // names, and the blocks beside the stops that are empty. Which stops are empty shows in the
    // words before the last, so keys alike up to there are laid out alike.
    void judgementKey(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                      KeyTable::Key& key) const {
        const Layout& layout = layoutOf(entry & 0xffff, diamonds);
        key.clear();
        key.push_back((entry & 0xffff) | static_cast<std::uint32_t>(moves) << 16);
        key.push_back(layout.diamonds);
        for (const std::uint32_t word : layout.words) {
            const std::uint32_t at = word >> 24;
            key.push_back(blocks_[at] & word);
        }
        std::uint32_t sides = 1; // a leading bit, so that no empty stop goes unseen
        for (const Layout::Stop& stop : layout.stops) {
            if (at(stop.cell) != CellEmpty)
                continue;
            for (const Cell side : stop.sides)
                sides = sides << 1 | static_cast<std::uint32_t>(side.x >= 0 && holdsBlock(side));
            if (sides >> 28 != 0) {
                key.push_back(sides);
                sides = 1;
            }
        }
        key.push_back(sides);
    }

    // routes: gets the routes that bring the line within reach if one of them is there, unless it
    // is in reach without them, when there are none.
    std::uint32_t judgeLine(std::uint32_t entry, const std::vector<Cell>& diamonds, int moves,
                            Reads* nearing, int fewestGrey = 0,
                            std::vector<RouteQuery>* routes = nullptr) const {
        if (routes != nullptr)
            routes->clear();
        const Line& line = lines_[entry & 0xffff];
        std::array<int, 3> lineBlocks{};
        int blocked = 0;
        for (const Cell c : line)
            if (holdsBlock(c))
                lineBlocks[static_cast<std::size_t>(blocked++)] = indexOf(c);
        if (nearing != nullptr)
            for (const Cell c : line)
                setBit(nearing->crossed, c, true);
        // Each of the line's blocks takes a grey hit.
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
                    waysOf(diamonds[i], line[j], mayHold[i], asked == 1, ways[i][j]);
                    known[i][j] = asked;
                }
                taken[j] = &ways[i][j];
            }
            if (sum + extraMoves(taken, lineBlocks, blocked, moves - sum, nearing, fewestGrey,
                                 routes) <=
                moves) {
                if (routes != nullptr)
                    routes->clear();
                return InReach;
            }
        }
        return OutOfReach;
    }

    void waysOf(Cell from, Cell to, const CellBits& mayHold, bool firstOnly, Ways& ways) const {
        ways.flights = flightsBetween(from, to);
        ways.from = from;
        ways.to = to;
        for (Needs& needs : ways.needs) {
            needs.firstOnly = firstOnly;
            needs.possible = true;
            needs.clears = 0;
            needs.fills = 0;
            needs.eitherFill = {-1, -1};
            needs.heldCell = -1;
        }
        const auto holdBehind = [&](Cell next, Needs& needs) {
            const int d = directionOf(from, next);
            const Cell behind = neighbour(from, d ^ 1);
            if (onStage(behind) && holdsBlock(behind)) {
                needs.heldCell = indexOf(behind);
                needs.heldToward = d;
            }
        };
        if (ways.flights == 1) {
            addNeeds(from, to, mayHold, ways.needs[0]);
            holdBehind(to, ways.needs[0]);
            // The way along takes a flight more, which none to spare leaves out.
            if (!firstOnly) {
                addNeedsAlong(from, to, mayHold, ways.needs[1]);
                holdBehind(to, ways.needs[1]);
            }
        } else if (ways.flights == 2) {
            for (std::size_t w = 0; w < 2; ++w) {
                const Cell corner = w == 0 ? Cell{to.x, from.y} : Cell{from.x, to.y};
                addNeeds(from, corner, mayHold, ways.needs[w]);
                addNeeds(corner, to, mayHold, ways.needs[w]);
                holdBehind(corner, ways.needs[w]);
            }
        }
    }

    // Calls visit with the index of each block on the cells after from up to to, which share a
    // row or a column.
    template <class Visit> void eachBlockAfter(Cell from, Cell to, Visit visit) const {
        if (from.y == to.y) {
            const std::uint32_t on =
                from.x < to.x ? bitsFrom(from.x + 1, to.x) : bitsFrom(to.x, from.x - 1);
            for (std::uint32_t bits = blocks_[static_cast<std::size_t>(to.y)] & on; bits != 0;
                 bits &= bits - 1)
                visit(to.y * cols_ + std::countr_zero(bits));
        } else {
            const std::uint32_t on =
                from.y < to.y ? bitsFrom(from.y + 1, to.y) : bitsFrom(to.y, from.y - 1);
            for (std::uint32_t bits = blocks_[static_cast<std::size_t>(MaxRows + to.x)] & on;
                 bits != 0; bits &= bits - 1)
                visit(std::countr_zero(bits) * cols_ + to.x);
        }
    }

    // Adds what a straight flight from one cell to another needs.
    // mayHold: the cells where another diamond may stand beside where they stand now.
    void addNeeds(Cell from, Cell to, const CellBits& mayHold, Needs& needs) const {
        const int d = directionOf(from, to);
        const auto done = [&needs] { return needs.firstOnly && needs.clears + needs.fills > 0; };
        const auto clear = [&](Cell c) {
            if (!done() && holdsBlock(c) && needs.clears < static_cast<int>(needs.clear.size()))
                needs.clear[static_cast<std::size_t>(needs.clears++)] = indexOf(c);
        };
        const Cell behind = neighbour(from, d ^ 1);
        if (!onStage(behind))
            needs.possible = false;
        else
            clear(behind);
        eachBlockAfter(from, to, [&](int cell) {
            if (!done() && needs.clears < static_cast<int>(needs.clear.size()))
                needs.clear[static_cast<std::size_t>(needs.clears++)] = cell;
        });
        const Cell stop = neighbour(to, d);
        if (!done() && onStage(stop) && at(stop) == CellEmpty && !isSet(mayHold, stop) &&
            needs.fills < static_cast<int>(needs.fill.size())) {
            needs.fillEnd[static_cast<std::size_t>(needs.fills)] = indexOf(to);
            needs.fill[static_cast<std::size_t>(needs.fills++)] = indexOf(stop);
        }
    }

    // What two flights along the row or column from one cell to another need: the cells on the
    // way and the cell behind cleared, and one of the cells on either side of the end filled,
    // unless one of them may stop the diamond already: off the stage, occupied, or a place for
    // another diamond.
    void addNeedsAlong(Cell from, Cell to, const CellBits& mayHold, Needs& needs) const {
        const int d = directionOf(from, to);
        const Cell behind = neighbour(from, d ^ 1);
        if (!onStage(behind))
            needs.possible = false;
        else if (holdsBlock(behind))
            needs.clear[static_cast<std::size_t>(needs.clears++)] = indexOf(behind);
        eachBlockAfter(from, to, [&](int cell) {
            if (needs.clears < static_cast<int>(needs.clear.size()))
                needs.clear[static_cast<std::size_t>(needs.clears++)] = cell;
        });
        const auto mayStop = [&](Cell c) {
            return !onStage(c) || at(c) != CellEmpty || isSet(mayHold, c);
        };
        const Cell beyond = neighbour(to, d);
        const Cell before = neighbour(to, d ^ 1);
        if (!mayStop(beyond) && !mayStop(before))
            needs.eitherFill = {indexOf(beyond), indexOf(before)};
    }

    // The fewest extra moves for the diamonds to take the line's cells by the ways given, or a
    // number above allowed once it is known to be above. routes: gets the routes that, if a
    // diamond has one, bring them within allowed.
    int extraMoves(const std::array<const Ways*, 3>& taken, const std::array<int, 3>& lineBlocks,
                   int blocked, int allowed, Reads* nearing, int fewestGrey,
                   std::vector<RouteQuery>* routes) const {
        // Each diamond takes one of its short ways, or the way of two flights along (index 1 of
        // a diamond one flight away), or neither (index 2), which needs nothing but flights
        // more; a diamond on its cell stays.
        // Most positions searched are close to the limit: none to spare needs a way without
        // needs for every diamond.
        if (nearing != nullptr)
            return nearingChoices(taken, lineBlocks, blocked, allowed, *nearing);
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
        // A way without needs costs no more than any other choice, and the way along without
        // needs no more than neither: the others are left out. A choice of more flights lets
        // the diamonds off their ways stop on more cells, and the count with as many flights
        // more for a free way, or a diamond that stays, lets them stop there too
        // (extraMovesOf). So the least over the choices tried is the least over all, and it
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
            fewest = std::min(fewest, extraMovesOf(taken, chosen, lineBlocks, blocked, fewest,
                                                   fewestGrey, nullptr, routes, allowed));
            return fewest <= allowed;
        });
        return fewest;
    }

    // For the ways of an order that need more than allowed extra moves: the least they need,
    // and in nearing the needs of every choice that needs one more than allowed. A grey hit takes
    // at most one from each count of a choice, and only by clearing a cell it needs cleared or
    // filling one it needs filled, or a side that stops a block on one, so only those can bring
    // the order within allowed; for a diamond off its ways, a block beside it or its cell too.
    // Every choice is tried here, for a hit may make a free way need something.
    int nearingChoices(const std::array<const Ways*, 3>& taken,
                       const std::array<int, 3>& lineBlocks, int blocked, int allowed,
                       Reads& nearing) const {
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
            routesFound_.clear();
            const int extra = extraMovesOf(taken, chosen, lineBlocks, blocked, allowed + 2, 0,
                                           &stopper, &routesFound_, allowed + 1);
            fewest = std::min(fewest, extra);
            // A grey hit that opens a route may take one from a count of its choice as well; what
            // opens a route is in the cells of Near::routeNearing.
            const bool near = extra <= allowed + 1 || !routesFound_.empty();
            for (int i = 0; near && i < stopper.count; ++i)
                setBit(nearing.stops, cellAt(stopper.cells[static_cast<std::size_t>(i)], cols_),
                       true);
            for (std::size_t k = 0; near && k < 3; ++k) {
                if (taken[k]->flights > 0 && chosen[k] == Neither) {
                    addAround(nearing.crossed, taken[k]->from);
                    addAround(nearing.crossed, taken[k]->to);
                }
                if (taken[k]->flights == 0 || chosen[k] == Neither)
                    continue;
                const Needs& way = taken[k]->needs[static_cast<std::size_t>(chosen[k])];
                for (int i = 0; i < way.clears; ++i)
                    setBit(nearing.crossed, cellAt(way.clear[static_cast<std::size_t>(i)], cols_),
                           true);
                for (int i = 0; i < way.fills; ++i)
                    setBit(nearing.stops, cellAt(way.fill[static_cast<std::size_t>(i)], cols_),
                           true);
                for (const int cell : way.eitherFill)
                    if (cell >= 0)
                        setBit(nearing.stops, cellAt(cell, cols_), true);
            }
            return false;
        });
        return fewest;
    }

    // Marks the neighbours of a cell on the stage.
    void addAround(CellBits& bits, Cell c) const {
        for (int d = 0; d < 4; ++d)
            if (const Cell side = neighbour(c, d); onStage(side))
                setBit(bits, side, true);
    }

    // For a diamond off its short ways: the fewest blocks, beyond the first count cells of
    // cleared, that its first and last flights need gone as the board stands. The first leaves
    // its cell one way, with the player's cell behind it and the cell ahead empty; the last comes
    // to its end one way, through the cell before it or from there. Around cells two apart or
    // nearer the two may share a block, and the more of the two counts; around no cell can it
    // leave, and then no flight at all takes it off.
    template <std::size_t N>
    int endsClears(const Ways& ways, const std::array<int, N>& cleared, int count) const {
        const auto block = [&](Cell c) {
            return static_cast<int>(holdsBlock(c) &&
                                    std::find(cleared.begin(), cleared.begin() + count,
                                              indexOf(c)) == cleared.begin() + count);
        };
        constexpr int Never = MaxRows + MaxCols;
        int leave = Never;
        int arrive = Never;
        for (int d = 0; d < 4; ++d) {
            const Cell behind = neighbour(ways.from, d ^ 1);
            const Cell ahead = neighbour(ways.from, d);
            if (onStage(behind) && onStage(ahead))
                leave = std::min(leave, block(behind) + block(ahead));
            if (const Cell before = neighbour(ways.to, d ^ 1); onStage(before))
                arrive = std::min(arrive, block(before));
        }
        const bool apart =
            std::abs(ways.from.x - ways.to.x) + std::abs(ways.from.y - ways.to.y) > 2;
        return apart ? leave + arrive : std::max(leave, arrive);
    }

    static bool isFree(const Needs& way) {
        return way.possible && way.clears == 0 && way.fills == 0 && way.eitherFill[0] < 0;
    }

    // The fewest flights a diamond takes beyond its number by the way chosen: none on a short
    // way, one on the way along, and off both at least one, or two from its cell's row or column.
    static int flightsOff(const Ways& ways, int chosen) {
        if (ways.flights == 0)
            return 0;
        if (chosen == Neither)
            return ways.flights == 1 ? 2 : 1;
        return ways.flights == 1 && chosen == 1 ? 1 : 0;
    }

    // A floor under extraMovesOf, cheap enough to pass over most choices without it: the flights
    // beyond the diamonds' numbers, and the most cells to clear that one way or the line holds.
    static int leastExtraMoves(const std::array<const Ways*, 3>& taken,
                               const std::array<int, 3>& chosen, int blocked) {
        int offFlights = 0;
        int clears = blocked;
        for (std::size_t j = 0; j < 3; ++j) {
            offFlights += flightsOff(*taken[j], chosen[j]);
            if (taken[j]->flights > 0 && chosen[j] != Neither)
                clears =
                    std::max(clears, taken[j]->needs[static_cast<std::size_t>(chosen[j])].clears);
        }
        return offFlights + clears;
    }

    // The cells of the line whose diamonds the choice takes off both their short ways and the
    // way along, and how many.
    struct OffWays {
        std::array<std::size_t, 3> cells{};
        int count = 0;
    };
    static OffWays offWays(const std::array<const Ways*, 3>& taken,
                           const std::array<int, 3>& chosen) {
        OffWays off;
        for (std::size_t j = 0; j < 3; ++j)
            if (taken[j]->flights > 0 && chosen[j] == Neither)
                off.cells[static_cast<std::size_t>(off.count++)] = j;
        return off;
    }

    // Whether a diamond has one of the routes a judgement names, or two diamonds both of a pair
    // of them (RouteQuery::withNext), on the board as it stands. The other diamonds may stop one
    // where a diamond on its way may stand, and on the rows and columns the route names. The grey
    // hit that empties a cell to clear may land on any cell from there up to the next block; the
    // one that fills a cell flies there from the block nearest to it. seen, if given, gets the
    // cells read: unless one of them changes, the answer stays. nearing, if given, gets those whose
    // emptying (crossed) or filling (stops) may bring a route where none was: the cells that make
    // the stoppers, and those routeWithin names.
    bool routesServe(std::uint32_t entry, const std::vector<Cell>& diamonds,
                     const RouteQuery* routes, CellBits* seen = nullptr,
                     Reads* nearing = nullptr) const {
        if (routes == nullptr)
            return false;
        CellBits unseen{};
        CellBits& read = seen != nullptr ? *seen : unseen;
        const auto blocks = [&](Cell c) {
            if (nearing != nullptr) {
                setBit(nearing->crossed, c, true);
                setBit(nearing->stops, c, true);
            }
            return holdsBlockRead(c, read);
        };
        // The others stand where they are and on their ways; the diamond flying is gone. Kept for
        // the next route, which is mostly the same diamond's.
        Cell heldFlying{-1, -1};
        CellBits held{};
        const auto serves = [&](const RouteQuery& route) {
            const Cell flying = cellAt(route.from, cols_);
            if (flying != heldFlying) {
                heldFlying = flying;
                held = mayHoldOf(lines_[entry & 0xffff], diamonds, flying);
                for (const Cell d : diamonds)
                    if (d != flying)
                        setBit(held, d, true);
            }
            CellBits stoppers = held;
            CellBits mayFree{};
            if ((route.rows | route.columns) != 0)
                for (int y = 0; y < rows_; ++y)
                    stoppers[static_cast<std::size_t>(y)] |=
                        (route.rows >> y & 1) != 0 ? (1u << cols_) - 1 : route.columns;
            for (int i = 0; i < route.clearCount; ++i) {
                const Cell c = cellAt(route.clears[static_cast<std::size_t>(i)], cols_);
                if (!onStage(c) || !blocks(c))
                    continue;
                setBit(mayFree, c, true);
                for (int d = 0; d < 4; ++d)
                    for (Cell e = neighbour(c, d); onStage(e) && !blocks(e); e = neighbour(e, d))
                        setBit(stoppers, e, true);
            }
            for (int i = 0; i < route.fillCount; ++i) {
                const Cell c = cellAt(route.fills[static_cast<std::size_t>(i)], cols_);
                if (!onStage(c))
                    continue;
                setBit(stoppers, c, true);
                for (int d = 0; d < 4; ++d) {
                    Cell e = neighbour(c, d);
                    while (onStage(e) && !blocks(e))
                        e = neighbour(e, d);
                    if (onStage(e))
                        setBit(mayFree, e, true);
                }
            }
            const Cell to = cellAt(route.to, cols_);
            return nearing != nullptr
                       ? routeWithin<true>(flying, to, route.flights, stoppers, mayFree, read,
                                           nearing)
                       : routeWithin<false>(flying, to, route.flights, stoppers, mayFree, read);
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

    /* Whether a diamond may fly from one cell to another in flights flights or fewer, the blocks
    standing but for those in mayFree, which may be gone. Each flight starts with the player's cell
    behind the diamond and the cell ahead free of blocks, and stops against a block, the edge, or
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
    bool routeWithin(Cell from, Cell to, int flights, const CellBits& stoppers,
                     const CellBits& mayFree, CellBits& seen, Reads* nearing = nullptr) const {
        bool lastFlights = GathersNearing; // all that the last flights read counts
        const auto blocks = [&](Cell c) {
            if (GathersNearing && lastFlights)
                setBit(nearing->crossed, c, true);
            return holdsBlockRead(c, seen);
        };
        // Whether a flight may pass through c (free), and whether it may stop against it.
        struct Look {
            bool free;
            bool mayStop;
        };
        const auto look = [&](Cell c) {
            const bool on = onStage(c);
            const bool block = on && blocks(c);
            return Look{on && (!block || isSet(mayFree, c)), !on || block || isSet(stoppers, c)};
        };
        const auto free = [&](Cell c) { return look(c).free; };
        CellSet lastStarts;
        for (int d = 0; d < 4; ++d) {
            if (GathersNearing && onStage(neighbour(to, d)))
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
                    addAround(nearing->crossed, c);
                std::array<bool, 4> open{};
                for (int d = 0; d < 4; ++d)
                    open[static_cast<std::size_t>(d)] = free(neighbour(c, d));
                for (int d = 0; d < 4; ++d) {
                    if (!open[static_cast<std::size_t>(d ^ 1)] ||
                        !open[static_cast<std::size_t>(d)])
                        continue;
                    for (Cell e = neighbour(c, d);; e = neighbour(e, d)) {
                        const Cell beyond = neighbour(e, d);
                        const Look there = look(beyond);
                        if (GathersNearing && onStage(beyond)) {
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

    // Cells of which a hit is to fill one.
    struct Fill {
        std::array<int, 4> cells{};
        int count = 0;

        void add(int cell) { cells[static_cast<std::size_t>(count++)] = cell; }
    };

    // Whether a block hit on one cell may fly to another: along their row or column, the player
    // standing on the stage behind it.
    bool mayFly(int from, int to) const {
        const Cell a = cellAt(from, cols_);
        const Cell b = cellAt(to, cols_);
        if (a == b || (a.x != b.x && a.y != b.y))
            return false;
        return onStage(neighbour(a, directionOf(b, a)));
    }

    // The extra moves of one choice of ways, or above when they are not fewer.
    // chosen: for each diamond, the index of its way in needs, or Neither.
    // stopper: gets the cells of which one is to be filled to stop a block on a fill, if any.
    int extraMovesOf(const std::array<const Ways*, 3>& taken, const std::array<int, 3>& chosen,
                     const std::array<int, 3>& lineBlocks, int blocked, int above, int fewestGrey,
                     Fill* stopper, std::vector<RouteQuery>* routes, int allowed) const {
        std::array<int, 3 + 3 * MostClears> cleared; // the line's cells to clear, then the ways'
        int clears = 0;
        const auto clear = [&](int cell) {
            if (std::find(cleared.begin(), cleared.begin() + clears, cell) ==
                cleared.begin() + clears)
                cleared[static_cast<std::size_t>(clears++)] = cell;
        };
        std::array<int, 3 * 2> fill;           // the first fills are set
        std::array<int, 3 * 2> fillEnd;        // the end of the one leg each stops; -1 for several
        std::array<std::size_t, 3 * 2> fillOf; // the diamond of that leg
        int fills = 0;
        // The corners and cells of the line where the diamonds on their short ways stand.
        std::array<int, 3 * 2> stands;
        std::array<std::size_t, 3 * 2> standOf;
        int standing = 0;
        const auto stand = [&](Cell c, std::size_t diamond) {
            stands[static_cast<std::size_t>(standing)] = indexOf(c);
            standOf[static_cast<std::size_t>(standing++)] = diamond;
        };
        for (int i = 0; i < blocked; ++i)
            clear(lineBlocks[static_cast<std::size_t>(i)]);
        int offFlights = 0; // the fewest flights beyond the diamonds' numbers
        // The rows and columns of the cells and ends of the diamonds off their short ways, and the
        // stops they make on the way with no flight more than offFlights.
        std::uint32_t offRows = 0;
        std::uint32_t offCols = 0;
        int offStops = 0;
        const auto offWay = [&](const Ways& ways, int stops) {
            offRows |= 1u << ways.from.y | 1u << ways.to.y;
            offCols |= 1u << ways.from.x | 1u << ways.to.x;
            offStops += stops;
        };
        std::array<std::array<int, 2>, 3> eitherFills{};
        int eithers = 0;
        std::array<const Needs*, 3> wayOf{}; // each diamond's way, when on one
        for (std::size_t j = 0; j < 3; ++j) {
            const Ways& ways = *taken[j];
            const int off = flightsOff(ways, chosen[j]);
            offFlights += off;
            if (ways.flights == 0)
                continue;
            if (chosen[j] == Neither) {
                offWay(ways, 2);
                continue;
            }
            if (off > 0) { // the way along
                offWay(ways, 1);
            } else {
                stand(ways.to, j);
                if (ways.flights == 2)
                    stand(chosen[j] == 0 ? Cell{ways.to.x, ways.from.y}
                                         : Cell{ways.from.x, ways.to.y},
                          j);
            }
            const Needs& way = ways.needs[static_cast<std::size_t>(chosen[j])];
            wayOf[j] = &way;
            for (int i = 0; i < way.clears; ++i)
                clear(way.clear[static_cast<std::size_t>(i)]);
            for (int i = 0; i < way.fills; ++i) {
                const int cell = way.fill[static_cast<std::size_t>(i)];
                const auto known = std::find(fill.begin(), fill.begin() + fills, cell);
                if (known != fill.begin() + fills) {
                    fillEnd[static_cast<std::size_t>(known - fill.begin())] = -1;
                    continue;
                }
                fillEnd[static_cast<std::size_t>(fills)] = way.fillEnd[static_cast<std::size_t>(i)];
                fillOf[static_cast<std::size_t>(fills)] = j;
                fill[static_cast<std::size_t>(fills++)] = cell;
            }
            if (way.eitherFill[0] >= 0)
                eitherFills[static_cast<std::size_t>(eithers++)] = way.eitherFill;
        }
        // Every count below takes at least these.
        if (offFlights + std::max(clears, fewestGrey) >= above)
            return above;
        // Cells on either side of two ends may be one cell: however many, they ask one fill more.
        const auto isFill = [&](int cell) {
            return std::find(fill.begin(), fill.begin() + fills, cell) != fill.begin() + fills;
        };
        const auto mayStand = [&](int cell) {
            return (offRows >> (cell / cols_) & 1) != 0 || (offCols >> (cell % cols_) & 1) != 0;
        };
        const int lone = static_cast<int>(std::count_if(fill.begin(), fill.begin() + fills,
                                                        [&](int cell) { return !mayStand(cell); }));
        Fill either; // a lone pair if there is one
        bool eitherLone = false;
        for (int i = 0; i < eithers && !eitherLone; ++i) {
            const auto& cells = eitherFills[static_cast<std::size_t>(i)];
            if (!isFill(cells[0]) && !isFill(cells[1])) {
                either = {};
                either.add(cells[0]);
                either.add(cells[1]);
                eitherLone = !mayStand(cells[0]) && !mayStand(cells[1]);
            }
        }
        const auto isEither = [&](int cell) {
            for (int i = 0; i < eithers; ++i)
                for (const int side : eitherFills[static_cast<std::size_t>(i)])
                    if (side == cell)
                        return true;
            return false;
        };
        // A block lands on a fill only against something beyond it: the edge, a cell occupied now,
        // another fill, or a corner or cell of the line where a diamond on its short way stands,
        // but not the end of the leg that the fill stops, unless another diamond stands there too:
        // that diamond gets there after it. A fill with none of these on any side needs one of its
        // sides filled before. However many, they ask one fill more.
        const auto stops = [&](int cell, std::size_t f) {
            if (isFill(cell) || isEither(cell))
                return true;
            for (int k = 0; k < standing; ++k)
                if (stands[static_cast<std::size_t>(k)] == cell &&
                    (cell != fillEnd[f] || standOf[static_cast<std::size_t>(k)] != fillOf[f]))
                    return true;
            return false;
        };
        Fill stopSides;
        bool stopLone = false;
        for (std::size_t f = 0; f < static_cast<std::size_t>(fills) && !stopLone; ++f) {
            Fill sides;
            bool stopped = false;
            bool lonely = true;
            for (int d = 0; d < 4; ++d) {
                const Cell side = neighbour(cellAt(fill[f], cols_), d);
                stopped = !onStage(side) || at(side) != CellEmpty || stops(indexOf(side), f);
                if (stopped)
                    break;
                sides.add(indexOf(side));
                lonely &= !mayStand(indexOf(side));
            }
            if (!stopped && (stopSides.count == 0 || lonely)) {
                stopSides = sides;
                stopLone = lonely;
            }
        }
        if (stopper != nullptr)
            *stopper = stopSides;
        // The fills, the lone ones first.
        std::array<Fill, 3 * 2 + 2> fillCells;
        int listed = 0;
        for (const bool lonely : {true, false}) {
            for (int i = 0; i < fills; ++i) {
                if (mayStand(fill[static_cast<std::size_t>(i)]) != lonely)
                    fillCells[static_cast<std::size_t>(listed++)].add(
                        fill[static_cast<std::size_t>(i)]);
            }
            if (either.count > 0 && eitherLone == lonely)
                fillCells[static_cast<std::size_t>(listed++)] = either;
            if (stopSides.count > 0 && stopLone == lonely)
                fillCells[static_cast<std::size_t>(listed++)] = stopSides;
        }
        const int singleFills = fills;
        fills = listed;
        const int lones = lone + eitherLone + stopLone;
        // A grey hit empties a cell to clear and fills a cell at once only when its block flies
        // from the one to the other; every other cell to clear or to fill takes a hit of its own.
        // So g grey fills take, with the cells to clear, at least their sum less the most pairs of
        // one of each that a flight joins. Which fills the diamonds make is not known: the pairs
        // are counted over the lone fills, which only grey hits make, and one more for every
        // other grey fill, or over all the fills. A block held behind a diamond flies any way but
        // into it.
        const auto joins = [&](int clearing, int filling) {
            const int from = cleared[static_cast<std::size_t>(clearing)];
            const auto held = [&](int to) {
                return std::any_of(wayOf.begin(), wayOf.end(), [&](const Needs* way) {
                    return way != nullptr && way->heldCell == from &&
                           way->heldToward == directionOf(cellAt(from, cols_), cellAt(to, cols_));
                });
            };
            const Fill& cells = fillCells[static_cast<std::size_t>(filling)];
            return std::any_of(cells.cells.begin(), cells.cells.begin() + cells.count,
                               [&](int to) { return mayFly(from, to) && !held(to); });
        };
        int lonePairs = -1;
        int allPairs = -1;
        const auto greyHits = [&](int greyFills, bool loneKnown) {
            if (clears == 0 || greyFills == 0)
                return std::max({clears, greyFills, fewestGrey});
            if (allPairs < 0)
                allPairs = pairsOf(clears, fills, joins);
            int pairs = std::min(allPairs, greyFills);
            if (loneKnown) {
                if (lonePairs < 0)
                    lonePairs = pairsOf(clears, lones, joins);
                pairs = std::min(pairs, lonePairs + greyFills - lones);
            }
            return std::max(clears + greyFills - pairs, fewestGrey);
        };
        int fewest = above;
        // A lone diamond off its short ways flies by the blocks as they stand, or as one grey hit
        // leaves them, and so do two with no grey hit: then a count holds only if each has a
        // route, which the judgement leaves to be looked for apart (routesServe), for it reads
        // more of the board. Without one, the play makes a grey hit more.
        const OffWays off = offWays(taken, chosen);
        const auto routeQuery = [&](std::size_t cell, int flights) {
            RouteQuery route;
            route.from = static_cast<std::int16_t>(indexOf(taken[cell]->from));
            route.to = static_cast<std::int16_t>(indexOf(taken[cell]->to));
            route.flights = static_cast<std::uint8_t>(flights);
            for (std::size_t j = 0; j < 3; ++j) {
                const Ways& ways = *taken[j];
                if (ways.flights == 1 && chosen[j] == 1) { // the way along
                    if (ways.from.y == ways.to.y)
                        route.rows |= static_cast<std::uint16_t>(1u << ways.from.y);
                    else
                        route.columns |= 1u << ways.from.x;
                }
            }
            return route;
        };
        // Names the routes, all of which the count asks for, where they may bring it within
        // allowed, and tells whether the count may take one more for them: not without a list to
        // name them in.
        const auto routeAsked = [&](int extra, std::span<const RouteQuery> asked) {
            if (routes == nullptr)
                return false;
            bool named = false;
            for (auto at = routes->begin(); !named && at != routes->end();
                 at += at->withNext ? 2 : 1)
                named = std::equal(asked.begin(), asked.end(), at, at + (at->withNext ? 2 : 1));
            if (extra <= allowed && !named)
                routes->insert(routes->end(), asked.begin(), asked.end());
            return true;
        };
        // With no flight more than the fewest, the diamonds off their short ways stop only in the
        // rows and columns of their cells and ends (see the comment on the line bound), and in no
        // more cells than offStops: the cells to fill elsewhere, and beyond, take grey hits.
        if (offFlights + std::max(clears, lones) < fewest) {
            const int greyFills = lones + std::max(0, fills - lones - offStops);
            const int grey0 = greyHits(greyFills, true);
            int grey = grey0;
            for (std::size_t j = 0; j < 3; ++j)
                if (taken[j]->flights > 0 && chosen[j] == Neither)
                    grey = std::max(grey, clears + endsClears(*taken[j], cleared, clears));
            // The one grey hit, when the count asks for one, empties the cell to clear, or a
            // block beside the lone diamond or its cell, or fills a cell to fill.
            if (off.count == 1 && offFlights + grey < fewest &&
                (grey == 0 || (grey == 1 && (clears == 1 || greyFills > 0 || grey0 == 0)))) {
                RouteQuery route = routeQuery(off.cells[0], 3);
                bool known = true;
                if (grey == 1 && clears == 1) {
                    route.clears[route.clearCount++] = static_cast<std::int16_t>(cleared[0]);
                } else if (grey == 1 && greyFills == 0) {
                    const Ways& ways = *taken[off.cells[0]];
                    for (const Cell end : {ways.from, ways.to})
                        for (int d = 0; d < 4; ++d)
                            if (const Cell side = neighbour(end, d); onStage(side))
                                route.clears[route.clearCount++] =
                                    static_cast<std::int16_t>(indexOf(side));
                } else if (grey == 1) {
                    for (int f = 0; f < fills; ++f) {
                        const Fill& cells = fillCells[static_cast<std::size_t>(f)];
                        for (int i = 0; i < cells.count; ++i) {
                            known &= route.fillCount < route.fills.size();
                            if (known)
                                route.fills[route.fillCount++] = static_cast<std::int16_t>(
                                    cells.cells[static_cast<std::size_t>(i)]);
                        }
                    }
                }
                if (known)
                    grey += routeAsked(offFlights + grey, {&route, 1}) ? 1 : 0;
            }
            // Two with no grey hit each fly three times, the other stopping only in the rows and
            // columns of its cell and its end.
            if (off.count == 2 && grey == 0 && offFlights < fewest) {
                std::array<RouteQuery, 2> pair;
                for (std::size_t k = 0; k < 2; ++k) {
                    pair[k] = routeQuery(off.cells[k], 3);
                    const Ways& other = *taken[off.cells[1 - k]];
                    pair[k].rows |=
                        static_cast<std::uint16_t>(1u << other.from.y | 1u << other.to.y);
                    pair[k].columns |= 1u << other.from.x | 1u << other.to.x;
                }
                pair[0].withNext = true;
                grey += routeAsked(offFlights, pair) ? 1 : 0;
            }
            fewest = std::min(fewest, offFlights + grey);
        }
        // With x flights more, only the diamonds off their short ways take them, each stopping on
        // one cell more, anywhere. But a diamond that stays, or takes a free way, stands for the
        // choices of it off its ways too (extraMoves): two flights more or so, stopping in the
        // rows and columns of its cell and end, so the fills there are not lone. Leaving a free way
        // of two flights takes one flight more, stopping on two cells more: two a flight then.
        std::uint32_t freeRows = 0;
        std::uint32_t freeCols = 0;
        bool freeCorner = false;
        for (std::size_t j = 0; j < 3; ++j) {
            const Ways& ways = *taken[j];
            if (ways.flights > 0 &&
                (chosen[j] == Neither || !isFree(ways.needs[static_cast<std::size_t>(chosen[j])])))
                continue;
            freeRows |= 1u << ways.from.y | 1u << ways.to.y;
            freeCols |= 1u << ways.from.x | 1u << ways.to.x;
            freeCorner |= ways.flights == 2;
        }
        const int farLones =
            static_cast<int>(std::count_if(fill.begin(), fill.begin() + singleFills, [&](int cell) {
                return !mayStand(cell) && (freeRows >> (cell / cols_) & 1) == 0 &&
                       (freeCols >> (cell % cols_) & 1) == 0;
            }));
        for (int x = 1; offFlights + x < fewest; ++x) {
            const int stops = (freeCorner ? 2 : 1) * x;
            const int greyFills = std::max({0, farLones - stops, fills - offStops - stops});
            if (offFlights + x + std::max(clears, greyFills) >= fewest)
                continue;
            int grey = greyHits(greyFills, false);
            // One flight more and no grey hit: the lone diamond flies four times at most, and the
            // diamonds on free ways may stand on their rows and columns.
            if (x == 1 && grey == 0 && off.count == 1) {
                RouteQuery route = routeQuery(off.cells[0], 4);
                route.rows |= static_cast<std::uint16_t>(freeRows);
                route.columns |= freeCols;
                grey += routeAsked(offFlights + x, {&route, 1}) ? 1 : 0;
            }
            fewest = std::min(fewest, offFlights + x + grey);
        }
        return fewest;
    }

    // The most pairs of one of the cells to clear and one of the first count fills that a
    // flight joins, no cell or fill in two pairs (a bipartite matching, grown a path at a time).
    template <class Joins> static int pairsOf(int clears, int count, Joins joins) {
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

    const Board& board_;
    int rows_;
    int cols_;
    std::vector<Line> lines_;
    // The cells holding a block that is not a diamond, as the board stands: a bit a cell by
    // row, then by column (MaxRows + the column).
    std::array<std::uint32_t, MaxRows + MaxCols> blocks_{};
    mutable Judgements judged_;
    mutable std::vector<RouteQuery> routesFound_; // by the judgement being made
    mutable Nearings nearings_;
    // Marks the key of a line's nearing cells apart from the key of its judgement.
    static constexpr std::uint32_t NearingKey = 1u << 31;
    // Marks the key of the judgement of the plays that make a grey hit.
    static constexpr std::uint32_t GreyKey = 1u << 30;
    mutable KeyTable::Key key_; // the key of the line being judged
    static constexpr std::size_t MostLayouts = std::size_t{1} << 14;
    mutable std::vector<Layout> layouts_ = std::vector<Layout>(256); // by line and diamonds
    mutable std::size_t layoutMisses_ = 0;
};
/* ---- Turning the hits found into presses */

// The arrow presses of a shortest walk over empty cells; every press steps, since each cell on the
// way is free.
std::vector<int> walkTo(const Board& board, int rows, int cols, Cell from, Cell to) {
    std::array<int, MaxRows * MaxCols> arrivedBy; // the direction of the last step; -1 unreached
    std::fill_n(arrivedBy.begin(), rows * cols, -1);
    std::vector<Cell> reached{from};
    arrivedBy[indexOf(from, cols)] = DirDown; // any mark: the start is reached
    for (std::size_t i = 0; i < reached.size(); ++i) {
        for (int d = 0; d < 4; ++d) {
            const Cell next = neighbour(reached[i], d);
            if (insideStage(next, rows, cols) && board[next.y][next.x] == CellEmpty &&
                arrivedBy[indexOf(next, cols)] < 0) {
                arrivedBy[indexOf(next, cols)] = d;
                reached.push_back(next);
            }
        }
    }
    std::vector<int> steps;
    for (Cell c = to; c != from;) {
        const int d = arrivedBy[indexOf(c, cols)];
        steps.push_back(d);
        c = neighbour(c, d ^ 1); // directions pair up: down-up, left-right
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

std::vector<SolutionHit> playHits(Stage stage, const std::vector<std::uint16_t>& hits) {
    std::vector<SolutionHit> played;
    Cell player = stage.player;
    int facing = DirDown;
    for (const std::uint16_t code : hits) {
        SolutionHit hit{cellAt(code / 4, stage.cols), code % 4, HitKind::None, {}};
        const auto press = [&](int d) {
            const PlayerMove move = movePlayer(stage, player, facing, d);
            player = move.position;
            facing = move.direction;
            hit.keys.push_back(d);
        };
        for (const int d : walkTo(stage.board, stage.rows, stage.cols, player, hit.player))
            press(d);
        // The block blocks the step, so this press only turns the player.
        if (facing != hit.direction)
            press(hit.direction);
        const HitPlan plan = planHit(stage, player, facing);
        hit.kind = plan.kind;
        hit.keys.push_back(KeyHit);
        applyHit(stage.board, plan);
        played.push_back(std::move(hit));
    }
    return played;
}

/* ---- Positions already searched */

// Remembers, for positions searched to the end, how many more moves are known not to clear the
// stage from them. A position is the name of the player's region in a word, then half a word for
// each cell whose value differs from the start, in the order of the cells: its index, then the
// value in two bits; every value above 2 behaves alike and packs as 3. An odd count ends with a
// half of all ones. A few hits change few cells, so the keys stay short.
class Transpositions {
public:
    static constexpr int Never = 255; // no number of moves clears the stage from there

    // About 100 MB of keys at the most; past that, new positions are searched again when met.
    static constexpr std::size_t MaxWords = std::size_t{24} << 20;

    // The moves known not to suffice from the position; -1 when it was not searched.
    int shortOf(const KeyTable::Key& key) {
        const std::uint32_t* moves = table_.find(key);
        return moves == nullptr ? -1 : static_cast<int>(*moves);
    }

    // moves: up to Never - 1, or Never.
    void remember(const KeyTable::Key& key, int moves) {
        if (std::uint32_t* known = table_.find(key))
            *known = std::max(*known, static_cast<std::uint32_t>(moves));
        else if (table_.words() < MaxWords)
            table_.add(key, static_cast<std::uint32_t>(moves));
    }

private:
    KeyTable table_;
};

/* ---- The search

Depth first within a number of moves, one move more at a time, so that the first play found is
one of the fewest moves. A position is not expanded when its diamonds are too far from a line for
the moves left, nor when it was searched before with as many moves left, nor when a grey hit that
the position before ruled out leads there after the one it took (cutBefore). */

class Search {
public:
    Search(const Stage& stage, const SolveBudget& budget, Solution& solution)
        : stage_(stage), rows_(stage.rows), cols_(stage.cols), moveLimit_(stage.moveLimit),
          budget_(budget), solution_(solution), bound_(board_, rows_, cols_), start_(stage.board),
          started_(std::chrono::steady_clock::now()),
          befores_(static_cast<std::size_t>(moveLimit_) + 1),
          pending_(static_cast<std::size_t>(moveLimit_) + 1) {
        const int rows = rows_, cols = cols_;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (board_[r][c] == CellDiamond)
                    diamonds_.push_back({c, r}); // in the order of their cells
        rootEmpty_ = emptyCells(board_, rows, cols);
        rootRegion_ = regionOf(rootEmpty_, rows, stage.player);
        rootKey_ = {static_cast<std::uint32_t>(regionName(rootRegion_, cols))};
    }

    // The fewest moves, or a proof that none within the limit clear the stage, or Undecided
    // when the budget ran out first.
    void run(const Stage& start) {
        for (int moves = 1; moves <= moveLimit_; ++moves) {
            moves_ = moves;
            cut_ = false;
            path_.clear();
            Key key = rootKey_;
            const Outcome outcome = bound_.reachable(shortlist(moves, scratch_), diamonds_, moves)
                                        ? expand(key, rootRegion_, rootEmpty_, 0, {}, {}, nullptr)
                                        : (cut_ = true, Outcome::Open);
            if (outcome == Outcome::Stopped) {
                solution_.verdict = Verdict::Undecided;
                return;
            }
            if (outcome == Outcome::Found) {
                solution_.verdict = Verdict::Solved;
                solution_.hits = playHits(start, path_);
                return;
            }
            solution_.searchedMoves = moves;
            if (!cut_)
                return; // nothing was left unsearched: more moves find nothing new
        }
    }

private:
    using Key = KeyTable::Key;
    enum class Outcome { Open, Found, Stopped };

    // A hit from a position, with what the position knows (cutBefore).
    struct Hit {
        const CellBits* region; // the region and empty cells there
        const CellBits* empty;
        Cell player;
        HitPlan plan;
        Cell landing;
        // The hits there after which no play within the moves left then clears the stage: those
        // cut, and those searched on already; by the player's cell and the way.
        const std::array<CellBits, 4>* done;
    };

    void packCell(Key& key, Cell c, int value) const {
        constexpr std::uint32_t Unused = 0xffff;
        std::array<std::uint32_t, 2 * MaxRows * MaxCols> changes; // more than a search changes
        auto end = changes.begin();
        for (std::size_t i = 1; i < key.size(); ++i)
            for (const std::uint32_t half : {key[i] & 0xffff, key[i] >> 16})
                if (half != Unused)
                    *end++ = half;
        const auto packed = [](int v) { return static_cast<std::uint32_t>(std::min(v, 3)); };
        const std::uint32_t cell = static_cast<std::uint32_t>(c.y * cols_ + c.x) << 2;
        const auto at = std::lower_bound(changes.begin(), end, cell);
        const bool listed = at != end && (*at & ~3u) == cell;
        if (packed(value) == packed(start_[c.y][c.x])) {
            if (listed)
                end = std::copy(at + 1, end, at);
        } else if (listed) {
            *at = cell | packed(value);
        } else {
            std::copy_backward(at, end, end + 1);
            *at = cell | packed(value);
            ++end;
        }
        const auto count = static_cast<std::size_t>(end - changes.begin());
        key.resize(1 + (count + 1) / 2);
        for (std::size_t i = 0; i < count; i += 2)
            key[1 + i / 2] = changes[i] | (i + 1 < count ? changes[i + 1] : Unused) << 16;
    }

    static void packRegion(Key& key, int region) { key[0] = static_cast<std::uint32_t>(region); }

    bool outOfBudget() {
        if (budget_.cancel != nullptr && budget_.cancel->load(std::memory_order_relaxed))
            return true;
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started_;
        if (budget_.progress && spent.count() >= nextProgress_) {
            nextProgress_ = spent.count() + 1.0;
            budget_.progress(moves_, solution_.explored);
        }
        return budget_.maxSeconds > 0 && spent.count() >= budget_.maxSeconds;
    }

    // Keeps the diamonds in the order of their cells, so that one shortlist serves wherever
    // they stand alike.
    void moveDiamond(Cell from, Cell to) {
        *std::find(diamonds_.begin(), diamonds_.end(), from) = to;
        std::sort(diamonds_.begin(), diamonds_.end(),
                  [](Cell a, Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    }

    // The shortlist for the diamonds as they stand, kept for when they stand there again; in
    // spare when too many are kept.
    LineBound::Shortlist& shortlist(int moves, LineBound::Shortlist& spare) {
        if (diamonds_.size() != 3 || moves > 11) {
            bound_.shortlist(diamonds_, moves, spare);
            return spare;
        }
        std::uint32_t key = static_cast<std::uint32_t>(moves);
        for (const Cell c : diamonds_)
            key = key << 9 | static_cast<std::uint32_t>(c.y * cols_ + c.x);
        const auto known = shortlists_.find(key);
        if (known != shortlists_.end())
            return known->second;
        if (keptEntries_ >= MaxKeptEntries) {
            bound_.shortlist(diamonds_, moves, spare);
            return spare;
        }
        LineBound::Shortlist& list = shortlists_[key];
        bound_.shortlist(diamonds_, moves, list);
        keptEntries_ += list.entries.size() + 8; // and about the map's own share
        return list;
    }

    // Searches the position reached after made moves for a play that clears the stage within
    // moves_. key, region and empty describe the position and are the board as board_ holds it.
    // first and second: the cells the last hit changed.
    Outcome expand(const Key& key, const CellBits& region, const CellBits& empty, int made,
                   Cell first, Cell second, const Hit* last) {
        ++solution_.explored;
        if (outOfBudget())
            return Outcome::Stopped;
        const int movesLeft = moves_ - made - 1; // after the next move
        // Only the lines in reach from here with the moves left now can be in reach after a hit.
        LineBound::Before& before = befores_[static_cast<std::size_t>(made)];
        if (made > 0 && befores_[static_cast<std::size_t>(made - 1)].known)
            bound_.inherit(befores_[static_cast<std::size_t>(made - 1)], diamonds_, movesLeft,
                           board_[second.y][second.x] == CellDiamond, first, second, before);
        else
            bound_.before(shortlist(movesLeft + 1, scratch_), diamonds_, movesLeft, before);
        Key after;
        // Only cells beside a block are worth standing on: the hits are found a row of cells at
        // a time, diamonds first, for a play of the fewest moves ends with one and is found
        // sooner that way.
        const std::uint32_t stage = (1u << cols_) - 1;
        CellBits diamonds{};
        for (const Cell c : diamonds_)
            setBit(diamonds, c, true);
        CellBits greys{};
        for (int y = 0; y < rows_; ++y)
            greys[y] = stage & ~empty[y] & ~diamonds[y];
        // The grey blocks worth hitting each way: none when no move is left after, and only those
        // that may bring a line within reach (hittable) when none is in reach yet. The others are
        // hits the bound cuts, so they leave some play unsearched.
        std::array<CellBits, 4> greyTargets{};
        greyTargets.fill(greys);
        if (movesLeft == 0) {
            greyTargets = {};
        } else if (LineBound::Reads nearing; LineBound::outOfReach(before)) {
            greyTargets = bound_.nearingCells(before, diamonds_, movesLeft, nearing)
                              ? hittable(greys, empty, nearing)
                              : std::array<CellBits, 4>{};
        }
        // The cells of the region facing a block that way.
        const auto facing = [&](const CellBits& blocks, int y, int d) -> std::uint32_t {
            if (d == DirDown)
                return y + 1 < rows_ ? blocks[y + 1] : 0;
            if (d == DirUp)
                return y > 0 ? blocks[y - 1] : 0;
            return d == DirLeft ? blocks[y] << 1 & stage : blocks[y] >> 1;
        };
        // With moves to spare, the grey hits that may bring a line nearer go before the others:
        // a play is found sooner that way.
        std::array<CellBits, 4> closer{};
        if (LineBound::Reads closing; movesLeft > 0 && !LineBound::outOfReach(before) &&
                                      bound_.closingCells(before, diamonds_, movesLeft, closing))
            closer = hittable(greys, empty, closing);
        // Diamonds' hits are searched on at once. The grey hits are all judged first, so that the
        // positions after them know every hit cut here, and then each searched on (cutBefore).
        std::array<CellBits, 4> done{};
        std::vector<Hit>& pending = pending_[static_cast<std::size_t>(made)];
        pending.clear();
        for (const int pass : {0, 1, 2}) {
            const bool diamondHits = pass == 0;
            const CellBits& blocks = diamondHits ? diamonds : greys;
            for (int y = 0; y < rows_; ++y) {
                for (int d = 0; d < 4; ++d) {
                    const std::uint32_t worth =
                        diamondHits ? ~0u : facing(greyTargets[static_cast<std::size_t>(d)], y, d);
                    const std::uint32_t early =
                        diamondHits ? 0 : facing(closer[static_cast<std::size_t>(d)], y, d) & worth;
                    const std::uint32_t standing =
                        region[y] & facing(blocks, y, d) & (pass == 1 ? early : ~early);
                    if (!diamondHits)
                        done[static_cast<std::size_t>(d)][static_cast<std::size_t>(y)] |=
                            standing & ~worth;
                    for (std::uint32_t bits = standing; (bits &= cut_ ? worth : ~0u) != 0;
                         bits &= bits - 1) {
                        const Cell player{std::countr_zero(bits), y};
                        const bool skipped = (worth >> player.x & 1) == 0;
                        const HitPlan plan = planHit(stage_, player, d);
                        if (!plan.changesBoard())
                            continue;
                        if (skipped) {
                            cut_ = true;
                            continue;
                        }
                        const Hit hit{&region, &empty, player, plan, plan.flightCell(plan.distance),
                                      &done};
                        if (last != nullptr && cutBefore(*last, hit)) {
                            cut_ = true;
                        } else if (diamondHits) {
                            after = key;
                            const Outcome outcome = tryHit(hit, after, made, movesLeft, before);
                            if (outcome != Outcome::Open)
                                return outcome;
                        } else if (greyInReach(hit, movesLeft, before)) {
                            pending.push_back(hit);
                            continue;
                        } else {
                            cut_ = true;
                        }
                        setBit(done[static_cast<std::size_t>(d)], player, true);
                    }
                }
            }
        }
        for (const Hit& hit : pending) {
            after = key;
            const Outcome outcome = searchGrey(hit, after, made, movesLeft);
            if (outcome != Outcome::Open)
                return outcome;
            setBit(done[static_cast<std::size_t>(hit.plan.direction)], hit.player, true);
        }
        return Outcome::Open;
    }

    // The grey blocks that, hit each way, empty a cell of nearing.crossed or land on a cell of
    // nearing.stops: a block lands on an empty cell when the cells between are empty and the
    // cell beyond is not.
    std::array<CellBits, 4> hittable(const CellBits& greys, const CellBits& empty,
                                     const LineBound::Reads& nearing) const {
        std::array<CellBits, 4> hits{};
        for (int y = 0; y < rows_; ++y)
            for (CellBits& way : hits)
                way[y] = greys[y] & nearing.crossed[y];
        for (int y = 0; y < rows_; ++y) {
            for (std::uint32_t bits = nearing.stops[y] & empty[y]; bits != 0; bits &= bits - 1) {
                const Cell stop{std::countr_zero(bits), y};
                for (int d = 0; d < 4; ++d) {
                    const Cell beyond = neighbour(stop, d);
                    if (stage_.inside(beyond) && isSet(empty, beyond))
                        continue;
                    Cell from = neighbour(stop, d ^ 1);
                    while (stage_.inside(from) && isSet(empty, from))
                        from = neighbour(from, d ^ 1);
                    if (stage_.inside(from) && isSet(greys, from))
                        setBit(hits[static_cast<std::size_t>(d)], from, true);
                }
            }
        }
        return hits;
    }

    // Makes a hit on the board and in the bound; gives the value its target held.
    int makeHit(const HitPlan& plan, Cell landing) {
        const int value = board_[plan.target.y][plan.target.x];
        applyHit(board_, plan);
        bound_.refresh(plan.target);
        bound_.refresh(landing);
        return value;
    }

    void takeBackHit(const HitPlan& plan, Cell landing, int value) {
        board_[landing.y][landing.x] = CellEmpty;
        board_[plan.target.y][plan.target.x] = value;
        bound_.refresh(landing);
        bound_.refresh(plan.target);
    }

    std::uint16_t hitCode(Cell player, int direction) const {
        return static_cast<std::uint16_t>((player.y * cols_ + player.x) * 4 + direction);
    }

    // Makes a diamond's hit, searches on from there and takes it back.
    Outcome tryHit(const Hit& hit, Key& after, int made, int movesLeft, LineBound::Before& before) {
        makeHit(hit.plan, hit.landing);
        moveDiamond(hit.plan.target, hit.landing);
        Outcome outcome = Outcome::Open;
        bool won = false;
        // A line made is in reach with no move left, so a position out of reach is neither
        // cleared nor searched on, and needs no board check.
        const bool inReach =
            !before.known ? bound_.reachable(shortlist(movesLeft, scratch_), diamonds_, movesLeft)
                          : bound_.reachableMoved(before, diamonds_, movesLeft);
        if (!inReach) {
            cut_ = true;
        } else if (checkBoard(stage_, made + 1, won)) {
            path_.push_back(hitCode(hit.player, hit.plan.direction));
            if (won)
                return Outcome::Found; // the board stays as the play left it
            outcome = movesLeft > 0 ? searchOn(hit, after, made, movesLeft, nullptr)
                                    : (cut_ = true, Outcome::Open);
            if (outcome != Outcome::Found)
                path_.pop_back();
        }
        if (outcome == Outcome::Found)
            return outcome;
        moveDiamond(hit.landing, hit.plan.target);
        takeBackHit(hit.plan, hit.landing, CellDiamond);
        return outcome;
    }

    // Whether some line may be made within the moves left after a grey hit. It leaves the
    // diamonds where they are, so a board check could only tell that the moves are used up.
    bool greyInReach(const Hit& hit, int movesLeft, LineBound::Before& before) {
        if (movesLeft == 0)
            return false;
        if (before.known)
            bound_.prepare(before, diamonds_, movesLeft, hit.plan.target, hit.landing);
        const int value = makeHit(hit.plan, hit.landing);
        const bool inReach =
            !before.known
                ? bound_.reachable(shortlist(movesLeft, scratch_), diamonds_, movesLeft)
                : bound_.reachableAfter(before, diamonds_, movesLeft, hit.plan.target, hit.landing);
        takeBackHit(hit.plan, hit.landing, value);
        return inReach;
    }

    // Makes a grey hit found in reach, searches on from there and takes it back.
    Outcome searchGrey(const Hit& hit, Key& after, int made, int movesLeft) {
        const int value = makeHit(hit.plan, hit.landing);
        path_.push_back(hitCode(hit.player, hit.plan.direction));
        const Outcome outcome = searchOn(hit, after, made, movesLeft, &hit);
        if (outcome == Outcome::Found)
            return outcome; // the board stays as the play left it
        path_.pop_back();
        takeBackHit(hit.plan, hit.landing, value);
        return outcome;
    }

    /* Whether a hit from here (b) is one of those done at the position before (Hit::done), the
    grey hit that led here (last) made after it instead. Say the position before is P, and the
    hit that led here is a. When neither hit changes a cell that the other reads (from the
    player's cell to the cell that stops what flies), and the player may make a after b, P then b
    then a changes the board as P then a then b does. When the player stands in one region after
    both, the two positions are one. A play from there within the moves left after b would clear
    the stage from P after b within one move more, which the bound or the search there ruled
    out: so none does. */
    bool cutBefore(const Hit& last, const Hit& b) const {
        if (!isSet((*last.done)[static_cast<std::size_t>(b.plan.direction)], b.player))
            return false;
        const auto onWay = [](const Hit& hit, Cell c) {
            const Cell from = hit.player;
            const Cell stop = neighbour(hit.landing, hit.plan.direction);
            if (hit.plan.direction == DirLeft || hit.plan.direction == DirRight)
                return c.y == from.y && std::min(from.x, stop.x) <= c.x &&
                       c.x <= std::max(from.x, stop.x);
            return c.x == from.x && std::min(from.y, stop.y) <= c.y &&
                   c.y <= std::max(from.y, stop.y);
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
            return joinedAround(emptyAfter, rows_, cols_, landing);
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

    // last: the hit itself when it is grey, else null.
    Outcome searchOn(const Hit& hit, Key& after, int made, int movesLeft, const Hit* last) {
        const HitPlan& plan = hit.plan;
        const Cell landing = hit.landing;
        CellBits afterEmpty = *hit.empty;
        for (const Cell changed : {plan.target, landing}) {
            const int value = board_[changed.y][changed.x];
            packCell(after, changed, value);
            setBit(afterEmpty, changed, value == CellEmpty);
        }
        const CellBits afterRegion =
            regionAfter(*hit.region, afterEmpty, rows_, cols_, hit.player, plan.target, landing);
        packRegion(after, regionName(afterRegion, cols_));
        const int known = seen_.shortOf(after);
        if (known >= movesLeft) {
            cut_ |= known != Transpositions::Never;
            return Outcome::Open;
        }
        const bool cutAbove = cut_;
        cut_ = false;
        const Outcome outcome =
            expand(after, afterRegion, afterEmpty, made + 1, plan.target, landing, last);
        if (outcome == Outcome::Open)
            seen_.remember(after, cut_ ? std::min(movesLeft, Transpositions::Never - 1)
                                       : Transpositions::Never);
        cut_ |= cutAbove;
        return outcome;
    }

    Stage stage_; // its board as the search stands
    Board& board_ = stage_.board;
    const int rows_;
    const int cols_;
    const int moveLimit_;
    const SolveBudget& budget_;
    Solution& solution_;
    LineBound bound_;
    const Board start_;
    Transpositions seen_;
    std::chrono::steady_clock::time_point started_;
    double nextProgress_ = 1.0;
    std::vector<Cell> diamonds_;
    // Shortlists by the diamonds' cells and the moves, about 32 MB of them at the most.
    static constexpr std::size_t MaxKeptEntries = std::size_t{8} << 20;
    std::unordered_map<std::uint32_t, LineBound::Shortlist> shortlists_;
    std::size_t keptEntries_ = 0;
    // The near lines at each depth; sized once, as the depths above hold on to theirs.
    std::vector<LineBound::Before> befores_;
    std::vector<std::vector<Hit>> pending_; // the grey hits found in reach at each depth
    LineBound::Shortlist scratch_;          // for a shortlist not kept, used at once
    Key rootKey_;
    CellBits rootEmpty_{};
    CellBits rootRegion_{};
    int moves_ = 0;                   // the moves searched within
    bool cut_ = false;                // whether the moves searched within left some play unsearched
    std::vector<std::uint16_t> path_; // the hits made: cell index * 4 + direction
};

} // namespace

Solution solveStage(const Stage& stage, const SolveBudget& budget) {
    Solution solution;
    // The start is where the player's region grows from, and the game refuses such a stage.
    if (!stage.inside(stage.player) || !playerCellFree(stage)) {
        solution.verdict = Verdict::Unplayable;
        return solution;
    }
    bool won = false;
    if (!checkBoard(stage, 0, won))
        return solution;
    if (won) {
        solution.verdict = Verdict::Solved;
        return solution;
    }
    Search(stage, budget, solution).run(stage);
    return solution;
}

} // namespace quandor
