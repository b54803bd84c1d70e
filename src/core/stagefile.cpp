/*
 * Converts stages between 256-byte binary records and text lines, for one record or a whole file's
 * bytes. A record holds four single-byte header values, two limits of two bytes each, high byte
 * first, and then the cells, four to a byte with the first in the highest bits. recordToLine and
 * lineToRecord must keep to the same layout. Encoding only returns the bytes; writing them is left
 * to the caller.
 */
#include "core/stagefile.h"

#include "core/regularfile.h"
#include "core/stageline.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace quandor {

namespace {

// "%.<width>d", or width stars when the value needs more digits than the field has.
void appendHeaderField(std::string& line, unsigned value, int width) {
    char text[16];
    // The precision pads with zeros, so 7 in a field of 2 becomes 07 and later fields keep their
    // places.
    const int length = std::snprintf(text, sizeof text, "%.*u", width, value);
    if (length > width)
        line.append(static_cast<std::size_t>(width), '*');
    else
        line.append(text);
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

unsigned bigEndian16(const Record& record, std::size_t offset) {
    return record[offset] * 256u + record[offset + 1];
}

} // namespace

std::string recordToLine(const Record& record) {
    std::string line;
    line.reserve(RecordHeaderSize + RecordCells);
    for (std::size_t i = 0; i < 4; ++i)
        appendHeaderField(line, record[i], 2);
    appendHeaderField(line, bigEndian16(record, 4), 3);
    appendHeaderField(line, bigEndian16(record, 6), 3);
    // Two bits a cell, highest first: a byte of 27, binary 00011011, becomes 0123.
    for (std::size_t i = RecordHeaderSize; i < RecordSize; ++i)
        for (int shift = 6; shift >= 0; shift -= 2)
            line.push_back(static_cast<char>('0' + ((record[i] >> shift) & 3)));
    return line;
}

std::optional<Record> lineToRecord(std::string_view line) {
    Record record{};
    const int bytePositions[] = {PosRows, PosCols, PosPlayerY, PosPlayerX};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto value = lineField(line, bytePositions[i], 2);
        if (!value)
            return std::nullopt;
        record[i] = static_cast<std::uint8_t>(*value);
    }
    const int limitPositions[] = {PosMoveLimit, PosTimeLimit};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto value = lineField(line, limitPositions[i], 3);
        if (!value)
            return std::nullopt;
        // The reverse of bigEndian16: 300 is stored as 1 and 44.
        record[4 + 2 * i] = static_cast<std::uint8_t>(*value / 256);
        record[5 + 2 * i] = static_cast<std::uint8_t>(*value % 256);
    }
    const std::size_t first = PosCells - 1;
    // A line that ends early leaves its remaining cells 0, as the record starts zeroed.
    for (std::size_t k = 0; first + k < line.size() && k < RecordCells; ++k) {
        const auto value = lineField(line, static_cast<int>(first + k) + 1, 1);
        if (!value)
            return std::nullopt;
        auto& byte = record[RecordHeaderSize + k / 4];
        // Cell 5 lands in the second cell byte, shifted left by 4.
        byte = static_cast<std::uint8_t>(byte + (*value << (6 - 2 * (k % 4))));
    }
    return record;
}

// Each failure comes before the first append, so lines is empty whenever this returns false.
bool readStageFile(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    const auto bytes = readRegularFile(path, MaxStageFileSize);
    if (!bytes || bytes->size() > MaxStageFileSize)
        return false;
    lines.reserve(bytes->size() / RecordSize);
    Record record;
    // A file of 600 bytes gives two lines; the last 88 bytes are dropped.
    for (std::size_t at = 0; at + RecordSize <= bytes->size(); at += RecordSize) {
        std::copy_n(bytes->begin() + static_cast<std::ptrdiff_t>(at), RecordSize, record.begin());
        lines.push_back(recordToLine(record));
    }
    return true;
}

std::optional<std::string> encodeStageFile(const std::vector<std::string>& lines) {
    std::string bytes;
    bytes.reserve(lines.size() * RecordSize);
    for (const auto& line : lines) {
        const auto record = lineToRecord(line);
        // One bad line refuses the whole file, since skipping it would move each later stage up a
        // place.
        if (!record)
            return std::nullopt;
        bytes.append(record->begin(), record->end());
    }
    return bytes;
}

} // namespace quandor
