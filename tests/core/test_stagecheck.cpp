// The editor's check: what the solver's answer means for the designer's stage, and the search it
// is based on reaching past a move limit that is too low.
#include "core/stagecheck.h"

#include <QtTest>
#include <string_view>
#include <vector>

using namespace quandor;

Q_DECLARE_METATYPE(quandor::Solution)
Q_DECLARE_METATYPE(quandor::CheckVerdict)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

Stage withMoveLimit(int moveLimit) {
    Stage stage;
    stage.moveLimit = moveLimit;
    return stage;
}

// A solution of the given number of hits, each a break above the player at column k, row 9.
Solution solved(int moves) {
    Solution solution;
    solution.verdict = Verdict::Solved;
    for (int k = 0; k < moves; ++k)
        solution.hits.push_back({{k, 9}, DirUp, HitKind::Break, {DirUp, KeyHit}});
    return solution;
}

Solution answered(Verdict verdict) {
    Solution solution;
    solution.verdict = verdict;
    return solution;
}

// The diamond below the gap overshoots it, a block fills the cell it passed, and it comes back
// down: cleared in four moves and no fewer.
Stage fourMoveStage(int moveLimit) {
    const std::vector<std::string_view> rows{".......", "...#...", ".......", "..*.*..",
                                             "..#..#.", "...*...", "...@..."};
    Stage stage = readBoardDrawing(rows).stage;
    stage.moveLimit = moveLimit;
    stage.timeLimit = 60;
    return stage;
}

} // namespace

class TestStageCheck : public QObject {
    Q_OBJECT

private slots:
    void judgement_data();
    void judgement();
    void theFewestHitsAreListed();
    void searchReachesPastALowLimit();
};

void TestStageCheck::judgement_data() {
    QTest::addColumn<int>("moveLimit");
    QTest::addColumn<Solution>("solution");
    QTest::addColumn<CheckVerdict>("verdict");
    QTest::addColumn<int>("fewest");
    QTest::addColumn<int>("spare");
    QTest::addColumn<int>("searchedMoves");
    QTest::addColumn<std::vector<int>>("offered");

    const std::vector<int> none;
    QTest::newRow("moves to spare")
        << 5 << solved(3) << CheckVerdict::WithinLimit << 3 << 2 << 0 << none;
    QTest::newRow("exactly the limit")
        << 5 << solved(5) << CheckVerdict::WithinLimit << 5 << 0 << 0 << none;
    QTest::newRow("one move too many")
        << 4 << solved(5) << CheckVerdict::OverLimit << 5 << 0 << 0 << std::vector<int>{6, 7, 8};
    QTest::newRow("far over the limit") << 1 << solved(40) << CheckVerdict::OverLimit << 40 << 0
                                        << 0 << std::vector<int>{41, 42, 43};
    QTest::newRow("none within the cap")
        << 4 << answered(Verdict::Unsolvable) << CheckVerdict::NotWithinCap << 0 << 0
        << CheckMoveCap << none;
    QTest::newRow("none within a limit above the cap")
        << 80 << answered(Verdict::Unsolvable) << CheckVerdict::NotWithinCap << 0 << 0 << 80
        << none;
    QTest::newRow("a player who cannot start")
        << 4 << answered(Verdict::Unplayable) << CheckVerdict::NotWithinCap << 0 << 0
        << CheckMoveCap << none;
    QTest::newRow("out of time") << 4 << answered(Verdict::Undecided) << CheckVerdict::Undecided
                                 << 0 << 0 << 0 << none;
}

void TestStageCheck::judgement() {
    QFETCH(int, moveLimit);
    QFETCH(Solution, solution);
    QFETCH(CheckVerdict, verdict);
    QFETCH(int, fewest);
    QFETCH(int, spare);
    QFETCH(int, searchedMoves);
    QFETCH(std::vector<int>, offered);

    const StageCheck check = judgeCheck(withMoveLimit(moveLimit), solution);
    QCOMPARE(check.verdict, verdict);
    QCOMPARE(check.fewest, fewest);
    QCOMPARE(check.spare, spare);
    QCOMPARE(check.searchedMoves, searchedMoves);
    QCOMPARE(check.offeredLimits, offered);
    QCOMPARE(check.solutionLines.size(), static_cast<std::size_t>(fewest));
}

void TestStageCheck::theFewestHitsAreListed() {
    Solution solution = solved(0);
    solution.hits.push_back({{2, 4}, DirLeft, HitKind::Fly, {DirLeft, KeyHit}});
    solution.hits.push_back({{0, 0}, DirDown, HitKind::Break, {KeyHit}});
    const StageCheck check = judgeCheck(withMoveLimit(2), solution);
    QCOMPARE(check.solutionLines, (std::vector<std::string>{"X=3,Y=5,左のブロックを飛ばす",
                                                            "X=1,Y=1,下のブロックを壊す"}));
}

// Searched with its limit raised, a stage whose limit is too low still tells its fewest moves;
// Save's glance, on the stage as it is, finds it cannot be cleared.
void TestStageCheck::searchReachesPastALowLimit() {
    for (const int limit : {2, 4, 6}) {
        const Stage stage = fourMoveStage(limit);
        const StageCheck check = judgeCheck(stage, solveStage(checkSearchStage(stage)));
        QCOMPARE(check.fewest, 4);
        QCOMPARE(check.verdict, limit < 4 ? CheckVerdict::OverLimit : CheckVerdict::WithinLimit);
        QCOMPARE(provedUnclearable(solveStage(stage)), limit < 4);
    }
}

QTEST_APPLESS_MAIN(TestStageCheck)
#include "test_stagecheck.moc"
