// A stage: its size, the player's start, its limits and its cells. The stage line fills it, the
// editor edits it, a play plays on a copy of it, the solver searches it.
#pragma once

#include "core/board.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quandor {

struct Stage {
    int rows = MaxRows;
    int cols = MaxCols;
    Cell player; // where the player starts
    int moveLimit = 0;
    int timeLimit = 0;
    Board board{}; // only the first rows and columns are in play

    bool inside(Cell c) const { return insideStage(c, rows, cols); }
    int at(Cell c) const { return board[c.y][c.x]; }
    friend bool operator==(const Stage&, const Stage&) = default;
};

// A board drawn as text, one string a row from the top: '.' empty, '#' grey block, '*' diamond,
// '3' an obstacle without picture, '@' the player on an empty cell. Marks beyond 16 rows or 20
// columns are counted but not kept: the stage's size and player are as drawn, so a caller checks
// them before the stage is played.
struct BoardDrawing {
    Stage stage;                 // rows and columns as drawn; the player at the last '@'
    int players = 0;             // how many '@'
    bool even = true;            // every row as wide as the first
    std::optional<Cell> unknown; // the first mark that is none of the above
};

BoardDrawing readBoardDrawing(const std::vector<std::string_view>& rows);

// The stage's rows drawn as readBoardDrawing reads them: the player's cell as '@' whatever it
// holds, any value other than 0 to 3 as '3', an obstacle like it.
std::vector<std::string> drawBoard(const Stage& stage);

// Empties every cell of the board outside the stage's rows and columns.
void clearOutside(Stage& stage);

// Gives the stage rows x cols cells (1-16 rows, 1-20 columns; other sizes are clamped to them).
// The cells outside are emptied; a player left outside moves to the nearest cell inside, which
// is emptied for him, as he never stands on a block.
void resizeStage(Stage& stage, int rows, int cols);

// An editor's click on a cell of the stage: step 1 turns empty into a grey block, a block into a
// diamond and a diamond into empty, step -1 the other way. An obstacle without picture counts as
// empty. False, and nothing changes, off the stage or on the player.
bool stepEditedCell(Stage& stage, Cell cell, int step);

// A stage has this many diamonds, to be lined up.
constexpr int StageDiamonds = 3;

// The diamonds over the whole 16 x 20 board, also beyond the stage's rows and columns.
int diamondCount(const Stage& stage);

// Why a stage cannot be played, checked in this order; the editor and the command-line tool word
// them each in their own way.
enum class StageProblem {
    DiamondCount,   // not StageDiamonds diamonds, over the whole 16 x 20 board
    PlayerOnBlock,  // the player starts on an occupied cell
    NoMoveLimit,    // a move limit of 0 would be judged a dead end at the start
    DeadEndAtStart, // diamonds against the edges, or no moves to make
    LinedUpAtStart, // three diamonds already in a line
    NoTimeLimit,
};

std::optional<StageProblem> stageProblem(const Stage& stage);

} // namespace quandor
