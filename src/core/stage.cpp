/*
 * Turns stages into text and back, fits them to a new size, applies an editor's clicks and tells
 * why a stage cannot be played. Reading and drawing share one table of marks, so both agree on a
 * cell's value. The board array keeps its full size whatever the stage's rows and columns, so
 * cells cut off must be emptied, or diamondCount would still count the diamonds left there.
 */
#include "core/stage.h"

#include "core/rules.h"

#include <algorithm>

namespace quandor {

namespace {

constexpr std::string_view Marks = ".#*3"; // in the order of their values, 3 standing for 3
constexpr char PlayerMark = '@';

} // namespace

// Nothing is refused here: a short row leaves its missing cells empty, and oddities are only noted
// in the drawing for the caller to judge.
BoardDrawing readBoardDrawing(const std::vector<std::string_view>& rows) {
    BoardDrawing drawing;
    Stage& stage = drawing.stage;
    stage.rows = static_cast<int>(rows.size());
    stage.cols = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    for (int y = 0; y < stage.rows; ++y) {
        const std::string_view row = rows[static_cast<std::size_t>(y)];
        drawing.even = drawing.even && static_cast<int>(row.size()) == stage.cols;
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const char mark = row[static_cast<std::size_t>(x)];
            const auto value = Marks.find(mark);
            // The player's mark is not in Marks, so it has to be tested before the unknown marks.
            if (mark == PlayerMark) {
                ++drawing.players;
                stage.player = {x, y};
            } else if (value == std::string_view::npos) {
                if (!drawing.unknown)
                    drawing.unknown = Cell{x, y};
            } else if (y < MaxRows && x < MaxCols) {
                stage.board[y][x] = static_cast<int>(value);
            }
        }
    }
    return drawing;
}

std::vector<std::string> drawBoard(const Stage& stage) {
    std::vector<std::string> rows;
    for (int y = 0; y < stage.rows; ++y) {
        std::string row;
        for (int x = 0; x < stage.cols; ++x) {
            const int value = stage.board[y][x];
            if (Cell{x, y} == stage.player)
                row += PlayerMark;
            else
                row += value >= CellEmpty && value < static_cast<int>(Marks.size())
                           ? Marks[static_cast<std::size_t>(value)]
                           : Marks.back();
        }
        rows.push_back(row);
    }
    return rows;
}

void clearOutside(Stage& stage) {
    for (int r = 0; r < MaxRows; ++r)
        for (int c = 0; c < MaxCols; ++c)
            if (!stage.inside({c, r}))
                stage.board[r][c] = CellEmpty;
}

void resizeStage(Stage& stage, int rows, int cols) {
    stage.rows = std::clamp(rows, 1, MaxRows);
    stage.cols = std::clamp(cols, 1, MaxCols);
    clearOutside(stage);
    if (stage.inside(stage.player))
        return;
    // Only the far edges are clamped, so the player's coordinates must not be negative. Shrinking
    // to 5 columns takes a player at x 9 to x 4.
    stage.player = {std::min(stage.player.x, stage.cols - 1),
                    std::min(stage.player.y, stage.rows - 1)};
    stage.board[stage.player.y][stage.player.x] = CellEmpty;
}

int diamondCount(const Stage& stage) {
    int diamonds = 0;
    for (const auto& row : stage.board)
        diamonds += static_cast<int>(std::count(row.begin(), row.end(), CellDiamond));
    return diamonds;
}

std::optional<StageProblem> stageProblem(const Stage& stage) {
    if (diamondCount(stage) != StageDiamonds)
        return StageProblem::DiamondCount;
    if (!playerCellFree(stage))
        return StageProblem::PlayerOnBlock;
    if (stage.moveLimit == 0)
        return StageProblem::NoMoveLimit;
    // won is read only after checkBoard has accepted the board.
    bool won = false;
    if (!checkBoard(stage, 0, won))
        return StageProblem::DeadEndAtStart;
    if (won)
        return StageProblem::LinedUpAtStart;
    if (stage.timeLimit == 0)
        return StageProblem::NoTimeLimit;
    return std::nullopt;
}

bool stepEditedCell(Stage& stage, Cell cell, int step) {
    if (!stage.inside(cell) || cell == stage.player)
        return false;
    int& value = stage.board[cell.y][cell.x];
    const int from = value >= CellEmpty && value <= CellDiamond ? value : CellEmpty;
    // Adding 3 keeps the sum from going negative at step -1: an empty cell gives (0 - 1 + 3) % 3 =
    // 2, a diamond.
    value = (from + step + 3) % 3;
    return true;
}

} // namespace quandor
