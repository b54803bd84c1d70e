// The generator: every stage it makes is checked here with the solver and the editor's own check,
// not taken on its word.
#include "core/generator.h"
#include "core/randomstage.h"
#include "core/rules.h"

#include <QtTest>
#include <algorithm>

using namespace quandor;

Q_DECLARE_METATYPE(quandor::StageRequest)
Q_DECLARE_METATYPE(quandor::RandomLevel)

namespace {

StageRequest request(int rows, int cols, int greyBlocks, int fewest, int spare,
                     std::uint64_t seed = 1) {
    StageRequest request;
    request.rows = rows;
    request.cols = cols;
    request.greyBlocks = greyBlocks;
    request.fewest = fewest;
    request.spare = spare;
    request.seed = seed;
    return request;
}

int count(const Stage& stage, int value) {
    int n = 0;
    for (const auto& row : stage.board)
        n += static_cast<int>(std::count(row.begin(), row.end(), value));
    return n;
}

// The fewest moves the solver finds within a limit, or -1.
int fewestWithin(Stage stage, int limit) {
    stage.moveLimit = limit;
    const Solution solution = solveStage(stage);
    return solution.solved() ? static_cast<int>(solution.hits.size()) : -1;
}

} // namespace

class TestGenerator : public QObject {
    Q_OBJECT

private slots:
    void stagesAreAsAsked_data() {
        QTest::addColumn<StageRequest>("asked");
        QTest::newRow("small, one move") << request(5, 6, 3, 1, 1);
        QTest::newRow("two moves to spare") << request(7, 8, 8, 3, 2, 5);
        QTest::newRow("no grey blocks") << request(6, 6, 0, 2, 1, 3);
        QTest::newRow("the usual size") << request(10, 12, 20, 6, 1, 11);
        QTest::newRow("the whole board") << request(16, 20, 40, 5, 2, 2);
    }

    // The size and the blocks asked; cleared in exactly the fewest moves asked and no fewer; the
    // limits fitted; nothing lined up and no dead end at the start.
    void stagesAreAsAsked() {
        QFETCH(StageRequest, asked);
        const auto made = generateStage(asked);
        QVERIFY(made);
        const Stage& stage = made->stage;
        QCOMPARE(stage.rows, asked.rows);
        QCOMPARE(stage.cols, asked.cols);
        QCOMPARE(count(stage, CellBlock), asked.greyBlocks);
        QCOMPARE(count(stage, CellDiamond), 3);
        QCOMPARE(stageProblem(stage), std::nullopt);
        QCOMPARE(fewestWithin(stage, stage.moveLimit), asked.fewest);
        QCOMPARE(fewestWithin(stage, asked.fewest - 1), -1);
        QCOMPARE(stage.moveLimit, asked.fewest + asked.spare);
        QVERIFY(stage.timeLimit >= 30 * stage.moveLimit && stage.timeLimit <= 999);
        QVERIFY(!made->difficulty); // not rated unless a range was asked
    }

    void theSeedMakesTheStage() {
        std::vector<Stage> made;
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            const auto one = generateStage(request(8, 9, 10, 3, 1, seed));
            QVERIFY(one);
            QCOMPARE(generateStage(request(8, 9, 10, 3, 1, seed))->stage, one->stage);
            made.push_back(one->stage);
        }
        for (std::size_t i = 0; i < made.size(); ++i)
            for (std::size_t j = i + 1; j < made.size(); ++j)
                QVERIFY2(!(made[i] == made[j]), qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
    }

    // A range lets only stages of that difficulty through, rated as rateStage rates them.
    void aDifficultyRangeIsMet() {
        for (const auto& [low, high] : {std::pair{0.0, 5.0}, std::pair{7.0, 9.0}}) {
            StageRequest asked = request(6, 7, 5, 2, 1, 4);
            asked.minDifficulty = low;
            asked.maxDifficulty = high;
            const auto made = generateStage(asked);
            QVERIFY(made && made->difficulty);
            const double figure = made->difficulty->figure;
            QVERIFY2(figure >= low && figure <= high, qPrintable(QString::number(figure)));
            QCOMPARE(rateStage(made->stage).difficulty.figure, figure);
            QCOMPARE(made->difficulty->fewest, 2);
        }
    }

