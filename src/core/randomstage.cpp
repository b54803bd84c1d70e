#include "core/randomstage.h"

namespace quandor {

namespace {

// Seeds tried before a random stage is given up; each of the three requests is met by its first
// seed nearly always.
constexpr int RandomSeedsTried = 8;

} // namespace

StageRequest randomStageRequest(RandomLevel level, std::uint64_t seed) {
    StageRequest request;
    switch (level) {
    case RandomLevel::Easy: // a small room, two moves and two to spare
        request.rows = 7;
        request.cols = 9;
        request.greyBlocks = 6;
        request.fewest = 2;
        request.spare = 2;
        break;
    case RandomLevel::Normal: // four moves, one to spare
        request.rows = 9;
        request.cols = 11;
        request.greyBlocks = 12;
        request.fewest = 4;
        request.spare = 1;
        break;
    case RandomLevel::Hard: // six moves on a larger board, one to spare
        request.rows = 10;
        request.cols = 12;
        request.greyBlocks = 18;
        request.fewest = 6;
        request.spare = 1;
        break;
    }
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
