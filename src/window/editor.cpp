// The stage editor: one stage of up to 16 x 20 cells built on the board itself, checked before it
// is played or saved, and opened from or saved to any stage file.
#include "core/rules.h"
#include "core/stageline.h"
#include "window/banner.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/playbuttons.h"
#include "window/scorepanel.h"
#include "window/widgets.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The editor's warning for the first problem of the edited stage. The player stands on a block
// only after Open has read such a stage, which a test play would refuse with the same words.
QString problemText(quandor::StageProblem problem) {
    switch (problem) {
    case quandor::StageProblem::DiamondCount:
        return QStringLiteral("青ダイヤブロックが３つではありません。");
    case quandor::StageProblem::PlayerOnBlock:
        return FormatErrorText;
    case quandor::StageProblem::NoMoveLimit:
        return QStringLiteral("制限手数が指定されていません。");
    case quandor::StageProblem::DeadEndAtStart:
        return QStringLiteral("初期状態で手詰まりです。");
    case quandor::StageProblem::LinedUpAtStart:
        return QStringLiteral("初期状態で１列に揃っています。");
    case quandor::StageProblem::NoTimeLimit:
        return QStringLiteral("制限時間が指定されていません。");
    }
    return {};
}

// The file chosen in one dialog, which each command hands to the other dialog; nothing when the
// user cancels.
std::optional<QString> chooseFile(QFileDialog& dialog, QFileDialog& other) {
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString path = dialog.selectedFiles().value(0);
    other.selectFile(path);
    return path;
}

} // namespace

// ---- Mode and screen

void TfmMainQuandor::mnuStageEditClick() {
    // The game keeps the mode, and the stage list goes with it: no stage of the old one is
    // retried.
    if (!model.toggleEditor())
        return;
    ShowCommands();
    if (model.editorOn()) {
        editor.switchOn();
        ShowEditedStage();
    } else {
        ShowAtRest();
    }
}

void TfmMainQuandor::ShowEditor(const std::string& line) {
    ShowTakenStage(editor.show(line));
}

void TfmMainQuandor::ShowTakenStage(bool shown) {
    // A line that does not parse leaves the stage shown before editable.
    if (!shown)
        ShowError(FormatErrorText);
    ShowEditedStage();
}

void TfmMainQuandor::ShowEditedStage() {
    // The direction is no part of a stage: the player is shown facing down.
    editor.faceDown();
    const quandor::Stage& edited = editor.stage();
    // The board panel takes the size of the stage it shows.
    ClearScreens(edited.rows, edited.cols);
    // A control clamps a limit beyond its range; the field keeps the limit, and it is drawn,
    // until an arrow of the control is clicked.
    FScorePanel->ShowLimit(quandor::EditKind::TimeLimit, edited.timeLimit);
    FScorePanel->ShowLimit(quandor::EditKind::MoveLimit, edited.moveLimit);
    FBoardView->DrawBoard(edited.board, edited.player);
    mnuStageDataOpen->setEnabled(true);
    mnuStageDataSave->setEnabled(true);
    FScorePanel->ShowLimitCaptions(true);
    FPlayButtons->ShowPad(true);
    // No banner is shown in the editor; Start gives the labels their width back.
    FBanner->SetForPlay(false);
    SyncEditorItems();
}

// ---- Editing

bool TfmMainQuandor::StageEditable() const {
    return model.mode() == quandor::Mode::Editor && !checking;
}

void TfmMainQuandor::imgMainMouseDown(Qt::MouseButton button, int x, int y) {
    if (!StageEditable())
        return;
    int step = 0;
    if (button == Qt::LeftButton)
        step = 1;
    else if (button == Qt::RightButton)
        step = -1;
    else
        return;
    // Left of the picture's origin is no cell, though the division would give column 0.
    const quandor::Cell cell{x / CellSize, y / CellSize};
    if (x < 0 || y < 0 || !editor.editCell(cell, step))
        return;
    SyncEditorItems();
    if (const auto sprite = cellSprite(editor.stage().at(cell)))
        FBoardView->DrawTile(cell.x, cell.y, *sprite);
    else
        FBoardView->EraseTile(cell.x, cell.y);
}

void TfmMainQuandor::updSecondClick() {
    SetLimit(quandor::EditKind::TimeLimit, FScorePanel->updSecond->position());
}

void TfmMainQuandor::updCountClick() {
    SetLimit(quandor::EditKind::MoveLimit, FScorePanel->updCount->position());
}

// ---- Validation, open and save

bool TfmMainQuandor::StoreEditedStage() {
    return !WarnOfProblem(quandor::stageProblem(editor.stage()));
}

bool TfmMainQuandor::WarnOfProblem(const std::optional<quandor::StageProblem>& problem) {
    if (problem)
        ShowWarning(problemText(*problem));
    return problem.has_value();
}

std::optional<QString> TfmMainQuandor::ChooseFileToOpen() {
    return chooseFile(OpenDialog(), SaveDialog());
}

std::optional<QString> TfmMainQuandor::ChooseFileToSave() {
    return chooseFile(SaveDialog(), OpenDialog());
}

void TfmMainQuandor::mnuStageDataOpenClick() {
    const auto chosen = ChooseFileToOpen();
    if (!chosen)
        return;
    const QString& path = *chosen;
    // A file that cannot be read has shown its message; the editor shows the stage it had, whose
    // edits can still be undone.
    std::vector<std::string> lines;
    const bool read = LoadStageFile(path, lines);
    ShowTakenStage(editor.open(lines.empty() ? std::string() : lines.front(), read));
}

void TfmMainQuandor::mnuStageDataSaveClick() {
    if (!StoreEditedStage() || !SaveCheckPasses())
        return;
    const auto chosen = ChooseFileToSave();
    if (!chosen)
        return;
    const QString& path = *chosen;
    // A failure has been reported by the writer itself. A pack saved over is a pack no more.
    if (!SaveStageFile(path, {quandor::stageLine(editor.stage())}))
        return;
    editor.saved(QFile::encodeName(path).toStdString());
    SyncEditorItems();
}
