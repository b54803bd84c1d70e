// The game: the one owner of the flow of play. It keeps the mode (idle, editor, playing, test
// play, paused), the stage list and the stage on the board, the stages reached and the one Retry
// restarts, the stage clock and the solution list. The window passes in what the user did and
// the time of a clock that never jumps, and shows what each operation returns; an operation that
// is refused changes nothing.
#pragma once

#include "core/play.h"
#include "core/stage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quandor {

enum class Mode {
    Idle,
    Editor,   // the editor is on and no play runs
    Playing,  // the stages of a stage file, one after another
    TestPlay, // the editor's stage, as the only stage
};

// What starting a stage did.
struct StageStart {
    enum class Kind {
        Refused,    // not now: nothing changed
        Started,    // the stage is on the board, its clock not yet running (startClock)
        Unplayable, // its line is not a stage to play: the play has ended
        Problem,    // the editor's stage cannot be played: nothing changed
    };
    Kind kind = Kind::Refused;
    std::optional<StageProblem> problem; // why, for Problem
    // Whether the stage is on the board.
    bool started() const { return kind == Kind::Started; }
};

// What a hit did to the game.
enum class HitOutcome {
    Nothing,         // no play takes hits now, or no block in front
    PlayOn,          // the hit was made (and counted when it changed the board)
    DeadEnd,         // the play has ended
    StageCleared,    // another stage follows: nextStage() starts it
    AllCleared,      // the last stage of the list: the play has ended
    TestPlayCleared, // the play has ended, back in the editor
    RandomCleared,   // the random stage: the play has ended
};

struct GameHit {
    HitResult hit;
    HitOutcome outcome = HitOutcome::Nothing;
    // The solution list is shown: a cleared test play, or a stage cleared with moves to spare.
    bool solutionListDue = false;
};

struct ClockTick {
    bool elapsedChanged = false; // the seconds shown are out of date
    bool timeOver = false;       // the play has ended
};

enum class PauseChange { Refused, Paused, Resumed };

// What taking back a hit did.
enum class TakeBack {
    Refused,      // not now: nothing changed
    HitTakenBack, // the play goes on from before its last hit
    PlayResumed,  // the play a dead end ended goes on from before that hit, its clock running on
};

class Game {
public:
    Mode mode() const { return current; }
    bool editorOn() const { return current == Mode::Editor || current == Mode::TestPlay; }
    bool playing() const { return current == Mode::Playing || current == Mode::TestPlay; }
    // The pause command's mark. It outlives a play that a hit ended while paused, and a stage
    // started while it stays set runs its clock: the next Pause resumes.
    bool pauseMarked() const { return pauseMark; }
    bool paused() const { return playing() && pauseMark; }

    // The stage on the board during a play, and after it the one it ended on; none before the
    // first play.
    const Play* play() const { return onBoard ? &*onBoard : nullptr; }
    int stageNo() const { return number; } // from 0
    int reachedStageNo() const { return reached; }
    // The stage lines of the play, or of the last one.
    const std::vector<std::string>& stageList() const { return stages; }
    int elapsed() const { return seconds; } // whole seconds of the stage's clock
    bool clockRunning() const { return running; }
    // When the clock counts from, moved later by each suspension, and when it was last suspended.
    std::int64_t clockStart() const { return startTime; }
    std::int64_t clockSuspendedAt() const { return pauseTime; }
    // One line per hit of the stage on the board, in order.
    const std::vector<std::string>& solutionLines() const { return solution; }
    // The next hit was shown for the stage on the board.
    bool hintUsed() const { return hinted; }
    // A hit of the stage on the board was taken back.
    bool takeBackUsed() const { return tookBack; }
    // The play, or the last one, is of a stage made at random: it has no number and no hint.
    bool randomPlay() const { return random; }
    // The play's stage number is shown: a play of the stage list, not a test or random play.
    bool stageNumberShown() const { return current == Mode::Playing && !random; }
    // The position now as a stage of its own, with the moves and the seconds left as its limits.
    std::optional<Stage> positionNow() const;

