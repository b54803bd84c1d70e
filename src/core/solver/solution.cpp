#include "core/solver/solution.h"

#include "core/solver/bits.h"

#include <algorithm>
#include <array>

namespace quandor::solver {

namespace {

// The arrow presses of a shortest walk over empty cells; every press steps, since each cell on the
// way is free.
std::vector<int> walkTo(const Board& board, int rows, int cols, Cell from, Cell to) {
    std::array<int, MaxRows * MaxCols> arrivedBy; // the direction of the last step; -1 unreached
    std::fill_n(arrivedBy.begin(), rows * cols, -1);
    std::vector<Cell> reached{from};
    arrivedBy[indexOf(from, cols)] = DirDown; // any mark: the start is reached
    for (std::size_t i = 0; i < reached.size(); ++i) {
        for (int d = 0; d < 4; ++d) {
            const Cell next = neighbour(reached[i], d);
            if (insideStage(next, rows, cols) && board[next.y][next.x] == CellEmpty &&
                arrivedBy[indexOf(next, cols)] < 0) {
                arrivedBy[indexOf(next, cols)] = d;
                reached.push_back(next);
            }
        }
    }
    std::vector<int> steps;
    for (Cell c = to; c != from;) {
        const int d = arrivedBy[indexOf(c, cols)];
        steps.push_back(d);
        c = neighbour(c, d ^ 1); // directions pair up: down-up, left-right
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

} // namespace

std::vector<SolutionHit> playHits(Stage stage, const std::vector<std::uint16_t>& hits) {
    std::vector<SolutionHit> played;
    Cell player = stage.player;
    int facing = DirDown;
    for (const std::uint16_t code : hits) {
        SolutionHit hit{cellAt(code / 4, stage.cols), code % 4, HitKind::None, {}};
        const auto press = [&](int d) {
            const PlayerMove move = movePlayer(stage, player, facing, d);
            player = move.position;
            facing = move.direction;
            hit.keys.push_back(d);
        };
        for (const int d : walkTo(stage.board, stage.rows, stage.cols, player, hit.player))
            press(d);
        // The block blocks the step, so this press only turns the player.
        if (facing != hit.direction)
            press(hit.direction);
        const HitPlan plan = planHit(stage, player, facing);
        hit.kind = plan.kind;
        hit.keys.push_back(KeyHit);
        applyHit(stage.board, plan);
        played.push_back(std::move(hit));
    }
    return played;
}

} // namespace quandor::solver
