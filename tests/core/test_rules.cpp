// Movement, the hit and the board check, on boards drawn as text.
#include "core/rules.h"
#include "support/boardtext.h"

#include <QtTest>

using namespace quandor;

// Checks the movement, hit and board-check rules as plain functions, without a play or a window
// around them. Boards drawn as text become stages through one helper, and data tables feed them
// with the expected results to movePlayer, planHit with applyHit, solutionLine and checkBoard.
// Many rows use a stage smaller than the 16 x 20 board, so that a rule reading the array's bounds
// instead of the stage's rows and columns fails. Board is registered as a metatype because the
// tables carry it in a column.
Q_DECLARE_METATYPE(quandor::Board)

namespace {

// Sets only the fields the rules under test need; the rest keep Stage's defaults. The size is
// given apart from the board, so cells beyond rows and cols may still hold values. Movement and
// hit tests leave moveLimit at 0; the board check passes its own.
Stage sized(const Board& board, int rows, int cols, int moveLimit = 0) {
    Stage stage;
    stage.rows = rows;
    stage.cols = cols;
    stage.moveLimit = moveLimit;
    stage.board = board;
    return stage;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. Values in a row must follow the order of the addColumn calls, and each
// QFETCH must repeat a column's name and type.
class TestRules : public QObject {
    Q_OBJECT

private slots:
    void arrowPressTurnsAndSteps_data() {
        QTest::addColumn<Board>("board");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("facing");
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<int>("toX");
        QTest::addColumn<int>("toY");
        const Board open{};
        // The player at (1, 0) already faces the block at (1, 1), so the press neither turns nor
        // moves him.
        QTest::newRow("facing a block, press again") << boardFrom({"...", ".#."}) << 16 << 20 << 1
                                                     << 0 << DirDown << DirDown << false << 1 << 0;
        QTest::newRow("new direction turns and steps") << boardFrom({"...", ".#."}) << 16 << 20 << 1
                                                       << 0 << DirDown << DirLeft << true << 0 << 0;
        QTest::newRow("left edge only turns")
            << open << 16 << 20 << 0 << 3 << DirDown << DirLeft << true << 0 << 3;
        QTest::newRow("top edge only turns")
            << open << 16 << 20 << 4 << 0 << DirUp << DirUp << false << 4 << 0;
        // Column 7 is the last of 8, though the array goes on to the right: the press turns the
        // player but he must stay at (7, 2).
        QTest::newRow("small stage's right edge")
            << open << 5 << 8 << 7 << 2 << DirDown << DirRight << true << 7 << 2;
        QTest::newRow("small stage's bottom edge")
            << open << 5 << 8 << 3 << 4 << DirDown << DirDown << false << 3 << 4;
        QTest::newRow("value 3 stops the player")
            << boardFrom({"..3"}) << 16 << 20 << 1 << 0 << DirRight << DirRight << false << 1 << 0;
        QTest::newRow("free way up")
            << open << 16 << 20 << 4 << 9 << DirDown << DirUp << true << 4 << 8;
    }
    void arrowPressTurnsAndSteps() {
        QFETCH(Board, board);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, facing);
        QFETCH(int, press);
        QFETCH(bool, turned);
        QFETCH(int, toX);
        QFETCH(int, toY);
        const PlayerMove move = movePlayer(sized(board, rows, cols), {x, y}, facing, press);
        // The pressed direction is taken even when the way is blocked, which is how a player comes
        // to face a block he wants to hit.
        QCOMPARE(move.direction, press);
        QCOMPARE(move.turned, turned);
        QCOMPARE(move.position, (Cell{toX, toY}));
        // The stepped flag must agree with the position, so a caller can rely on either.
        QCOMPARE(move.stepped, move.position != (Cell{x, y}));
    }

    void hitPlans_data() {
        QTest::addColumn<Board>("board");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("direction");
        // The kind travels as an int, so HitKind needs no metatype of its own.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("distance");
        // The player stands at (1, 1) in every case.
        QTest::newRow("grey block flies to the last free cell")
            << boardFrom({"", ".@#...#"}) << 16 << 20 << DirRight << int(HitKind::Fly) << 3;
        // The stage has 3 columns, so x = 2 is its edge; the free array cells beyond it must not
        // let the block fly.
        QTest::newRow("grey block at the stage's edge breaks")
            << boardFrom({"", ".@#"}) << 16 << 3 << DirRight << int(HitKind::Break) << 0;
        QTest::newRow("grey block before a block breaks")
            << boardFrom({"", "", ".#", ".#"}) << 16 << 20 << DirDown << int(HitKind::Break) << 0;
        QTest::newRow("grey block before a diamond breaks")
            << boardFrom({"", ".@#*"}) << 16 << 20 << DirRight << int(HitKind::Break) << 0;
        QTest::newRow("grey block before a value 3 breaks")
            << boardFrom({"", ".@#3"}) << 16 << 20 << DirRight << int(HitKind::Break) << 0;
        // A diamond never breaks here: without room it gives a Fly of distance 0, which changes
        // nothing. Only the grey block turns into a Break when it is stuck.
        QTest::newRow("diamond without room stays")
            << boardFrom({"", "*"}) << 16 << 20 << DirLeft << int(HitKind::Fly) << 0;
        QTest::newRow("diamond before a block stays")
            << boardFrom({"", ".@*#"}) << 16 << 20 << DirRight << int(HitKind::Fly) << 0;
        // From row 2 to the last row, 15, is a flight of 13 cells.
        QTest::newRow("diamond with room flies")
            << boardFrom({"", "", ".*"}) << 16 << 20 << DirDown << int(HitKind::Fly) << 13;
        QTest::newRow("value 3 without room stays")
            << boardFrom({".3"}) << 16 << 20 << DirUp << int(HitKind::Fly) << 0;
        QTest::newRow("value 3 flies along a small stage")
            << boardFrom({"", ".@3"}) << 5 << 8 << DirRight << int(HitKind::Fly) << 5;
        QTest::newRow("flight stops at the small stage's edge")
            << boardFrom({"", "", ".#"}) << 6 << 20 << DirDown << int(HitKind::Fly) << 3;
        QTest::newRow("empty cell in front")
            << boardFrom({}) << 16 << 20 << DirRight << int(HitKind::None) << 0;
        // With 2 columns, the cell right of (1, 1) is x = 2, outside the stage, so there is
        // nothing to hit; the block at (0, 1) lies behind the player.
        QTest::newRow("facing out of the stage")
            << boardFrom({"", "#", "", ""}) << 3 << 2 << DirRight << int(HitKind::None) << 0;
    }
    void hitPlans() {
        QFETCH(Board, board);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, direction);
        QFETCH(int, kind);
        QFETCH(int, distance);
        // Kept because applyHit changes the board in place, and the value that flew has to be
        // looked up afterwards.
        const Board before = board;
        const HitPlan plan = planHit(sized(board, rows, cols), {1, 1}, direction);
        QCOMPARE(int(plan.kind), kind);
        QCOMPARE(plan.distance, distance);
        // Distance alone does not tell: a Break has distance 0 and still changes the board, while
        // a Fly of 0 does not.
        QCOMPARE(plan.changesBoard(), kind == int(HitKind::Break) || distance > 0);
        applyHit(board, plan);
        if (!plan.changesBoard()) {
            QVERIFY(board == before);
            return;
        }
        const Cell target = neighbour({1, 1}, direction);
        QCOMPARE(board[target.y][target.x], 0);
        if (plan.kind == HitKind::Fly) {
            // The landing cell must hold the very value that left the target cell, so a diamond, a
            // grey block and a 3 each stay what they were.
            const Cell end = plan.flightCell(distance);
            QCOMPARE(board[end.y][end.x], before[target.y][target.x]);
            QVERIFY(insideStage(end, rows, cols));
            // The flight may end only where the next cell is outside the stage or taken. The
            // inside test comes first, since the next cell may have no place in the array to read.
            QVERIFY(!insideStage(neighbour(end, direction), rows, cols) ||
                    board[neighbour(end, direction).y][neighbour(end, direction).x] != 0);
        }
    }

