// The key of a position: the name of the player's region in a word, then half a word for each
// cell whose value differs from the start, in the order of the cells: its index, then the value
// in two bits; every value above 2 behaves alike and packs as 3. An odd count ends with a half of
// all ones. A few hits change few cells, so the keys stay short.
#pragma once

#include "core/solver/caches.h"

namespace quandor::solver {

// Sets the value of a cell in a position's key; start is the board the search began with.
void packCell(KeyTable::Key& key, Cell c, int value, const Board& start, int cols);

inline void packRegion(KeyTable::Key& key, int region) {
    key[0] = static_cast<std::uint32_t>(region);
}

} // namespace quandor::solver
