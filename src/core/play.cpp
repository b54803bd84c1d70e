#include "core/play.h"

#include "core/stageline.h"

#include <algorithm>

namespace quandor {

std::string Play::stageLine(int number) const {
    return number >= 0 && number < static_cast<int>(stages.size())
               ? stages[static_cast<std::size_t>(number)]
               : std::string();
}

Play::Begin Play::beginStage() {
    direction = DirDown;
    elapsed = 0;
    moveCount = 0;
    hintUsed = false;
    // A line that fails before the player's fields leaves the player where he stands.
    stage.player = player;
    const bool parsed = parseStageLine(stageLine(stageNo), stage);
    player = stage.player;
    const Begin begun = !parsed                  ? Begin::FormatError
                        : !playerCellFree(stage) ? Begin::PlayerOnOccupiedCell
                                                 : Begin::Begun;
    // Outside a play the editor shows its stage, which leaves the stage to retry alone.
    if (playing)
        retryStageNo = begun == Begin::Begun ? std::optional(stageNo) : std::nullopt;
    return begun;
}

bool Play::retry() {
    if (!canRetry())
        return false;
    // During a play it is the stage on the board.
    if (!playing)
        stageNo = *retryStageNo;
    clockRunning = false;
    return true;
}

PlayerMove Play::press(int d) {
    const PlayerMove move = movePlayer(stage, player, direction, d);
    direction = move.direction;
    player = move.position;
    return move;
}

HitResult Play::hit(bool testPlay) {
    HitResult result;
    if (!playing)
        return result;
    result.plan = planHit(stage, player, direction);
    if (result.plan.kind == HitKind::None)
        return result;
    // Also for a diamond that cannot move: the list shows every hit made.
    result.solutionLine = solutionLine(player, direction, result.plan.kind);
    if (!result.plan.changesBoard())
        return result;
    applyHit(stage.board, result.plan);
    ++moveCount;
    bool won = false;
    if (!checkBoard(stage, moveCount, won)) {
        result.outcome = Outcome::DeadEnd;
        playing = false;
        clockRunning = false;
    } else if (won) {
        result.outcome = Outcome::Cleared;
        result.solutionListDue = testPlay || moveCount < stage.moveLimit;
        // The last stage cleared ends the play won: there is nothing to try again.
        if (!hasNextStage())
            retryStageNo.reset();
        // No time runs out behind the solution list or the banners that follow.
        clockRunning = false;
    }
    return result;
}

void Play::nextStage() {
    ++stageNo;
    // Assigned, not raised: clearing an earlier stage chosen at Start lowers it again.
    reachedStageNo = stageNo;
}

bool Play::giveUp() {
    const bool wasPlaying = playing;
    playing = false;
    clockRunning = false;
    stage.rows = MaxRows;
    stage.cols = MaxCols;
    return wasPlaying;
}

void Play::startClock(std::int64_t nowMs) {
    startTime = nowMs;
    clockRunning = true;
}

void Play::suspendClock(std::int64_t nowMs) {
    pauseTime = nowMs;
    clockRunning = false;
}

void Play::resumeClock(std::int64_t nowMs) {
    if (!clockRunning)
        startTime += nowMs - pauseTime;
    clockRunning = true;
}

ClockTick Play::tick(std::int64_t nowMs) {
    ClockTick result;
    // Worked out afresh at every tick from a clock that never jumps, so a late or lost tick
    // loses nothing.
    const auto seconds = static_cast<int>((nowMs - startTime) / 1000);
    if (seconds != elapsed) {
        elapsed = seconds;
        result.elapsedChanged = true;
    }
    // At least, not only equal: a tick that comes late may skip the limit itself.
    if (elapsed >= stage.timeLimit) {
        result.timeOver = true;
        playing = false;
        clockRunning = false;
    }
    return result;
}

bool Play::chooseStage(int number) {
    if (number < 1 || number > reachedStageNo + 1)
        return false;
    stageNo = number - 1;
    return true;
}

bool Play::editCell(Cell cell, int step) {
    if (!stage.inside(cell) || cell == player)
        return false;
    int& value = stage.board[cell.y][cell.x];
    const int from = value >= CellEmpty && value <= CellDiamond ? value : CellEmpty;
    value = (from + step + 3) % 3;
    return true;
}

Stage Play::editedStage() const {
    Stage edited = stage;
    edited.player = player;
    return edited;
}

Stage Play::currentStage() const {
    Stage now = editedStage();
    now.moveLimit = std::max(0, stage.moveLimit - moveCount);
    now.timeLimit = std::max(0, stage.timeLimit - elapsed);
    return now;
}

void Play::setEditedStage(const Stage& edited) {
    stage = edited;
    player = edited.player;
}

std::optional<StageProblem> Play::storeEditedStage() {
    moveCount = 0;
    const Stage edited = editedStage();
    const auto problem = stageProblem(edited);
    if (!problem)
        stages = {quandor::stageLine(edited)};
    return problem;
}

} // namespace quandor
