// The solver's entry: stages it refuses or answers at once, then the search.
#include "core/solver/internal.h"
#include "core/solver/linebound.h"
#include "core/solver/search.h"

#include <vector>

namespace quandor {

Solution solveStage(const Stage& stage, const SolveBudget& budget) {
    return solver::solveStage(stage, budget, solver::Settings{});
}

namespace solver {

Solution solveStage(const Stage& stage, const SolveBudget& budget, const Settings& settings) {
    Solution solution;
    // The start is where the player's region grows from, and the game refuses such a stage.
    if (!stage.inside(stage.player) || !playerCellFree(stage)) {
        solution.verdict = Verdict::Unplayable;
        return solution;
    }
    bool won = false;
    if (!checkBoard(stage, 0, won))
        return solution;
    if (won) {
        solution.verdict = Verdict::Solved;
        return solution;
    }
    search(stage, budget, settings, solution);
    return solution;
}

int lineBoundOf(const Stage& stage, int most) {
    const Settings settings;
    const LineBound bound(stage.board, stage.rows, stage.cols, settings);
    std::vector<Cell> diamonds;
    for (int y = 0; y < stage.rows; ++y)
        for (int x = 0; x < stage.cols; ++x)
            if (stage.board[y][x] == CellDiamond)
                diamonds.push_back({x, y});
    LineBound::Shortlist list;
    for (int moves = 0; moves <= most; ++moves) {
        bound.shortlist(diamonds, moves, list);
        if (bound.reachable(list, diamonds, moves))
            return moves;
    }
    return most + 1;
}

} // namespace solver

} // namespace quandor
