// Boards drawn at random for comparing the solver with plainer searches: three diamonds off the
// edges (or most boards would be dead ends from the start), blocks and obstacles anywhere, the
// player on a free cell.
#pragma once

#include "core/stage.h"

#include <algorithm>
#include <random>
#include <vector>

struct BoardDraw {
    int minRows = 4;
    int maxRows = 6;
    int minCols = 4;
    int maxCols = 7;
    int maxBlocks = 5;
    int maxObstacles = 0;
    int maxMoveLimit = 5;
};

inline quandor::Stage drawBoard(std::mt19937& random, const BoardDraw& draw) {
    using namespace quandor;
    Stage stage;
    stage.rows = std::uniform_int_distribution(draw.minRows, draw.maxRows)(random);
    stage.cols = std::uniform_int_distribution(draw.minCols, draw.maxCols)(random);
    std::vector<Cell> cells;
    for (int y = 0; y < stage.rows; ++y)
        for (int x = 0; x < stage.cols; ++x)
            cells.push_back({x, y});
    std::shuffle(cells.begin(), cells.end(), random);
    std::stable_partition(cells.begin(), cells.end(), [&stage](Cell c) {
        return c.x > 0 && c.y > 0 && c.x < stage.cols - 1 && c.y < stage.rows - 1;
    });
    for (std::size_t i = 0; i < 3; ++i)
        stage.board[cells[i].y][cells[i].x] = CellDiamond;
    std::shuffle(cells.begin() + 3, cells.end(), random);
    const auto blocks = std::min(std::uniform_int_distribution<std::size_t>(
                                     0, static_cast<std::size_t>(draw.maxBlocks))(random),
                                 cells.size() - 4);
    const auto obstacles = std::uniform_int_distribution<std::size_t>(
        0, static_cast<std::size_t>(draw.maxObstacles))(random);
    for (std::size_t i = 3; i < blocks + 3; ++i)
        stage.board[cells[i].y][cells[i].x] = i < obstacles + 3 ? 3 : CellBlock;
    stage.player = cells[blocks + 3];
    stage.moveLimit = std::uniform_int_distribution(1, draw.maxMoveLimit)(random);
    return stage;
}
