// One stage on the board without a window: its start, presses and hits and their outcomes, and
// the position now as a stage of its own for the solver.
#include "core/play.h"
#include "core/solver.h"
#include "core/stageline.h"
#include "support/boardtext.h"
#include "support/started.h"

#include <QtTest>

using namespace quandor;

namespace {

// Diamonds at (1,1), (3,2), (2,4) of a 6 x 6 stage, the player at (4,2).
const QStringList Playable{"......", ".*....", "...*@.", "......", "..*...", "......"};

} // namespace

class TestPlay : public QObject {
    Q_OBJECT

private slots:
    void startPutsThePlayerOnItsStart() {
        const Stage stage = stageFrom(Playable, 7, 90);
        for (const PlayStart& begun : {Play::start(stage), Play::start(stageLine(stage))}) {
            const Play& play = std::get<Play>(begun);
            QCOMPARE(play.player(), (Cell{4, 2}));
            QCOMPARE(play.direction(), DirDown);
            QCOMPARE(play.moveCount(), 0);
            QVERIFY(play.stage() == stage);
        }
    }

    void startRefusesWhatCannotBePlayed_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("failure");
        const int format = int(StartFailure::FormatError);
        Stage onBlock = stageFrom(Playable, 5, 30);
        onBlock.board[2][4] = CellBlock;
        QTest::newRow("21 columns") << "0821000000100030" << format;
        QTest::newRow("a move limit that does not convert") << "0809000000x0030" << format;
        QTest::newRow("an empty line") << "" << format;
        QTest::newRow("the player on a block") << QString::fromStdString(stageLine(onBlock))
                                               << int(StartFailure::PlayerOnOccupiedCell);
    }
    void startRefusesWhatCannotBePlayed() {
        QFETCH(QString, line);
        QFETCH(int, failure);
        const PlayStart begun = Play::start(line.toStdString());
        QVERIFY(std::holds_alternative<StartFailure>(begun));
        QCOMPARE(int(std::get<StartFailure>(begun)), failure);
    }

    void pressTurnsAndSteps() {
        Play play = playOf(stageFrom(Playable, 5));
        const PlayerMove blocked = play.press(DirLeft); // a diamond at (3,2)
        QVERIFY(blocked.turned && !blocked.stepped);
        QCOMPARE(play.direction(), DirLeft);
        QCOMPARE(play.player(), (Cell{4, 2}));
        const PlayerMove step = play.press(DirUp);
        QVERIFY(step.stepped);
        QCOMPARE(play.direction(), DirUp);
        QCOMPARE(play.player(), (Cell{4, 1}));
    }

    void hitOutcomes_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("moveLimit");
        QTest::addColumn<int>("facing"); // pressed before the hit
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("outcome");
        const int playOn = int(Outcome::PlayOn);
        const int deadEnd = int(Outcome::DeadEnd);
        const int cleared = int(Outcome::Cleared);
        const QStringList block{"......", ".*....", "...*..", "......", "..*.#@", "......"};
        QTest::newRow("a block flies, the play goes on")
            << block << 5 << DirLeft << "X=6,Y=5,左のブロックを飛ばす" << 1 << playOn;
        QTest::newRow("the last move without a line")
            << block << 1 << DirLeft << "X=6,Y=5,左のブロックを飛ばす" << 1 << deadEnd;
        QTest::newRow("a diamond sent against a second edge")
            << QStringList{"......", "*.....", "...*..", "......", "..*@..", "......"} << 5
            << DirLeft << "X=4,Y=5,左のブロックを飛ばす" << 1 << deadEnd;
        QTest::newRow("a diamond that cannot move: a line, no move")
            << QStringList{"......", "...#*@", "...*..", "..*..."} << 5 << DirLeft
            << "X=6,Y=2,左のブロックを飛ばす" << 0 << playOn;
        QTest::newRow("nothing in front: no line")
            << QStringList{"......", ".*.*..", "....*.", ".....@"} << 5 << DirDown << "" << 0
            << playOn;
        const QStringList oneHit{".......", ".......", ".**..*@", ".......", "......."};
        QTest::newRow("cleared with moves to spare")
            << oneHit << 2 << DirLeft << "X=7,Y=3,左のブロックを飛ばす" << 1 << cleared;
        QTest::newRow("cleared with the last move")
            << oneHit << 1 << DirLeft << "X=7,Y=3,左のブロックを飛ばす" << 1 << cleared;
    }
    void hitOutcomes() {
        QFETCH(QStringList, rows);
        QFETCH(int, moveLimit);
        QFETCH(int, facing);
        QFETCH(QString, line);
        QFETCH(int, moves);
        QFETCH(int, outcome);
        Play play = playOf(stageFrom(rows, moveLimit));
        const Stage before = play.stage();
        play.press(facing);
        const HitResult hit = play.hit();
        QCOMPARE(QString::fromStdString(hit.solutionLine), line);
        QCOMPARE(hit.plan.changesBoard(), moves == 1);
        QCOMPARE(play.moveCount(), moves);
        QCOMPARE(play.stage().board != before.board, moves == 1);
        QCOMPARE(int(hit.outcome), outcome);
    }

    // A play that a dead end or a clear has ended takes no more hits: here the block above the
    // player would fly.
    void noHitAfterTheEnd() {
        Play play = playOf(stageFrom({"......", ".*....", "...*.#", "..*##@"}, 1));
        play.press(DirLeft);
        QCOMPARE(play.hit().outcome, Outcome::DeadEnd);
        play.press(DirUp);
        const Stage after = play.stage();
        const HitResult hit = play.hit();
        QCOMPARE(hit.plan.kind, HitKind::None);
        QVERIFY(hit.solutionLine.empty());
        QVERIFY(play.stage() == after);
        QCOMPARE(play.moveCount(), 1);
    }

    // Each take-back puts the play as it stood before the last hit that changed the board, a
    // hit that changed nothing taken back with it; one that ended the play lets it go on.
    void takeBackStepByStep() {
        const Stage start =
            stageFrom({"@#....", ".*#...", "#...*.", "...*..", "......", "......"}, 2);
        Play play = playOf(start);
        QVERIFY(!play.canTakeBack());
        play.press(DirRight);
        QVERIFY(play.hit().plan.changesBoard()); // the block flies to the right edge
        const Stage afterFirst = play.stage();
        play.press(DirDown);
        play.press(DirRight);
        QVERIFY(!play.hit().plan.changesBoard()); // the diamond has a block behind it
        play.press(DirDown);
        QCOMPARE(play.hit().outcome, Outcome::DeadEnd); // the last move, no line
        QCOMPARE(play.hitCount(), 3);

        for (int again = 0; again < 2; ++again) {
            QVERIFY(play.takeBack());
            QVERIFY(play.stage() == afterFirst);
            QCOMPARE(play.player(), (Cell{0, 1}));
            QCOMPARE(play.direction(), DirDown);
            QCOMPARE(play.moveCount(), 1);
            QCOMPARE(play.hitCount(), 2);
            if (again == 0) // the play that had ended takes hits again
                QCOMPARE(play.hit().outcome, Outcome::DeadEnd);
        }
        QVERIFY(play.takeBack());
        QVERIFY(play.stage() == start);
        QCOMPARE(play.player(), (Cell{0, 0}));
        QCOMPARE(play.direction(), DirRight);
        QCOMPARE(play.moveCount(), 0);
        QCOMPARE(play.hitCount(), 0);
        QVERIFY(!play.canTakeBack());
        QVERIFY(!play.takeBack());
        QCOMPARE(play.player(), (Cell{0, 0}));
    }

    // The position now: the board as the hits left it, the player where he walked to, and only
    // the moves and seconds left. The stage's own start and limits stay as they were.
    void positionNowIsAStageOfItsOwn() {
        Play play = playOf(stageFrom({"@....", ".#...", "....."}, 5, 60));
        play.press(DirRight);
        play.press(DirDown); // faces the block at (1, 1)
        QVERIFY(play.hit().plan.changesBoard());
        const Stage now = play.positionNow(35);
        QCOMPARE(now.player, (Cell{1, 0}));
        QCOMPARE(now.moveLimit, 4);
        QCOMPARE(now.timeLimit, 35);
        QCOMPARE(now.at({1, 1}), CellEmpty);
        QCOMPARE(now.at({1, 2}), CellBlock);
        QCOMPARE(now.rows, 3);
        QCOMPARE(now.cols, 5);
        QCOMPARE(play.stage().player, (Cell{0, 0}));
        QCOMPARE(play.stage().moveLimit, 5);
        QCOMPARE(play.positionNow(-3).timeLimit, 0);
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
        Play play = playOf(stageFrom({".......", ".......", ".**..*@", ".......", "...#..."}, 2));
        for (const int press : presses) {
            if (press == KeyHit)
                QVERIFY(play.hit().plan.changesBoard());
            else
                play.press(press);
        }
        const Solution solution = solveStage(play.positionNow(60));
        QCOMPARE(solution.solved(), solvable);
        QCOMPARE(static_cast<int>(solution.hits.size()), fewest);
        if (!solvable)
            return;
        for (const int key : solution.hits.front().keys) {
            if (key == KeyHit)
                QCOMPARE(play.hit().outcome, Outcome::Cleared);
            else
                play.press(key);
        }
    }
};

QTEST_APPLESS_MAIN(TestPlay)
#include "test_play.moc"
