#include "core/difficulty.h"

#include "core/rules.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace quandor {

namespace {

// A search that ran out of budget; the rating then says undecided.
struct OutOfBudget {};

// The chance that blind hits clear the stage from a position, and the plays that do.
struct Odds {
    double chance = 0;
    std::int64_t plays = 0;
};

std::int64_t addPlays(std::int64_t a, std::int64_t b) {
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    return a > most - b ? most : a + b;
}

// A position's odds: the mean chance and all the plays of the odds after each of its moves.
Odds mean(const std::vector<Odds>& each) {
    Odds odds;
    for (const Odds& one : each) {
        odds.chance += one.chance;
        odds.plays = addPlays(odds.plays, one.plays);
    }
    if (!each.empty())
        odds.chance /= static_cast<double>(each.size());
    return odds;
}

// Two bytes of a key: a cell index or the moves left.
void appendNumber(std::string& key, int number) {
    key += static_cast<char>(number & 0xff);
    key += static_cast<char>(number >> 8);
}

// A move: the hit, from the one cell that faces its target that way, that changes the board.
struct Move {
    Cell player;
    HitPlan plan;
};

// The cells the player can walk to, and the moves from them. Walking is free and two moves differ
// by the cell they hit or the way they hit it, so each target and direction is one move.
struct Position {
    std::vector<bool> reach; // one a cell, row by row
    int firstCell = 0;       // the first cell reached, the same for every start in the region
    std::vector<Move> moves;
};

Position positionOf(const Stage& stage) {
    Position position;
    position.reach.assign(static_cast<std::size_t>(stage.rows * stage.cols), false);
    const auto index = [&stage](Cell c) {
        return static_cast<std::size_t>(c.y * stage.cols + c.x);
    };
    std::vector<Cell> todo{stage.player};
    position.reach[index(stage.player)] = true;
    while (!todo.empty()) {
        const Cell c = todo.back();
        todo.pop_back();
        for (int d = 0; d < 4; ++d) {
            const Cell next = neighbour(c, d);
            if (!stage.inside(next))
                continue;
            if (stage.at(next) != CellEmpty) {
                const HitPlan plan = planHit(stage, c, d);
                if (plan.changesBoard())
                    position.moves.push_back({c, plan});
            } else if (!position.reach[index(next)]) {
                position.reach[index(next)] = true;
                todo.push_back(next);
            }
        }
    }
    for (std::size_t i = 0; i < position.reach.size(); ++i)
        if (position.reach[i]) {
            position.firstCell = static_cast<int>(i);
            break;
        }
    return position;
}

// Every position a blind play reaches, with the moves left, judged once: the chance from there
// is the mean of the chances after each of its moves.
class BlindPlay {
public:
    // The budget counts from started.
    explicit BlindPlay(const SolveBudget& budget, std::chrono::steady_clock::time_point started)
        : budget_(budget), started_(started) {}

    // The odds after each move of the stage's position, with stage.moveLimit moves left there.
    std::vector<Odds> afterEachMove(const Stage& stage, const Position& position) {
        std::vector<Odds> odds;
        for (const Move& move : position.moves)
            odds.push_back(after(stage, move));
        return odds;
    }

private:
    Odds after(const Stage& stage, const Move& move) {
        Stage next = stage;
        next.player = move.player;
        applyHit(next.board, move.plan);
        bool won = false;
        if (!checkBoard(next, 1, won))
            return {};
        if (won)
            return {1, 1};
        next.moveLimit = stage.moveLimit - 1;
        const Position position = positionOf(next);
        std::string key = keyOf(next, position);
        appendNumber(key, next.moveLimit);
        if (const auto known = odds_.find(key); known != odds_.end())
            return known->second;
        const Odds odds = clearable(next, position) ? mean(afterEachMove(next, position)) : Odds{};
        odds_.emplace(std::move(key), odds);
        return odds;
    }

    // The board and the region, by its first cell.
    static std::string keyOf(const Stage& stage, const Position& position) {
        std::string key;
        key.reserve(static_cast<std::size_t>(stage.rows * stage.cols) + 4);
        for (int r = 0; r < stage.rows; ++r)
            for (int c = 0; c < stage.cols; ++c)
                key += static_cast<char>(stage.board[r][c]);
        appendNumber(key, position.firstCell);
        return key;
    }

    // What the solver told of a position: its fewest moves, or that none within so many clear it.
    struct Fewest {
        int moves = -1;
        int noneWithin = 0;
    };

    // The solver cuts off at once what no play clears: the blind play goes on only where one does.
    // A position met again with other moves left is judged from what the solver told before.
    bool clearable(const Stage& stage, const Position& position) {
        Fewest& fewest = fewest_[keyOf(stage, position)];
        if (fewest.moves >= 0)
            return fewest.moves <= stage.moveLimit;
        if (stage.moveLimit <= fewest.noneWithin)
            return false;
        SolveBudget budget;
        budget.cancel = budget_.cancel;
        if (budget_.maxSeconds > 0) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started_;
            budget.maxSeconds = budget_.maxSeconds - spent.count();
            if (budget.maxSeconds <= 0)
                throw OutOfBudget{};
        }
        const Solution solution = solveStage(stage, budget);
        if (solution.verdict == Verdict::Undecided)
            throw OutOfBudget{};
        if (solution.solved())
            fewest.moves = static_cast<int>(solution.hits.size());
        else
            fewest.noneWithin = stage.moveLimit;
        return solution.solved();
    }

    const SolveBudget& budget_;
    const std::chrono::steady_clock::time_point started_;
    std::unordered_map<std::string, Odds> odds_; // by position and moves left
    std::unordered_map<std::string, Fewest> fewest_;
};

double bits(double chance) {
    return chance > 0 ? -std::log2(chance) : std::numeric_limits<double>::infinity();
}

} // namespace

Rating rateStage(const Stage& stage, const SolveBudget& budget) {
    Rating rating;
    SolveBudget quiet = budget;
    quiet.progress = nullptr;
    const auto started = std::chrono::steady_clock::now();
    const Solution solution = solveStage(stage, quiet);
    rating.verdict = solution.verdict;
    if (!solution.solved())
        return rating;
    Difficulty& difficulty = rating.difficulty;
    difficulty.fewest = static_cast<int>(solution.hits.size());
    difficulty.spare = stage.moveLimit - difficulty.fewest;
    // Lined up at the start: nothing to do, nothing to lose.
    if (difficulty.fewest == 0)
        return rating;
    try {
        BlindPlay play(budget, started);
        const Position start = positionOf(stage);
        difficulty.firstMoves = static_cast<int>(start.moves.size());
        const std::vector<Odds> withinLimit = play.afterEachMove(stage, start);
        for (const Odds& odds : withinLimit)
            difficulty.traps += odds.chance == 0;
        difficulty.figure = bits(mean(withinLimit).chance);
        Stage tight = stage;
        tight.moveLimit = difficulty.fewest;
        const Odds fewest = mean(play.afterEachMove(tight, start));
        difficulty.fewestPlays = fewest.plays;
        difficulty.fewestBits = bits(fewest.chance);
    } catch (const OutOfBudget&) {
        rating.verdict = Verdict::Undecided;
    }
    return rating;
}

} // namespace quandor
