// The fewest moves by a plain breadth-first search, written from the rules alone and apart from the
// solver: a level of positions a move, each position the board and the smallest cell of the region
// the player can walk to, every hit from every cell of it tried. Walking and turning are free, so
// the player may hit any block beside the region. Its one cut: a move flies at most one diamond,
// and a flight keeps to a row or a column, so a position whose diamonds need more flights to
// stand in a row than the moves left is not searched on.
#pragma once

#include "core/rules.h"
#include "core/stage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace plainsearch {

struct Answer {
    bool decided = false; // false: more than the positions allowed
    int fewest = -1;      // -1: no play clears the stage within its limit
};

namespace detail {

using Cells = std::array<int, quandor::MaxRows * quandor::MaxCols>;

// The cells the player can walk to from a cell, by index; gives how many.
inline int regionFrom(const quandor::Stage& stage, quandor::Cell from, Cells& cells) {
    std::array<bool, quandor::MaxRows * quandor::MaxCols> reached{};
    int count = 0;
    cells[count++] = from.y * stage.cols + from.x;
    reached[static_cast<std::size_t>(cells[0])] = true;
    for (int i = 0; i < count; ++i) {
        const quandor::Cell c{cells[i] % stage.cols, cells[i] / stage.cols};
        for (int d = 0; d < 4; ++d) {
            const quandor::Cell next = quandor::neighbour(c, d);
            const int at = next.y * stage.cols + next.x;
            if (stage.inside(next) && stage.at(next) == quandor::CellEmpty &&
                !reached[static_cast<std::size_t>(at)]) {
                reached[static_cast<std::size_t>(at)] = true;
                cells[count++] = at;
            }
        }
    }
    return count;
}

// The board in two bits a cell (every value above 3 alike), then the region's smallest cell.
inline std::string keyOf(const quandor::Stage& stage, quandor::Cell player) {
    Cells cells;
    const int count = regionFrom(stage, player, cells);
    const int region = *std::min_element(cells.begin(), cells.begin() + count);
    std::string key(static_cast<std::size_t>((stage.rows * stage.cols + 3) / 4 + 2), '\0');
    for (int i = 0; i < stage.rows * stage.cols; ++i)
        key[static_cast<std::size_t>(i / 4)] = static_cast<char>(
            key[static_cast<std::size_t>(i / 4)] |
            std::min(stage.board[i / stage.cols][i % stage.cols], 3) << (i % 4 * 2));
    key[key.size() - 2] = static_cast<char>(region);
    key[key.size() - 1] = static_cast<char>(region >> 8);
    return key;
}

// Puts the board of a key on the stage; gives the region's smallest cell.
inline quandor::Cell unpack(const std::string& key, quandor::Stage& stage) {
    for (int i = 0; i < stage.rows * stage.cols; ++i)
        stage.board[i / stage.cols][i % stage.cols] =
            static_cast<unsigned char>(key[static_cast<std::size_t>(i / 4)]) >> (i % 4 * 2) & 3;
    const int region = static_cast<unsigned char>(key[key.size() - 2]) |
                       static_cast<unsigned char>(key[key.size() - 1]) << 8;
    return {region % stage.cols, region / stage.cols};
}

// The fewest flights that bring three diamonds into three cells in a row or a column; 0 unless
// there are three. Grey hits leave the diamonds where they are, so it is kept by their cells.
class FlightsToALine {
public:
    int operator()(const quandor::Stage& stage) {
        std::array<quandor::Cell, 3> diamonds;
        int count = 0;
        int key = 0;
        for (int y = 0; y < stage.rows; ++y)
            for (int x = 0; x < stage.cols; ++x)
                if (stage.board[y][x] == quandor::CellDiamond && count++ < 3) {
                    diamonds[static_cast<std::size_t>(count - 1)] = {x, y};
                    key = key << 9 | (y * stage.cols + x);
                }
        if (count != 3)
            return 0;
        const auto [at, added] = known_.try_emplace(key, 6);
        if (added)
            at->second = fewest(stage, diamonds);
        return at->second;
    }

private:
    static int fewest(const quandor::Stage& stage, const std::array<quandor::Cell, 3>& diamonds) {
        const auto flights = [](quandor::Cell a, quandor::Cell b) {
            return a == b ? 0 : a.x == b.x || a.y == b.y ? 1 : 2;
        };
        int fewest = 6;
        for (int y = 0; y < stage.rows; ++y) {
            for (int x = 0; x < stage.cols; ++x) {
                for (const quandor::Cell step : {quandor::Cell{1, 0}, quandor::Cell{0, 1}}) {
                    const std::array<quandor::Cell, 3> line{
                        quandor::Cell{x, y}, quandor::Cell{x + step.x, y + step.y},
                        quandor::Cell{x + 2 * step.x, y + 2 * step.y}};
                    if (!stage.inside(line[2]))
                        continue;
                    std::array<int, 3> order{0, 1, 2};
                    do {
                        int sum = 0;
                        for (std::size_t j = 0; j < 3; ++j)
                            sum += flights(diamonds[static_cast<std::size_t>(order[j])], line[j]);
                        fewest = std::min(fewest, sum);
                    } while (std::next_permutation(order.begin(), order.end()));
                }
            }
        }
        return fewest;
    }

    std::unordered_map<int, int> known_;
};

} // namespace detail

// The fewest moves that clear the stage within its limit, unless more than mostPositions
// positions are met first.
inline Answer fewestMoves(const quandor::Stage& start, std::size_t mostPositions) {
    bool won = false;
    if (!quandor::checkBoard(start, 0, won))
        return {true, -1};
    if (won)
        return {true, 0};
    quandor::Stage stage = start;
    std::vector<std::string> level{detail::keyOf(stage, start.player)};
    std::unordered_set<std::string> seen{level.front()};
    detail::FlightsToALine flightsToALine;
    for (int moves = 1; moves <= start.moveLimit; ++moves) {
        std::vector<std::string> next;
        for (const std::string& key : level) {
            const quandor::Cell from = detail::unpack(key, stage);
            const quandor::Board board = stage.board;
            detail::Cells region;
            const int count = detail::regionFrom(stage, from, region);
            for (int i = 0; i < count; ++i) {
                const quandor::Cell player{region[i] % stage.cols, region[i] / stage.cols};
                for (int d = 0; d < 4; ++d) {
                    const quandor::Cell target = quandor::neighbour(player, d);
                    if (!stage.inside(target) || stage.at(target) == quandor::CellEmpty)
                        continue;
                    const quandor::HitPlan plan = quandor::planHit(stage, player, d);
                    if (!plan.changesBoard())
                        continue;
                    quandor::applyHit(stage.board, plan);
                    won = false;
                    const bool goesOn = quandor::checkBoard(stage, moves, won);
                    if (goesOn && won)
                        return {true, moves};
                    if (goesOn && moves + flightsToALine(stage) <= start.moveLimit) {
                        std::string after = detail::keyOf(stage, player);
                        if (seen.insert(after).second)
                            next.push_back(std::move(after));
                    }
                    stage.board = board;
                }
            }
            if (seen.size() > mostPositions)
                return {false, -1};
        }
        level = std::move(next);
    }
    return {true, -1};
}

} // namespace plainsearch
