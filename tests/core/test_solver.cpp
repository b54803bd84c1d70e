// The solver: fewest moves, proofs that none exist, and key presses that really play the solution.
#include "core/play.h"
#include "core/solver.h"
#include "core/solver/internal.h"
#include "core/stageline.h"
#include "support/boardtext.h"
#include "support/endlesssearch.h"
#include "support/plainsearch.h"
#include "support/randomboard.h"

#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace quandor;

Q_DECLARE_METATYPE(BoardDraw)
Q_DECLARE_METATYPE(quandor::solver::Settings)

namespace {

// The diamond below the gap in the line overshoots it, a block fills the cell it passed, and it
// comes back down: two flights along its column, stopped from the other side, in four moves.
QStringList overshoot() {
    return {".......", "...#...", ".......", "..*.*..", "..#..#.", "...*...", "...@..."};
}

// Four moves, and the bound knows it before any: the stops the diamonds' short ways lack lie
// where no diamond taking no flight more than its fewest can stand, so each takes a grey hit.
QStringList lonelyStops() {
    return {".#.#.", ".*#..", ".....", "..*..", "...*.", "@..#."};
}

// The board as drawn in these tests, for a failure's message.
QString boardText(const Stage& stage) {
    QString text = QStringLiteral("limit %1:").arg(stage.moveLimit);
    for (int y = 0; y < stage.rows; ++y) {
        text += QLatin1Char(' ');
        for (int x = 0; x < stage.cols; ++x) {
            const int value = stage.board[y][x];
            text += Cell{x, y} == stage.player ? QLatin1Char('@')
                    : value == CellEmpty       ? QLatin1Char('.')
                    : value == CellBlock       ? QLatin1Char('#')
                    : value == CellDiamond     ? QLatin1Char('*')
                                               : QLatin1Char('3');
        }
    }
    return text;
}

struct Solved {
    Stage stage;
    Solution solution;
};

Solved solveDrawn(const QStringList& rows, int moveLimit) {
    const Stage stage = stageFrom(rows, moveLimit);
    return {stage, solveStage(stage)};
}

// Plays the presses from the start, as the game does. Every hit must change the board and leave a
// position that can go on; returns the solution lines of the hits and, through won, whether the
// last hit cleared the stage.
QStringList replay(const Stage& stage, const std::vector<int>& keys, bool& won) {
    PlayStart begun = Play::start(stageLine(stage));
    auto* play = std::get_if<Play>(&begun);
    if (!play)
        return {QStringLiteral("a stage the game refuses")};
    QStringList lines;
    for (const int key : keys) {
        if (key != KeyHit) {
            play->press(key);
            continue;
        }
        const HitResult hit = play->hit();
        if (!hit.plan.changesBoard())
            return lines << QStringLiteral("a hit that is no move");
        lines << QString::fromStdString(hit.solutionLine);
        if (hit.outcome == Outcome::DeadEnd)
            return lines << QStringLiteral("a dead end");
        won = hit.outcome == Outcome::Cleared;
    }
    return lines;
}

// Fails the test unless the keys of a solution, played from the start, make exactly its hits and
// clear the stage; solverLines gets the solution's own lines.
void verifyKeysPlay(const Stage& stage, const Solution& solution, QStringList& solverLines) {
    std::vector<int> keys;
    for (const SolutionHit& hit : solution.hits) {
        QCOMPARE(hit.keys.back(), KeyHit);
        keys.insert(keys.end(), hit.keys.begin(), hit.keys.end());
        solverLines << QString::fromStdString(solutionLine(hit.player, hit.direction, hit.kind));
    }
    bool won = false;
    QCOMPARE(replay(stage, keys, won), solverLines);
    QVERIFY(won || solution.hits.empty()); // no hits: the stage was cleared at the start
}

// The fewest moves by a plain search over every key press from the start, facing down: arrows
// cost nothing, a hit that changes the board costs one move and must leave a position that can go
// on. -1 when no play clears the stage within the limit.
int fewestByKeys(const Stage& stage) {
    struct State {
        Stage stage; // the board as it stands
        Cell player;
        int facing;
        int moves;
    };
    const auto keyOf = [&](const State& s) {
        std::string key;
        for (int y = 0; y < stage.rows; ++y)
            for (int x = 0; x < stage.cols; ++x)
                key += static_cast<char>('0' + s.stage.at({x, y}));
        return key + char('a' + s.player.x) + char('a' + s.player.y) + char('0' + s.facing);
    };
    bool wonAtStart = false;
    if (!checkBoard(stage, 0, wonAtStart))
        return -1;
    if (wonAtStart)
        return 0;
    std::deque<State> queue{{stage, stage.player, DirDown, 0}};
    std::map<std::string, int> seen{{keyOf(queue.front()), 0}};
    while (!queue.empty()) {
        const State here = queue.front();
        queue.pop_front();
        if (seen[keyOf(here)] < here.moves)
            continue;
        for (int d = 0; d < 4; ++d) {
            const PlayerMove move = movePlayer(here.stage, here.player, here.facing, d);
            const State next{here.stage, move.position, move.direction, here.moves};
            const auto [it, added] = seen.try_emplace(keyOf(next), next.moves);
            if (added || it->second > next.moves) {
                it->second = next.moves;
                queue.push_front(next); // free: searched before the positions a move further
            }
        }
        const HitPlan plan = planHit(here.stage, here.player, here.facing);
        if (!plan.changesBoard())
            continue;
        State next = here;
        applyHit(next.stage.board, plan);
        ++next.moves;
        bool won = false;
        if (!checkBoard(next.stage, next.moves, won))
            continue;
        if (won)
            return next.moves; // the first move count to win is the fewest: moves only grow
        if (seen.try_emplace(keyOf(next), next.moves).second)
            queue.push_back(next);
    }
    return -1;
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
        QTest::newRow("overshoot, then come back against the cell passed")
            << overshoot() << 6 << 4 << QStringList{};
        QTest::newRow("stops no diamond can make") << lonelyStops() << 4 << 4 << QStringList{};
        // The same diamonds are judged again once a hit has changed the column of a way.
        QTest::newRow("a hit opens a column the diamonds need")
            << QStringList{"...#.", "..*#.", ".**..", ".##..", ".@..."} << 3 << 3 << QStringList{};
        // A grey hit may empty a cell on a way and land on a cell where a flight must stop at
        // once, and a block lands on such a cell against a block beside it.
        QTest::newRow("a block stops on a cell to fill against a block beside it")
            << QStringList{"#.#...#.", "...*#.#.", ".@....#.", ".*.#*...",
                           "........", "#..#....", "#...#..."}
            << 3 << 3 << QStringList{};
        QTest::newRow("the block behind a diamond flies off sideways onto a stop")
            << QStringList{"@...##.", "...*#.#", "....*..", "..*.#..", "......."} << 6 << 5
            << QStringList{};
        // Without a grey hit, the diamond off its short ways finds its route by the blocks.
        QTest::newRow("a lone diamond's route round the blocks")
            << QStringList{".....3.", ".#..#@.", "...*...", "#..#*..",
                           "#...*.#", "..3.#.#", "......."}
            << 5 << 4 << QStringList{};
        // The one grey hit that the count asks for moves a block the diamond's route needs.
        QTest::newRow("a lone diamond's route by the one grey hit")
            << QStringList{".#......", ".....**.", "#.#...#.", "..#.#.#.",
                           "..*##..#", ".@#....#", "..#.#.#.", "........"}
            << 5 << 4 << QStringList{};
        // Two grey hits from the same position leave boards that differ only where they landed
        // and left, but the second hit here changes what the third one is judged by.
        // With none to spare, only the grey hits that may open a lone diamond's route are
        // tried: those on the cells its flights read, where it may go on or stop after them.
        QTest::newRow("a grey hit opens the route a diamond takes last")
            << QStringList{"....#..", ".#....#", "...*.#.", "..#....",
                           ".##*...", ".*.....", "..#@..#"}
            << 5 << 4 << QStringList{};
        // A grey hit ruled out one position up is tried again after the hit made there when the
        // two hits made the other way round leave another position.
        QTest::newRow("a hit ruled out before changes the way of the hit made there")
            << QStringList{"..........", "...*....#.", "...*......",
                           "..*#.#....", "#....#...@", "###..#..#."}
            << 4 << 3 << QStringList{};
        QTest::newRow("the hit made there changed the way of a hit ruled out before")
            << QStringList{"..#...", ".....#", "....#.", "...*..", "...**.", "#@.##.", "...#.."}
            << 4 << 4 << QStringList{};
        QTest::newRow("a hit ruled out before cuts the player off from the hit made there")
            << QStringList{"...#..", "......", "..*#.#", "@..*..", "..#.*.", ".##..."} << 4 << 4
            << QStringList{};
        QTest::newRow("the hit made there changed a cell beside where a hit ruled out before lands")
            << QStringList{"..##....", ".#*.@.#.", "....#...", ".....*..",
                           "##......", "..*##...", "........"}
            << 3 << 3 << QStringList{};
        // A verdict kept after a hit from one grey hit's position serves another's only when
        // it read none of the cells their grey hits changed.
        QTest::newRow("a sibling's verdict read a cell this grey hit changed")
            << QStringList{".........", "..*.#....", "..#.....#", ".........",
                           ".#..#...#", ".#.**.3.3", "..@......"}
            << 8 << 4 << QStringList{};
        QTest::newRow("a hit changes what the hit after it is judged by")
            << QStringList{"..#@..", ".**..#", "##....", "..*...", "......"} << 5 << 3
            << QStringList{};
    }
    void findsTheFewestMovesAndKeysThatPlayThem() {
        QFETCH(QStringList, rows);
        QFETCH(int, moveLimit);
        QFETCH(int, fewest);
        QFETCH(QStringList, lines);
        const auto [stage, solution] = solveDrawn(rows, moveLimit);
        QVERIFY(solution.solved());
        QCOMPARE(static_cast<int>(solution.hits.size()), fewest);
        QCOMPARE(fewestByKeys(stage), fewest);
        QStringList solverLines;
        verifyKeysPlay(stage, solution, solverLines);
        if (!lines.isEmpty())
            QCOMPARE(solverLines, lines);
    }

