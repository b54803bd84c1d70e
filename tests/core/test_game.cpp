// The flow of the game without a window: Start and the stages of a play, clears, the end of all
// stages, dead ends, time-outs, giving up, pause and the clock, Retry, the editor on and off and
// the test play of its stage. Every refused operation changes nothing.
#include "core/game.h"
#include "core/stageline.h"
#include "support/boardtext.h"
#include "support/started.h"

#include <QtTest>

using namespace quandor;

namespace {

// Space sends the diamond below the player down into a line of three: cleared in one move. Left,
// then Space, breaks the block beside him instead: with one move allowed, a dead end.
const QStringList ClearOrDeadEnd{"#@......", ".*......", "........", "..**....", ".#......"};

Stage clearOrDeadEnd(int moveLimit = 1, int timeLimit = 60) {
    return stageFrom(ClearOrDeadEnd, moveLimit, timeLimit);
}

std::vector<std::string> lines(int count, const Stage& stage = clearOrDeadEnd()) {
    return std::vector<std::string>(static_cast<std::size_t>(count), stageLine(stage));
}

// Runs the user's steps: "start N" (Start at stage N, its clock started at 0), "reach N" (stages
// 1 to N - 1 cleared in a play given up on stage N), "editor" (the editor item), "test" (Start in
// the editor), "space", "left", "next" (on to the following stage after a clear), "pause",
// "give up", "time over", "forget" (another stage list), "take back".
void run(Game& game, const std::vector<std::string>& stages, const QStringList& steps) {
    for (const QString& step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("start")) {
            QVERIFY(game.start(stages, words[1].toInt()).started());
            game.startClock(0);
        } else if (words[0] == QLatin1String("reach")) {
            run(game, stages, {"start 1"});
            for (int stage = 1; stage < words[1].toInt(); ++stage)
                run(game, stages, {"space", "next"});
            game.giveUp();
        } else if (step == QLatin1String("editor")) {
            QVERIFY(game.toggleEditor());
        } else if (step == QLatin1String("test")) {
            QVERIFY(game.startTestPlay(clearOrDeadEnd()).started());
            game.startClock(0);
        } else if (step == QLatin1String("space")) {
            game.hit();
        } else if (step == QLatin1String("left")) {
            game.press(DirLeft);
        } else if (step == QLatin1String("next")) {
            QVERIFY(game.nextStage().started());
            game.startClock(0);
        } else if (step == QLatin1String("pause")) {
            game.togglePause(0);
        } else if (step == QLatin1String("give up")) {
            game.giveUp();
        } else if (step == QLatin1String("time over")) {
            QVERIFY(game.tick(60'000).timeOver);
        } else if (step == QLatin1String("forget")) {
            game.forgetRetry();
        } else if (step == QLatin1String("take back")) {
            QVERIFY(game.takeBack(0) != TakeBack::Refused);
        } else {
            QFAIL(qPrintable(step));
        }
    }
}

} // namespace

class TestGame : public QObject {
    Q_OBJECT

private slots:
    // Stage after stage: each clear waits for nextStage, which makes the next one the reached
    // stage; the last clear ends the play with nothing to retry, the last stage's count kept.
    void playThroughTheStages() {
        Game game;
        QCOMPARE(game.mode(), Mode::Idle);
        QVERIFY(!game.play());
        QVERIFY(game.start(lines(3), 1).started());
        QCOMPARE(game.mode(), Mode::Playing);
        QCOMPARE(game.stageNo(), 0);
        QVERIFY(!game.clockRunning()); // counted once the stage has been announced
        game.startClock(0);
        for (int stage = 0; stage < 2; ++stage) {
            const GameHit hit = game.hit();
            QCOMPARE(hit.outcome, HitOutcome::StageCleared);
            QVERIFY(!hit.solutionListDue); // cleared with the last move allowed
            QVERIFY(!game.clockRunning());
            QVERIFY(!game.press(DirLeft)); // nothing until the next stage is on the board
            QCOMPARE(game.hit().outcome, HitOutcome::Nothing);
            QCOMPARE(game.stageNo(), stage);
            QVERIFY(game.nextStage().started());
            QCOMPARE(game.nextStage().kind, StageStart::Kind::Refused);
            QCOMPARE(game.stageNo(), stage + 1);
            QCOMPARE(game.reachedStageNo(), stage + 1);
            QCOMPARE(game.play()->moveCount(), 0);
            QVERIFY(game.solutionLines().empty());
            game.startClock(0);
        }
        QCOMPARE(game.hit().outcome, HitOutcome::AllCleared);
        QCOMPARE(game.mode(), Mode::Idle);
        QVERIFY(!game.clockRunning());
        QVERIFY(!game.canRetry());
        QCOMPARE(game.reachedStageNo(), 2);
        QCOMPARE(game.play()->moveCount(), 1);
    }

