#include "game/solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <string_view>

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

/* ---- How far a position is from a line */

// Only a diamond's flight can make a line, and it makes one only beside two diamonds that already
// stand in a row or a column with at most one cell between them.
bool closePair(const std::vector<Cell>& diamonds) {
    for (std::size_t i = 0; i < diamonds.size(); ++i) {
        for (std::size_t j = i + 1; j < diamonds.size(); ++j) {
            const Cell a = diamonds[i];
            const Cell b = diamonds[j];
            if ((a.y == b.y && std::abs(a.x - b.x) <= 2) ||
                (a.x == b.x && std::abs(a.y - b.y) <= 2))
                return true;
        }
    }
    return false;
}

// Whether one diamond's flight, from any side, would bring it to a close pair. Where the player
// could stand does not matter to a bound. Each diamond is moved in place and put back.
bool flightMakesPair(const Board& board, int rows, int cols, std::vector<Cell>& diamonds) {
    for (Cell& diamond : diamonds) {
        const Cell from = diamond;
        // A flight along a row can only end beside a diamond at most two rows away, one along a
        // column beside one at most two columns away; most flights need not be worked out.
        bool rowsNear = false;
        bool columnsNear = false;
        for (const Cell other : diamonds) {
            if (other == from)
                continue;
            rowsNear |= std::abs(other.y - from.y) <= 2;
            columnsNear |= std::abs(other.x - from.x) <= 2;
        }
        for (int d = 0; d < 4; ++d) {
            const bool alongRow = d == DirLeft || d == DirRight;
            if (!(alongRow ? rowsNear : columnsNear))
                continue;
            const HitPlan plan = planHit(board, rows, cols, neighbour(from, d ^ 1), d);
            if (plan.distance == 0)
                continue;
            diamond = plan.flightCell(plan.distance);
            const bool paired = closePair(diamonds);
            diamond = from;
            if (paired)
                return true;
        }
    }
    return false;
}

// Whether a position without a line is sure to need more moves than are left to make one: a
// line takes one move beside a close pair, two when a diamond's flight makes one, three at least
// otherwise. Such positions are not worth storing.
bool lineOutOfReach(const Board& board, int rows, int cols, std::vector<Cell>& diamonds,
                    int movesLeft) {
    if (closePair(diamonds))
        return movesLeft < 1;
    return movesLeft < 2 || (movesLeft < 3 && !flightMakesPair(board, rows, cols, diamonds));
}

std::vector<Cell> diamondsOf(const Board& board, int rows, int cols) {
    std::vector<Cell> diamonds;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (board[r][c] == CellDiamond)
                diamonds.push_back({c, r});
    return diamonds;
}

/* ---- Positions seen by the search */

// A position packs the board at two bits a cell over the stage's cells, then the region's name in
// two bytes. Every value above 2 is an obstacle without picture and behaves alike, so it packs as
// 3.
using Key = std::vector<std::uint8_t>;

class Positions {
public:
    Positions(int rows, int cols)
        : rows_(rows), cols_(cols), cellBytes_(static_cast<std::size_t>(rows * cols + 3) / 4),
          stride_(cellBytes_ + 2), slots_(1024, 0) {}

    std::size_t size() const { return parents_.size(); }
    std::uint32_t parent(std::size_t i) const { return parents_[i]; }
    std::uint16_t hit(std::size_t i) const { return hits_[i]; }

    Key pack(const Board& board, int region) const {
        Key key(stride_, 0);
        for (int r = 0, k = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c, ++k)
                packCell(key, k, board[r][c]);
        packRegion(key, region);
        return key;
    }

    static void packCell(Key& key, int k, int value) {
        const int shift = 6 - 2 * (k % 4);
        auto& byte = key[static_cast<std::size_t>(k / 4)];
        byte = static_cast<std::uint8_t>((byte & ~(3 << shift)) | std::min(value, 3) << shift);
    }

    void packRegion(Key& key, int region) const {
        key[cellBytes_] = static_cast<std::uint8_t>(region >> 8);
        key[cellBytes_ + 1] = static_cast<std::uint8_t>(region & 0xff);
    }