    void requestsThatCannotBeMet() {
        const StageRequest fine = request(6, 7, 5, 2, 1);
        QVERIFY(validRequest(fine));
        StageRequest bad[8] = {fine, fine, fine, fine, fine, fine, fine, fine};
        bad[0].rows = 2;
        bad[1].cols = 21;
        bad[2].greyBlocks = 6 * 7 - 3; // no room for the player and the diamonds
        bad[3].fewest = 0;
        bad[4].fewest = MostFewestAsked + 1;
        bad[5].spare = 3;
        bad[6].minDifficulty = 5;
        bad[6].maxDifficulty = 4;
        bad[7].greyBlocks = -1;
        for (const StageRequest& asked : bad) {
            QVERIFY(!validRequest(asked));
            QVERIFY(!generateStage(asked));
        }
        // Valid, but on a 3 x 3 board every diamond but the middle one is at an edge: no board
        // can be played, and the search ends all the same.
        QVERIFY(!generateStage(request(3, 3, 0, 1, 1)));
        const std::atomic<bool> cancelled{true};
        QVERIFY(!generateStage(fine, &cancelled));
    }

    // Seed after seed until one meets the request: each seed told before it is tried, none after
    // a cancel.
    void seedAfterSeed() {
        std::vector<int> told;
        const auto note = [&told](int tried) { told.push_back(tried); };
        QVERIFY(!generateFromSeeds(request(3, 3, 0, 1, 1), 3, nullptr, note));
        QCOMPARE(told, (std::vector<int>{1, 2, 3}));

        told.clear();
        const auto made = generateFromSeeds(request(6, 7, 5, 2, 1, 9), 3, nullptr, note);
        QVERIFY(made);
        QCOMPARE(made->stage, generateStage(request(6, 7, 5, 2, 1, 9))->stage);
        QCOMPARE(told, std::vector<int>{1});

        told.clear();
        const std::atomic<bool> cancelled{true};
        QVERIFY(!generateFromSeeds(request(6, 7, 5, 2, 1), 3, &cancelled, note));
        QCOMPARE(told, std::vector<int>{1});
    }

    void randomStages_data() {
        QTest::addColumn<RandomLevel>("level");
        QTest::newRow("やさしい") << RandomLevel::Easy;
        QTest::newRow("ふつう") << RandomLevel::Normal;
        QTest::newRow("むずかしい") << RandomLevel::Hard;
    }

    // A random stage of each level is what its request asks, proven by the solver; the same seed
    // makes it again, and other seeds make others.
    void randomStages() {
        QFETCH(RandomLevel, level);
        std::vector<Stage> made;
        for (std::uint64_t seed = 100; seed < 103; ++seed) {
            const StageRequest asked = randomStageRequest(level, seed);
            const auto stage = makeRandomStage(level, seed);
            QVERIFY(stage);
            QCOMPARE(stage->rows, asked.rows);
            QCOMPARE(stage->cols, asked.cols);
            QCOMPARE(count(*stage, CellBlock), asked.greyBlocks);
            QCOMPARE(stageProblem(*stage), std::nullopt);
            QCOMPARE(fewestWithin(*stage, stage->moveLimit), asked.fewest);
            QCOMPARE(fewestWithin(*stage, asked.fewest - 1), -1);
            QCOMPARE(stage->moveLimit, asked.fewest + asked.spare);
            QCOMPARE(*makeRandomStage(level, seed), *stage);
            made.push_back(*stage);
        }
        QVERIFY(!(made[0] == made[1]) && !(made[1] == made[2]) && !(made[0] == made[2]));
        const std::atomic<bool> cancelled{true};
        QVERIFY(!makeRandomStage(level, 1, &cancelled));
    }

    // The easy level rates below the normal one, stage for stage from the same seed. (Rating the
    // hard level's open boards takes seconds a stage: docs/difficulty.md gives its figures.)
    void randomLevelsClimb() {
        for (std::uint64_t seed = 7; seed < 10; ++seed) {
            const Rating easy = rateStage(*makeRandomStage(RandomLevel::Easy, seed));
            const Rating normal = rateStage(*makeRandomStage(RandomLevel::Normal, seed));
            QVERIFY(easy.rated() && normal.rated());
            QVERIFY2(easy.difficulty.figure < normal.difficulty.figure,
                     qPrintable(QStringLiteral("seed %1: %2, %3")
                                    .arg(seed)
                                    .arg(easy.difficulty.figure)
                                    .arg(normal.difficulty.figure)));
        }
    }
};

QTEST_APPLESS_MAIN(TestGenerator)
#include "test_generator.moc"
