#include "core/randomstage.h"

namespace quandor {

namespace {

// Seeds tried before a random stage is given up; each of the three requests is met by its first
// seed nearly always.
constexpr int RandomSeedsTried = 8;

} // namespace

StageRequest randomStageRequest(RandomLevel level, std::uint64_t seed) {
    // In the order of RandomLevel.
    const StageRequest byLevel[] = {
        // a small room, two moves and two to spare
        {.rows = 7, .cols = 9, .greyBlocks = 6, .fewest = 2, .spare = 2},
        // four moves, one to spare
        {.rows = 9, .cols = 11, .greyBlocks = 12, .fewest = 4, .spare = 1},
        // six moves on a larger board, one to spare
        {.rows = 10, .cols = 12, .greyBlocks = 18, .fewest = 6, .spare = 1},
    };
    StageRequest request = byLevel[static_cast<int>(level)];
    request.seed = seed;
    return request;
}

std::optional<Stage> makeRandomStage(RandomLevel level, std::uint64_t seed,
                                     const std::atomic<bool>* cancel) {
    const auto made = generateFromSeeds(randomStageRequest(level, seed), RandomSeedsTried, cancel);
    if (!made)
        return std::nullopt;
    return made->stage;
}

} // namespace quandor