    // Position i: its key, its board, and the name of the player's region.
    Key key(std::size_t i) const {
        const auto first = keys_.begin() + static_cast<std::ptrdiff_t>(i * stride_);
        return {first, first + static_cast<std::ptrdiff_t>(stride_)};
    }

    int unpack(std::size_t i, Board& board) const {
        const std::uint8_t* key = keys_.data() + i * stride_;
        for (int r = 0, k = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c, ++k)
                board[r][c] = key[k / 4] >> (6 - 2 * (k % 4)) & 3;
        return key[cellBytes_] << 8 | key[cellBytes_ + 1];
    }

    // Whether the key is stored. A key that is not can be added next, before any other look-up.
    bool contains(const Key& key) {
        if (2 * (size() + 1) > slots_.size())
            grow();
        slot_ = &find(key.data());
        return *slot_ != 0;
    }

    void add(const Key& key, std::uint32_t parent, std::uint16_t hit) {
        keys_.insert(keys_.end(), key.begin(), key.end());
        parents_.push_back(parent);
        hits_.push_back(hit);
        *slot_ = tag_ | size();
    }

private:
    // A slot holds the position number + 1 in its low half, 0 when free, and the high half of
    // the key's hash, so that most keys that differ are told apart without reading them.
    std::uint64_t& find(const std::uint8_t* key) {
        const std::size_t mask = slots_.size() - 1;
        const std::string_view bytes(reinterpret_cast<const char*>(key), stride_);
        const std::uint64_t hash = std::hash<std::string_view>{}(bytes);
        tag_ = hash & ~std::uint64_t{0xffffffff};
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            const std::uint64_t stored = slots_[s];
            if (stored == 0)
                return slots_[s];
            const std::size_t i = (stored & 0xffffffff) - 1;
            if ((stored & ~std::uint64_t{0xffffffff}) == tag_ &&
                std::equal(key, key + stride_, keys_.data() + i * stride_))
                return slots_[s];
        }
    }

    void grow() {
        slots_.assign(slots_.size() * 2, 0);
        for (std::size_t i = 0; i < size(); ++i) {
            std::uint64_t& slot = find(keys_.data() + i * stride_); // sets tag_
            slot = tag_ | (i + 1);
        }
    }

    int rows_;
    int cols_;
    std::size_t cellBytes_;
    std::size_t stride_;
    std::vector<std::uint8_t> keys_; // position i at i * stride_
    std::vector<std::uint32_t> parents_;
    std::vector<std::uint16_t> hits_; // the hit that led here: cell index * 4 + direction
    std::vector<std::uint64_t> slots_;
    std::uint64_t* slot_ = nullptr; // where the key looked up last belongs
    std::uint64_t tag_ = 0;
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

