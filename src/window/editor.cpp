// The stage editor: one 16 x 20 stage built on the board itself, checked before it is played or
// saved, and opened from or saved to any stage file.
#include "core/stageline.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/widgets.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <algorithm>
#include <initializer_list>

namespace {

// Where the score picture shows the two limits.
constexpr QPoint TimeLimitPos(110, 30);
constexpr QPoint MoveLimitPos(110, 52);

void clearOutside(quandor::Board& board, int rows, int cols) {
    for (int r = 0; r < quandor::MaxRows; ++r)
        for (int c = 0; c < quandor::MaxCols; ++c)
            if (r >= rows || c >= cols)
                board[r][c] = quandor::CellEmpty;
}

QString chosenFile(const QFileDialog& dialog) {
    return dialog.selectedFiles().value(0);
}

} // namespace

// ---- Mode and screen

void TfmMainQuandor::mnuStageEditClick() {
    // The check mark is the mode: there is no other editor flag.
    mnuStageEdit->setChecked(!mnuStageEdit->isChecked());
    const bool on = mnuStageEdit->isChecked();
    mnuStageDataOpen->setEnabled(on);
    mnuStageDataSave->setEnabled(on);
    if (on) {
        memStageData.clear();
        memStageData.append(QString::fromStdString(quandor::blankStageLine()));
        ShowEditor();
    } else {
        mnuGiveUpClick();
    }
}

void TfmMainQuandor::ShowEditor() {
    FStageNo = 0;
    FDirection = quandor::DirDown;
    // A line that does not parse has shown its message; the stage shown before stays editable.
    // A stage that does parse is the whole board: no cell of the stage shown before stays
    // outside it, unseen but counted by the validation.
    if (ParseStage())
        clearOutside(FBoard, FRows, FCols);
    // The board panel takes the size of the stage it shows.
    ClearScreens();
    DrawNumber(TimeLimitPos.x(), TimeLimitPos.y(), FTimeLimit);
    DrawNumber(MoveLimitPos.x(), MoveLimitPos.y(), FMoveLimit);
    DrawBoard();
    mnuStageDataOpen->setEnabled(true);
    mnuStageDataSave->setEnabled(true);
    // A control clamps a limit beyond its range; the field keeps the limit, and it is drawn,
    // until an arrow of the control is clicked.
    updSecond->setPosition(FTimeLimit);
    updCount->setPosition(FMoveLimit);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{updSecond, updCount, lblTitle2, lblTitle3, pnlPlay})
        widget->show();
    // No banner is shown in the editor; Start gives the labels their width back.
    for (QLabel* label : {lblMessageF, lblMessageB})
        label->resize(0, label->height());
}

// ---- Editing

void TfmMainQuandor::imgMainMouseDown(Qt::MouseButton button, int x, int y) {
    if (!mnuStageEdit->isChecked() || FPlaying)
        return;
    int step = 0;
    if (button == Qt::LeftButton)
        step = 1;
    else if (button == Qt::RightButton)
        step = -1;
    else
        return;
    const quandor::Cell cell{x / CellSize, y / CellSize};
    if (x < 0 || y < 0 || !quandor::insideStage(cell, quandor::MaxRows, quandor::MaxCols))
        return;
    if (cell == quandor::Cell{FPlayerX, FPlayerY})
        return;

    // Left steps empty, block, diamond, empty; right the other way. An obstacle without picture
    // from a stage file is taken as empty, so one click turns it into a block or a diamond.
    int& value = FBoard[cell.y][cell.x];
    const int from =
        value >= quandor::CellEmpty && value <= quandor::CellDiamond ? value : quandor::CellEmpty;
    value = (from + step + 3) % 3;

    if (value == quandor::CellEmpty)
        EraseTile(cell.x, cell.y);
    else
        DrawTile(cell.x, cell.y, value == quandor::CellBlock ? SprBlock : SprDiamond);
}

void TfmMainQuandor::updSecondClick() {
    FTimeLimit = updSecond->position();
    DrawNumber(TimeLimitPos.x(), TimeLimitPos.y(), FTimeLimit);
}

void TfmMainQuandor::updCountClick() {
    FMoveLimit = updCount->position();
    DrawNumber(MoveLimitPos.x(), MoveLimitPos.y(), FMoveLimit);
}

// ---- Validation, open and save

bool TfmMainQuandor::StoreEditedStage() {
    // The whole array counts, also cells outside a smaller stage opened from a file: the stored
    // stage is always 16 x 20.
    int diamonds = 0;
    for (const auto& row : FBoard)
        diamonds += static_cast<int>(std::count(row.begin(), row.end(), quandor::CellDiamond));
    if (diamonds != 3) {
        ShowWarning(QStringLiteral("青ダイヤブロックが３つではありません。"));
        return false;
    }
    // Checked before the board, because a move limit of 0 would otherwise be reported as a dead
    // end of a board that is fine.
    if (FMoveLimit == 0) {
        ShowWarning(QStringLiteral("制限手数が指定されていません。"));
        return false;
    }
    // The board is judged as it stands before the first move.
    FMoveCount = 0;
    bool won = false;
    if (!CheckBoard(won)) {
        ShowWarning(QStringLiteral("初期状態で手詰まりです。"));
        return false;
    }
    if (won) {
        ShowWarning(QStringLiteral("初期状態で１列に揃っています。"));
        return false;
    }
    if (FTimeLimit == 0) {
        ShowWarning(QStringLiteral("制限時間が指定されていません。"));
        return false;
    }
    memStageData.clear();
    memStageData.append(QString::fromStdString(
        quandor::editorStageLine(FPlayerY, FPlayerX, FMoveLimit, FTimeLimit, FBoard)));
    return true;
}

void TfmMainQuandor::mnuStageDataOpenClick() {
    if (OpenDialog().exec() != QDialog::Accepted)
        return;
    const QString path = chosenFile(*dlgOpen);
    SaveDialog().selectFile(path);
    // A file that cannot be read has shown its message; the editor shows the stage it had.
    LoadStageFile(path);
    ShowEditor();
}

void TfmMainQuandor::mnuStageDataSaveClick() {
    if (!StoreEditedStage())
        return;
    if (SaveDialog().exec() != QDialog::Accepted)
        return;
    const QString path = chosenFile(*dlgSave);
    OpenDialog().selectFile(path);
    // A failure has been reported by the writer itself.
    SaveStageFile(path);
}
