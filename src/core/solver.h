// The shortest play that clears a stage. The search only calls the rules of play, so whatever it
// finds, the game accepts key for key.
#pragma once

#include "core/rules.h"

#include <atomic>
#include <cstdint>
#include <functional>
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
    Undecided,  // the time ran out, or the search was cancelled, before either was known
    Unplayable, // the player starts off the stage or on an occupied cell
};

struct Solution {
    Verdict verdict = Verdict::Unsolvable;
    std::vector<SolutionHit> hits; // in order of play
    std::int64_t explored = 0;     // positions the search expanded
    int searchedMoves = 0;         // no play of this many moves or fewer clears the stage

    bool solved() const { return verdict == Verdict::Solved; }
};

// What a solve may spend. The editor solves on a worker thread and sets cancel from its own.
struct SolveBudget {
    double maxSeconds = 0; // 0: as long as it takes
    const std::atomic<bool>* cancel = nullptr;
    // Called on the solving thread about once a second after the first: the moves searched
    // within, and the positions explored so far.
    std::function<void(int moves, std::int64_t explored)> progress;
};

// Searches every play from the player at the stage's start, facing down, within one move more at a
// time, so the first play found has the fewest moves. Walking is free, so a position is the board
// and the region the player can walk in. Hits that change nothing are no moves and are skipped;
// dead ends are never expanded, nor positions whose diamonds are too far from a line for the moves
// left, nor positions already searched with as many moves left.
Solution solveStage(const Stage& stage, const SolveBudget& budget = {});

} // namespace quandor
