/*
 * Moves the game between idle, editor and play, and derives the stage's seconds from times the
 * caller passes in. Each way of starting a stage sets the list, index and mode it needs and then
 * goes through beginStage, which puts the stage on the board or ends the play; startClock then
 * sets its clock going. A dead end, the last stage cleared, giving up and a time-out end the play
 * through endPlay, which leaves the board and the list in place for what may follow.
 */
#include "core/game.h"

#include "core/stageline.h"

#include <utility>

namespace quandor {

std::optional<Stage> Game::positionNow() const {
    if (!onBoard)
        return std::nullopt;
    // The time limit becomes the seconds left: with a limit of 90 and 25 seconds gone, the
    // position gets 65.
    return onBoard->positionNow(onBoard->stage().timeLimit - seconds);
}

// ---- Modes

bool Game::toggleEditor() {
    if (playing())
        return false;
    current = current == Mode::Editor ? Mode::Idle : Mode::Editor;
    // Without this, leaving the editor after a test play would let retry restart the tested stage
    // from idle as an ordinary play.
    forgetRetry();
    return true;
}

// ---- Starting stages

bool Game::canChooseStage(int chosen) const {
    // reached counts from 0 and chosen from 1: with reached at 1, stages 1 and 2 may be chosen.
    return chosen >= 1 && chosen <= reached + 1;
}

StageStart Game::start(std::vector<std::string> lines, int chosen) {
    if (current != Mode::Idle || !canChooseStage(chosen))
        return {};
    stages = std::move(lines);
    number = chosen - 1;
    current = Mode::Playing;
    random = false;
    return beginStage();
}

StageStart Game::startTestPlay(const Stage& edited) {
    if (current != Mode::Editor)
        return {};
    if (const auto problem = stageProblem(edited))
        return {StageStart::Kind::Problem, problem};
    // The stage goes in as a line, so beginStage and playedStage read it like one from a stage
    // file.
    stages = {stageLine(edited)};
    number = 0;
    current = Mode::TestPlay;
    random = false;
    return beginStage();
}

StageStart Game::startRandom(const Stage& made) {
    if (!canStartRandom())
        return {};
    if (const auto problem = stageProblem(made))
        return {StageStart::Kind::Problem, problem};
    stages = {stageLine(made)};
    number = 0;
    current = Mode::Playing;
    random = true;
    return beginStage();
}

StageStart Game::nextStage() {
    if (!awaitingNext)
        return {};
    awaitingNext = false;
    // Stays inside the list, as hit sets awaitingNext only when another stage follows.
    ++number;
    // Assigned, not raised: clearing an earlier stage chosen at Start lowers it again.
    reached = number;
    return beginStage();
}

StageStart Game::beginStage() {
    seconds = 0;
    running = false;
    hinted = false;
    tookBack = false;
    deadEnded = false;
    solution.clear();
    // An index outside the list reads nothing from it: Play::start gets an empty line instead.
    PlayStart begun = Play::start(number >= 0 && number < static_cast<int>(stages.size())
                                      ? std::string_view(stages[static_cast<std::size_t>(number)])
                                      : std::string_view());
    if (auto* play = std::get_if<Play>(&begun)) {
        onBoard = std::move(*play);
        retryTarget = number;
        return {StageStart::Kind::Started, std::nullopt};
    }
    forgetRetry();
    endPlay();
    return {StageStart::Kind::Unplayable, std::nullopt};
}

void Game::startClock(std::int64_t nowMs) {
    if (!playing())
        return;
    startTime = nowMs;
    running = true;
}

bool Game::canRetry() const {
    // After a play the pause mark is ignored, since it can outlive the play; only a kept target
    // counts.
    return playing() ? !pauseMark && !awaitingNext : retryTarget.has_value();
}

StageStart Game::retry(const Stage& edited) {
    if (!canRetry())
        return {};
    if (current == Mode::Editor)
        return startTestPlay(edited);
    if (current == Mode::Idle) {
        // The list and random are untouched, so a random stage restarts as a random one.
        number = *retryTarget;
        current = Mode::Playing;
    }
    return beginStage();
}

// Parsed again from the stage's line, so hits already made on the board do not show in it.
std::optional<Stage> Game::playedStage() const {
    Stage stage;
    if (!canRetry() || !parseStageLine(stages[static_cast<std::size_t>(*retryTarget)], stage))
        return std::nullopt;
    return stage;
}

void Game::newStageFile() {
    reached = 0;
    forgetRetry();
}

void Game::forgetRetry() {
    retryTarget.reset();
    deadEnded = false;
}

// ---- During a play

std::optional<PlayerMove> Game::press(int d) {
    if (!playing() || awaitingNext)
        return std::nullopt;
    return onBoard->press(d);
}

GameHit Game::hit() {
    GameHit result;
    if (!playing() || awaitingNext)
        return result;
    result.hit = onBoard->hit();
    if (result.hit.plan.kind == HitKind::None)
        return result;
    solution.push_back(result.hit.solutionLine);
    result.outcome = HitOutcome::PlayOn;
    switch (result.hit.outcome) {
    case Outcome::PlayOn:
        break;
    case Outcome::DeadEnd:
        result.outcome = HitOutcome::DeadEnd;
        endPlay();
        deadEnded = true;
        break;
    case Outcome::Cleared: {
        const bool testPlay = current == Mode::TestPlay;
        // With a limit of 10 moves, clearing in 8 shows the list and clearing in exactly 10 does
        // not, except in a test play.
        result.solutionListDue = testPlay || onBoard->moveCount() < onBoard->stage().moveLimit;
        // No time runs out behind the solution list or the banners that follow.
        running = false;
        // In a list of three, index 1 waits for the next stage and index 2 ends the play. While
        // waiting, the mode stays as it is, but press and hit are refused.
        if (number + 1 < static_cast<int>(stages.size())) {
            result.outcome = HitOutcome::StageCleared;
            awaitingNext = true;
            break;
        }
        result.outcome = testPlay ? HitOutcome::TestPlayCleared
                         : random ? HitOutcome::RandomCleared
                                  : HitOutcome::AllCleared;
        // The last stage cleared ends the play won: there is nothing to try again.
        retryTarget.reset();
        endPlay();
        break;
    }
    }
    return result;
}

bool Game::giveUp() {
    if (!playing())
        return false;
    endPlay();
    return true;
}

void Game::endPlay() {
    current = editorOn() ? Mode::Editor : Mode::Idle;
    running = false;
    awaitingNext = false;
}

void Game::markHintUsed() {
    if (playing())
        hinted = true;
}

bool Game::canTakeBack() const {
    if (pauseMark || !onBoard || !onBoard->canTakeBack())
        return false;
    // After a play both are needed: a time-out or giving up keeps the retry target but never sets
    // deadEnded.
    return playing() ? !awaitingNext : deadEnded && retryTarget.has_value();
}

TakeBack Game::takeBack(std::int64_t nowMs) {
    if (!canTakeBack())
        return TakeBack::Refused;
    onBoard->takeBack();
    // The count is read after the board has stepped back, so the lines beyond it are dropped.
    solution.resize(static_cast<std::size_t>(onBoard->hitCount()));
    tookBack = true;
    if (playing())
        return TakeBack::HitTakenBack;
    // endPlay turned a test play into Editor and any other play into Idle, so the mode tells which
    // kind to resume.
    current = current == Mode::Editor ? Mode::TestPlay : Mode::Playing;
    deadEnded = false;
    // From the seconds shown when the dead end stopped it.
    startTime = nowMs - std::int64_t{seconds} * 1000;
    running = true;
    return TakeBack::PlayResumed;
}

// ---- The clock

PauseChange Game::togglePause(std::int64_t nowMs) {
    if (!playing())
        return PauseChange::Refused;
    if (pauseMark)
        resumeClock(nowMs);
    else
        suspendClock(nowMs);
    pauseMark = !pauseMark;
    return pauseMark ? PauseChange::Paused : PauseChange::Resumed;
}

bool Game::holdClock(std::int64_t nowMs) {
    // Suspending a paused clock again would overwrite pauseTime, and the pause up to then would
    // count as playing time.
    if (!playing() || pauseMark)
        return false;
    suspendClock(nowMs);
    return true;
}

void Game::releaseClock(std::int64_t nowMs) {
    if (playing() && !pauseMark)
        resumeClock(nowMs);
}

void Game::suspendClock(std::int64_t nowMs) {
    pauseTime = nowMs;
    running = false;
}

// A clock that was never suspended (a stage started while the pause stayed marked) takes nothing
// from an old pause.
void Game::resumeClock(std::int64_t nowMs) {
    // Suspended at 5000 ms and resumed at 8000, a start of 1000 moves to 4000, so the clock still
    // stands at 4 seconds.
    if (!running)
        startTime += nowMs - pauseTime;
    running = true;
}

ClockTick Game::tick(std::int64_t nowMs) {
    ClockTick result;
    if (!running)
        return result;
    // Worked out afresh at every tick from a clock that never jumps, so a late or lost tick
    // loses nothing.
    const auto now = static_cast<int>((nowMs - startTime) / 1000);
    // Part seconds are cut off: from a start of 1000 ms, a tick at 3999 gives 2, and further ticks
    // within that second report no change.
    if (now != seconds) {
        seconds = now;
        result.elapsedChanged = true;
    }
    // At least, not only equal: a tick that comes late may skip the limit itself.
    if (seconds >= onBoard->stage().timeLimit) {
        // endPlay also stops the clock, so later ticks return early and do not report the time
        // over again. The retry target stays.
        result.timeOver = true;
        endPlay();
    }
    return result;
}

} // namespace quandor
