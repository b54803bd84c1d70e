// The difficulty figure: boards whose order a player sees at once, the parts counted by hand, and
// the figure against a plain blind play that tries every move on small random boards.
#include "core/difficulty.h"
#include "core/rules.h"
#include "support/boardtext.h"
#include "support/endlesssearch.h"

#include <QtTest>
#include <cmath>
#include <random>
#include <set>

using namespace quandor;

namespace {

// The diamond beside the player flies left into the line: one winning move among eight (each
// diamond up or down, the right one left or right).
const QStringList oneHit{"......", ".**.*@", "......"};
// The same with a grey block in a corner, two more moves that lose at once (break it from the
// right or from below).
const QStringList oneHitAndACorner{"#.....", ".**.*@", "......"};
// Either the right diamond flies left, or the low one flies up to the block: two winning moves.
const QStringList twoWays{"...#...", ".**..*@", ".......", "...*...", "......."};
// The diamond below the gap overshoots it, a block fills the cell it passed, and it comes back:
// four moves and no fewer.
const QStringList fourMoves{".......", "...#...", ".......", "..*.*..",
                            "..#..#.", "...*...", "...@..."};

// The chance that blind hits clear the stage within moves, trying every move: walking to every
// cell the player reaches, then every hit from there that changes the board.
double blindChance(const Stage& stage, int moves) {
    std::set<std::pair<int, int>> seen{{stage.player.x, stage.player.y}};
    std::vector<Cell> todo{stage.player};
    std::vector<std::pair<Cell, HitPlan>> hits;
    while (!todo.empty()) {
        const Cell c = todo.back();
        todo.pop_back();
        for (int d = 0; d < 4; ++d) {
            const PlayerMove step = movePlayer(stage, c, d, d);
            if (step.stepped && seen.insert({step.position.x, step.position.y}).second)
                todo.push_back(step.position);
            if (const HitPlan plan = planHit(stage, c, d); plan.changesBoard())
                hits.push_back({c, plan});
        }
    }
    double chance = 0;
    for (const auto& [player, plan] : hits) {
        Stage next = stage;
        next.player = player;
        applyHit(next.board, plan);
        bool won = false;
        next.moveLimit = moves;
        if (!checkBoard(next, 1, won))
            continue;
        chance += won ? 1 : blindChance(next, moves - 1);
    }
    return hits.empty() ? 0 : chance / static_cast<double>(hits.size());
}

} // namespace

class TestDifficulty : public QObject {
    Q_OBJECT

private slots:
    void partsCountedByHand() {
        const Rating one = rateStage(stageFrom(oneHit, 1));
        QVERIFY(one.rated());
        QCOMPARE(one.difficulty.figure, 3.0); // one move in eight
        QCOMPARE(one.difficulty.fewestBits, 3.0);
        QCOMPARE(one.difficulty.fewest, 1);
        QCOMPARE(one.difficulty.spare, 0);
        QCOMPARE(one.difficulty.fewestPlays, 1);
        QCOMPARE(one.difficulty.firstMoves, 8);
        QCOMPARE(one.difficulty.traps, 7);

        const Rating two = rateStage(stageFrom(twoWays, 1));
        QCOMPARE(two.difficulty.fewestPlays, 2);
        QCOMPARE(two.difficulty.traps, two.difficulty.firstMoves - 2);
        QCOMPARE(two.difficulty.figure, std::log2(two.difficulty.firstMoves / 2.0));
    }

    // Each stage is plainly harder than the one before.
    void harderStagesRateHigher() {
        const std::vector<Stage> easyToHard{stageFrom(twoWays, 1), stageFrom(oneHit, 1),
                                            stageFrom(oneHitAndACorner, 1),
                                            stageFrom(fourMoves, 4)};
        double last = -1;
        for (const Stage& stage : easyToHard) {
            const Rating rating = rateStage(stage);
            QVERIFY(rating.rated());
            QVERIFY2(rating.difficulty.figure > last,
                     qPrintable(QString::number(rating.difficulty.figure)));
            last = rating.difficulty.figure;
        }
    }

    // A move to spare forgives some first moves; it never makes a stage harder, and it leaves the
    // fewest plays as they were.
    void sparesMakeItEasier() {
        const Difficulty tight = rateStage(stageFrom(fourMoves, 4)).difficulty;
        const Difficulty one = rateStage(stageFrom(fourMoves, 5)).difficulty;
        const Difficulty two = rateStage(stageFrom(fourMoves, 6)).difficulty;
        QVERIFY(tight.figure > one.figure && one.figure > two.figure);
        QVERIFY(tight.traps > one.traps && one.traps > two.traps);
        QCOMPARE(tight.traps, tight.firstMoves - 1); // the one move that starts every play
        QCOMPARE(two.spare, 2);
        QCOMPARE(one.fewestPlays, tight.fewestPlays);
        QCOMPARE(two.fewestBits, tight.fewestBits);
        QCOMPARE(tight.figure, tight.fewestBits);
    }

    // Random small boards, three diamonds and a few grey blocks: the figure is the plain blind
    // play's chance, whatever the solver cut off and whichever positions were met twice.
    void figureIsTheBlindChance() {
        std::mt19937 random(7);
        int rated = 0;
        for (int round = 0; round < 2000 && rated < 30; ++round) {
            Stage stage;
            stage.rows = 5;
            stage.cols = 6;
            stage.moveLimit = 1 + static_cast<int>(random() % 4);
            stage.timeLimit = 60;
            // The diamonds off the edges, where a line is near.
            for (int k = 0; k < 3; ++k)
                stage.board[1 + random() % 3][1 + random() % 4] = CellDiamond;
            for (int k = 0; k < 12; ++k)
                if (int& cell = stage.board[random() % 5][random() % 6]; cell == CellEmpty)
                    cell = CellBlock;
            stage.player = {static_cast<int>(random() % 6), static_cast<int>(random() % 5)};
            if (stageProblem(stage))
                continue;
            const Rating rating = rateStage(stage);
            const double chance = blindChance(stage, stage.moveLimit);
            QCOMPARE(rating.rated(), chance > 0);
            if (!rating.rated())
                continue;
            ++rated;
            QVERIFY2(std::abs(std::exp2(-rating.difficulty.figure) - chance) < 1e-12,
                     qPrintable(QString::number(round)));
        }
        QCOMPARE(rated, 30);
    }

    void whatCannotBeRated() {
        QCOMPARE(rateStage(stageFrom(fourMoves, 3)).verdict, Verdict::Unsolvable);
        Stage onADiamond = stageFrom(oneHit, 1);
        onADiamond.player = {4, 1};
        QCOMPARE(rateStage(onADiamond).verdict, Verdict::Unplayable);
        const std::atomic<bool> cancelled{true};
        SolveBudget budget;
        budget.cancel = &cancelled;
        QCOMPARE(rateStage(endlesssearch::stage(), budget).verdict, Verdict::Undecided);
        // Lined up at the start: nothing to find, nothing to lose.
        const Rating lined = rateStage(stageFrom({".....", ".***.", ".@..."}, 3));
        QVERIFY(lined.rated());
        QCOMPARE(lined.difficulty.figure, 0.0);
    }
};

QTEST_APPLESS_MAIN(TestDifficulty)
#include "test_difficulty.moc"