    // Any stage up to the one after the reached stage; clearing an earlier one lowers the reached
    // stage again.
    void startAtAChosenStage() {
        Game game;
        QVERIFY(game.canChooseStage(1));
        QVERIFY(!game.canChooseStage(2));
        QVERIFY(!game.canChooseStage(0));
        QCOMPARE(game.start(lines(5), 2).kind, StageStart::Kind::Refused);
        QCOMPARE(game.mode(), Mode::Idle);
        run(game, lines(5), {"reach 4"});
        QCOMPARE(game.reachedStageNo(), 3);
        QVERIFY(game.canChooseStage(4));
        QVERIFY(!game.canChooseStage(5));
        run(game, lines(5), {"start 2", "space", "next"});
        QCOMPARE(game.stageNo(), 2);
        QCOMPARE(game.reachedStageNo(), 2);
        game.giveUp();
        QVERIFY(!game.canChooseStage(4));
        game.newStageFile();
        QCOMPARE(game.reachedStageNo(), 0);
        QVERIFY(!game.canRetry());
    }

    void clearAndDeadEnd_data() {
        QTest::addColumn<bool>("testPlay");
        QTest::addColumn<int>("moveLimit");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("listDue");
        QTest::addColumn<int>("modeAfter");
        const QStringList clear{"space"};
        const QStringList deadEnd{"left", "space"};
        const int idle = int(Mode::Idle);
        const int editor = int(Mode::Editor);
        QTest::newRow("cleared with moves to spare")
            << false << 2 << clear << int(HitOutcome::AllCleared) << true << idle;
        QTest::newRow("cleared with the last move")
            << false << 1 << clear << int(HitOutcome::AllCleared) << false << idle;
        QTest::newRow("a test play cleared with the last move")
            << true << 1 << clear << int(HitOutcome::TestPlayCleared) << true << editor;
        QTest::newRow("a dead end") << false << 1 << deadEnd << int(HitOutcome::DeadEnd) << false
                                    << idle;
        QTest::newRow("a dead end in a test play")
            << true << 1 << deadEnd << int(HitOutcome::DeadEnd) << false << editor;
    }
    // A clear shows the solution list with moves to spare or in a test play; the play's end
    // returns to the idle window or to the editor.
    void clearAndDeadEnd() {
        QFETCH(bool, testPlay);
        QFETCH(int, moveLimit);
        QFETCH(QStringList, keys);
        QFETCH(int, outcome);
        QFETCH(bool, listDue);
        QFETCH(int, modeAfter);
        Game game;
        if (testPlay) {
            game.toggleEditor();
            QVERIFY(game.startTestPlay(clearOrDeadEnd(moveLimit)).started());
            QCOMPARE(game.mode(), Mode::TestPlay);
        } else {
            QVERIFY(game.start(lines(1, clearOrDeadEnd(moveLimit)), 1).started());
        }
        game.startClock(0);
        GameHit hit;
        for (const QString& key : keys) {
            if (key == QLatin1String("left"))
                game.press(DirLeft);
            else
                hit = game.hit();
        }
        QCOMPARE(int(hit.outcome), outcome);
        QCOMPARE(hit.solutionListDue, listDue);
        QCOMPARE(int(game.mode()), modeAfter);
        QVERIFY(!game.clockRunning());
        QCOMPARE(game.giveUp(), false); // nothing left to give up
    }

    // One line per hit, a diamond that cannot move included; a new stage starts them afresh,
    // and forgets the hint.
    void solutionListAndHint() {
        // The diamond left of the player cannot move; Space downwards then clears.
        Game game = gamePlaying(
            {stageFrom({"#*@...", "..*...", "......", "..*...", "..*...", "......"}, 3),
             clearOrDeadEnd()});
        game.press(DirLeft);
        QCOMPARE(game.hit().outcome, HitOutcome::PlayOn);
        game.markHintUsed();
        game.press(DirDown);
        const GameHit hit = game.hit();
        QCOMPARE(hit.outcome, HitOutcome::StageCleared);
        QVERIFY(hit.solutionListDue);
        QCOMPARE(game.solutionLines(),
                 (std::vector<std::string>{"X=3,Y=1,左のブロックを飛ばす",
                                           "X=3,Y=1,下のブロックを飛ばす"}));
        QVERIFY(game.hintUsed());
        QVERIFY(game.nextStage().started());
        QVERIFY(game.solutionLines().empty());
        QVERIFY(!game.hintUsed());
    }

