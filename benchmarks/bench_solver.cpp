// The solver over every stage of the stage pack and over large open boards: how many positions it
// explores a second, and the process's peak memory afterwards.
#include "game/solver.h"
#include "stage/stagefile.h"
#include "stage/stageline.h"

#include <benchmark/benchmark.h>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace quandor;

namespace {

struct Stage {
    std::string name;
    Board board{};
    int rows = 0;
    int cols = 0;
    Cell player;
    int moveLimit = 0;
};

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void solve(benchmark::State& state, const Stage& stage) {
    Solution solution;
    for (auto _ : state) {
        solution = solveStage(stage.board, stage.rows, stage.cols, stage.player, stage.moveLimit);
        benchmark::DoNotOptimize(solution);
    }
    state.counters["moves"] = solution.solved() ? static_cast<double>(solution.hits.size()) : -1.0;
    state.counters["positions"] = static_cast<double>(solution.explored);
    state.counters["positions/s"] = benchmark::Counter(
        static_cast<double>(solution.explored * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
}

Stage drawn(const std::string& name, const std::vector<std::string>& rows, int moveLimit) {
    Stage stage{name, {},       static_cast<int>(rows.size()), static_cast<int>(rows[0].size()),
                {},   moveLimit};
    for (int y = 0; y < stage.rows; ++y) {
        for (int x = 0; x < stage.cols; ++x) {
            const char mark = rows[y][x];
            stage.board[y][x] = mark == '#' ? CellBlock : mark == '*' ? CellDiamond : CellEmpty;
            if (mark == '@')
                stage.player = {x, y};
        }
    }
    return stage;
}

// Whole 16 x 20 boards: the player reaches nearly everything, so every block can be hit from every
// side and the search fans out as far as the board allows.
std::vector<Stage> openStages() {
    return {
        // No play clears it within the limit: every position up to it is searched.
        drawn("open/sparse",
              {"....................", "....................", "...#..........#.....",
               "....................", "......*.............", "....................",
               "...........#........", "....................", "..#.................",
               "..............*.....", "....................", ".....#..............",
               "..........@.........", "...*............#...", "....................",
               "...................."},
              5),
        // Twenty blocks: the widest fan of hits per position.
        drawn("open/scattered",
              {"....................", ".#......#.......#...", "....................",
               "....#.....*....#....", "....................", "..#......#.....#....",
               "......*.............", "....................", ".#.....#.....#......",
               "............*.......", "...#................", "........#......#....",
               "....................", "..#.......@.....#...", "....................",
               "...................."},
              4),
        // Every position the hits can reach, none of them cleared.
        drawn("open/exhausted",
              {"....................", "....................", "...#................",
               "..............*.....", "....................", "....................",
               ".....*..............", "....................", "..........#.........",
               "....................", "....................", "................#...",
               "....*...............", "..........@.........", "....................",
               "...................."},
              8),
        // Cleared in seven moves, deep in the search.
        drawn("open/seven",
              {"....................", ".........#..........", "....................",
               "...*............*...", "....................", "....................",
               ".#..................", "....................", "..........@.........",
               "....................", "..................#.", "....................",
               ".........*..........", "....................", "....#...............",
               "...................."},
              8),
        // Thirty blocks in reach: many hits from every cell, none of them clearing within five.
        drawn("crowded/thirty",
              {"....................", ".......*............", ".............#....#.",
               "#..........*...##...", "...........#........", "....................",
               "........#.#.#....##.", "................*#..", "................##..",
               "..#..#....#........#", ".@....#...#.....#...", "....................",
               "......##............", "......#.............", ".#..#...##.....#....",
               "#..................."},
              5),
    };
}

std::vector<Stage> packStages() {
    std::vector<std::string> lines;
    if (!readStageFile(QUANDOR_STAGE_PACK, lines))
        std::cerr << "cannot read the stage pack " << QUANDOR_STAGE_PACK << '\n';
    std::vector<Stage> stages;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Stage stage;
        int timeLimit = 0;
        if (parseStageLine(lines[i], {stage.rows, stage.cols, stage.player.y, stage.player.x,
                                      stage.moveLimit, timeLimit, stage.board})) {
            stage.name = "pack/" + std::to_string(i + 1);
            stages.push_back(stage);
        }
    }
    return stages;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Stage> stages = packStages();
    for (Stage& stage : openStages())
        stages.push_back(stage);
    for (const Stage& stage : stages)
        benchmark::RegisterBenchmark(stage.name.c_str(), solve, stage)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
