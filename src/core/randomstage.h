// A stage made for one play, at one of three difficulties. Rating a board exactly is slow on open
// boards, so a difficulty is a request the generator meets quickly: the size, the grey blocks, the
// fewest moves and the moves to spare. docs/difficulty.md tells how they rate.
#pragma once

#include "core/generator.h"
#include "core/stage.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace quandor {

enum class RandomLevel { Easy, Normal, Hard };

// The request for a level, from the seed given.
StageRequest randomStageRequest(RandomLevel level, std::uint64_t seed);

// A stage of the level: the seed's, or, when the generator gives up on a seed, the next seed's,
// up to a few. Nothing when cancel is set, or (never seen) when every seed tried failed.
std::optional<Stage> makeRandomStage(RandomLevel level, std::uint64_t seed,
                                     const std::atomic<bool>* cancel = nullptr);

} // namespace quandor
