/*
 * Keeps the state of one stage in play and leaves the rules to core/rules.h. A hit that would
 * change the board is planned, saved for taking back, applied and then judged. Any outcome but
 * PlayOn blocks further hits until takeBack.
 */
#include "core/play.h"

#include "core/stageline.h"

#include <algorithm>

namespace quandor {

PlayStart Play::start(const Stage& stage) {
    if (!playerCellFree(stage))
        return StartFailure::PlayerOnOccupiedCell;
    return Play(stage);
}

PlayStart Play::start(std::string_view line) {
    Stage stage;
    if (!parseStageLine(line, stage))
        return StartFailure::FormatError;
    return start(stage);
}

PlayerMove Play::press(int d) {
    const PlayerMove move = movePlayer(board, position, facing, d);
    facing = move.direction;
    position = move.position;
    return move;
}

HitResult Play::hit() {
    HitResult result;
    if (ended)
        return result;
    result.plan = planHit(board, position, facing);
    if (result.plan.kind == HitKind::None)
        return result;
    // Also for a diamond that cannot move: the list shows every hit made.
    result.solutionLine = solutionLine(position, facing, result.plan.kind);
    ++hits;
    if (!result.plan.changesBoard())
        return result;
    // Saved before applyHit touches the board; hits was already raised for this hit, so a third
    // hit stores 2.
    before.push_back({board.board, position, facing, moves, hits - 1});
    applyHit(board.board, result.plan);
    ++moves;
    bool won = false;
    // A dead end outranks a line: three diamonds in a row with two edge contacts still give
    // DeadEnd.
    if (!checkBoard(board, moves, won))
        result.outcome = Outcome::DeadEnd;
    else if (won)
        result.outcome = Outcome::Cleared;
    ended = result.outcome != Outcome::PlayOn;
    return result;
}

bool Play::takeBack() {
    if (before.empty())
        return false;
    // A reference into the vector, so everything is copied out before pop_back destroys it.
    const Before& last = before.back();
    board.board = last.board;
    position = last.position;
    facing = last.facing;
    moves = last.moves;
    hits = last.hits;
    ended = false;
    before.pop_back();
    return true;
}

Stage Play::positionNow(int secondsLeft) const {
    Stage now = board;
    now.player = position;
    now.moveLimit = std::max(0, board.moveLimit - moves);
    now.timeLimit = std::max(0, secondsLeft);
    return now;
}

} // namespace quandor