    // Random small boards, a fixed seed: the solver's fewest moves (or none) match the plain
    // search's on every one, and its keys play its solution. Crowded boards and longer limits
    // put the line bound to the test where it counts blocks to clear and stops to fill.
    void agreesWithAPlainSearchOverEveryKey_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<BoardDraw>("draw");
        QTest::addColumn<int>("minSolved");
        QTest::newRow("sparse") << 20261215u << 300 << BoardDraw{4, 5, 4, 6, 5, 0, 5} << 50;
        QTest::newRow("crowded, longer limits")
            << 14u << 60 << BoardDraw{4, 6, 4, 7, 12, 0, 6} << 15;
        QTest::newRow("obstacles") << 3u << 100 << BoardDraw{4, 5, 4, 6, 8, 3, 5} << 15;
    }
    void agreesWithAPlainSearchOverEveryKey() {
        QFETCH(unsigned, seed);
        QFETCH(int, rounds);
        QFETCH(BoardDraw, draw);
        QFETCH(int, minSolved);
        std::mt19937 random(seed);
        int solvedCount = 0;
        for (int round = 0; round < rounds; ++round) {
            const Stage stage = drawBoard(random, draw);
            const int expected = fewestByKeys(stage);
            const Solution solution = solveStage(stage);
            const int found = solution.solved() ? static_cast<int>(solution.hits.size()) : -1;
            QVERIFY2(found == expected, qPrintable(boardText(stage)));
            if (!solution.solved())
                continue;
            ++solvedCount;
            QStringList solverLines;
            verifyKeysPlay(stage, solution, solverLines);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(solvedCount >= minSolved, "too few solvable boards to compare the plays");
    }

    // The line bound is a lower bound: on random boards it never allows fewer moves than the
    // fewest a plain search finds, and on many it is exact.
    void lineBoundNeverExceedsTheFewestMoves_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<BoardDraw>("draw");
        QTest::addColumn<int>("minExact"); // boards where it is exact and at least 2
        QTest::newRow("small, crowded") << 7u << 250 << BoardDraw{4, 7, 4, 8, 14, 0, 7} << 20;
        QTest::newRow("obstacles") << 8u << 150 << BoardDraw{4, 7, 4, 8, 12, 4, 6} << 8;
        QTest::newRow("larger, crowded") << 9u << 60 << BoardDraw{6, 9, 6, 9, 24, 2, 5} << 3;
    }
    void lineBoundNeverExceedsTheFewestMoves() {
        QFETCH(unsigned, seed);
        QFETCH(int, rounds);
        QFETCH(BoardDraw, draw);
        QFETCH(int, minExact);
        std::mt19937 random(seed);
        int exact = 0;
        for (int round = 0; round < rounds; ++round) {
            const Stage stage = drawBoard(random, draw);
            const plainsearch::Answer answer = plainsearch::fewestMoves(stage, 50'000);
            if (!answer.decided || answer.fewest < 0)
                continue;
            const int bound = solver::lineBoundOf(stage, answer.fewest);
            QVERIFY2(bound <= answer.fewest, qPrintable(boardText(stage)));
            exact += bound == answer.fewest && bound >= 2;
        }
        QVERIFY2(exact >= minExact, "too few boards where the bound is exact to tell it works");
    }

    // Every cut, and every cache, only saves time: with each cut turned off alone, and with the
    // caches off or so small that they are forgotten at once, the answers are the same.
    void answersStayWithEachCutOrCacheOff_data() {
        QTest::addColumn<solver::Settings>("settings");
        QTest::addColumn<BoardDraw>("draw");
        const BoardDraw mid{6, 10, 6, 10, 30, 2, 8};
        solver::Settings none;
        none.positionWords = none.judgementWords = none.judgementRoutes = none.nearingWords = 0;
        none.shortlistEntries = none.siblingSlots = 0;
        none.layoutSlots = 1;
        QTest::newRow("caches kept nowhere") << none << mid;
        solver::Settings tiny;
        tiny.positionWords = tiny.judgementWords = tiny.nearingWords = 64;
        tiny.judgementRoutes = 4;
        tiny.shortlistEntries = 16;
        tiny.siblingSlots = tiny.layoutSlots = 2;
        QTest::newRow("caches forgotten at once") << tiny << mid;
        const auto without = [](bool solver::Settings::*cut) {
            solver::Settings settings;
            settings.*cut = false;
            return settings;
        };
        // With no bound at all the search fans out over every hit: smaller boards.
        QTest::newRow("line bound")
            << without(&solver::Settings::lineBound) << BoardDraw{4, 6, 4, 7, 10, 1, 4};
        QTest::newRow("routes") << without(&solver::Settings::routes) << mid;
        QTest::newRow("near lines") << without(&solver::Settings::nearLines) << mid;
        QTest::newRow("unchanged lines") << without(&solver::Settings::unchangedLines) << mid;
        QTest::newRow("grey targets") << without(&solver::Settings::greyTargets) << mid;
        QTest::newRow("judged targets") << without(&solver::Settings::judgedTargets) << mid;
        QTest::newRow("sibling verdicts") << without(&solver::Settings::siblingVerdicts) << mid;
        QTest::newRow("commuting hits") << without(&solver::Settings::commutingHits) << mid;
    }
    void answersStayWithEachCutOrCacheOff() {
        QFETCH(solver::Settings, settings);
        QFETCH(BoardDraw, draw);
        std::mt19937 random(20261218u);
        int solvedCount = 0;
        for (int round = 0; round < 400; ++round) {
            const Stage stage = drawBoard(random, draw);
            const Solution all = solveStage(stage);
            const Solution some = solver::solveStage(stage, {}, settings);
            QVERIFY2(some.verdict == all.verdict, qPrintable(boardText(stage)));
            QVERIFY2(some.hits.size() == all.hits.size(), qPrintable(boardText(stage)));
            if (!some.solved())
                continue;
            ++solvedCount;
            QStringList lines;
            verifyKeysPlay(stage, some, lines);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(solvedCount >= 30, "too few solvable boards to compare the plays");
    }

    // Such a stage is refused by the game, so the solver gives it no answer at all.
    void refusesAPlayerOnAnOccupiedCell() {
        Stage stage = stageFrom({".......", ".......", ".**..*#", ".......", "......."}, 3);
        for (const Cell start : {Cell{6, 2}, Cell{5, 2}}) {
            stage.player = start;
            const Solution solution = solveStage(stage);
            QCOMPARE(solution.verdict, Verdict::Unplayable);
            QVERIFY(solution.hits.empty());
        }
    }

    // The search ends undecided when cancelled, from another thread too, or when its time is up.
    void endsUndecidedWhenItsBudgetEnds() {
        const auto solve = [](const SolveBudget& budget) {
            return solveStage(endlesssearch::stage(), budget);
        };
        std::atomic<bool> cancel{true};
        SolveBudget budget;
        budget.cancel = &cancel;
        const Solution cancelled = solve(budget);
        QCOMPARE(cancelled.verdict, Verdict::Undecided);
        QVERIFY(cancelled.hits.empty());
        QCOMPARE(cancelled.explored, qint64(1));

        cancel = false;
        std::thread canceller([&cancel] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            cancel = true;
        });
        const Solution fromAnotherThread = solve(budget);
        canceller.join();
        QCOMPARE(fromAnotherThread.verdict, Verdict::Undecided);

        budget.cancel = nullptr;
        budget.maxSeconds = 1.2;
        QList<std::pair<int, qint64>> reports;
        budget.progress = [&reports](int moves, std::int64_t explored) {
            reports.append({moves, explored});
        };
        const Solution timedOut = solve(budget);
        QCOMPARE(timedOut.verdict, Verdict::Undecided);
        QVERIFY(timedOut.searchedMoves < endlesssearch::MoveLimit);
        QCOMPARE(reports.size(), 1); // after the first second
        QVERIFY(reports[0].first >= 1 && reports[0].first <= timedOut.searchedMoves + 1);
        QVERIFY(reports[0].second > 0);
        QVERIFY(reports[0].second <= timedOut.explored);
    }

    void tellsWhenNoPlayClearsTheStage_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("moveLimit");
        QTest::addColumn<qint64>("explored"); // the most positions searched, or -1
        QTest::newRow("one move short")
            << QStringList{".......", ".**..*.", ".......", "#######", "...@..."} << 1 << qint64(1);
        QTest::newRow("overshooting and coming back is one move too long")
            << overshoot() << 3 << qint64(-1);
        // Searching no position at all: a weaker bound would search on.
        QTest::newRow("stops no diamond can make, one move short")
            << lonelyStops() << 3 << qint64(0);
        // A bound that asks no route of two diamonds off their ways searches 30 positions.
        QTest::newRow("two diamonds off their ways each need a route")
            << QStringList{"....#..", "...*.#.", "#*...##", "..#...*", ".@....#", ".#....#"} << 6
            << qint64(18);
        // A route search that lets a diamond leave a cell with no room for the player behind it
        // searches 22 positions.
        QTest::newRow("a route's flights start with the player behind the diamond")
            << QStringList{"......#", ".......", "..#*...", "..*....",
                           ".......", ".....*.", ".@....."}
            << 6 << qint64(20);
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
        const auto [stage, solution] = solveDrawn(rows, moveLimit);
        QVERIFY(!solution.solved());
        QVERIFY(solution.hits.empty());
        QCOMPARE(fewestByKeys(stage), -1);
        if (explored >= 0)
            QVERIFY2(solution.explored <= explored,
                     qPrintable(QStringLiteral("%1 positions").arg(solution.explored)));
    }
};

QTEST_GUILESS_MAIN(TestSolver)
#include "test_solver.moc"
