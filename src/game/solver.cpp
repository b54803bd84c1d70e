#include "game/solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

namespace quandor {

namespace {

constexpr int MaxCells = MaxRows * MaxCols;

int indexOf(Cell c, int cols) {
    return c.y * cols + c.x;
}

Cell cellAt(int index, int cols) {
    return {index % cols, index / cols};
}

/* ---- Walking: the empty cells the player reaches, and how */

struct Reach {
    std::array<std::uint16_t, MaxCells> cells; // in the order reached, the start first
    int size = 0;
    std::array<std::int8_t, MaxCells> arrivedBy; // the direction of the last step; -1 unreached
};

void flood(const Board& board, int rows, int cols, Cell from, Reach& reach) {
    std::fill_n(reach.arrivedBy.begin(), rows * cols, -1);
    reach.cells[0] = static_cast<std::uint16_t>(indexOf(from, cols));
    reach.arrivedBy[reach.cells[0]] = DirDown; // any mark: the start is reached
    reach.size = 1;
    for (int i = 0; i < reach.size; ++i) {
        const Cell c = cellAt(reach.cells[i], cols);
        for (int d = 0; d < 4; ++d) {
            const Cell next = neighbour(c, d);
            if (!insideStage(next, rows, cols) || board[next.y][next.x] != CellEmpty)
                continue;
            const int index = indexOf(next, cols);
            if (reach.arrivedBy[index] >= 0)
                continue;
            reach.arrivedBy[index] = static_cast<std::int8_t>(d);
            reach.cells[reach.size++] = static_cast<std::uint16_t>(index);
        }
    }
}

// Any cell of a region stands for all of it; the smallest index makes one name per region. This
// runs for every hit the search tries, so it floods whole rows of bits at a time.
int regionName(const Board& board, int rows, int cols, Cell from) {
    std::array<std::uint32_t, MaxRows> empty{};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            empty[r] |= static_cast<std::uint32_t>(board[r][c] == CellEmpty) << c;
    std::array<std::uint32_t, MaxRows> region{};
    region[from.y] = 1u << from.x;
    const auto spread = [&](int r) {
        std::uint32_t bits = region[r] | region[r] << 1 | region[r] >> 1;
        if (r > 0)
            bits |= region[r - 1];
        if (r + 1 < rows)
            bits |= region[r + 1];
        bits &= empty[r];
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
    int r = 0;
    while (region[r] == 0)
        ++r;
    return r * cols + std::countr_zero(region[r]);
}

// The arrow presses of a shortest walk over empty cells; every press steps, since each cell on
// the way is free.
std::vector<int> walkTo(const Board& board, int rows, int cols, Cell from, Cell to) {
    Reach reach;
    flood(board, rows, cols, from, reach);
    std::vector<int> steps;
    for (Cell c = to; c != from;) {
        const int d = reach.arrivedBy[indexOf(c, cols)];
        steps.push_back(d);
        c = neighbour(c, d ^ 1); // directions pair up: down-up, left-right
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

/* ---- Positions seen by the search */

// A position is the board at two bits a cell over the stage's cells, then the region's name in two
// bytes. Every value above 2 is an obstacle without picture and behaves alike, so it packs as 3.
class Positions {
public:
    Positions(int rows, int cols)
        : rows_(rows), cols_(cols), cellBytes_((rows * cols + 3) / 4), stride_(cellBytes_ + 2),
          slots_(1024, 0) {}

    std::size_t size() const { return parents_.size(); }
    std::uint32_t parent(std::size_t i) const { return parents_[i]; }
    std::uint16_t hit(std::size_t i) const { return hits_[i]; }

    void pack(const Board& board, int region) {
        key_.assign(stride_, 0);
        for (int r = 0, k = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c, ++k)
                key_[k / 4] |= static_cast<std::uint8_t>(std::min(board[r][c], 3) << (6 - 2 * (k % 4)));
        key_[cellBytes_] = static_cast<std::uint8_t>(region >> 8);
        key_[cellBytes_ + 1] = static_cast<std::uint8_t>(region & 0xff);
    }

    // The board and the region's name of position i.
    int unpack(std::size_t i, Board& board) const {
        const std::uint8_t* key = keys_.data() + i * stride_;
        for (int r = 0, k = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c, ++k)
                board[r][c] = key[k / 4] >> (6 - 2 * (k % 4)) & 3;
        return key[cellBytes_] << 8 | key[cellBytes_ + 1];
    }

    // Stores the packed position unless it was seen before; true when it is new.
    bool insert(std::uint32_t parent, std::uint16_t hit) {
        if (2 * (size() + 1) > slots_.size())
            grow();
        std::uint32_t& slot = find(key_.data());
        if (slot != 0)
            return false;
        keys_.insert(keys_.end(), key_.begin(), key_.end());
        parents_.push_back(parent);
        hits_.push_back(hit);
        slot = static_cast<std::uint32_t>(size());
        return true;
    }

private:
    std::size_t hashOf(const std::uint8_t* key) const {
        return std::hash<std::string_view>{}({reinterpret_cast<const char*>(key), stride_});
    }

    // The slot holding the key's position number + 1, or the empty slot where it belongs.
    std::uint32_t& find(const std::uint8_t* key) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = hashOf(key) & mask;; s = (s + 1) & mask) {
            const std::uint32_t stored = slots_[s];
            if (stored == 0 || std::equal(key, key + stride_, keys_.data() + (stored - 1) * stride_))
                return slots_[s];
        }
    }

    void grow() {
        slots_.assign(slots_.size() * 2, 0);
        for (std::size_t i = 0; i < size(); ++i)
            find(keys_.data() + i * stride_) = static_cast<std::uint32_t>(i + 1);
    }

    int rows_;
    int cols_;
    std::size_t cellBytes_;
    std::size_t stride_;
    std::vector<std::uint8_t> key_;  // the position being looked up
    std::vector<std::uint8_t> keys_; // position i at i * stride_
    std::vector<std::uint32_t> parents_;
    std::vector<std::uint16_t> hits_; // the hit that led here: cell index * 4 + direction
    std::vector<std::uint32_t> slots_;
};

/* ---- Turning the hits found into presses */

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

} // namespace

Solution solveStage(const Board& board, int rows, int cols, Cell start, int moveLimit) {
    Solution solution;
    bool won = false;
    if (!checkBoard(board, rows, cols, 0, moveLimit, won))
        return solution;
    solution.solved = won;
    if (won)
        return solution;

    Positions positions(rows, cols);
    positions.pack(board, regionName(board, rows, cols, start));
    positions.insert(0, 0);

    Board here{};
    Board next{};
    Reach region;
    // Positions are stored in the order found, so they are their own queue, one move after the
    // other; only positions that can still go on are stored.
    int moves = 0;
    for (std::size_t i = 0, movesEnd = 1; i < positions.size(); ++i) {
        if (i == movesEnd) {
            ++moves;
            movesEnd = positions.size();
        }
        ++solution.explored;
        flood(here, rows, cols, cellAt(positions.unpack(i, here), cols), region);
        for (int r = 0; r < region.size; ++r) {
            const Cell player = cellAt(region.cells[r], cols);
            for (int d = 0; d < 4; ++d) {
                // Most cells face nothing; looking first spares the search most of its work.
                const Cell target = neighbour(player, d);
                if (!insideStage(target, rows, cols) || here[target.y][target.x] == CellEmpty)
                    continue;
                const HitPlan plan = planHit(here, rows, cols, player, d);
                if (!plan.changesBoard())
                    continue;
                std::copy_n(here.begin(), rows, next.begin()); // only the stage's rows are read
                applyHit(next, plan);
                won = false;
                if (!checkBoard(next, rows, cols, moves + 1, moveLimit, won))
                    continue;
                const auto hit = static_cast<std::uint16_t>(region.cells[r] * 4 + d);
                if (won) {
                    std::vector<std::uint16_t> hits{hit};
                    for (std::size_t p = i; p != 0; p = positions.parent(p))
                        hits.push_back(positions.hit(p));
                    std::reverse(hits.begin(), hits.end());
                    solution.solved = true;
                    solution.hits = playHits(board, rows, cols, start, hits);
                    return solution;
                }
                positions.pack(next, regionName(next, rows, cols, player));
                positions.insert(static_cast<std::uint32_t>(i), hit);
            }
        }
    }
    return solution;
}

} // namespace quandor