    // ---- Modes
    // The editor item: the editor on or off, never during a play. No stage of the stage list
    // before is retried.
    bool toggleEditor();

    // ---- Starting stages
    // Whether Start may begin at the stage with this number, from 1: any stage up to the one
    // after the reached stage.
    bool canChooseStage(int number) const;
    // Start, idle: a play of the stages from the chosen one.
    StageStart start(std::vector<std::string> stages, int number);
    // Start in the editor: a test play of the editor's stage, as the only stage of the list.
    StageStart startTestPlay(const Stage& edited);
    // On to the next stage after a stage cleared with another after it; it is then the reached
    // stage, even below the one reached before.
    StageStart nextStage();
    // A play of one stage made at random, from idle; Retry restarts it, and nothing of it is
    // reached. Only a stage that can be played starts.
    bool canStartRandom() const { return current == Mode::Idle; }
    StageStart startRandom(const Stage& made);
    // The stage's clock counts from now, when the stage has been announced.
    void startClock(std::int64_t nowMs);

    // Retry is there during a play, unless it is paused (like giving up), and after a play that
    // a dead end, a time-out or giving up ended.
    bool canRetry() const;
    // The stage on the board from its start, or the one that ended; after a test play, edited:
    // the editor's stage as it is now.
    StageStart retry(const Stage& edited);
    // Where Retry is there, the stage of the play, or of the one that ended, as it starts (after
    // a test play, the stage that was played): the stage whose solution can be watched.
    std::optional<Stage> playedStage() const;

    // A stage file of its own from the next Start: nothing of it has been reached.
    void newStageFile();
    // The stage list is being replaced: no stage of it is retried, nor its dead end taken back.
    void forgetRetry();

    // ---- During a play
    // An arrow press; nothing when no play takes it.
    std::optional<PlayerMove> press(int d);
    GameHit hit();
    // The user ends the play; false, and nothing changes, when none runs.
    bool giveUp();
    void markHintUsed();
    // Taking back the last hit that changed the board is there during a play, unless it is
    // paused or a cleared stage waits for the next, and right after a dead end, until anything
    // else starts or forgets the play; never before the stage's first such hit.
    bool canTakeBack() const;
    // The clock runs on; after a dead end it goes on from the seconds it stood at.
    TakeBack takeBack(std::int64_t nowMs);

    // ---- The clock, read by the caller from a clock that never jumps
    PauseChange togglePause(std::int64_t nowMs);
    // About and the hint stop the clock of a running play that is not paused while their box is
    // open; true when it did, and releaseClock then restarts it.
    bool holdClock(std::int64_t nowMs);
    void releaseClock(std::int64_t nowMs);
    // A time over ends the play.
    ClockTick tick(std::int64_t nowMs);

private:
    StageStart beginStage();
    void endPlay();
    void suspendClock(std::int64_t nowMs);
    void resumeClock(std::int64_t nowMs);

    Mode current = Mode::Idle;
    bool pauseMark = false;
    std::vector<std::string> stages; // stage lines
    int number = 0;
    int reached = 0;
    // The stage Retry restarts: the stage of the running play, kept when a dead end, a time-out
    // or giving up ends the play. Nothing before a play, after a stage that would not start or
    // the last stage was cleared, and once forgotten.
    std::optional<int> retryTarget;
    bool deadEnded = false; // the play on the board ended in a dead end, and nothing since
    std::optional<Play> onBoard;
    bool awaitingNext = false; // a cleared stage, another one after it
    std::int64_t startTime = 0;
    std::int64_t pauseTime = 0;
    bool running = false;
    int seconds = 0;
    std::vector<std::string> solution;
    bool hinted = false;
    bool tookBack = false;
    bool random = false; // the stage list is the one stage made at random
};

} // namespace quandor
