// The stage editor's model: the stage being edited, its undo history, the place in a pack the
// stage came from, and whether it has edits not yet saved. The window shows what it holds and
// hands it the user's edits; it never draws or asks.
#pragma once

#include "core/edithistory.h"
#include "core/rules.h"
#include "core/stage.h"
#include "core/stagepack.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quandor {

// A stage's place in a pack file: the file, as the file system names it, the stage's index, and
// what the file held when the stage was opened from it or last written into it.
struct PackPlace {
    std::string path;
    int index = 0;
    PackStamp stamp;
};

class StageEditor {
public:
    // The stage as edited: its size, limits and cells, the player on his start cell.
    const Stage& stage() const { return stage_; }
    // The way the player faces on the board; no part of the stage, and down whenever the stage
    // is shown anew.
    int direction() const { return direction_; }
    void faceDown() { direction_ = DirDown; }
    const std::optional<PackPlace>& pack() const { return pack_; }
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    bool unsaved() const { return unsaved_; }

    // Switching the editor on: the blank 16 x 20 stage, nothing to undo, no pack.
    void switchOn();
    // Shows line as the edited stage. When it does not parse, or the player starts on an occupied
    // cell, false: the fields the line did give keep their new values, the others their old ones,
    // so the stage shown before stays editable. A stage that does parse is the whole board: no
    // cell of the one before stays outside it, unseen but counted by the check.
    bool show(std::string_view line);
    // The first stage of a stage file opened; a file read only in part (read false) keeps the
    // edits to undo. The stage is in no pack any more either way.
    bool open(std::string_view line, bool read);
    // One stage of a pack opened, to be put back in its place.
    bool openFromPack(std::string_view line, PackPlace place);
    void forgetPack() { pack_.reset(); }
    // The stage at index of the pack at path has been deleted, leaving the file as written: the
    // opened stage moves up one place when it came after it, and has no place when it was that
    // stage.
    void stageDeleted(const std::string& path, int index, const PackStamp& written);
    // The stage has been written as the file at path, which is a pack no more when it was the
    // stage's pack.
    void saved(const std::string& path);
    // The stage has been written into its place in a pack.
    void savedInPack(PackPlace place);

    // The edits. Each returns false, and changes nothing, when it would change nothing.
    // A click on a cell (stepEditedCell); refused off the stage and on the player.
    bool editCell(Cell cell, int step);
    // An arrow: the player turns, and steps when the cell that way is free; a step moves the
    // stage's start.
    PlayerMove press(int d);
    bool setLimit(EditKind kind, int value); // MoveLimit or TimeLimit
    // A whole new stage in place of the edited one (the board cleared, a new size).
    bool replace(const Stage& after, EditKind kind);
    bool undo();
    bool redo();

private:
    void shownFromHistory(const std::optional<Stage>& stage);

    Stage stage_;
    int direction_ = DirDown;
    EditHistory history_;
    std::optional<PackPlace> pack_;
    bool unsaved_ = false;
};

} // namespace quandor