    // A stage line that is not a stage to play ends the play at once, with nothing to retry.
    void unplayableStageEndsThePlay() {
        Game game;
        QCOMPARE(game.start({"not a stage"}, 1).kind, StageStart::Kind::Unplayable);
        QCOMPARE(game.mode(), Mode::Idle);
        QVERIFY(!game.canRetry());
        QVERIFY(game.start({stageLine(clearOrDeadEnd()), "0505"}, 1).started());
        QCOMPARE(game.hit().outcome, HitOutcome::StageCleared);
        QCOMPARE(game.nextStage().kind, StageStart::Kind::Unplayable);
        QCOMPARE(game.mode(), Mode::Idle);
        QCOMPARE(game.reachedStageNo(), 1);
        QVERIFY(!game.canRetry());
    }

    void giveUpEndsThePlayOnce() {
        Game game = gamePlaying({clearOrDeadEnd()});
        QVERIFY(game.giveUp());
        QCOMPARE(game.mode(), Mode::Idle);
        QVERIFY(!game.clockRunning());
        QVERIFY(!game.giveUp());
        QCOMPARE(game.hit().outcome, HitOutcome::Nothing);
        QVERIFY(!game.press(DirLeft));
    }

    // The editor item switches the mode between plays only; the test play of a stage with a
    // problem changes nothing.
    void editorAndTestPlay() {
        Game game;
        QCOMPARE(game.startTestPlay(clearOrDeadEnd()).kind, StageStart::Kind::Refused);
        QVERIFY(game.toggleEditor());
        QCOMPARE(game.mode(), Mode::Editor);
        QVERIFY(game.editorOn());
        QCOMPARE(game.start(lines(1), 1).kind, StageStart::Kind::Refused);
        const StageStart problem = game.startTestPlay(clearOrDeadEnd(0));
        QCOMPARE(problem.kind, StageStart::Kind::Problem);
        QCOMPARE(problem.problem, std::optional(StageProblem::NoMoveLimit));
        QCOMPARE(game.mode(), Mode::Editor);
        QVERIFY(!game.play());
        QVERIFY(game.startTestPlay(clearOrDeadEnd()).started());
        QVERIFY(!game.toggleEditor());
        QCOMPARE(game.mode(), Mode::TestPlay);
        QVERIFY(game.giveUp());
        QCOMPARE(game.mode(), Mode::Editor);
        QVERIFY(game.toggleEditor());
        QCOMPARE(game.mode(), Mode::Idle);
    }

    // A stage made at random is played from idle only, as the one stage of a play without a
    // number: Retry restarts it after a dead end, its clear ends the play with nothing to retry,
    // nothing of it is reached, and the next Start plays the stage list numbered again.
    void randomPlay() {
        Game game;
        run(game, lines(3), {"reach 2"});
        QVERIFY(game.canStartRandom());
        QVERIFY(game.startRandom(clearOrDeadEnd()).started());
        QCOMPARE(game.mode(), Mode::Playing);
        QVERIFY(game.randomPlay());
        QVERIFY(!game.stageNumberShown());
        QVERIFY(!game.canStartRandom());
        QCOMPARE(game.startRandom(clearOrDeadEnd()).kind, StageStart::Kind::Refused);
        game.startClock(0);
        run(game, {}, {"left", "space"});
        QCOMPARE(game.mode(), Mode::Idle);
        QVERIFY(game.retry(Stage{}).started());
        QVERIFY(game.randomPlay());
        QCOMPARE(game.stageList(), std::vector<std::string>{stageLine(clearOrDeadEnd())});
        game.startClock(0);
        const GameHit cleared = game.hit();
        QCOMPARE(cleared.outcome, HitOutcome::RandomCleared);
        QVERIFY(!cleared.solutionListDue);
        QCOMPARE(game.mode(), Mode::Idle);
        QVERIFY(!game.canRetry());
        QCOMPARE(game.reachedStageNo(), 1);

        QVERIFY(game.start(lines(3), 2).started());
        QVERIFY(!game.randomPlay());
        QVERIFY(game.stageNumberShown());
    }

