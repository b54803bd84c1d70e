/*
 * Rewrites one cell's half in a position's key, keeping the halves sorted and free of cells back
 * at their start value, so that equal boards give equal keys.
 */
#include "core/solver/positions.h"

#include <algorithm>

namespace quandor::solver {

void packCell(KeyTable::Key& key, Cell c, int value, const Board& start, int cols) {
    constexpr std::uint32_t Unused = 0xffff;
    std::array<std::uint32_t, 2 * MaxRows * MaxCols> changes; // more than a search changes
    auto end = changes.begin();
    for (std::size_t i = 1; i < key.size(); ++i)
        for (const std::uint32_t half : {key[i] & 0xffff, key[i] >> 16})
            if (half != Unused)
                *end++ = half;
    const auto packed = [](int v) { return static_cast<std::uint32_t>(std::min(v, 3)); };
    // With 10 columns, x 3, y 2 gives 23 << 2 = 92, and a value of 5 is stored as 95. The zero
    // value bits make lower_bound find the cell's half whatever value it holds.
    const std::uint32_t cell = static_cast<std::uint32_t>(c.y * cols + c.x) << 2;
    const auto at = std::lower_bound(changes.begin(), end, cell);
    const bool listed = at != end && (*at & ~3u) == cell;
    if (packed(value) == packed(start[c.y][c.x])) {
        if (listed)
            end = std::copy(at + 1, end, at);
    } else if (listed) {
        *at = cell | packed(value);
    } else {
        std::copy_backward(at, end, end + 1);
        *at = cell | packed(value);
        ++end;
    }
    const auto count = static_cast<std::size_t>(end - changes.begin());
    // Word 0, the region's name, stays as it was; three changes take two more words.
    key.resize(1 + (count + 1) / 2);
    for (std::size_t i = 0; i < count; i += 2)
        key[1 + i / 2] = changes[i] | (i + 1 < count ? changes[i + 1] : Unused) << 16;
}

} // namespace quandor::solver
