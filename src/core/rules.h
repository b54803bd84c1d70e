// The rules of play: moving the player, hitting a block, judging the board. Pure functions: they
// never draw or wait, so the window, the command-line tool and the solver share them.
#pragma once

#include "core/stage.h"

#include <optional>
#include <string>

namespace quandor {

struct PlayerMove {
    int direction = DirDown;
    Cell position;
    bool turned = false;
    bool stepped = false;
};

// One arrow press: turn to face d, and step when the cell that way is on the stage and empty.
PlayerMove movePlayer(const Stage& stage, Cell player, int facing, int d);

// False when the player starts on an occupied cell: such a stage cannot be played, since stepping
// off would leave behind a block that was never drawn.
bool playerCellFree(const Stage& stage);

// The cell in front of the player, or nothing at the stage's edge.
std::optional<Cell> hitTarget(const Stage& stage, Cell player, int direction);

enum class HitKind { None, Break, Fly };

// What a hit does, worked out before anything changes; the caller applies and animates it.
struct HitPlan {
    HitKind kind = HitKind::None; // None: no target, or the target cell is empty
    Cell target;
    int direction = DirDown;
    int distance = 0; // cells a flying block travels; 0 for a diamond without room

    bool changesBoard() const { return kind == HitKind::Break || distance > 0; }
    // The cell a flying block reaches after step cells (1 to distance).
    Cell flightCell(int step) const;
};

HitPlan planHit(const Stage& stage, Cell player, int direction);

// Applies the whole plan at once: the broken cell empties, a flying block lands at its end.
void applyHit(Board& board, const HitPlan& plan);

// "X=3,Y=5,上のブロックを壊す": the player's 1-based position and what the hit did.
std::string solutionLine(Cell player, int direction, HitKind kind);

// False for a dead end: two or more diamond contacts with the stage's edges, or the stage's moves
// used up without a line. Sets won (never clears it) when three diamonds stand in a row or a
// column.
bool checkBoard(const Stage& stage, int moveCount, bool& won);

} // namespace quandor
