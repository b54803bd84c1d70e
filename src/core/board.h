// The board and its coordinates, shared by every rule of the game.
#pragma once

#include <array>

namespace quandor {

constexpr int MaxRows = 16;
constexpr int MaxCols = 20;

// Cell values. Anything else (3 can come from a stage file) is an obstacle without picture.
constexpr int CellEmpty = 0;
constexpr int CellBlock = 1;
constexpr int CellDiamond = 2;

// Indexed [row][column]; only the current stage's rows and columns are in play.
using Board = std::array<std::array<int, MaxCols>, MaxRows>;

// Directions; the same numbers are the player's sprite indices.
constexpr int DirDown = 0;
constexpr int DirUp = 1;
constexpr int DirLeft = 2;
constexpr int DirRight = 3;

struct Cell {
    int x = 0; // column
    int y = 0; // row
    friend bool operator==(Cell, Cell) = default;
};

// One cell further in direction d.
constexpr Cell neighbour(Cell c, int d) {
    constexpr int dx[] = {0, 0, -1, 1};
    constexpr int dy[] = {1, -1, 0, 0};
    return {c.x + dx[d], c.y + dy[d]};
}

// A negative coordinate turns into a large unsigned one: one comparison an axis.
constexpr bool insideStage(Cell c, int rows, int cols) {
    return static_cast<unsigned>(c.x) < static_cast<unsigned>(cols) &&
           static_cast<unsigned>(c.y) < static_cast<unsigned>(rows);
}

} // namespace quandor
