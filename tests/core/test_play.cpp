// The play without a window: starting a stage, presses and hits and their outcomes, going on to
// the next stage, giving up, the clock's arithmetic, the check of an edited stage, the stage Retry
// restarts, and the position now as a stage of its own for the solver.
#include "core/play.h"
#include "core/solver.h"
#include "core/stageline.h"
#include "support/boardtext.h"

#include <QtTest>

using namespace quandor;

namespace {

// A play of the stages as the window starts one: the first stage begun, the clock started at 0.
Play playing(const std::vector<Stage>& stages) {
    Play play;
    for (const Stage& stage : stages)
        play.stages.push_back(stageLine(stage));
    const Play::Begin begun = play.beginStage();
    Q_ASSERT(begun == Play::Begin::Begun);
    play.playing = true;
    play.startClock(0);
    return play;
}

// Diamonds at (1,1), (3,2), (2,4) of a 6 x 6 stage, the player at (4,2).
const QStringList Playable{"......", ".*....", "...*@.", "......", "..*...", "......"};

// Space sends the diamond below the player down into a line of three: cleared in one move. Left,
// then Space, breaks the block beside him instead: with one move allowed, a dead end.
const QStringList ClearOrDeadEnd{"#@......", ".*......", "........", "..**....", ".#......"};

// Runs the steps the window would: "start N" (Start at stage N), "space", "left", "next" (on to
// the following stage after a clear), "pause", "give up", "time over", "show" (the editor showing
// its stage outside a play), "forget" (another stage list or mode), "stage N" (the stage question
// answered or cancelled: only stageNo changes).
void run(Play& play, const QStringList& steps) {
    for (const QString& step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("start")) {
            play.stageNo = words[1].toInt() - 1;
            play.playing = true;
            play.beginStage();
            play.startClock(0);
        } else if (step == QLatin1String("space")) {
            play.hit(false);
        } else if (step == QLatin1String("left")) {
            play.press(DirLeft);
        } else if (step == QLatin1String("next")) {
            play.nextStage();
            play.beginStage();
        } else if (step == QLatin1String("pause")) {
            play.paused = !play.paused;
        } else if (step == QLatin1String("give up")) {
            play.giveUp();
        } else if (step == QLatin1String("time over")) {
            QVERIFY(play.tick(60'000).timeOver);
        } else if (step == QLatin1String("show")) {
            play.beginStage();
        } else if (step == QLatin1String("forget")) {
            play.forgetRetry();
        } else if (words[0] == QLatin1String("stage")) {
            play.stageNo = words[1].toInt() - 1;
        } else {
            QFAIL(qPrintable(step));
        }
    }
}

} // namespace

class TestPlay : public QObject {
    Q_OBJECT

private slots:
    void beginStagePutsThePlayerOnItsStart() {
        Play play = playing({stageFrom(Playable, 7, 90)});
        play.press(DirUp);
        play.moveCount = 4;
        play.elapsed = 9;
        QCOMPARE(play.beginStage(), Play::Begin::Begun);
        QCOMPARE(play.player, (Cell{4, 2}));
        QCOMPARE(play.direction, DirDown);
        QCOMPARE(play.moveCount, 0);
        QCOMPARE(play.elapsed, 0);
        QCOMPARE(play.stage.rows, 6);
        QCOMPARE(play.stage.moveLimit, 7);
        QCOMPARE(play.stage.timeLimit, 90);
    }

    // A line that does not parse leaves the fields it gave before its fault, and the rest as they
    // were, the player where he stands; a stage whose player stands on a block is refused whole.
    void beginStageRefusesWhatCannotBePlayed() {
        Play play = playing({stageFrom(Playable, 7, 90)});
        play.press(DirUp);
        play.stages.push_back("0821000000100030"); // 21 columns
        play.stages.push_back("0809000000x0030");  // its move limit does not convert
        Stage onBlock = stageFrom(Playable, 5, 30);
        onBlock.board[2][4] = CellBlock;
        play.stages.push_back(stageLine(onBlock));

        play.stageNo = 1;
        QCOMPARE(play.beginStage(), Play::Begin::FormatError);
        QCOMPARE(play.stage.rows, 8);
        QCOMPARE(play.stage.cols, 6);
        QCOMPARE(play.player, (Cell{4, 1}));

        play.stageNo = 2;
        QCOMPARE(play.beginStage(), Play::Begin::FormatError);
        QCOMPARE(play.stage.cols, 9);
        QCOMPARE(play.player, (Cell{0, 0}));
        QCOMPARE(play.stage.moveLimit, 7);
        QCOMPARE(play.stage.timeLimit, 90);

        play.stageNo = 3;
        QCOMPARE(play.beginStage(), Play::Begin::PlayerOnOccupiedCell);
        QCOMPARE(play.stage.moveLimit, 5);
        QCOMPARE(play.stage.at({4, 2}), CellBlock);

        play.stageNo = 4; // past the end: an empty line
        QCOMPARE(play.beginStage(), Play::Begin::FormatError);
    }