    // Not from the editor, and not a stage with a problem: nothing changes.
    void randomPlayRefused() {
        Game game;
        QCOMPARE(game.startRandom(clearOrDeadEnd(0)).kind, StageStart::Kind::Problem);
        QCOMPARE(game.mode(), Mode::Idle);
        QVERIFY(!game.play());
        QVERIFY(game.toggleEditor());
        QVERIFY(!game.canStartRandom());
        QCOMPARE(game.startRandom(clearOrDeadEnd()).kind, StageStart::Kind::Refused);
        QCOMPARE(game.mode(), Mode::Editor);
        QVERIFY(!game.randomPlay());
    }

    // Whole seconds since the start, less the time paused; a clock started while the pause
    // stayed marked was never suspended, and the old pause takes nothing from it.
    void clockCountsPlayedSecondsOnly() {
        Game game = gamePlaying({clearOrDeadEnd(1, 10), clearOrDeadEnd(1, 60)});
        game.startClock(1000);
        QCOMPARE(game.tick(1999).elapsedChanged, false);
        QCOMPARE(game.tick(2000).elapsedChanged, true);
        QCOMPARE(game.elapsed(), 1);
        QCOMPARE(game.togglePause(3500), PauseChange::Paused);
        QVERIFY(!game.clockRunning());
        QVERIFY(!game.holdClock(4000)); // the About box while paused holds nothing
        QCOMPARE(game.togglePause(10000), PauseChange::Resumed);
        QVERIFY(game.clockRunning());
        // 6.5 s paused: 9.5 s since the start, 3 of them played.
        QCOMPARE(game.tick(10499).elapsedChanged, true);
        QCOMPARE(game.elapsed(), 2);
        QVERIFY(game.holdClock(10500)); // the About box for 2 s
        QVERIFY(!game.clockRunning());
        game.releaseClock(12500);
        QCOMPARE(game.tick(12500).elapsedChanged, true);
        QCOMPARE(game.elapsed(), 3);

        // Cleared while paused: the next stage starts its clock with the mark still set.
        QCOMPARE(game.togglePause(13000), PauseChange::Paused);
        QCOMPARE(game.hit().outcome, HitOutcome::StageCleared);
        QVERIFY(game.nextStage().started());
        game.startClock(20000);
        QVERIFY(game.paused());
        QCOMPARE(game.togglePause(25000), PauseChange::Resumed);
        game.tick(25000);
        QCOMPARE(game.elapsed(), 5);
    }

    // A tick may come late and pass the limit itself; the time is over all the same.
    void timeOverEndsThePlay_data() {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<bool>("over");
        QTest::newRow("a second before") << qint64(9999) << 9 << false;
        QTest::newRow("at the limit") << qint64(10000) << 10 << true;
        QTest::newRow("a late tick past it") << qint64(12700) << 12 << true;
    }
    void timeOverEndsThePlay() {
        QFETCH(qint64, now);
        QFETCH(int, elapsed);
        QFETCH(bool, over);
        Game game = gamePlaying({clearOrDeadEnd(1, 10)});
        const ClockTick tick = game.tick(now);
        QVERIFY(tick.elapsedChanged);
        QCOMPARE(game.elapsed(), elapsed);
        QCOMPARE(tick.timeOver, over);
        QCOMPARE(game.playing(), !over);
        QCOMPARE(game.clockRunning(), !over);
        QCOMPARE(game.positionNow()->timeLimit, std::max(0, 10 - elapsed));
    }

    // A hit made while paused counts as usual, and the mark outlives the play it ended; no pause
    // changes outside a play.
    void pauseMarkOutlivesThePlay() {
        Game game = gamePlaying({clearOrDeadEnd()});
        QCOMPARE(game.togglePause(0), PauseChange::Paused);
        QVERIFY(game.paused());
        QVERIFY(!game.canRetry());
        game.press(DirLeft);
        QCOMPARE(game.hit().outcome, HitOutcome::DeadEnd);
        QCOMPARE(game.mode(), Mode::Idle);
        QVERIFY(game.pauseMarked());
        QVERIFY(!game.paused());
        QCOMPARE(game.togglePause(0), PauseChange::Refused);
        QVERIFY(game.pauseMarked());
    }

