// A pack: the stages of one stage file, in order of play, as the editor edits it: a stage put
// back in its place, a new one inserted or appended, one deleted. The records are kept as the
// file holds them, so that an edit changes no other stage, also one the game cannot play (a limit
// of 1000 or more), and so are the bytes after the last whole record.
#pragma once

#include "core/stagefile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quandor {

// The most stages a pack holds: a larger stage file is read by nothing.
constexpr std::size_t MaxPackStages = MaxStageFileSize / RecordSize;

struct StagePack {
    std::vector<Record> records;
    std::string tail; // an incomplete record after the last whole one: read by nothing, kept
};

// The pack that a stage file's bytes hold.
StagePack packOf(std::string_view bytes);
// The bytes of the stage file that holds the pack.
std::string packBytes(const StagePack& pack);

// What a pack file held when it was read or written, to tell before writing it again whether
// anything else has written it since.
struct PackStamp {
    bool exists = false;
    std::size_t size = 0;
    std::uint64_t hash = 0; // of the bytes

    friend bool operator==(const PackStamp&, const PackStamp&) = default;
};

PackStamp stampOf(std::string_view bytes);
// The file at path as it is now: no file, or its bytes' stamp; a file that cannot be read
// matches no stamp taken of bytes.
PackStamp stampOfFile(const std::string& path);

struct PackRead {
    StagePack pack;
    PackStamp stamp; // of the file as it was read
};

// The pack of the stage file at path; nothing when it is not a stage file the game reads.
std::optional<PackRead> readPack(const std::string& path);

// What the editor shows of each stage to choose from; nothing of a line that does not parse.
struct PackEntry {
    int rows = 0;
    int cols = 0;
    int moveLimit = 0;
    int timeLimit = 0;
};

std::vector<std::optional<PackEntry>> packEntries(const StagePack& pack);

// How many stages the pack may hold with its tail, within the size of a stage file the game reads.
std::size_t packCapacity(const StagePack& pack);

// Each edit is refused, leaving the pack as it was, for a stage that is not in the pack.
// replaceStage: record takes the place of stage index.
bool replaceStage(StagePack& pack, int index, const Record& record);
// insertStage: record becomes stage index; index == size appends it. Refused for a full pack.
bool insertStage(StagePack& pack, int index, const Record& record);
// deleteStage: also refused for the only stage, as a file without stages plays nothing.
bool deleteStage(StagePack& pack, int index);

// Where the stage opened from a pack stands once stage deleted has gone: one place earlier
// when it came after it, nowhere when it was that stage.
std::optional<int> openedAfterDelete(int opened, int deleted);

} // namespace quandor
