// New stages on demand: a board of the size asked, with the grey blocks asked and three diamonds,
// that the solver proves cleared in exactly the fewest moves asked. The same request always makes
// the same stage, on every machine: the seed drives a random generator of our own, and nothing
// depends on time.
#pragma once

#include "core/difficulty.h"
#include "core/stage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace quandor {

struct StageRequest {
    int rows = 10;       // 3 to 16
    int cols = 12;       // 3 to 20
    int greyBlocks = 20; // up to the cells less the player and the three diamonds
    int fewest = 6;      // 1 to MostFewestAsked
    int spare = 1;       // the move limit is the fewest moves and this, 1 or 2
    // The difficulty figure the stage must have, within its move limit. Rating a board costs far
    // more than solving it, so a stage is rated only when the range narrows what is wanted.
    double minDifficulty = 0;
    double maxDifficulty = std::numeric_limits<double>::infinity();
    std::uint64_t seed = 1;

    bool narrowed() const {
        return minDifficulty > 0 || maxDifficulty < std::numeric_limits<double>::infinity();
    }
};

constexpr int MostFewestAsked = 20;

// Whether a request can be met at all: sizes, counts and ranges within their bounds.
bool validRequest(const StageRequest& request);

// The time limit the generator gives a stage: half a minute a move of its limit, and a second for
// every four cells of the board to walk, in whole ten seconds.
int fittedTimeLimit(const Stage& stage);

struct GeneratedStage {
    Stage stage;
    std::optional<Difficulty> difficulty; // within its move limit, when the request narrowed it
};

// Searches boards from the seed until one meets the request. Nothing when the request is not
// valid, when cancel is set, or when the boards tried (a fixed number) met it nowhere: a request
// that cannot be met ends, and another seed may meet it.
std::optional<GeneratedStage> generateStage(const StageRequest& request,
                                            const std::atomic<bool>* cancel = nullptr);

// The request's seed, and when the boards from it meet the request nowhere, the seeds after it,
// up to tries seeds in all; seedTried is told how many seeds have been started, each before its
// boards are tried. Nothing when cancel is set or no seed met the request.
std::optional<GeneratedStage> generateFromSeeds(StageRequest request, int tries,
                                                const std::atomic<bool>* cancel = nullptr,
                                                const std::function<void(int)>& seedTried = {});

} // namespace quandor
