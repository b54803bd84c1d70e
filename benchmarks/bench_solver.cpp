// The solver over every stage of the stage pack, over large open boards and over crowded boards
// drawn at random: positions explored, time, and the most memory the solver held for each board.
#include "core/solver.h"
#include "core/stage.h"
#include "core/stagefile.h"
#include "core/stageline.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace quandor;

namespace {

struct Named {
    std::string name;
    Stage stage;
};

/* ---- Memory held: every allocation of the process is counted, so the peak of one solve is the
   most it held above what was held before it began. */

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block carries its size in front, so that a plain delete can take it off.
constexpr std::size_t SizeHeader = alignof(std::max_align_t);

void* counted(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + SizeHeader));
    if (block == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t held = heldBytes += size;
    for (std::size_t peak = peakBytes; held > peak && !peakBytes.compare_exchange_weak(peak, held);)
        ;
    return block + SizeHeader;
}

void uncounted(void* pointer) {
    if (pointer == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - SizeHeader;
    heldBytes -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

void solve(benchmark::State& state, const Stage& stage) {
    Solution solution;
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = heldBytes;
        peakBytes = before;
        solution = solveStage(stage);
        benchmark::DoNotOptimize(solution);
        peak = std::max(peak, peakBytes - before);
    }
    state.counters["moves"] = solution.solved() ? static_cast<double>(solution.hits.size()) : -1.0;
    state.counters["positions"] = static_cast<double>(solution.explored);
    state.counters["positions/s"] = benchmark::Counter(
        static_cast<double>(solution.explored * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

Named drawn(const std::string& name, const std::vector<std::string_view>& rows, int moveLimit) {
    Named drawing{name, readBoardDrawing(rows).stage};
    drawing.stage.moveLimit = moveLimit;
    return drawing;
}

// Whole 16 x 20 boards: the player reaches nearly everything, so every block can be hit from every
// side and the search fans out as far as the board allows.
std::vector<Named> openStages() {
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

// A crowded 16 x 20 board as a designer might draw it: grey blocks anywhere, three diamonds on
// inner cells, the player on a free cell. A board lined up at the start is drawn again.
Named randomStage(int blocks, int moveLimit, unsigned seed) {
    std::mt19937 random(seed * 1000 + static_cast<unsigned>(blocks * 10 + moveLimit));
    Stage stage;
    stage.moveLimit = moveLimit;
    bool won = true;
    while (won) {
        std::vector<Cell> cells;
        for (int y = 0; y < MaxRows; ++y)
            for (int x = 0; x < MaxCols; ++x)
                cells.push_back({x, y});
        std::shuffle(cells.begin(), cells.end(), random);
        std::stable_partition(cells.begin(), cells.end(), [](Cell c) {
            return c.x > 0 && c.y > 0 && c.x < MaxCols - 1 && c.y < MaxRows - 1;
        });
        stage.board = {};
        for (std::size_t i = 0; i < 3; ++i)
            stage.board[cells[i].y][cells[i].x] = CellDiamond;
        std::shuffle(cells.begin() + 3, cells.end(), random);
        const auto count = static_cast<std::size_t>(blocks);
        for (std::size_t i = 3; i < count + 3; ++i)
            stage.board[cells[i].y][cells[i].x] = CellBlock;
        stage.player = cells[count + 3];
        won = false;
        checkBoard(stage, 0, won);
    }
    return {"random/b" + std::to_string(blocks) + "/l" + std::to_string(moveLimit) + "/" +
                std::to_string(seed),
            stage};
}

std::vector<Named> randomStages() {
    std::vector<Named> stages;
    for (const int blocks : {20, 40, 60})
        for (const int moveLimit : {6, 8, 10})
            for (unsigned seed = 1; seed <= 5; ++seed)
                stages.push_back(randomStage(blocks, moveLimit, seed));
    // The boards that were the slowest, at one step of the solver or another, of 540 drawn with
    // seeds up to 60 and of 280 more with 60 blocks, limits of 8 and 10 and seeds 61 to 200.
    struct Seed {
        int blocks;
        int moveLimit;
        unsigned seed;
    };
    for (const Seed hard :
         {Seed{40, 8, 19}, Seed{60, 8, 22}, Seed{60, 8, 51}, Seed{60, 8, 56}, Seed{60, 10, 6},
          Seed{60, 10, 24}, Seed{60, 8, 126}, Seed{60, 8, 139}, Seed{20, 10, 22}, Seed{60, 10, 65},
          Seed{60, 10, 67}, Seed{60, 10, 185}})
        stages.push_back(randomStage(hard.blocks, hard.moveLimit, hard.seed));
    return stages;
}

std::vector<Named> packStages() {
    std::vector<std::string> lines;
    if (!readStageFile(QUANDOR_STAGE_PACK, lines))
        std::cerr << "cannot read the stage pack " << QUANDOR_STAGE_PACK << '\n';
    std::vector<Named> stages;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Stage stage;
        if (parseStageLine(lines[i], stage))
            stages.push_back({"pack/" + std::to_string(i + 1), stage});
    }
    return stages;
}

} // namespace

void* operator new(std::size_t size) {
    return counted(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* pointer) noexcept {
    uncounted(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept {
    uncounted(pointer);
}

int main(int argc, char** argv) {
    std::vector<Named> stages = packStages();
    for (const auto& more : {openStages(), randomStages()})
        stages.insert(stages.end(), more.begin(), more.end());
    for (const Named& named : stages)
        benchmark::RegisterBenchmark(named.name.c_str(), solve, named.stage)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
