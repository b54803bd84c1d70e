// The keyboard and the on-screen play buttons: turning and stepping the player, and the hit.
#include "window/boardview.h"
#include "window/mainwindow.h"

#include <QKeyEvent>
#include <QMenuBar>

namespace {

// The direction an arrow key faces the player, or -1 for any other key.
int arrowDirection(int key) {
    switch (key) {
    case Qt::Key_Down:
        return quandor::DirDown;
    case Qt::Key_Up:
        return quandor::DirUp;
    case Qt::Key_Left:
        return quandor::DirLeft;
    case Qt::Key_Right:
        return quandor::DirRight;
    default:
        return -1;
    }
}

// The keys the game answers; every other key means nothing to it.
bool isGameKey(int key) {
    return key == Qt::Key_F1 || key == Qt::Key_Space || arrowDirection(key) >= 0;
}

} // namespace

void TfmMainQuandor::FormKeyDown(int key) {
    if (key == Qt::Key_F1)
        mnuSearchforHelpOnClick();
    const int d = arrowDirection(key);
    // The hint's marks stay until the player acts.
    if (d >= 0 || key == Qt::Key_Space)
        FBoardView->MarkCells({});
    if (model.playing()) {
        const quandor::Cell from = model.play()->player();
        if (const auto move = d >= 0 ? model.press(d) : std::nullopt)
            ShowPlayerMove(from, *move);
        else if (key == Qt::Key_Space)
            HitBlock();
        return;
    }
    // The editor places the player with the arrows too, while its stage takes edits; a step
    // moves the stage's start, an edit to be undone.
    if (d < 0 || !StageEditable())
        return;
    const quandor::Cell from = editor.stage().player;
    const quandor::PlayerMove move = editor.press(d);
    if (move.stepped)
        SyncEditorItems();
    ShowPlayerMove(from, move);
}

void TfmMainQuandor::ShowPlayerMove(quandor::Cell from, const quandor::PlayerMove& move) {
    if (move.turned) {
        FBoardView->EraseTile(from.x, from.y);
        FBoardView->DrawTile(from.x, from.y, move.direction);
    }
    if (move.stepped) {
        FBoardView->EraseTile(from.x, from.y);
        FBoardView->DrawTile(move.position.x, move.position.y, move.direction);
    }
}

void TfmMainQuandor::btnUpClick() {
    FormKeyDown(Qt::Key_Up);
}

void TfmMainQuandor::btnLeftClick() {
    FormKeyDown(Qt::Key_Left);
}

void TfmMainQuandor::btnRightClick() {
    FormKeyDown(Qt::Key_Right);
}

void TfmMainQuandor::btnDownClick() {
    FormKeyDown(Qt::Key_Down);
}

void TfmMainQuandor::btnHitClick() {
    FormKeyDown(Qt::Key_Space);
}

// Key preview: the game's keys reach FormKeyDown before any widget of this window sees them,
// and go no further, so they never move the focus or press a button. Modifiers are ignored:
// Shift or Ctrl with an arrow is the arrow. Other keys (Alt for the menus, the Ctrl shortcuts)
// and keys for other windows, such as dialogs, pass untouched.
bool TfmMainQuandor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    const auto* widget = static_cast<QWidget*>(watched);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // While the user walks the menu bar with the keyboard, the arrows are its own.
    if (widget->window() != this || qobject_cast<const QMenuBar*>(widget) || !isGameKey(key))
        return QMainWindow::eventFilter(watched, event);
    FormKeyDown(key);
    return true;
}
