// The player's region: the empty cells the player can walk to. Walking is free, so a position of
// the search is the board and the region (docs/solver.md, claim 2).
#pragma once

#include "core/solver/bits.h"

namespace quandor::solver {

CellBits emptyCells(const Board& board, int rows, int cols);

// The region of empty cells that from lies in, from included.
CellBits regionOf(const CellBits& empty, int rows, Cell from);

// Whether the empty cells beside a cell just filled still meet without it.
bool joinedAround(const CellBits& empty, int rows, int cols, Cell c);

// The player's region after a hit from player; empty is the board after it.
CellBits regionAfter(const CellBits& region, const CellBits& empty, int rows, int cols, Cell player,
                     Cell target, Cell landing);

// Any cell of a region stands for all of it; the smallest index gives each region one name.
int regionName(const CellBits& region, int cols);

} // namespace quandor::solver