    void pressTurnsAndSteps() {
        Play play = playing({stageFrom(Playable, 5)});
        const PlayerMove blocked = play.press(DirLeft); // a diamond at (3,2)
        QVERIFY(blocked.turned && !blocked.stepped);
        QCOMPARE(play.direction, DirLeft);
        QCOMPARE(play.player, (Cell{4, 2}));
        const PlayerMove step = play.press(DirUp);
        QVERIFY(step.stepped);
        QCOMPARE(play.direction, DirUp);
        QCOMPARE(play.player, (Cell{4, 1}));
    }

    void hitOutcomes_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("moveLimit");
        QTest::addColumn<int>("facing"); // pressed before the hit
        QTest::addColumn<bool>("testPlay");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("listDue");
        const int playOn = int(Outcome::PlayOn);
        const int deadEnd = int(Outcome::DeadEnd);
        const int cleared = int(Outcome::Cleared);
        const QStringList block{"......", ".*....", "...*..", "......", "..*.#@", "......"};
        QTest::newRow("a block flies, the play goes on")
            << block << 5 << DirLeft << false << "X=6,Y=5,左のブロックを飛ばす" << 1 << playOn
            << false;
        QTest::newRow("the last move without a line")
            << block << 1 << DirLeft << false << "X=6,Y=5,左のブロックを飛ばす" << 1 << deadEnd
            << false;
        QTest::newRow("a diamond sent against a second edge")
            << QStringList{"......", "*.....", "...*..", "......", "..*@..", "......"} << 5
            << DirLeft << false << "X=4,Y=5,左のブロックを飛ばす" << 1 << deadEnd << false;
        QTest::newRow("a diamond that cannot move: a line, no move")
            << QStringList{"......", "...#*@", "...*..", "..*..."} << 5 << DirLeft << false
            << "X=6,Y=2,左のブロックを飛ばす" << 0 << playOn << false;
        QTest::newRow("nothing in front: no line")
            << QStringList{"......", ".*.*..", "....*.", ".....@"} << 5 << DirDown << false << ""
            << 0 << playOn << false;
        const QStringList oneHit{".......", ".......", ".**..*@", ".......", "......."};
        QTest::newRow("cleared, moves to spare: list due")
            << oneHit << 2 << DirLeft << false << "X=7,Y=3,左のブロックを飛ばす" << 1 << cleared
            << true;
        QTest::newRow("cleared with the last move: no list")
            << oneHit << 1 << DirLeft << false << "X=7,Y=3,左のブロックを飛ばす" << 1 << cleared
            << false;
        QTest::newRow("cleared with the last move in a test play: list due")
            << oneHit << 1 << DirLeft << true << "X=7,Y=3,左のブロックを飛ばす" << 1 << cleared
            << true;
    }
    void hitOutcomes() {
        QFETCH(QStringList, rows);
        QFETCH(int, moveLimit);
        QFETCH(int, facing);
        QFETCH(bool, testPlay);
        QFETCH(QString, line);
        QFETCH(int, moves);
        QFETCH(int, outcome);
        QFETCH(bool, listDue);
        Play play = playing({stageFrom(rows, moveLimit)});
        const Stage before = play.stage;
        play.press(facing);
        const HitResult hit = play.hit(testPlay);
        QCOMPARE(QString::fromStdString(hit.solutionLine), line);
        QCOMPARE(hit.plan.changesBoard(), moves == 1);
        QCOMPARE(play.moveCount, moves);
        QCOMPARE(play.stage.board != before.board, moves == 1);
        QCOMPARE(int(hit.outcome), outcome);
        QCOMPARE(hit.solutionListDue, listDue);
        // A dead end ends the play; it and a clear stop the clock (behind the list and banners).
        QCOMPARE(play.playing, outcome != int(Outcome::DeadEnd));
        QCOMPARE(play.clockRunning, outcome == int(Outcome::PlayOn));
    }

    void noHitOutsideAPlay() {
        Play play =
            playing({stageFrom({".......", ".......", ".**..*@", ".......", "......."}, 2)});
        play.press(DirLeft);
        play.playing = false;
        const Stage before = play.stage;
        const HitResult hit = play.hit(false);
        QCOMPARE(hit.plan.kind, HitKind::None);
        QVERIFY(hit.solutionLine.empty());
        QVERIFY(play.stage.board == before.board);
        QCOMPARE(play.moveCount, 0);
    }

