// The play without a window: starting a stage, presses and hits and their outcomes, going on to
// the next stage, giving up, the clock's arithmetic and the check of an edited stage.
#include "core/play.h"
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
    const bool begun = play.beginStage();
    Q_ASSERT(begun);
    play.playing = true;
    play.startClock(0);
    return play;
}

// Diamonds at (1,1), (3,2), (2,4) of a 6 x 6 stage, the player at (4,2).
const QStringList Playable{"......", ".*....", "...*@.", "......", "..*...", "......"};

} // namespace

class TestPlay : public QObject {
    Q_OBJECT

private slots:
    void beginStagePutsThePlayerOnItsStart() {
        Play play = playing({stageFrom(Playable, 7, 90)});
        play.press(DirUp);
        play.moveCount = 4;
        play.elapsed = 9;
        QVERIFY(play.beginStage());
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
        QVERIFY(!play.beginStage());
        QCOMPARE(play.stage.rows, 8);
        QCOMPARE(play.stage.cols, 6);
        QCOMPARE(play.player, (Cell{4, 1}));

        play.stageNo = 2;
        QVERIFY(!play.beginStage());
        QCOMPARE(play.stage.cols, 9);
        QCOMPARE(play.player, (Cell{0, 0}));
        QCOMPARE(play.stage.moveLimit, 7);
        QCOMPARE(play.stage.timeLimit, 90);

        play.stageNo = 3;
        QVERIFY(!play.beginStage());
        QCOMPARE(play.stage.moveLimit, 5);
        QCOMPARE(play.stage.at({4, 2}), CellBlock);

        play.stageNo = 4; // past the end: an empty line
        QVERIFY(!play.beginStage());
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
        QCOMPARE(stored.rows, MaxRows);
        QCOMPARE(stored.cols, MaxCols);
        QCOMPARE(stored.player, (Cell{5, 5}));
        QVERIFY(stored.board == play.stage.board);
    }
};

QTEST_APPLESS_MAIN(TestPlay)
#include "test_play.moc"
