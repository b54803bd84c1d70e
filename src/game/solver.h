// The shortest play that clears a stage. The search only calls the rules of play, so whatever it
// finds, the game accepts key for key.
#pragma once

#include "game/rules.h"

#include <cstdint>
#include <vector>

namespace quandor {

// The hit key among the presses of a solution; an arrow press is its direction.
constexpr int KeyHit = 4;

// One move of a solution: where the player hits from, and the presses that get it there, turn it
// to the block and hit.
struct SolutionHit {
    Cell player;
    int direction = DirDown;
    HitKind kind = HitKind::None;
    std::vector<int> keys; // arrows to walk and turn, then KeyHit
};

enum class Verdict {
    Solved,     // hits are the fewest moves that clear the stage
    Unsolvable, // no play clears the stage within its move limit
    Unplayable, // the player starts off the stage or on an occupied cell
};

struct Solution {
    Verdict verdict = Verdict::Unsolvable;
    std::vector<SolutionHit> hits; // in order of play
    std::int64_t explored = 0;     // positions the search expanded

    bool solved() const { return verdict == Verdict::Solved; }
};

// Searches every play from the player at start, facing down, breadth first by moves, within one
// move more at a time. Walking is free, so a position is the board and the region the player can
// walk in. Hits that change nothing are no moves and are skipped; dead ends are never expanded, nor
// positions whose diamonds are too far from a line for the moves left.
Solution solveStage(const Board& board, int rows, int cols, Cell start, int moveLimit);

} // namespace quandor