// Breadth first by moves within moveLimit, adding the positions it expands to solution.explored.
// Returns whether it found a line or the limit cut off any move: when neither, more moves find
// nothing new.
bool searchWithin(const Board& board, int rows, int cols, Cell start, int moveLimit,
                  Solution& solution) {
    bool cut = false;
    bool won = false;
    Positions positions(rows, cols);
    const CellBits startRegion = regionOf(emptyCells(board, rows, cols), rows, start);
    const Key startKey = positions.pack(board, regionName(startRegion, cols));
    positions.contains(startKey);
    positions.add(startKey, 0, 0);

    Board here{};
    Board next{};
    Key after;
    // Positions are stored in the order found, so they are their own queue, one move after the
    // other. Only positions that can go on are stored.
    int moves = 0;
    for (std::size_t i = 0, movesEnd = 1; i < positions.size(); ++i) {
        if (i == movesEnd) {
            ++moves;
            movesEnd = positions.size();
        }
        ++solution.explored;
        const Cell named = cellAt(positions.unpack(i, here), cols);
        const Key key = positions.key(i);
        const CellBits empty = emptyCells(here, rows, cols);
        const CellBits region = regionOf(empty, rows, named);
        // Moves left after the next one. A grey block's flight leaves the diamonds where they are:
        // without a close pair it leaves two moves to make a line at the least, with one, one.
        const int movesLeft = moveLimit - moves - 1;
        const std::vector<Cell> diamonds = diamondsOf(here, rows, cols);
        const bool greyHitsCount = movesLeft >= (closePair(diamonds) ? 1 : 2);
        std::vector<Cell> diamondsAfter;
        for (int y = 0; y < rows; ++y) {
            for (std::uint32_t bits = region[y]; bits != 0; bits &= bits - 1) {
                const Cell player{std::countr_zero(bits), y};
                for (int d = 0; d < 4; ++d) {
                    // Most cells face nothing; looking first spares the search most of its work.
                    const Cell target = neighbour(player, d);
                    if (!insideStage(target, rows, cols))
                        continue;
                    const int hitValue = here[target.y][target.x];
                    if (hitValue == CellEmpty)
                        continue;
                    const HitPlan plan = planHit(here, rows, cols, player, d);
                    if (hitValue != CellDiamond && !greyHitsCount) {
                        cut |= plan.changesBoard();
                        continue;
                    }
                    if (!plan.changesBoard())
                        continue;
                    std::copy_n(here.begin(), rows, next.begin()); // only the stage's rows count
                    applyHit(next, plan);
                    // A hit changes the target and, when the block flies, the cell it lands on.
                    const Cell landing = plan.flightCell(plan.distance);
                    // With no move left the board check below judges the position (it may be a
                    // line); with three or more, the bound never prunes.
                    if (movesLeft > 0 && movesLeft < 3) {
                        diamondsAfter = diamonds;
                        std::replace(diamondsAfter.begin(), diamondsAfter.end(), target, landing);
                        if (lineOutOfReach(next, rows, cols, diamondsAfter, movesLeft)) {
                            cut = true;
                            continue;
                        }
                    }
                    after = key;
                    CellBits afterEmpty = empty;
                    for (const Cell changed : {plan.target, landing}) {
                        const int value = next[changed.y][changed.x];
                        Positions::packCell(after, indexOf(changed, cols), value);
                        setBit(afterEmpty, changed, value == CellEmpty);
                    }
                    const CellBits afterRegion =
                        regionAfter(region, afterEmpty, rows, cols, player, plan.target, landing);
                    positions.packRegion(after, regionName(afterRegion, cols));
                    if (positions.contains(after))
                        continue;
                    won = false;
                    if (!checkBoard(next, rows, cols, moves + 1, moveLimit, won)) {
                        cut |= movesLeft == 0;
                        continue;
                    }
                    const auto hit = static_cast<std::uint16_t>(indexOf(player, cols) * 4 + d);
                    if (won) {
                        std::vector<std::uint16_t> hits{hit};
                        for (std::size_t p = i; p != 0; p = positions.parent(p))
                            hits.push_back(positions.hit(p));
                        std::reverse(hits.begin(), hits.end());
                        solution.verdict = Verdict::Solved;
                        solution.hits = playHits(board, rows, cols, start, hits);
                        return true;
                    }
                    positions.add(after, static_cast<std::uint32_t>(i), hit);
                }
            }
        }
    }
    return cut;
}

} // namespace

Solution solveStage(const Board& board, int rows, int cols, Cell start, int moveLimit) {
    Solution solution;
    // The start is where the player's region grows from, and the game refuses such a stage.
    if (!insideStage(start, rows, cols) || !playerCellFree(board, start)) {
        solution.verdict = Verdict::Unplayable;
        return solution;
    }
    bool won = false;
    if (!checkBoard(board, rows, cols, 0, moveLimit, won))
        return solution;
    if (won)
        solution.verdict = Verdict::Solved;
    // The last moves of a search are pruned hard, and the moves before them are few, so
    // searching within one move more at a time finds the fewest moves sooner than one search
    // within the stage's limit.
    for (int limit = 1; !solution.solved() && limit <= moveLimit; ++limit)
        if (!searchWithin(board, rows, cols, start, limit, solution))
            break;
    return solution;
}

} // namespace quandor
