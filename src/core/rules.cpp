#include "core/rules.h"

namespace quandor {

namespace {

int at(const Board& board, Cell c) {
    return board[c.y][c.x];
}

} // namespace

PlayerMove movePlayer(const Board& board, int rows, int cols, Cell player, int facing, int d) {
    PlayerMove move{d, player, d != facing, false};
    const Cell next = neighbour(player, d);
    if (insideStage(next, rows, cols) && at(board, next) == CellEmpty) {
        move.position = next;
        move.stepped = true;
    }
    return move;
}

bool playerCellFree(const Board& board, Cell player) {
    return board[player.y][player.x] == CellEmpty;
}

std::optional<Cell> hitTarget(int rows, int cols, Cell player, int direction) {
    const Cell target = neighbour(player, direction);
    if (!insideStage(target, rows, cols))
        return std::nullopt;
    return target;
}

Cell HitPlan::flightCell(int step) const {
    Cell c = target;
    for (int i = 0; i < step; ++i)
        c = neighbour(c, direction);
    return c;
}

HitPlan planHit(const Board& board, int rows, int cols, Cell player, int direction) {
    HitPlan plan;
    plan.direction = direction;
    const auto target = hitTarget(rows, cols, player, direction);
    if (!target || at(board, *target) == CellEmpty)
        return plan;
    plan.target = *target;
    // Count the free cells behind the target; a grey block with none breaks, anything else flies
    // as far as it can, possibly nowhere.
    for (Cell c = neighbour(*target, direction);
         insideStage(c, rows, cols) && at(board, c) == CellEmpty; c = neighbour(c, direction))
        ++plan.distance;
    plan.kind =
        at(board, *target) == CellBlock && plan.distance == 0 ? HitKind::Break : HitKind::Fly;
    return plan;
}

void applyHit(Board& board, const HitPlan& plan) {
    if (!plan.changesBoard())
        return;
    const int value = board[plan.target.y][plan.target.x];
    board[plan.target.y][plan.target.x] = CellEmpty;
    if (plan.kind == HitKind::Fly) {
        const Cell end = plan.flightCell(plan.distance);
        board[end.y][end.x] = value;
    }
}

std::string solutionLine(Cell player, int direction, HitKind kind) {
    static const char* const sides[] = {"下", "上", "左", "右"};
    return "X=" + std::to_string(player.x + 1) + ",Y=" + std::to_string(player.y + 1) + "," +
           sides[direction] + "のブロックを" + (kind == HitKind::Break ? "壊す" : "飛ばす");
}

bool checkBoard(const Board& board, int rows, int cols, int moveCount, int moveLimit, bool& won) {
    int edgeContacts = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (board[r][c] != CellDiamond)
                continue;
            if (r == 0 || r == rows - 1)
                ++edgeContacts;
            if (c == 0 || c == cols - 1)
                ++edgeContacts;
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
    return !(edgeContacts > 1 || moveCount > moveLimit || (moveCount == moveLimit && !won));
}

} // namespace quandor
