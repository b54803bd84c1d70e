/*
 * Holds the edited stage and changes it in two ways. Edits build a changed copy and pass it to
 * replace, which records the old stage and marks the new one unsaved; opening and showing a line
 * write the stage directly and record nothing. Undo and redo swap the stage with one from the
 * history.
 */
#include "core/editor.h"

#include "core/stageline.h"
#include "core/stagepack.h"

#include <filesystem>
#include <system_error>

namespace quandor {

namespace {

// Two names of one file, or the same name where neither is there.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return error ? a == b : same;
}

} // namespace

void StageEditor::switchOn() {
    history_.clear();
    pack_.reset();
    unsaved_ = false;
    show(blankStageLine());
}

bool StageEditor::show(std::string_view line) {
    direction_ = DirDown;
    const bool shown = parseStageLine(line, stage_) && playerCellFree(stage_);
    if (shown)
        clearOutside(stage_);
    return shown;
}

bool StageEditor::open(std::string_view line, bool read) {
    if (read) {
        history_.clear();
        unsaved_ = false;
    }
    pack_.reset();
    return show(line);
}

bool StageEditor::openFromPack(std::string_view line, PackPlace place) {
    const bool shown = open(line, true);
    // Set only after open, which forgets any pack.
    pack_ = std::move(place);
    return shown;
}

void StageEditor::stageDeleted(const std::string& path, int index, const PackStamp& written) {
    if (!pack_ || !sameFile(path, pack_->path))
        return;
    if (const auto opened = openedAfterDelete(pack_->index, index)) {
        pack_->index = *opened;
        // The delete rewrote the file, so the stamp taken before it no longer matches.
        pack_->stamp = written;
    } else {
        pack_.reset();
    }
}

void StageEditor::saved(const std::string& path) {
    unsaved_ = false;
    if (pack_ && sameFile(path, pack_->path))
        pack_.reset();
}

void StageEditor::savedInPack(PackPlace place) {
    unsaved_ = false;
    pack_ = std::move(place);
}

bool StageEditor::editCell(Cell cell, int step) {
    // Worked on as a copy, so a refused click leaves the stage and its history untouched.
    Stage after = stage_;
    return stepEditedCell(after, cell, step) && replace(after, EditKind::Cell);
}

PlayerMove StageEditor::press(int d) {
    const PlayerMove move = movePlayer(stage_, stage_.player, direction_, d);
    // A turn without a step is no edit: nothing is recorded or marked unsaved.
    direction_ = move.direction;
    if (move.stepped) {
        Stage after = stage_;
        after.player = move.position;
        replace(after, EditKind::Player);
    }
    return move;
}

bool StageEditor::setLimit(EditKind kind, int value) {
    Stage after = stage_;
    (kind == EditKind::TimeLimit ? after.timeLimit : after.moveLimit) = value;
    return replace(after, kind);
}

bool StageEditor::replace(const Stage& after, EditKind kind) {
    // Recording an unchanged stage would add an undo step that shows nothing and would empty the
    // redo list.
    if (after == stage_)
        return false;
    // Must come before the assignment, as the history needs the stage as it stood.
    history_.record(stage_, kind);
    stage_ = after;
    unsaved_ = true;
    return true;
}

bool StageEditor::undo() {
    const auto stage = history_.undo(stage_);
    shownFromHistory(stage);
    return stage.has_value();
}

bool StageEditor::redo() {
    const auto stage = history_.redo(stage_);
    shownFromHistory(stage);
    return stage.has_value();
}

void StageEditor::shownFromHistory(const std::optional<Stage>& stage) {
    if (!stage)
        return;
    stage_ = *stage;
    direction_ = DirDown;
    // Nothing here compares with the saved stage, so undoing back to it also counts as unsaved.
    unsaved_ = true;
}

} // namespace quandor