    void takeBack_data() {
        QTest::addColumn<int>("moveLimit"); // of each stage: with 1, Left and Space end the play
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("modeAfter");
        const int refused = int(TakeBack::Refused);
        const int hit = int(TakeBack::HitTakenBack);
        const int resumed = int(TakeBack::PlayResumed);
        const int idle = int(Mode::Idle);
        const int playing = int(Mode::Playing);
        const QStringList breaks{"start 1", "left", "space"};
        QTest::newRow("nothing hit yet")
            << 2 << QStringList{"start 1", "left"} << refused << playing;
        QTest::newRow("a hit") << 2 << breaks << hit << playing;
        QTest::newRow("paused") << 2 << breaks + QStringList{"pause"} << refused << playing;
        QTest::newRow("resumed") << 2 << breaks + QStringList{"pause", "pause"} << hit << playing;
        QTest::newRow("every hit taken back")
            << 2 << breaks + QStringList{"take back"} << refused << playing;
        QTest::newRow("given up") << 2 << breaks + QStringList{"give up"} << refused << idle;
        QTest::newRow("time over") << 2 << breaks + QStringList{"time over"} << refused << idle;
        QTest::newRow("a dead end") << 1 << breaks << resumed << playing;
        QTest::newRow("a dead end of a test play")
            << 1 << QStringList{"editor", "test", "left", "space"} << resumed
            << int(Mode::TestPlay);
        QTest::newRow("a dead end while paused")
            << 1 << QStringList{"start 1", "pause", "left", "space"} << refused << idle;
        QTest::newRow("a dead end, then the editor")
            << 1 << breaks + QStringList{"editor"} << refused << int(Mode::Editor);
        QTest::newRow("a dead end, then another stage list")
            << 1 << breaks + QStringList{"forget"} << refused << idle;
        QTest::newRow("a dead end, then a new play")
            << 1 << breaks + QStringList{"start 1"} << refused << playing;
        QTest::newRow("a dead end taken back twice")
            << 1 << breaks + QStringList{"take back", "space"} << resumed << playing;
        QTest::newRow("a stage cleared, the next waiting")
            << 1 << QStringList{"start 1", "space"} << refused << playing;
        QTest::newRow("the last stage cleared")
            << 1 << QStringList{"reach 3", "start 3", "space"} << refused << idle;
    }

    // Taking back is there during a play that has a hit to take back and is not paused, and
    // right after a dead end, which it turns back into the play; nowhere else.
    void takeBack() {
        QFETCH(int, moveLimit);
        QFETCH(QStringList, steps);
        QFETCH(int, result);
        QFETCH(int, modeAfter);
        Game game;
        run(game, lines(3, clearOrDeadEnd(moveLimit)), steps);
        const Mode before = game.mode();
        const int moves = game.play() ? game.play()->moveCount() : 0;
        QCOMPARE(game.canTakeBack(), result != int(TakeBack::Refused));
        QCOMPARE(int(game.takeBack(0)), result);
        QCOMPARE(int(game.mode()), modeAfter);
        if (result == int(TakeBack::Refused)) {
            QCOMPARE(game.mode(), before);
            if (game.play())
                QCOMPARE(game.play()->moveCount(), moves);
            return;
        }
        QCOMPARE(game.play()->moveCount(), moves - 1);
        QVERIFY(game.playing());
        QVERIFY(game.clockRunning());
        // The broken block is back, and the play takes the hit again.
        QCOMPARE(game.play()->stage().at({0, 0}), CellBlock);
        QCOMPARE(game.hit().outcome, moveLimit == 1 ? HitOutcome::DeadEnd : HitOutcome::PlayOn);
    }

