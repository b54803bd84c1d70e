// The editor's undo and redo: the stage as it stood before each edit.
#pragma once

#include "core/stage.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quandor {

enum class EditKind {
    Cell,
    Player,    // a step of the player; the steps of one walk are one edit
    MoveLimit, // the steps of one limit control in a row are one edit
    TimeLimit,
    Size,
    Clear,
    Generated, // a stage made by the generator in place of the edited one
};

class EditHistory {
public:
    // The most edits kept; the oldest go first.
    static constexpr std::size_t MaxEdits = 1000;

    // Notes the stage as it was before an edit of the given kind. An edit of the same walking or
    // stepping kind as the one before it, with no undo or redo between, adds nothing: undo takes
    // the whole run back at once.
    void record(const Stage& before, EditKind kind);
    // The stage to show instead of current, which can then be redone; nothing when there is
    // nothing to undo.
    std::optional<Stage> undo(const Stage& current);
    // The stage to show instead of current, which can then be undone again.
    std::optional<Stage> redo(const Stage& current);
    bool canUndo() const { return !undone_.empty(); }
    bool canRedo() const { return !redone_.empty(); }
    void clear();

private:
    // Takes the last stage of from, leaving current on to.
    std::optional<Stage> step(std::vector<Stage>& from, std::vector<Stage>& to,
                              const Stage& current);

    std::vector<Stage> undone_;   // the oldest first
    std::vector<Stage> redone_;   // the next to redo last
    std::optional<EditKind> run_; // the kind of a run that the next edit of that kind joins
};

} // namespace quandor
