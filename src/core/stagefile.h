// The binary stage file: 256-byte records, one a stage, nothing before, between or after them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quandor {

constexpr std::size_t RecordSize = 256;
constexpr std::size_t RecordHeaderSize = 8;
constexpr std::size_t RecordCells = (RecordSize - RecordHeaderSize) * 4;

using Record = std::array<std::uint8_t, RecordSize>;

// The largest stage file read: 4096 stages, far more than anyone plays in order, and small
// enough that reading it never holds up the window.
constexpr std::size_t MaxStageFileSize = 4096 * RecordSize;

// A 1006-character stage line. A header value too wide for its field (a limit above 999, a
// size above 99) is written as a run of '*' of the field's width, so that the line is refused
// by the parse instead of being read with every later field shifted.
std::string recordToLine(const Record& record);

// The record of one stage line; nothing when the header or a cell does not convert. Cells beyond
// the record's 992 are dropped.
std::optional<Record> lineToRecord(std::string_view line);

// Clears lines, then appends one line per whole record of the file; an incomplete last record is
// ignored. False when the path is not a regular file, the file is larger than MaxStageFileSize
// or it cannot be opened; lines keep what was appended before.
bool readStageFile(const std::string& path, std::vector<std::string>& lines);

// The bytes of a stage file holding the lines in order; nothing when a line does not convert.
std::optional<std::string> encodeStageFile(const std::vector<std::string>& lines);

} // namespace quandor
