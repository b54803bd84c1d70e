/*
 * Turns a stage into a line of digits and back. When reading, parseStageLine gives each field's
 * place and range, assign checks the range, lineField cuts the characters out and toInt converts
 * them. stageLine writes the same fields in the same order, so its format string and the header's
 * positions must change together.
 */
#include "core/stageline.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace quandor {

namespace {

// A whole field as a decimal integer with an optional sign, like the stage file always wrote it.
std::optional<int> toInt(std::string_view text) {
    // std::from_chars takes a minus sign but no plus, so the plus is dropped here; a second sign,
    // as in "+-5", is refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

bool assign(std::string_view line, int pos, int width, int low, int high, int& target) {
    const auto value = lineField(line, pos, width);
    if (!value || *value < low || *value > high)
        return false;
    target = *value;
    return true;
}

} // namespace

std::optional<int> lineField(std::string_view line, int pos, int width) {
    // A pos of 0 wraps to a huge index, which the size check then refuses.
    const auto start = static_cast<std::size_t>(pos - 1);
    if (start >= line.size())
        return std::nullopt;
    return toInt(line.substr(start, static_cast<std::size_t>(width)));
}

std::string blankStageLine() {
    // After the size come 10 zeros for the player and both limits, then 16 x 20 = 320 for the
    // cells.
    return "1620" + std::string(330, '0');
}

std::string stageLine(const Stage& stage) {
    char header[32];
    std::snprintf(header, sizeof header, "%.2d%.2d%.2d%.2d%.3d%.3d", stage.rows, stage.cols,
                  stage.player.y, stage.player.x, stage.moveLimit, stage.timeLimit);
    std::string line = header;
    for (int r = 0; r < stage.rows; ++r)
        for (int c = 0; c < stage.cols; ++c)
            line += std::to_string(stage.board[r][c]);
    return line;
}

bool parseStageLine(std::string_view line, Stage& target) {
    // Three characters hold at most 999, so this range refuses no limit that converts.
    constexpr int anyValue = 1 << 30;
    if (!assign(line, PosRows, 2, 1, MaxRows, target.rows) ||
        !assign(line, PosCols, 2, 1, MaxCols, target.cols) ||
        !assign(line, PosPlayerY, 2, 0, target.rows - 1, target.player.y) ||
        !assign(line, PosPlayerX, 2, 0, target.cols - 1, target.player.x) ||
        !assign(line, PosMoveLimit, 3, -anyValue, anyValue, target.moveLimit) ||
        !assign(line, PosTimeLimit, 3, -anyValue, anyValue, target.timeLimit))
        return false;
    // The columns just read set where each row begins: with 20, the second starts at 15 + 20 = 35.
    for (int r = 0; r < target.rows; ++r)
        for (int c = 0; c < target.cols; ++c)
            if (!assign(line, PosCells + r * target.cols + c, 1, 0, 9, target.board[r][c]))
                return false;
    return true;
}

} // namespace quandor
