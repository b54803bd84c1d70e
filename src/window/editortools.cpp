// The editor's tools beyond the mouse and the arrows: undo and redo, emptying the board, the
// stage's size, and limits typed in.
#include "window/mainwindow.h"
#include "window/scorepanel.h"
#include "window/widgets.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QSpinBox>

namespace {

// Asks for the rows and columns of the stage; nothing when the user cancels.
std::optional<QSize> askStageSize(QWidget* parent, const quandor::Stage& stage) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("ｽﾃｰｼﾞの大きさ"));
    auto* rows = new QSpinBox(&dialog);
    rows->setRange(1, quandor::MaxRows);
    rows->setValue(stage.rows);
    auto* cols = new QSpinBox(&dialog);
    cols->setRange(1, quandor::MaxCols);
    cols->setValue(stage.cols);
    auto* buttons = okCancelButtons(dialog);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("縦(1～%1ﾏｽ)").arg(quandor::MaxRows), rows);
    form->addRow(QStringLiteral("横(1～%1ﾏｽ)").arg(quandor::MaxCols), cols);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return QSize(cols->value(), rows->value());
}

// Asks for a limit in the range of its up-down control; nothing when the user cancels.
std::optional<int> askLimit(QWidget* parent, const QString& name, int value) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(name);
    dialog.setLabelText(QStringLiteral("%1を入力して下さい(%2～%3)")
                            .arg(name)
                            .arg(UpDown::Minimum)
                            .arg(UpDown::Maximum));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(UpDown::Minimum, UpDown::Maximum);
    dialog.setIntValue(value);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.intValue();
}

} // namespace

// ---- Noting edits

void TfmMainQuandor::ReplaceEditedStage(const quandor::Stage& after, quandor::EditKind kind) {
    if (editor.replace(after, kind))
        ShowEditedStage();
}

void TfmMainQuandor::SetLimit(quandor::EditKind kind, int value) {
    if (!editor.setLimit(kind, value))
        return;
    SyncEditorItems();
    FScorePanel->ShowLimit(kind, value);
}

void TfmMainQuandor::SyncEditorItems() {
    const bool on = StageEditable();
    for (QAction* item : {mnuStageCheck, mnuClearBoard, mnuStageSize, mnuGenerateStage, mnuPackOpen,
                          mnuPackInsert, mnuPackDelete})
        item->setEnabled(on);
    mnuPackReplace->setEnabled(on && editor.pack());
    mnuUndo->setEnabled(on && editor.canUndo());
    mnuRedo->setEnabled(on && editor.canRedo());
}

// ---- Commands

// Undo or redo: the stage the history gives back takes the place of the one shown.
void TfmMainQuandor::mnuUndoClick() {
    if (StageEditable() && editor.undo())
        ShowEditedStage();
}

void TfmMainQuandor::mnuRedoClick() {
    if (StageEditable() && editor.redo())
        ShowEditedStage();
}

void TfmMainQuandor::mnuClearBoardClick() {
    quandor::Stage cleared = editor.stage();
    cleared.board = {};
    ReplaceEditedStage(cleared, quandor::EditKind::Clear);
}

void TfmMainQuandor::mnuStageSizeClick() {
    const auto size = askStageSize(this, editor.stage());
    if (!size)
        return;
    quandor::Stage resized = editor.stage();
    quandor::resizeStage(resized, size->height(), size->width());
    ReplaceEditedStage(resized, quandor::EditKind::Size);
}

// A double click on a limit's figure lets it be typed.
void TfmMainQuandor::imgScoreDblClick(int x, int y) {
    const auto kind = FScorePanel->LimitAt(x, y);
    if (!StageEditable() || !kind)
        return;
    const bool time = *kind == quandor::EditKind::TimeLimit;
    const QString name = time ? QStringLiteral("制限時間") : QStringLiteral("制限手数");
    const int limit = time ? editor.stage().timeLimit : editor.stage().moveLimit;
    if (const auto value = askLimit(this, name, limit))
        SetLimit(*kind, *value);
}