    // The clock runs on through a take-back, and after a dead end goes on from the seconds it
    // stood at; the solution list loses the hits taken back, and a clear after a take-back says
    // so until the next stage.
    void takeBackKeepsTheClockAndMarksTheClear() {
        Game game = gamePlaying({clearOrDeadEnd(2), clearOrDeadEnd(2)});
        game.press(DirLeft);
        QCOMPARE(game.hit().outcome, HitOutcome::PlayOn);
        game.tick(7500);
        QCOMPARE(game.takeBack(8000), TakeBack::HitTakenBack);
        QVERIFY(game.solutionLines().empty());
        QCOMPARE(game.play()->player(), (Cell{1, 0}));
        QCOMPARE(game.play()->direction(), DirLeft);
        QCOMPARE(game.play()->stage().at({0, 0}), CellBlock);
        QCOMPARE(game.clockStart(), 0);
        QVERIFY(game.takeBackUsed());

        // A dead end at 12 s, the diamond sent to the edge with the last move; taken back at
        // 100 s, the clock goes on from 12.
        QCOMPARE(game.hit().outcome, HitOutcome::PlayOn);
        game.press(DirLeft);
        game.press(DirDown);
        game.press(DirRight);
        game.tick(12'400);
        QCOMPARE(game.hit().outcome, HitOutcome::DeadEnd);
        QCOMPARE(game.takeBack(100'000), TakeBack::PlayResumed);
        QCOMPARE(game.solutionLines().size(), std::size_t(1));
        QCOMPARE(game.play()->player(), (Cell{0, 1}));
        QCOMPARE(game.play()->moveCount(), 1);
        QCOMPARE(game.tick(100'999).elapsedChanged, false);
        QCOMPARE(game.tick(101'000).elapsedChanged, true);
        QCOMPARE(game.elapsed(), 13);

        QVERIFY(game.takeBack(101'000) == TakeBack::HitTakenBack);
        game.press(DirDown);
        const GameHit clear = game.hit();
        QCOMPARE(clear.outcome, HitOutcome::StageCleared);
        QVERIFY(clear.solutionListDue);
        QVERIFY(game.takeBackUsed());
        QCOMPARE(game.solutionLines(), (std::vector<std::string>{"X=2,Y=1,下のブロックを飛ばす"}));
        QVERIFY(game.nextStage().started());
        QVERIFY(!game.takeBackUsed());
    }

    void retryRestarts_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("retried"); // the stage Retry restarts, from 1; 0 for none
        QTest::newRow("before any play") << QStringList() << 0;
        QTest::newRow("during a play") << QStringList{"reach 3", "start 3"} << 3;
        QTest::newRow("paused, like giving up") << QStringList{"start 1", "pause"} << 0;
        QTest::newRow("resumed") << QStringList{"start 1", "pause", "pause"} << 1;
        QTest::newRow("given up") << QStringList{"reach 3", "start 3", "give up"} << 3;
        QTest::newRow("dead end") << QStringList{"reach 2", "start 2", "left", "space"} << 2;
        QTest::newRow("time over") << QStringList{"reach 2", "start 2", "time over"} << 2;
        QTest::newRow("ended while paused")
            << QStringList{"reach 2", "start 2", "pause", "left", "space"} << 2;
        QTest::newRow("the next stage after a clear")
            << QStringList{"start 1", "space", "next"} << 2;
        QTest::newRow("the last stage cleared")
            << QStringList{"reach 3", "start 3", "space"} << 0;
        QTest::newRow("another stage list") << QStringList{"start 1", "give up", "forget"} << 0;
        QTest::newRow("the editor switched on")
            << QStringList{"start 1", "give up", "editor"} << 0;
        QTest::newRow("a test play given up")
            << QStringList{"editor", "test", "give up"} << 1;
        QTest::newRow("a test play cleared") << QStringList{"editor", "test", "space"} << 0;
    }

    // Retry restarts the stage of the play, or the one a dead end, a time-out or giving up
    // ended; never one that was won. After a test play it plays the editor's stage as it is now.
    void retryRestarts() {
        QFETCH(QStringList, steps);
        QFETCH(int, retried);
        Game game;
        run(game, lines(3), steps);
        const Mode before = game.mode();
        QCOMPARE(game.canRetry(), retried > 0);
        QCOMPARE(game.playedStage().has_value(), retried > 0);
        if (retried > 0) // the stage as it was played, not as the editor has it now
            QCOMPARE(game.playedStage()->player, (Cell{1, 0}));
        // After a test play, a stage the editor has changed since: the player a cell further.
        Stage edited = clearOrDeadEnd();
        edited.player = {2, 0};
        const StageStart restart = game.retry(edited);
        QCOMPARE(restart.started(), retried > 0);
        if (retried == 0) {
            QCOMPARE(game.mode(), before);
            return;
        }
        const bool testPlay = before == Mode::Editor;
        QCOMPARE(game.mode(), testPlay ? Mode::TestPlay : Mode::Playing);
        QCOMPARE(game.stageNo(), retried - 1);
        QVERIFY(!game.clockRunning());
        QCOMPARE(game.play()->moveCount(), 0);
        QCOMPARE(game.play()->player(), testPlay ? (Cell{2, 0}) : (Cell{1, 0}));
        QCOMPARE(game.play()->stage().at({0, 0}), CellBlock);
    }
};

QTEST_APPLESS_MAIN(TestGame)
#include "test_game.moc"
