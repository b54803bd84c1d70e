// One stage on the board: the player's presses and hits from the stage's start, each hit applied,
// counted and judged. The game model keeps the play of the stage it runs; quandor-stages replays
// keys through a play of its own. It never draws, waits or reads a clock.
#pragma once

#include "core/rules.h"
#include "core/stage.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quandor {

enum class Outcome {
    PlayOn,  // the hit changed nothing, or the stage goes on
    DeadEnd, // the stage can no longer be cleared
    Cleared, // three diamonds in a line
};

struct HitResult {
    HitPlan plan;             // HitKind::None: no block in front, nothing happened
    std::string solutionLine; // the solution list's line for the hit; empty when none
    Outcome outcome = Outcome::PlayOn;
};

// Why a stage cannot be put on the board.
enum class StartFailure {
    FormatError,          // its line does not describe a stage
    PlayerOnOccupiedCell, // stepping off would leave behind a block that was never drawn
};

class Play;
using PlayStart = std::variant<Play, StartFailure>;

class Play {
public:
    // The stage on the board at its start, the player facing down and nothing counted yet; or
    // why it cannot be played.
    static PlayStart start(const Stage& stage);
    static PlayStart start(std::string_view line);

    // The stage as the hits have left it; its player and limits are those of its start.
    const Stage& stage() const { return board; }
    Cell player() const { return position; }
    int direction() const { return facing; }
    int moveCount() const { return moves; }
    // Hits made, those that changed nothing included: one solution line each.
    int hitCount() const { return hits; }

    // Whether a hit that changed the board can be taken back: one has been made since the start.
    bool canTakeBack() const { return !before.empty(); }
    // Puts the board, the player's cell and facing, the count of moves and of hits back as they
    // stood before the last hit that changed the board, also one that ended the play. False, and
    // nothing changes, at the start.
    bool takeBack();

    // An arrow press: the player turns to face d, and steps when the cell that way is free.
    PlayerMove press(int d);

    // The hit on the block in front of the player: applied to the board at once, and when it
    // changed the board (plan.changesBoard()), counted as a move and judged. A play that is
    // over takes no more hits.
    HitResult hit();

    // The position now as a stage of its own, to search from here: the player where he stands,
    // the moves left and secondsLeft as its limits.
    Stage positionNow(int secondsLeft) const;

private:
    explicit Play(const Stage& stage) : board(stage), position(stage.player) {}

    // The play as it stood before a hit that changed the board.
    struct Before {
        Board board;
        Cell position;
        int facing;
        int moves;
        int hits;
    };

    Stage board;
    Cell position;
    int facing = DirDown;
    int moves = 0;
    int hits = 0;
    bool ended = false;
    std::vector<Before> before; // the last hit's last
};

} // namespace quandor
