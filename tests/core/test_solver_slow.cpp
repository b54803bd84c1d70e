// The solver against a plain breadth-first search on boards up to 16 x 20 with move limits up to
// 8: slow, labelled so in CTest.
#include "core/solver.h"
#include "support/plainsearch.h"
#include "support/randomboard.h"

#include <QtTest>
#include <random>

using namespace quandor;

Q_DECLARE_METATYPE(BoardDraw)

class TestSolverSlow : public QObject {
    Q_OBJECT

private slots:
    // The plain search gives up on boards with too many positions; the rest are compared.
    void agreesWithAPlainSearchOnLargeBoards_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<BoardDraw>("draw");
        QTest::addColumn<int>("minCompared");
        QTest::newRow("16 x 20, open") << 1u << 40 << BoardDraw{16, 16, 20, 20, 12, 2, 8} << 28;
        QTest::newRow("16 x 20, crowded") << 2u << 30 << BoardDraw{16, 16, 20, 20, 60, 2, 8} << 16;
        QTest::newRow("10 x 10 to 16 x 20")
            << 3u << 30 << BoardDraw{10, 16, 10, 20, 60, 2, 8} << 15;
    }
    void agreesWithAPlainSearchOnLargeBoards() {
        QFETCH(unsigned, seed);
        QFETCH(int, rounds);
        QFETCH(BoardDraw, draw);
        QFETCH(int, minCompared);
        std::mt19937 random(seed);
        int compared = 0;
        for (int round = 0; round < rounds; ++round) {
            const Stage stage = drawBoard(random, draw);
            const plainsearch::Answer answer = plainsearch::fewestMoves(stage, 100'000);
            if (!answer.decided)
                continue;
            ++compared;
            const Solution solution = solveStage(stage);
            QCOMPARE(solution.solved() ? static_cast<int>(solution.hits.size()) : -1,
                     answer.fewest);
        }
        QVERIFY2(compared >= minCompared, "too few boards the plain search decides");
    }
};

QTEST_GUILESS_MAIN(TestSolverSlow)
#include "test_solver_slow.moc"
