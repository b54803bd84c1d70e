// One play: the stages of a stage file (or the one edited stage) played in order, and the state
// of the stage on the board. The window feeds it key presses and clock readings and draws what it
// returns; quandor-stages replays key presses through it. It never draws, waits or reads a clock.
#pragma once

#include "core/rules.h"
#include "core/stage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quandor {

enum class Outcome {
    PlayOn,  // the hit changed nothing, or the stage goes on
    DeadEnd, // the play is over
    Cleared, // three diamonds in a line
};

struct HitResult {
    HitPlan plan;             // HitKind::None: no block in front, nothing happened
    std::string solutionLine; // the solution list's line for the hit; empty when none
    Outcome outcome = Outcome::PlayOn;
    bool solutionListDue = false; // cleared, in a test play or with moves to spare
};

struct ClockTick {
    bool elapsedChanged = false; // the seconds shown are out of date
    bool timeOver = false;       // the play has ended
};

// The game-state fields of the window, by their names there:
//   FRows, FCols, FMoveLimit, FTimeLimit   stage.rows, stage.cols, stage.moveLimit, stage.timeLimit
//   FBoard                                 stage.board (as it stands now)
//   FPlayerX, FPlayerY, FDirection         player.x, player.y, direction
//   FPlaying, FStageNo, FReachedStageNo    playing, stageNo, reachedStageNo
//   FStartTime, FPauseTime, FElapsed       startTime, pauseTime, elapsed
//   FMoveCount                             moveCount
//   memStageData (the stage list)          stages
class Play {
public:
    std::vector<std::string> stages; // stage lines; reading past the end gives an empty line
    Stage stage;                     // the stage on the board, its cells as they stand now
    Cell player;
    int direction = DirDown;
    bool playing = false;
    bool paused = false; // outlives a play: it is the pause command's check mark
    int stageNo = 0;     // from 0
    int reachedStageNo = 0;
    std::int64_t startTime = 0; // milliseconds of a monotonic clock, as the caller reads it
    std::int64_t pauseTime = 0;
    bool clockRunning = false;
    int elapsed = 0; // seconds
    int moveCount = 0;
    // The stage Retry restarts: the stage of the running play, kept when a dead end, a time-out
    // or giving up ends the play. Nothing before a play, after a stage that would not start or
    // the last stage was cleared, and once forgotten.
    std::optional<int> retryStageNo;
    bool hintUsed = false; // the next hit was shown for the stage on the board

    std::string stageLine(int number) const;

    // Puts stage stageNo on the board, the player on its start facing down, nothing counted yet.
    // When its line does not parse or the player starts on an occupied cell, the fields the line
    // did give keep their new values, the others (the player's too) their old ones. During a
    // play, the stage begun is the one Retry restarts.
    enum class Begin { Begun, FormatError, PlayerOnOccupiedCell };
    Begin beginStage();

    // Retry is there during a play, unless it is paused (like giving up), and after a play that
    // a dead end, a time-out or giving up ended.
    bool canRetry() const { return playing ? !paused : retryStageNo.has_value(); }
    // Retry: stageNo is the stage to restart and the clock stops; call beginStage next, in a play.
    // False, and nothing changes, when there is nothing to retry.
    bool retry();
    // The stage list or the mode changes: no stage of the old one is retried.
    void forgetRetry() { retryStageNo.reset(); }

    // An arrow press: the player turns to face d, and steps when the cell that way is free.
    PlayerMove press(int d);

    // The hit of a running play on the block in front of the player: applied to the board at once,
    // and when it changed the board (plan.changesBoard()), counted as a move and judged. A dead
    // end ends the play; a clear stops the clock. testPlay: the edited stage is played, whose
    // solution list is due at any clear.
    HitResult hit(bool testPlay);

    bool hasNextStage() const { return stageNo + 1 < static_cast<int>(stages.size()); }
    // On to the next stage after a clear; it is then the reached stage, even below the one
    // reached before. Call beginStage next.
    void nextStage();

    // Ends the play, if any; true when it was running. The board goes back to its full size.
    bool giveUp();

    // The stage clock, read by the caller from a clock that never jumps.
    void startClock(std::int64_t nowMs);
    void suspendClock(std::int64_t nowMs);
    // The time suspended does not count; a clock that was never suspended (a stage started while
    // the pause stayed checked) takes nothing from an old pause.
    void resumeClock(std::int64_t nowMs);
    // A time over ends the play and stops the clock.
    ClockTick tick(std::int64_t nowMs);

    // The stage number the player chose at Start, from 1: any stage up to the one after the
    // reached stage. False, and nothing changes, for any other number.
    bool chooseStage(int number);

    // An editor's click on a cell of the stage: step 1 turns empty into a grey block, a block
    // into a diamond and a diamond into empty, step -1 the other way. An obstacle without picture
    // counts as empty. False, and nothing changes, off the stage or on the player.
    bool editCell(Cell cell, int step);

    // The stage being edited: the stage on the board, with the player where he stands now.
    Stage editedStage() const;
    // The stage on the board as a stage of its own, to search from here: the player where he
    // stands, the moves and the seconds left as its limits.
    Stage currentStage() const;
    // Puts edited on the board as the stage being edited (an undo, a new size).
    void setEditedStage(const Stage& edited);
    // Checks the edited stage; when it passes, its line, of the stage's own size, is the only
    // stage. The moves are counted from 0 again, as the check judges the board before the first
    // move.
    std::optional<StageProblem> storeEditedStage();
};

} // namespace quandor