    void solutionLinesNameThePlayersCell_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("up, break") << DirUp << int(HitKind::Break) << "X=3,Y=5,上のブロックを壊す";
        QTest::newRow("down, fly")
            << DirDown << int(HitKind::Fly) << "X=3,Y=5,下のブロックを飛ばす";
        QTest::newRow("left, fly")
            << DirLeft << int(HitKind::Fly) << "X=3,Y=5,左のブロックを飛ばす";
        QTest::newRow("right, break")
            << DirRight << int(HitKind::Break) << "X=3,Y=5,右のブロックを壊す";
    }
    void solutionLinesNameThePlayersCell() {
        QFETCH(int, direction);
        QFETCH(int, kind);
        QFETCH(QString, line);
        // Cells count from 0 but the line counts from 1, so (2, 4) reads X=3,Y=5. It names where
        // the player stands, not the block hit: for a hit upwards the block would be at Y=4.
        QCOMPARE(QString::fromStdString(solutionLine({2, 4}, direction, HitKind(kind))), line);
    }

    void boardCheck_data() {
        QTest::addColumn<Board>("board");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("won");
        // None of these diamonds touches an edge, so the three rows using this board depend on
        // moves against the limit alone: 2 and 5 of 5 pass, 6 fails, though the line is still
        // reported.
        const Board row5 = boardFrom({"", "", "", "", "", "...***"});
        QTest::newRow("line with moves to spare") << row5 << 16 << 20 << 2 << 5 << true << true;
        QTest::newRow("line with the last move") << row5 << 16 << 20 << 5 << 5 << true << true;
        QTest::newRow("moves over the limit") << row5 << 16 << 20 << 6 << 5 << false << true;
        // Without a line the limit is stricter: 5 moves of 5 pass with a line but fail here, as no
        // move is left to make one.
        QTest::newRow("no line, moves used up")
            << boardFrom({"", "", ".*.*.*"}) << 16 << 20 << 5 << 5 << false << false;
        QTest::newRow("limit 0 at the start")
            << boardFrom({"", "", ".*.*.*"}) << 16 << 20 << 0 << 0 << false << false;
        // The diamond at (0, 0) lies on the top and the left edge, which makes 2 where only 1 is
        // allowed.
        QTest::newRow("corner diamond counts twice")
            << boardFrom({"*", "", "..*.*"}) << 16 << 20 << 0 << 5 << false << false;
        QTest::newRow("one diamond on an edge is allowed")
            << boardFrom({"...*", "", "..*.*"}) << 16 << 20 << 0 << 5 << true << false;
        QTest::newRow("two diamonds on edges")
            << boardFrom({"...*", "", "*.*"}) << 16 << 20 << 0 << 5 << false << false;
        // The line is found and still the result is false, because its three diamonds all lie on
        // the top edge. Line and edge rule are judged separately.
        QTest::newRow("line along the top row")
            << boardFrom({"..***"}) << 16 << 20 << 1 << 5 << false << true;
        QTest::newRow("vertical line in column 0") << boardFrom({"", "", "", "", "", "*", "*", "*"})
                                                   << 16 << 20 << 1 << 5 << false << true;
        QTest::newRow("vertical line from row 0")
            << boardFrom({"..*", "..*", "..*"}) << 16 << 20 << 1 << 5 << true << true;
        // The same diamonds pass on 16 rows, where only (2, 0) is on an edge; with 3 rows (2, 2)
        // is on the bottom edge as well, making 2.
        QTest::newRow("vertical line on a three-row stage")
            << boardFrom({"..*", "..*", "..*"}) << 3 << 20 << 1 << 5 << false << true;
        QTest::newRow("gap in the row")
            << boardFrom({"", "...**.*"}) << 16 << 20 << 1 << 5 << true << false;
        QTest::newRow("diagonal is no line")
            << boardFrom({"", ".*", "..*", "...*"}) << 16 << 20 << 1 << 5 << true << false;
        QTest::newRow("line reaching the last column of a small stage")
            << boardFrom({"", ".........***"}) << 10 << 12 << 1 << 5 << true << true;
        QTest::newRow("diamond on the small stage's last row")
            << boardFrom({"", "", "...*.*", "", "", "", "", "", "", "..*"}) << 10 << 12 << 1 << 5
            << true << false;
        QTest::newRow("diamonds outside a small stage are not seen")
            << boardFrom({"", "", "", "", "", "", "", "", "", "", "", "", "..***"}) << 10 << 12 << 1
            << 5 << true << false;
        QTest::newRow("grey blocks and obstacles are not diamonds")
            << boardFrom({"###", "333", "", ".#**"}) << 16 << 20 << 1 << 5 << true << false;
        // Row 0 is both top and bottom here; counted for each, the one diamond would make 2 and
        // fail.
        QTest::newRow("one-row stage counts its row once")
            << boardFrom({"...*"}) << 1 << 20 << 0 << 5 << true << false;
    }
    void boardCheck() {
        QFETCH(Board, board);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, moves);
        QFETCH(int, limit);
        QFETCH(bool, result);
        QFETCH(bool, won);
        // Has to start false: checkBoard takes a flag already set as a line found.
        bool found = false;
        QCOMPARE(checkBoard(sized(board, rows, cols, limit), moves, found), result);
        QCOMPARE(found, won);
    }

    // The lone diamond forms no line and 5 moves of 5 are used, which would fail with the flag
    // false. Passing it in as true makes the check succeed, and the flag is not cleared.
    void boardCheckTrustsAWonFlagAlreadySet() {
        bool won = true;
        QVERIFY(checkBoard(sized(boardFrom({"", ".*"}), 16, 20, 5), 5, won));
        QVERIFY(won);
    }
};

// Supplies a main without an application object, as the rules need no event loop. The moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestRules)
#include "test_rules.moc"