    void nextStageIsTheReachedOneEvenWhenLower() {
        const Stage stage = stageFrom(Playable, 5);
        Play play = playing({stage, stage, stage});
        play.reachedStageNo = 2; // the first stage was chosen at Start
        QVERIFY(play.hasNextStage());
        play.nextStage();
        QCOMPARE(play.stageNo, 1);
        QCOMPARE(play.reachedStageNo, 1);
        play.nextStage();
        QVERIFY(!play.hasNextStage());
    }

    void giveUpEndsThePlayOnce() {
        Play play = playing({stageFrom(Playable, 5)});
        QVERIFY(play.giveUp());
        QVERIFY(!play.playing);
        QVERIFY(!play.clockRunning);
        QCOMPARE(play.stage.rows, MaxRows);
        QCOMPARE(play.stage.cols, MaxCols);
        QVERIFY(!play.giveUp());
    }

    // Whole seconds since the start, less the time suspended; a clock started while the pause
    // stayed checked was never suspended, and an old pause takes nothing from it.
    void clockCountsPlayedSecondsOnly() {
        Play play = playing({stageFrom(Playable, 5, 10)});
        play.startClock(1000);
        QCOMPARE(play.tick(1999).elapsedChanged, false);
        QCOMPARE(play.tick(2000).elapsedChanged, true);
        QCOMPARE(play.elapsed, 1);
        play.suspendClock(3500);
        QVERIFY(!play.clockRunning);
        play.resumeClock(10000);
        QVERIFY(play.clockRunning);
        // 6.5 s suspended: 9.5 s since the start, 3 of them played.
        QCOMPARE(play.tick(10499).elapsedChanged, true);
        QCOMPARE(play.elapsed, 2);
        QCOMPARE(play.tick(10500).elapsedChanged, true);
        QCOMPARE(play.elapsed, 3);

        play.suspendClock(11000);
        play.startClock(20000);
        play.resumeClock(25000);
        QCOMPARE(play.startTime, std::int64_t(20000));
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
        Play play = playing({stageFrom(Playable, 5, 10)});
        const ClockTick tick = play.tick(now);
        QVERIFY(tick.elapsedChanged);
        QCOMPARE(play.elapsed, elapsed);
        QCOMPARE(tick.timeOver, over);
        QCOMPARE(play.playing, !over);
        QCOMPARE(play.clockRunning, !over);
    }

    // The edited stage is the board with the player where he stands, judged before the first
    // move; only a stage that passes becomes the stage to play, as a 16 x 20 editor line.
    void storeEditedStageChecksWhereThePlayerStands() {
        Play play;
        play.stages = {"an earlier line"};
        play.stage = stageFrom(Playable, 3, 60);
        play.player = {1, 1}; // on a diamond
        QCOMPARE(play.storeEditedStage(), std::optional(StageProblem::PlayerOnBlock));
        QCOMPARE(play.stages, std::vector<std::string>{"an earlier line"});

        play.player = {5, 5};
        play.moveCount = 3; // the moves of a play before would use the limit up
        QCOMPARE(play.storeEditedStage(), std::nullopt);
        QCOMPARE(play.moveCount, 0);
        Stage stored;
        QCOMPARE(play.stages.size(), std::size_t(1));
        QVERIFY(parseStageLine(play.stages[0], stored));
        // Stored at the stage's own size.
        QCOMPARE(stored.rows, play.stage.rows);
        QCOMPARE(stored.cols, play.stage.cols);
        QCOMPARE(stored.player, (Cell{5, 5}));
        QVERIFY(stored.board == play.stage.board);
    }

