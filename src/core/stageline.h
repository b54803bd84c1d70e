// The text form of a stage: a line of digits with a fixed header and one digit per cell.
#pragma once

#include "core/stage.h"

#include <optional>
#include <string>
#include <string_view>

namespace quandor {

// 1-based character positions of the fields.
constexpr int PosRows = 1;
constexpr int PosCols = 3;
constexpr int PosPlayerY = 5;
constexpr int PosPlayerX = 7;
constexpr int PosMoveLimit = 9;
constexpr int PosTimeLimit = 12;
constexpr int PosCells = 15;

// The field of width characters at 1-based position pos as a decimal integer with an optional
// sign; nothing when it is empty or not such a number.
std::optional<int> lineField(std::string_view line, int pos, int width);

// 16 x 20 stage, player at the top-left corner, both limits 0, every cell empty.
std::string blankStageLine();

// The line of a stage of rows x cols cells, each row as wide as the stage.
std::string stageLine(const Stage& stage);

// Assigns the fields one by one, each right after its own conversion; on a failure the fields
// assigned before it keep their new values and the rest keep their old ones. A header that cannot
// describe a stage on the board (rows outside 1-16, columns outside 1-20, player off the stage)
// fails like a field that does not convert. Cells outside the stage are never touched.
bool parseStageLine(std::string_view line, Stage& target);

} // namespace quandor
