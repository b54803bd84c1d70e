/*
 * Works out moves and hits from a stage without changing it; applyHit alone writes, and only to
 * the board it is given. planHit builds on hitTarget and records the flight distance, which
 * applyHit turns into a landing cell through flightCell. checkBoard judges the board as it stands,
 * so it belongs after applyHit.
 */
#include "core/rules.h"

#include <tuple>

namespace quandor {

PlayerMove movePlayer(const Stage& stage, Cell player, int facing, int d) {
    PlayerMove move{d, player, d != facing, false};
    const Cell next = neighbour(player, d);
    // The bounds test must come first, as next may lie off the board; a blocked press still turns
    // the player.
    if (stage.inside(next) && stage.at(next) == CellEmpty) {
        move.position = next;
        move.stepped = true;
    }
    return move;
}

bool playerCellFree(const Stage& stage) {
    return stage.at(stage.player) == CellEmpty;
}

std::optional<Cell> hitTarget(const Stage& stage, Cell player, int direction) {
    const Cell target = neighbour(player, direction);
    if (!stage.inside(target))
        return std::nullopt;
    return target;
}

// Counts from the target, so step 0 is the target itself: a block at x=3 flying right 4 cells ends
// at x=7.
Cell HitPlan::flightCell(int step) const {
    Cell c = target;
    for (int i = 0; i < step; ++i)
        c = neighbour(c, direction);
    return c;
}

HitPlan planHit(const Stage& stage, Cell player, int direction) {
    HitPlan plan;
    plan.direction = direction;
    const auto target = hitTarget(stage, player, direction);
    if (!target || stage.at(*target) == CellEmpty)
        return plan;
    plan.target = *target;
    // Count the free cells behind the target; a grey block with none breaks, anything else flies
    // as far as it can, possibly nowhere.
    for (Cell c = neighbour(*target, direction); stage.inside(c) && stage.at(c) == CellEmpty;
         c = neighbour(c, direction))
        ++plan.distance;
    // A diamond without room is still a Fly, with distance 0, so changesBoard is false and it
    // stays put.
    plan.kind =
        stage.at(*target) == CellBlock && plan.distance == 0 ? HitKind::Break : HitKind::Fly;
    return plan;
}

void applyHit(Board& board, const HitPlan& plan) {
    if (!plan.changesBoard())
        return;
    // Read before the cell is emptied, since the landing cell needs the value.
    const int value = board[plan.target.y][plan.target.x];
    board[plan.target.y][plan.target.x] = CellEmpty;
    if (plan.kind == HitKind::Fly) {
        const Cell end = plan.flightCell(plan.distance);
        board[end.y][end.x] = value;
    }
}

std::string solutionLine(Cell player, int direction, HitKind kind) {
    // Indexed by the direction number, so the order must match the Dir constants.
    static const char* const sides[] = {"下", "上", "左", "右"};
    return "X=" + std::to_string(player.x + 1) + ",Y=" + std::to_string(player.y + 1) + "," +
           sides[direction] + "のブロックを" + (kind == HitKind::Break ? "壊す" : "飛ばす");
}

bool checkBoard(const Stage& stage, int moveCount, bool& won) {
    const auto& [rows, cols, board] = std::tie(stage.rows, stage.cols, stage.board);
    // A diamond in a corner touches two edges and counts twice, which alone makes a dead end.
    int edgeContacts = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (board[r][c] != CellDiamond)
                continue;
            if (r == 0 || r == rows - 1)
                ++edgeContacts;
            if (c == 0 || c == cols - 1)
                ++edgeContacts;
            // Skips only the search for a line; the edge contacts above must still be counted for
            // the remaining diamonds.
            if (won)
                continue;
            if (c + 2 <= cols - 1 && board[r][c + 1] == CellDiamond &&
                board[r][c + 2] == CellDiamond)
                won = true;
            if (r + 2 <= rows - 1 && board[r + 1][c] == CellDiamond &&
                board[r + 2][c] == CellDiamond)
                won = true;
        }
    }
    // With a limit of 6, the sixth move passes only if it made a line, and a seventh fails even
    // with one.
    return !(edgeContacts > 1 || moveCount > stage.moveLimit ||
             (moveCount == stage.moveLimit && !won));
}

} // namespace quandor
