#include "core/stagepack.h"

#include "core/stageline.h"

namespace quandor {

namespace {

bool inPack(const std::vector<std::string>& lines, int index) {
    return index >= 0 && index < static_cast<int>(lines.size());
}

auto at(std::vector<std::string>& lines, int index) {
    return lines.begin() + index;
}

} // namespace

std::vector<std::optional<PackEntry>> packEntries(const std::vector<std::string>& lines) {
    std::vector<std::optional<PackEntry>> entries;
    for (const std::string& line : lines) {
        Stage stage;
        if (parseStageLine(line, stage))
            entries.push_back(PackEntry{stage.rows, stage.cols, stage.moveLimit, stage.timeLimit});
        else
            entries.push_back(std::nullopt);
    }
    return entries;
}

bool replaceStage(std::vector<std::string>& lines, int index, const std::string& line) {
    if (!inPack(lines, index))
        return false;
    *at(lines, index) = line;
    return true;
}

bool insertStage(std::vector<std::string>& lines, int index, const std::string& line) {
    if ((!inPack(lines, index) && index != static_cast<int>(lines.size())) ||
        lines.size() >= MaxPackStages)
        return false;
    lines.insert(at(lines, index), line);
    return true;
}

bool deleteStage(std::vector<std::string>& lines, int index) {
    if (!inPack(lines, index) || lines.size() == 1)
        return false;
    lines.erase(at(lines, index));
    return true;
}

std::optional<int> openedAfterDelete(int opened, int deleted) {
    if (opened == deleted)
        return std::nullopt;
    return opened > deleted ? opened - 1 : opened;
}

} // namespace quandor
