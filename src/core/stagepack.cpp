/*
 * Splits a stage file's bytes into whole records and a leftover tail, edits the records by index,
 * and joins them again byte for byte. readPack gives the pack with a stamp of the same bytes;
 * comparing it with a later stampOfFile tells whether the file has changed since. Each edit checks
 * its index before it touches the pack, so a refusal changes nothing.
 */
#include "core/stagepack.h"

#include "core/regularfile.h"
#include "core/stageline.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quandor {

namespace {

bool inPack(const StagePack& pack, int index) {
    return index >= 0 && index < static_cast<int>(pack.records.size());
}

// An index equal to the number of records gives end(), which insertStage needs to append.
auto at(StagePack& pack, int index) {
    return pack.records.begin() + index;
}

} // namespace

StagePack packOf(std::string_view bytes) {
    StagePack pack;
    const std::size_t whole = bytes.size() / RecordSize;
    pack.records.resize(whole);
    for (std::size_t i = 0; i < whole; ++i)
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * RecordSize), RecordSize,
                    pack.records[i].begin());
    pack.tail = bytes.substr(whole * RecordSize);
    return pack;
}

std::string packBytes(const StagePack& pack) {
    std::string bytes;
    bytes.reserve(pack.records.size() * RecordSize + pack.tail.size());
    for (const Record& record : pack.records)
        bytes.append(record.begin(), record.end());
    return bytes + pack.tail;
}

PackStamp stampOf(std::string_view bytes) {
    // FNV-1a: any change a person or a program makes shows, short of one made to match.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : bytes) {
        // Without the cast, a byte above 0x7F could be negative where char is signed, and would
        // flip the hash's high bits too.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return {true, bytes.size(), hash};
}

PackStamp stampOfFile(const std::string& path) {
    if (const auto bytes = readRegularFile(path, MaxStageFileSize))
        return stampOf(*bytes);
    std::error_code error;
    // Only a clear answer that nothing is there counts as no file; an error falls through to the
    // stamp below.
    if (!std::filesystem::exists(path, error) && !error)
        return {};
    // readPack stamps at most MaxStageFileSize bytes, so a size one above that equals none of its
    // stamps.
    return {true, MaxStageFileSize + 1, 0};
}

std::optional<PackRead> readPack(const std::string& path) {
    const auto bytes = readRegularFile(path, MaxStageFileSize);
    if (!bytes || bytes->size() > MaxStageFileSize)
        return std::nullopt;
    return PackRead{packOf(*bytes), stampOf(*bytes)};
}

std::vector<std::optional<PackEntry>> packEntries(const StagePack& pack) {
    std::vector<std::optional<PackEntry>> entries;
    for (const Record& record : pack.records) {
        // A fresh stage for each record, since a failed parse leaves some fields assigned.
        Stage stage;
        if (parseStageLine(recordToLine(record), stage))
            entries.push_back(PackEntry{stage.rows, stage.cols, stage.moveLimit, stage.timeLimit});
        else
            entries.push_back(std::nullopt);
    }
    return entries;
}

std::size_t packCapacity(const StagePack& pack) {
    // The min keeps the unsigned subtraction from wrapping when the tail alone is over the limit;
    // the capacity is then 0.
    return (MaxStageFileSize - std::min(pack.tail.size(), MaxStageFileSize)) / RecordSize;
}

bool replaceStage(StagePack& pack, int index, const Record& record) {
    if (!inPack(pack, index))
        return false;
    *at(pack, index) = record;
    return true;
}

bool insertStage(StagePack& pack, int index, const Record& record) {
    if ((!inPack(pack, index) && index != static_cast<int>(pack.records.size())) ||
        pack.records.size() >= packCapacity(pack))
        return false;
    pack.records.insert(at(pack, index), record);
    return true;
}

bool deleteStage(StagePack& pack, int index) {
    if (!inPack(pack, index) || pack.records.size() == 1)
        return false;
    pack.records.erase(at(pack, index));
    return true;
}

std::optional<int> openedAfterDelete(int opened, int deleted) {
    if (opened == deleted)
        return std::nullopt;
    // With stage 5 open, deleting 2 gives 4; with 2 open, deleting 5 leaves 2.
    return opened > deleted ? opened - 1 : opened;
}

} // namespace quandor
