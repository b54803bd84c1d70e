#include "game/solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <string_view>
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
So for a line of three cells and the diamond each cell is to take, the moves needed are at least
the sum of the diamonds' flights: none for a diamond on its cell, one for a diamond in its cell's
row or column, two otherwise. Every other cell of the line that holds a grey block or an obstacle
needs a move of its own that hits that block, and such a move flies no diamond.

One move more is needed when some diamond cannot take any of its shortest ways as the board
stands. Suppose no move is spent beyond those flights: no grey block moves, and each diamond flies
straight to its cell, or by one of the two corners in the row of the one and the column of the
other. Then cells without a diamond keep what they hold now, and a diamond only ever stands where
one stands now, on a corner of such a way or on the line. A flight needs the player's cell behind
the diamond on the stage and free of grey blocks, the cells it crosses free of them, and something
to stop it at its end: the edge, a block, or a cell where a diamond may stand. A way that lacks
one of these as the board stands cannot be flown without another move. */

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

int flightsBetween(Cell from, Cell to) {
    return from == to ? 0 : from.x == to.x || from.y == to.y ? 1 : 2;
}

class LineBound {
    using Corners = std::array<Cell, 6>;
    static constexpr int Orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                         {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

public:
    LineBound(const Board& board, int rows, int cols)
        : board_(board), rows_(rows), cols_(cols), lines_(possibleLines(rows, cols)) {}

    // The lines, and the diamonds that are to take their cells, that the diamonds' flights
    // alone leave within moves, fewest flights first. The board does not count: grey hits keep
    // one shortlist.
    struct Shortlist {
        bool always = false;                // every position is in reach
        std::vector<std::uint32_t> entries; // flights << 16 | line << 3 | order
    };

    void shortlist(const std::vector<Cell>& diamonds, int moves, Shortlist& list) const {
        list.entries.clear();
        // More diamonds leave spare ones to stop the others, fewer never make a line.
        list.always = diamonds.size() > 3;
        if (diamonds.size() != 3)
            return;
        std::array<std::vector<std::uint32_t>, 7> byFlights; // no line needs more than six
        for (std::size_t l = 0; l < lines_.size(); ++l) {
            const Line& line = lines_[l];
            int flights[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    flights[i][j] = flightsBetween(diamonds[i], line[j]);
            for (std::uint32_t o = 0; o < 6; ++o) {
                const auto& order = Orders[o];
                const int sum = flights[order[0]][0] + flights[order[1]][1] + flights[order[2]][2];
                if (sum <= moves)
                    byFlights[static_cast<std::size_t>(sum)].push_back(
                        static_cast<std::uint32_t>(sum) << 16 | static_cast<std::uint32_t>(l) << 3 |
                        o);
            }
        }
        for (const auto& entries : byFlights) {
            // A line three moves short of the limit is in reach whatever blocks it: at most
            // three cells to clear, or one more move.
            if (!entries.empty() && static_cast<int>(entries.front() >> 16) + 3 <= moves) {
                list.always = true;
                list.entries.clear();
                return;
            }
            list.entries.insert(list.entries.end(), entries.begin(), entries.end());
        }
    }

    // Whether some line may be made within moves, the shortlist's; false when the diamonds are
    // surely too far.
    bool reachable(const Shortlist& list, const std::vector<Cell>& diamonds, int moves) const {
        if (list.always)
            return true;
        for (const std::uint32_t entry : list.entries) {
            const auto sum = static_cast<int>(entry >> 16);
            const Line& line = lines_[entry >> 3 & 0x1fff];
            int blocked = 0;
            for (const Cell c : line)
                blocked += at(c) != CellEmpty && at(c) != CellDiamond;
            if (sum + std::max(blocked, 1) <= moves)
                return true;
            if (sum + blocked <= moves && !needsAnotherMove(diamonds, line, Orders[entry & 7]))
                return true;
        }
        return false;
    }

private:
    int at(Cell c) const { return board_[c.y][c.x]; }

    bool onStage(Cell c) const { return insideStage(c, rows_, cols_); }

    // Whether a cell may hold a diamond during a play of the fewest flights to these cells.
    bool mayHoldDiamond(Cell c, const Line& line, const Corners& corners) const {
        return std::find(line.begin(), line.end(), c) != line.end() ||
               std::find(corners.begin(), corners.end(), c) != corners.end();
    }

    // Whether the board as it stands allows a straight flight from one cell to another.
    bool flightFree(Cell from, Cell to, const Line& line, const Corners& corners) const {
        const int d = from.x == to.x ? (to.y > from.y ? DirDown : DirUp)
                                     : (to.x > from.x ? DirRight : DirLeft);
        const auto free = [&](Cell c) { return at(c) == CellEmpty || at(c) == CellDiamond; };
        const Cell behind = neighbour(from, d ^ 1);
        if (!onStage(behind) || !free(behind))
            return false;
        for (Cell c = from; c != to;) {
            c = neighbour(c, d);
            if (!free(c))
                return false;
        }
        const Cell stop = neighbour(to, d);
        return !onStage(stop) || at(stop) != CellEmpty || mayHoldDiamond(stop, line, corners);
    }

    bool needsAnotherMove(const std::vector<Cell>& diamonds, const Line& line,
                          const int (&order)[3]) const {
        // The corners of the diamonds that need two flights; unused places are off the stage.
        Corners corners;
        corners.fill({-1, -1});
        for (std::size_t j = 0; j < 3; ++j) {
            const Cell from = diamonds[order[j]];
            if (flightsBetween(from, line[j]) == 2) {
                corners[2 * j] = {line[j].x, from.y};
                corners[2 * j + 1] = {from.x, line[j].y};
            }
        }
        for (std::size_t j = 0; j < 3; ++j) {
            const Cell from = diamonds[order[j]];
            const Cell to = line[j];
            switch (flightsBetween(from, to)) {
            case 1:
                if (!flightFree(from, to, line, corners))
                    return true;
                break;
            case 2: {
                bool free = false;
                for (const Cell corner : {Cell{to.x, from.y}, Cell{from.x, to.y}})
                    free |= flightFree(from, corner, line, corners) &&
                            flightFree(corner, to, line, corners);
                if (!free)
                    return true;
                break;
            }
            default:
                break;
            }
        }
        return false;
    }

    const Board& board_;
    int rows_;
    int cols_;
    std::vector<Line> lines_;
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

std::vector<SolutionHit> playHits(Board board, int rows, int cols, Cell start,
                                  const std::vector<std::uint16_t>& hits) {
    std::vector<SolutionHit> played;
    Cell player = start;
    int facing = DirDown;
    for (const std::uint16_t code : hits) {
        SolutionHit hit{cellAt(code / 4, cols), code % 4, HitKind::None, {}};
        const auto press = [&](int d) {
            const PlayerMove move = movePlayer(board, rows, cols, player, facing, d);
            player = move.position;
            facing = move.direction;
            hit.keys.push_back(d);
        };
        for (const int d : walkTo(board, rows, cols, player, hit.player))
            press(d);
        // The block blocks the step, so this press only turns the player.
        if (facing != hit.direction)
            press(hit.direction);
        const HitPlan plan = planHit(board, rows, cols, player, facing);
        hit.kind = plan.kind;
        hit.keys.push_back(KeyHit);
        applyHit(board, plan);
        played.push_back(std::move(hit));
    }
    return played;
}

/* ---- Positions already searched */

// Remembers, for positions searched to the end, how many more moves are known not to clear the
// stage from them. A position is the board at two bits a cell over the stage's cells, then the
// name of the player's region in two bytes; every value above 2 behaves alike and packs as 3.
// Keys are kept whole, so that two positions are never taken for one.
class Transpositions {
public:
    static constexpr int Never = 255; // no number of moves clears the stage from there

    // About 100 MB of keys at the most; past that, new positions are searched again when met.
    static constexpr std::size_t MaxPositions = std::size_t{1} << 20;

    explicit Transpositions(std::size_t keyBytes) : stride_(keyBytes), slots_(1024, 0) {}

    // The moves known not to suffice from the position; -1 when it was not searched.
    int shortOf(const std::uint8_t* key) const {
        const std::uint64_t stored = slots_[find(key)];
        return stored == 0 ? -1 : moves_[(stored & 0xffffffff) - 1];
    }

    // moves: up to Never - 1, or Never.
    void remember(const std::uint8_t* key, int moves) {
        std::size_t s = find(key);
        if (slots_[s] != 0) {
            auto& known = moves_[(slots_[s] & 0xffffffff) - 1];
            known = std::max(known, static_cast<std::uint8_t>(moves));
            return;
        }
        if (moves_.size() == MaxPositions)
            return;
        if (2 * (moves_.size() + 1) > slots_.size()) {
            grow();
            s = find(key);
        }
        keys_.insert(keys_.end(), key, key + stride_);
        moves_.push_back(static_cast<std::uint8_t>(moves));
        slots_[s] = tag(key) | moves_.size();
    }

private:
    std::uint64_t hash(const std::uint8_t* key) const {
        return std::hash<std::string_view>{}({reinterpret_cast<const char*>(key), stride_});
    }

    // The high half of the hash tells most different keys apart without reading them.
    std::uint64_t tag(const std::uint8_t* key) const {
        return hash(key) & ~std::uint64_t{0xffffffff};
    }

    // The slot of the key, or the free slot where it belongs.
    std::size_t find(const std::uint8_t* key) const {
        const std::size_t mask = slots_.size() - 1;
        const std::uint64_t h = hash(key);
        const std::uint64_t keyTag = h & ~std::uint64_t{0xffffffff};
        for (std::size_t s = h & mask;; s = (s + 1) & mask) {
            const std::uint64_t stored = slots_[s];
            if (stored == 0)
                return s;
            const std::size_t i = (stored & 0xffffffff) - 1;
            if ((stored & ~std::uint64_t{0xffffffff}) == keyTag &&
                std::equal(key, key + stride_, keys_.data() + i * stride_))
                return s;
        }
    }

    void grow() {
        slots_.assign(slots_.size() * 2, 0);
        for (std::size_t i = 0; i < moves_.size(); ++i) {
            const std::uint8_t* key = keys_.data() + i * stride_;
            slots_[find(key)] = tag(key) | (i + 1);
        }
    }

    std::size_t stride_;
    std::vector<std::uint8_t> keys_; // position i at i * stride_
    std::vector<std::uint8_t> moves_;
    std::vector<std::uint64_t> slots_; // position number + 1 in the low half, 0 when free
};

/* ---- The search

Depth first within a number of moves, one move more at a time, so that the first play found is
one of the fewest moves. A position is not expanded when its diamonds are too far from a line for
the moves left, nor when it was searched before with as many moves left. */

class Search {
public:
    Search(const Board& board, int rows, int cols, Cell start, int moveLimit,
           const SolveBudget& budget, Solution& solution)
        : board_(board), rows_(rows), cols_(cols), moveLimit_(moveLimit), budget_(budget),
          solution_(solution), bound_(board_, rows, cols),
          cellBytes_(static_cast<std::size_t>(rows * cols + 3) / 4), seen_(cellBytes_ + 2),
          started_(std::chrono::steady_clock::now()) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (board_[r][c] == CellDiamond)
                    diamonds_.push_back({c, r}); // in the order of their cells
        const CellBits region = regionOf(emptyCells(board_, rows, cols), rows, start);
        rootKey_.assign(cellBytes_ + 2, 0);
        for (int r = 0, k = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c, ++k)
                packCell(rootKey_, k, board_[r][c]);
        packRegion(rootKey_, regionName(region, cols));
        rootRegion_ = region;
    }

    // The fewest moves, or a proof that none within the limit clear the stage, or Undecided
    // when the budget ran out first.
    void run(const Board& start, Cell player) {
        for (int moves = 1; moves <= moveLimit_; ++moves) {
            moves_ = moves;
            cut_ = false;
            path_.clear();
            Key key = rootKey_;
            const Outcome outcome = bound_.reachable(shortlist(moves, scratch_), diamonds_, moves)
                                        ? expand(key, rootRegion_, 0)
                                        : (cut_ = true, Outcome::Open);
            if (outcome == Outcome::Stopped) {
                solution_.verdict = Verdict::Undecided;
                return;
            }
            if (outcome == Outcome::Found) {
                solution_.verdict = Verdict::Solved;
                solution_.hits = playHits(start, rows_, cols_, player, path_);
                return;
            }
            solution_.searchedMoves = moves;
            if (!cut_)
                return; // nothing was left unsearched: more moves find nothing new
        }
    }

private:
    using Key = std::vector<std::uint8_t>;
    enum class Outcome { Open, Found, Stopped };

    static void packCell(Key& key, int k, int value) {
        const int shift = 6 - 2 * (k % 4);
        auto& byte = key[static_cast<std::size_t>(k / 4)];
        byte = static_cast<std::uint8_t>((byte & ~(3 << shift)) | std::min(value, 3) << shift);
    }

    void packRegion(Key& key, int region) const {
        key[cellBytes_] = static_cast<std::uint8_t>(region >> 8);
        key[cellBytes_ + 1] = static_cast<std::uint8_t>(region & 0xff);
    }

    bool outOfBudget() {
        if (budget_.cancel != nullptr && budget_.cancel->load(std::memory_order_relaxed))
            return true;
        if (solution_.explored % 1024 != 0)
            return false;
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
    const LineBound::Shortlist& shortlist(int moves, LineBound::Shortlist& spare) {
        if (diamonds_.size() != 3 || moves > 8) {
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
    // moves_. key and region describe the position and are the board as board_ holds it.
    Outcome expand(const Key& key, const CellBits& region, int made) {
        ++solution_.explored;
        if (outOfBudget())
            return Outcome::Stopped;
        const int movesLeft = moves_ - made - 1; // after the next move
        const CellBits empty = emptyCells(board_, rows_, cols_);
        // A grey hit leaves the diamonds where they are.
        if (spares_.size() <= static_cast<std::size_t>(made))
            spares_.resize(static_cast<std::size_t>(made) + 1);
        const LineBound::Shortlist& greyHits =
            shortlist(movesLeft, spares_[static_cast<std::size_t>(made)]);
        Key after;
        // Diamonds first: a play of the fewest moves ends with one, and is found sooner.
        for (const bool diamondHits : {true, false}) {
            for (int y = 0; y < rows_; ++y) {
                for (std::uint32_t bits = region[y]; bits != 0; bits &= bits - 1) {
                    const Cell player{std::countr_zero(bits), y};
                    for (int d = 0; d < 4; ++d) {
                        const Cell target = neighbour(player, d);
                        if (!insideStage(target, rows_, cols_))
                            continue;
                        const int value = board_[target.y][target.x];
                        if (value == CellEmpty || (value == CellDiamond) != diamondHits)
                            continue;
                        const HitPlan plan = planHit(board_, rows_, cols_, player, d);
                        if (!plan.changesBoard())
                            continue;
                        after = key;
                        const Outcome outcome =
                            tryHit(plan, player, after, region, empty, made, movesLeft, greyHits);
                        if (outcome != Outcome::Open)
                            return outcome;
                    }
                }
            }
        }
        return Outcome::Open;
    }

    // Makes the hit, searches on from there and takes it back.
    Outcome tryHit(const HitPlan& plan, Cell player, Key& after, const CellBits& region,
                   const CellBits& empty, int made, int movesLeft,
                   const LineBound::Shortlist& greyHits) {
        const Cell landing = plan.flightCell(plan.distance);
        const int value = board_[plan.target.y][plan.target.x];
        applyHit(board_, plan);
        const bool diamondHit = value == CellDiamond;
        if (diamondHit)
            moveDiamond(plan.target, landing);
        Outcome outcome = Outcome::Open;
        bool won = false;
        // A grey hit leaves the diamonds where they are: the board check can only tell that the
        // moves are used up, and then none are left to search.
        if (!diamondHit || checkBoard(board_, rows_, cols_, made + 1, moveLimit_, won)) {
            path_.push_back(
                static_cast<std::uint16_t>((player.y * cols_ + player.x) * 4 + plan.direction));
            if (won)
                return Outcome::Found; // the board stays as the play left it
            const LineBound::Shortlist& list =
                diamondHit ? shortlist(movesLeft, scratch_) : greyHits;
            outcome = movesLeft > 0 && bound_.reachable(list, diamonds_, movesLeft)
                          ? searchOn(plan, player, after, region, empty, made, movesLeft, landing)
                          : (cut_ = true, Outcome::Open);
            if (outcome != Outcome::Found)
                path_.pop_back();
        }
        if (outcome == Outcome::Found)
            return outcome;
        if (diamondHit)
            moveDiamond(landing, plan.target);
        board_[landing.y][landing.x] = CellEmpty;
        board_[plan.target.y][plan.target.x] = value;
        return outcome;
    }

    Outcome searchOn(const HitPlan& plan, Cell player, Key& after, const CellBits& region,
                     const CellBits& empty, int made, int movesLeft, Cell landing) {
        CellBits afterEmpty = empty;
        for (const Cell changed : {plan.target, landing}) {
            const int value = board_[changed.y][changed.x];
            packCell(after, changed.y * cols_ + changed.x, value);
            setBit(afterEmpty, changed, value == CellEmpty);
        }
        const CellBits afterRegion =
            regionAfter(region, afterEmpty, rows_, cols_, player, plan.target, landing);
        packRegion(after, regionName(afterRegion, cols_));
        const int known = seen_.shortOf(after.data());
        if (known >= movesLeft) {
            cut_ |= known != Transpositions::Never;
            return Outcome::Open;
        }
        const bool cutBefore = cut_;
        cut_ = false;
        const Outcome outcome = expand(after, afterRegion, made + 1);
        if (outcome == Outcome::Open)
            seen_.remember(after.data(), cut_ ? std::min(movesLeft, Transpositions::Never - 1)
                                              : Transpositions::Never);
        cut_ |= cutBefore;
        return outcome;
    }

    Board board_;
    int rows_;
    int cols_;
    int moveLimit_;
    const SolveBudget& budget_;
    Solution& solution_;
    LineBound bound_;
    std::size_t cellBytes_;
    Transpositions seen_;
    std::chrono::steady_clock::time_point started_;
    double nextProgress_ = 1.0;
    std::vector<Cell> diamonds_;
    // Shortlists by the diamonds' cells and the moves, about 32 MB of them at the most.
    static constexpr std::size_t MaxKeptEntries = std::size_t{8} << 20;
    std::unordered_map<std::uint32_t, LineBound::Shortlist> shortlists_;
    std::size_t keptEntries_ = 0;
    std::vector<LineBound::Shortlist> spares_; // for the grey hits at each depth
    LineBound::Shortlist scratch_;             // for a diamond's hit, used at once
    Key rootKey_;
    CellBits rootRegion_{};
    int moves_ = 0;                   // the moves searched within
    bool cut_ = false;                // whether the moves searched within left some play unsearched
    std::vector<std::uint16_t> path_; // the hits made: cell index * 4 + direction
};

} // namespace

Solution solveStage(const Board& board, int rows, int cols, Cell start, int moveLimit,
                    const SolveBudget& budget) {
    Solution solution;
    // The start is where the player's region grows from, and the game refuses such a stage.
    if (!insideStage(start, rows, cols) || !playerCellFree(board, start)) {
        solution.verdict = Verdict::Unplayable;
        return solution;
    }
    bool won = false;
    if (!checkBoard(board, rows, cols, 0, moveLimit, won))
        return solution;
    if (won) {
        solution.verdict = Verdict::Solved;
        return solution;
    }
    Search(board, rows, cols, start, moveLimit, budget, solution).run(board, start);
    return solution;
}

} // namespace quandor
