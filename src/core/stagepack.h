// A pack: the stages of one stage file, in order of play, as the editor edits it: a stage put
// back in its place, a new one inserted or appended, one deleted.
#pragma once

#include "core/stagefile.h"

#include <optional>
#include <string>
#include <vector>

namespace quandor {

// The most stages a pack holds: a larger stage file is read by nothing.
constexpr std::size_t MaxPackStages = MaxStageFileSize / RecordSize;

// What the editor shows of each stage to choose from; nothing of a line that does not parse.
struct PackEntry {
    int rows = 0;
    int cols = 0;
    int moveLimit = 0;
    int timeLimit = 0;
};

std::vector<std::optional<PackEntry>> packEntries(const std::vector<std::string>& lines);

// Each edit is refused, leaving lines as they were, for a stage that is not in the pack.
// replaceStage: line takes the place of stage index.
bool replaceStage(std::vector<std::string>& lines, int index, const std::string& line);
// insertStage: line becomes stage index; index == size appends it. Refused for a full pack.
bool insertStage(std::vector<std::string>& lines, int index, const std::string& line);
// deleteStage: also refused for the only stage, as a file without stages plays nothing.
bool deleteStage(std::vector<std::string>& lines, int index);

// Where the stage opened from a pack stands once stage deleted has gone: one place earlier
// when it came after it, nowhere when it was that stage.
std::optional<int> openedAfterDelete(int opened, int deleted);

} // namespace quandor
