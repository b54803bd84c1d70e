/*
 * Keeps whole stages on two stacks; undo and redo are the same step with the stacks swapped.
 */
#include "core/edithistory.h"

namespace quandor {

void EditHistory::record(const Stage& before, EditKind kind) {
    // A fresh edit starts from the shown stage, so the undone ones no longer follow from it.
    redone_.clear();
    if (run_ == kind)
        return;
    const bool joins =
        kind == EditKind::Player || kind == EditKind::MoveLimit || kind == EditKind::TimeLimit;
    run_ = joins ? std::optional<EditKind>(kind) : std::nullopt;
    if (undone_.size() == MaxEdits)
        undone_.erase(undone_.begin());
    undone_.push_back(before);
}

std::optional<Stage> EditHistory::undo(const Stage& current) {
    return step(undone_, redone_, current);
}

std::optional<Stage> EditHistory::redo(const Stage& current) {
    return step(redone_, undone_, current);
}

std::optional<Stage> EditHistory::step(std::vector<Stage>& from, std::vector<Stage>& to,
                                       const Stage& current) {
    if (from.empty())
        return std::nullopt;
    // Ends the run, so that the next walking or limit step is recorded even if it is of the same
    // kind.
    run_.reset();
    to.push_back(current);
    Stage stage = from.back();
    from.pop_back();
    return stage;
}

void EditHistory::clear() {
    undone_.clear();
    redone_.clear();
    run_.reset();
}

} // namespace quandor
