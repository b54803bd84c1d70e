// The stage: the one reader of boards drawn as text, and the one check of whether a stage can be
// played, in the order its problems are named.
#include "core/stage.h"
#include "support/boardtext.h"

#include <QtTest>

using namespace quandor;

class TestStage : public QObject {
    Q_OBJECT

private slots:
    void drawingGivesCellsSizeAndPlayer() {
        const BoardDrawing drawing = readBoardDrawing({".#*3", "@..*", "...."});
        QCOMPARE(drawing.stage.rows, 3);
        QCOMPARE(drawing.stage.cols, 4);
        QCOMPARE(drawing.players, 1);
        QCOMPARE(drawing.stage.player, (Cell{0, 1}));
        QVERIFY(drawing.even);
        QVERIFY(!drawing.unknown);
        const auto& board = drawing.stage.board;
        QCOMPARE((std::array{board[0][0], board[0][1], board[0][2], board[0][3]}),
                 (std::array{CellEmpty, CellBlock, CellDiamond, 3}));
        QCOMPARE(board[1][0], CellEmpty); // the player stands on an empty cell
        QCOMPARE(board[1][3], CellDiamond);
    }

    // Tests draw only the rows and cells they need; a stage source must be even.
    void raggedRowsFillTheCellsDrawn() {
        const BoardDrawing drawing = readBoardDrawing({"", "..#", "*"});
        QVERIFY(!drawing.even);
        QCOMPARE(drawing.stage.cols, 0); // as wide as the first row
        QCOMPARE(drawing.stage.board[1][2], CellBlock);
        QCOMPARE(drawing.stage.board[2][0], CellDiamond);
        QCOMPARE(drawing.players, 0);
    }

    void unknownMarkIsTheFirstFromTheTop() {
        const BoardDrawing drawing = readBoardDrawing({"..", ".x", "y."});
        QCOMPARE(drawing.unknown, (std::optional<Cell>(Cell{1, 1})));
        QCOMPARE(drawing.stage.board[1][1], CellEmpty);
    }

    void playersAreCountedTheLastOneKept() {
        const BoardDrawing drawing = readBoardDrawing({"@.", ".@"});
        QCOMPARE(drawing.players, 2);
        QCOMPARE(drawing.stage.player, (Cell{1, 1}));
    }

    // Too large a drawing is told by its size; nothing is written beyond the board.
    void marksBeyondTheBoardAreCountedNotKept() {
        std::vector<std::string> rows(MaxRows, std::string(MaxCols, '.'));
        rows.front().push_back('*');
        rows.front().push_back('@');
        rows.push_back("#");
        const BoardDrawing drawing = readBoardDrawing({rows.begin(), rows.end()});
        QCOMPARE(drawing.stage.rows, MaxRows + 1);
        QCOMPARE(drawing.players, 1);
        QVERIFY(!drawing.even);
        for (const auto& row : drawing.stage.board)
            for (const int value : row)
                QCOMPARE(value, CellEmpty);
    }

    // Each stage has the problem it is named for and one checked after it, so only the first is
    // named. -1: none.
    void problemsAreNamedInOrder_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("moveLimit");
        QTest::addColumn<int>("timeLimit");
        QTest::addColumn<int>("problem");
        const QStringList playable{"......", ".*....", "...*@.", "......", "..*...", "......"};
        // Without an '@' the player starts at the top-left corner.
        QTest::newRow("two diamonds, player on a block")
            << QStringList{"#.....", ".*....", "...*..", "......"} << 0 << 0
            << int(StageProblem::DiamondCount);
        QTest::newRow("a fourth diamond outside a smaller stage")
            << QStringList{"......", ".*....", "...*@.", "......",
                           "..*...", "......", "",       "..................*"}
            << 5 << 60 << int(StageProblem::DiamondCount);
        QTest::newRow("player on a block, no move limit")
            << QStringList{"#.....", ".*....", "...*..", "......", "..*...", "......"} << 0 << 0
            << int(StageProblem::PlayerOnBlock);
        QTest::newRow("no move limit on a board that is fine")
            << playable << 0 << 60 << int(StageProblem::NoMoveLimit);
        QTest::newRow("diamonds against two edges, no time limit")
            << QStringList{"*.....", "......", "...*@.", "......", "..*...", "......"} << 5 << 0
            << int(StageProblem::DeadEndAtStart);
        QTest::newRow("lined up, no time limit")
            << QStringList{"......", ".***..", "....@.", "......"} << 5 << 0
            << int(StageProblem::LinedUpAtStart);
        QTest::newRow("no time limit") << playable << 5 << 0 << int(StageProblem::NoTimeLimit);
        QTest::newRow("playable") << playable << 5 << 60 << -1;
        QTest::newRow("a move limit of 1 is no dead end before the first move")
            << playable << 1 << 60 << -1;
    }
    void problemsAreNamedInOrder() {
        QFETCH(QStringList, rows);
        QFETCH(int, moveLimit);
        QFETCH(int, timeLimit);
        QFETCH(int, problem);
        const auto found = stageProblem(stageFrom(rows, moveLimit, timeLimit));
        QCOMPARE(found ? int(*found) : -1, problem);
    }
};

QTEST_APPLESS_MAIN(TestStage)
#include "test_stage.moc"