    void retryRestarts_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("retried"); // the stage Retry restarts, from 1; 0 for none
        QTest::newRow("before any play") << QStringList() << 0;
        QTest::newRow("during a play") << QStringList{"start 3"} << 3;
        QTest::newRow("paused, like giving up") << QStringList{"start 3", "pause"} << 0;
        QTest::newRow("resumed") << QStringList{"start 3", "pause", "pause"} << 3;
        QTest::newRow("given up") << QStringList{"start 3", "give up"} << 3;
        QTest::newRow("dead end") << QStringList{"start 2", "left", "space", "give up"} << 2;
        QTest::newRow("time over") << QStringList{"start 2", "time over", "give up"} << 2;
        QTest::newRow("ended while paused")
            << QStringList{"start 2", "pause", "left", "space", "give up"} << 2;
        QTest::newRow("the next stage after a clear")
            << QStringList{"start 1", "space", "next"} << 2;
        QTest::newRow("the last stage cleared") << QStringList{"start 3", "space", "give up"} << 0;
        QTest::newRow("a stage past the list")
            << QStringList{"start 3", "give up", "start 4", "give up"} << 0;
        QTest::newRow("the stage question after the play")
            << QStringList{"start 2", "give up", "stage 1"} << 2;
        QTest::newRow("the editor shows its stage")
            << QStringList{"start 1", "give up", "show"} << 1;
        QTest::newRow("another stage list") << QStringList{"start 2", "give up", "forget"} << 0;
    }

    // Retry restarts the stage of the play, or the one a dead end, a time-out or giving up
    // ended, whatever stageNo holds since; never one that was won or would not start.
    void retryRestarts() {
        QFETCH(QStringList, steps);
        QFETCH(int, retried);
        Play play;
        const std::string line = stageLine(stageFrom(ClearOrDeadEnd, 1));
        play.stages = {line, line, line};
        run(play, steps);
        const int before = play.stageNo;
        QCOMPARE(play.canRetry(), retried > 0);
        QCOMPARE(play.retry(), retried > 0);
        QCOMPARE(play.stageNo, retried > 0 ? retried - 1 : before);
        if (retried == 0)
            return;
        QVERIFY(!play.clockRunning);
        play.playing = true;
        QCOMPARE(play.beginStage(), Play::Begin::Begun);
        QCOMPARE(play.moveCount, 0);
        QCOMPARE(play.player, (Cell{1, 0}));
        QCOMPARE(play.stage.at({0, 0}), CellBlock);
    }

    // The position now: the board as the hits left it, the player where he walked to, and only
    // the moves and seconds left. The stage's own start and limits stay as they were.
    void currentStageIsThePositionNow() {
        Play play = playing({stageFrom({"@....", ".#...", "....."}, 5, 60)});
        play.press(DirRight);
        play.press(DirDown); // faces the block at (1, 1)
        QVERIFY(play.hit(false).plan.changesBoard());
        play.elapsed = 25;
        const Stage now = play.currentStage();
        QCOMPARE(now.player, (Cell{1, 0}));
        QCOMPARE(now.moveLimit, 4);
        QCOMPARE(now.timeLimit, 35);
        QCOMPARE(now.at({1, 1}), CellEmpty);
        QCOMPARE(now.at({1, 2}), CellBlock);
        QCOMPARE(now.rows, 3);
        QCOMPARE(now.cols, 5);
        QCOMPARE(play.stage.player, (Cell{0, 0}));
        QCOMPARE(play.stage.moveLimit, 5);
    }

    void solvedFromThePositionNow_data() {
        QTest::addColumn<QList<int>>("presses"); // arrows, and KeyHit
        QTest::addColumn<bool>("solvable");
        QTest::addColumn<int>("fewest");
        QTest::newRow("from the start") << QList<int>{} << true << 1;
        // The grey block flies off to the left; the diamond's hit is still there.
        QTest::newRow("after a move elsewhere")
            << QList<int>{DirDown, DirDown, DirLeft, DirLeft, DirLeft, KeyHit} << true << 1;
        // A diamond of the pair sent down to the bottom row: one move left cannot line up three.
        QTest::newRow("after a spoiling move")
            << QList<int>{DirUp, DirLeft, DirLeft, DirLeft, DirLeft, DirDown, KeyHit} << false << 0;
    }

    // The solver searches the position now, with the moves left: the first hit it names is made
    // from where the player can walk to, and a position that no longer clears says so.
    void solvedFromThePositionNow() {
        QFETCH(QList<int>, presses);
        QFETCH(bool, solvable);
        QFETCH(int, fewest);
        // Hitting left sends the lone diamond onto the pair; two moves are allowed.
        Play play =
            playing({stageFrom({".......", ".......", ".**..*@", ".......", "...#..."}, 2)});
        for (const int press : presses) {
            if (press == KeyHit)
                QVERIFY(play.hit(false).plan.changesBoard());
            else
                play.press(press);
        }
        const Solution solution = solveStage(play.currentStage());
        QCOMPARE(solution.solved(), solvable);
        QCOMPARE(static_cast<int>(solution.hits.size()), fewest);
        if (!solvable)
            return;
        for (const int key : solution.hits.front().keys) {
            if (key == KeyHit)
                QCOMPARE(play.hit(false).outcome, Outcome::Cleared);
            else
                play.press(key);
        }
    }
};

QTEST_APPLESS_MAIN(TestPlay)
#include "test_play.moc"
