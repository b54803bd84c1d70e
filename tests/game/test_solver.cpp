// The solver: fewest moves, proofs that none exist, and key presses that really play the solution.
#include "game/rules.h"
#include "game/solver.h"
#include "support/boardtext.h"

#include <QtTest>
#include <string>
#include <vector>

using namespace quandor;

namespace {

// A board drawn as text, '@' marking the player's start on an empty cell.
struct Drawn {
    Board board{};
    int rows = 0;
    int cols = 0;
    Cell player;
};

Drawn drawn(const QStringList& rows) {
    std::vector<std::string> texts;
    for (const QString& row : rows)
        texts.push_back(row.toStdString());
    Drawn stage;
    stage.rows = static_cast<int>(texts.size());
    stage.cols = static_cast<int>(texts.front().size());
    for (int y = 0; y < stage.rows; ++y) {
        stage.board[y] = boardFrom({texts[y]})[0];
        const auto x = texts[y].find('@');
        if (x != std::string::npos)
            stage.player = {static_cast<int>(x), y};
    }
    return stage;
}

struct Solved {
    Drawn stage;
    Solution solution;
};

Solved solveDrawn(const QStringList& rows, int moveLimit) {
    const Drawn stage = drawn(rows);
    return {stage, solveStage(stage.board, stage.rows, stage.cols, stage.player, moveLimit)};
}

// Plays the presses from the start, facing down, as the game does. Every hit must change the board
// and leave a position that can go on; returns the solution lines of the hits and, through won,
// whether the last position is cleared.
QStringList replay(Drawn stage, const std::vector<int>& keys, int moveLimit, bool& won) {
    QStringList lines;
    int facing = DirDown;
    for (const int key : keys) {
        if (key != KeyHit) {
            const PlayerMove move =
                movePlayer(stage.board, stage.rows, stage.cols, stage.player, facing, key);
            stage.player = move.position;
            facing = move.direction;
            continue;
        }
        const HitPlan plan = planHit(stage.board, stage.rows, stage.cols, stage.player, facing);
        if (!plan.changesBoard())
            return lines << QStringLiteral("a hit that is no move");
        lines << QString::fromStdString(solutionLine(stage.player, facing, plan.kind));
        applyHit(stage.board, plan);
        won = false;
        if (!checkBoard(stage.board, stage.rows, stage.cols, static_cast<int>(lines.size()),
                        moveLimit, won))
            return lines << QStringLiteral("a dead end");
    }
    return lines;
}

} // namespace

class TestSolver : public QObject {
    Q_OBJECT

private slots:
    void findsTheFewestMovesAndKeysThatPlayThem_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("moveLimit");
        QTest::addColumn<int>("fewest");
        QTest::addColumn<QStringList>("lines"); // when only one play is that short
        const QStringList oneMove{".......", ".......", ".**..*@", ".......", "......."};
        QTest::newRow("one move, facing the block takes one press")
            << oneMove << 2 << 1 << QStringList{"X=7,Y=3,左のブロックを飛ばす"};
        QTest::newRow("the line on the last allowed move")
            << oneMove << 1 << 1 << QStringList{"X=7,Y=3,左のブロックを飛ばす"};
        QTest::newRow("walk round, then turn towards the diamond")
            << QStringList{".......", ".**..*.", ".......", "....@..", "......."} << 3 << 1
            << QStringList{"X=7,Y=2,左のブロックを飛ばす"};
        QTest::newRow("break the block in the diamond's way, then send the diamond")
            << QStringList{".......", "..*....", "..*....", ".##..*.", "...@...", "......."} << 3
            << 2 << QStringList{};
        QTest::newRow("knock a way through the wall first")
            << QStringList{".......", ".**..*.", ".......", "#######", "...@..."} << 2 << 2
            << QStringList{};
        // Three moves would line the diamonds up, but only through a dead end on the way.
        QTest::newRow("the short way leads through a dead end")
            << QStringList{"....#.", "##....", "#.*..*", ".*.@..", "...##."} << 4 << 4
            << QStringList{};
    }
    void findsTheFewestMovesAndKeysThatPlayThem() {
        QFETCH(QStringList, rows);
        QFETCH(int, moveLimit);
        QFETCH(int, fewest);
        QFETCH(QStringList, lines);
        const auto [stage, solution] = solveDrawn(rows, moveLimit);
        QVERIFY(solution.solved);
        QCOMPARE(static_cast<int>(solution.hits.size()), fewest);
        std::vector<int> keys;
        QStringList solverLines;
        for (const SolutionHit& hit : solution.hits) {
            QCOMPARE(hit.keys.back(), KeyHit);
            keys.insert(keys.end(), hit.keys.begin(), hit.keys.end());
            solverLines << QString::fromStdString(
                solutionLine(hit.player, hit.direction, hit.kind));
        }
        bool won = false;
        QCOMPARE(replay(stage, keys, moveLimit, won), solverLines);
        QVERIFY(won);
        if (!lines.isEmpty())
            QCOMPARE(solverLines, lines);
    }

    void tellsWhenNoPlayClearsTheStage_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("moveLimit");
        QTest::addColumn<qint64>("explored");
        QTest::newRow("one move short")
            << QStringList{".......", ".**..*.", ".......", "#######", "...@..."} << 1 << qint64(1);
        QTest::newRow("the trap's safe way is one move too long")
            << QStringList{"....#.", "##....", "#.*..*", ".*.@..", "...##."} << 3 << qint64(-1);
        // Every block in reach is a diamond or an obstacle without room: no hit is a move.
        QTest::newRow("no hit changes the board")
            << QStringList{"..#..", ".#*#.", "#*@3#", ".#*#.", "..#.."} << 9 << qint64(1);
        QTest::newRow("a dead end at the start")
            << QStringList{"*....", ".....", "..@..", ".*.*.", "....."} << 9 << qint64(0);
    }
    void tellsWhenNoPlayClearsTheStage() {
        QFETCH(QStringList, rows);
        QFETCH(int, moveLimit);
        QFETCH(qint64, explored);
        const Solution solution = solveDrawn(rows, moveLimit).solution;
        QVERIFY(!solution.solved);
        QVERIFY(solution.hits.empty());
        if (explored >= 0)
            QCOMPARE(solution.explored, explored);
    }
};

QTEST_GUILESS_MAIN(TestSolver)
#include "test_solver.moc"
