// The commands of the main window and the flow of a play: window creation, Start, Give up,
// Pause, About, Help and Exit, and the setting up of each stage.
#include "core/board.h"
#include "core/stageline.h"
#include "window/common.h"
#include "window/helpwindow.h"
#include "window/mainwindow.h"
#include "window/seam.h"
#include "window/widgets.h"

#include <QAction>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <optional>
#include <string>

namespace {

constexpr int BannerWidth = 450;

// Decimal digits with an optional sign; blanks and other notations are not a number.
std::optional<int> stageNumberFrom(const QString& text) {
    const std::string digits = text.toStdString();
    return quandor::lineField(digits, 1, static_cast<int>(digits.size()));
}

// Asks for the stage to begin at, among those reached in this run. A wrong entry brings the
// same question back, showing that entry. False when the user cancels.
bool askStageNo(TfmMainQuandor& w, Seam& seam) {
    QString input = QStringLiteral("1");
    for (;;) {
        seam.beep();
        QInputDialog dialog(&w);
        dialog.setWindowTitle(QStringLiteral("ステージの選択"));
        dialog.setLabelText(
            QStringLiteral("ステージ番号を入力して下さい(1～%1)").arg(w.FReachedStageNo + 1));
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(input);
        dialog.findChild<QLineEdit*>()->setMaxLength(255);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("キャンセル"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        input = dialog.textValue();
        const auto number = stageNumberFrom(input);
        if (number && *number >= 1 && *number <= w.FReachedStageNo + 1) {
            w.FStageNo = *number - 1;
            return true;
        }
    }
}

} // namespace

// ---- Window creation

void TfmMainQuandor::FormCreate() {
    setWindowTitle(QString::fromUtf8(AppTitle));
    FReachedStageNo = 0;
    // The editor item inverts its own check mark, so this leaves editor mode off.
    mnuStageEdit->setChecked(true);
    mnuStageEditClick();
    mnuGiveUpClick();
    SyncButtons();
}

// ---- Start and the stages of a play

void TfmMainQuandor::mnuStartClick() {
    FStageNo = 0;
    if (mnuStageEdit->isChecked()) {
        if (!StoreEditedStage())
            return;
    } else {
        if (FReachedStageNo > 0 && !askStageNo(*this, seam))
            return;
        lblTitle1->show();
        if (!LoadStageFile(StageFilePath()))
            return;
    }

    FPlaying = true;
    mnuStageEdit->setEnabled(false);
    mnuStageDataOpen->setEnabled(false);
    mnuStageDataSave->setEnabled(false);
    mnuStart->setEnabled(false);
    mnuPause->setEnabled(true);
    mnuGiveUp->setEnabled(true);
    SyncButtons();
    lblTitle2->show();
    lblTitle3->show();
    updSecond->hide();
    updCount->hide();
    pnlPlay->show();
    lblMessageF->resize(BannerWidth, lblMessageF->height());
    lblMessageB->resize(BannerWidth, lblMessageB->height());
    StartStage();
}

void TfmMainQuandor::StartStage() {
    FDirection = quandor::DirDown;
    FElapsed = 0;
    FMoveCount = 0;
    if (!ParseStage()) {
        FPlaying = false;
        mnuGiveUpClick();
        return;
    }
    ClearScreens();
    if (FStageNo > 0)
        ShowBanner(QString(), 200);

    const bool testPlay = mnuStageEdit->isChecked();
    if (!testPlay)
        DrawNumber(110, 8, FStageNo + 1);
    DrawNumber(66, 30, 0);
    DrawSlash(99, 30);
    DrawNumber(110, 30, FTimeLimit);
    DrawNumber(66, 52, 0);
    DrawSlash(99, 52);
    DrawNumber(110, 52, FMoveLimit);

    ShowBanner(testPlay ? QStringLiteral("テストプレイスタート!!")
                        : QStringLiteral("ステージ %1 スタート!!").arg(FStageNo + 1),
               1000);
    ClearBanner();
    stbPanel0->clear();
    memCountList.clear();
    DrawBoard();
    // Counted from here, so that the banners do not eat into the time limit.
    StartClock();
}

// ---- Give up: the one way back from every play

void TfmMainQuandor::mnuGiveUpClick() {
    if (FPlaying)
        ShowBanner(QStringLiteral("ギブアップ!!"), 500);
    FPlaying = false;
    timSecond->stop();

    mnuStageEdit->setEnabled(true);
    mnuStart->setEnabled(true);
    mnuPause->setEnabled(false);
    mnuGiveUp->setEnabled(false);
    SyncButtons();
    lblTitle1->hide();
    lblTitle2->hide();
    lblTitle3->hide();
    updSecond->hide();
    updCount->hide();
    pnlPlay->hide();
    ClearBanner();
    stbPanel0->clear();

    FRows = quandor::MaxRows;
    FCols = quandor::MaxCols;
    ClearScreens();
    if (mnuStageEdit->isChecked())
        ShowEditor();
}

void TfmMainQuandor::SyncButtons() {
    btnStart->setEnabled(mnuStart->isEnabled());
    btnPause->setEnabled(mnuPause->isEnabled());
    btnGiveUp->setEnabled(mnuGiveUp->isEnabled());
}

// ---- Pause, About, Help, Exit

void TfmMainQuandor::mnuPauseClick() {
    if (mnuPause->isChecked()) {
        pnlMain->show();
        ResumeClock();
    } else {
        SuspendClock();
        pnlMain->hide();
    }
    mnuPause->setChecked(!mnuPause->isChecked());
    mnuGiveUp->setEnabled(!mnuPause->isChecked());
    SyncButtons();
    SyncBoardLabels();
}

void TfmMainQuandor::mnuAboutClick() {
    // While the box is open the board is hidden, as in a pause, and the time does not count.
    const bool holdPlay = !mnuPause->isChecked() && FPlaying;
    if (holdPlay) {
        pnlMain->hide();
        SyncBoardLabels();
        SuspendClock();
    }

    const QString version = QLocale().toString(AppVersion / 100.0, 'f', 2);
    QMessageBox box(QMessageBox::Information, QStringLiteral("情報"),
                    QStringLiteral("%1 Ver %2\n\n%3")
                        .arg(QString::fromUtf8(AppTitle), version, QString::fromUtf8(AppCopyright)),
                    QMessageBox::Ok, this);
    box.exec();

    if (holdPlay) {
        pnlMain->show();
        SyncBoardLabels();
        ResumeClock();
    }
}

void TfmMainQuandor::mnuSearchforHelpOnClick() {
    showHelp(this);
}

void TfmMainQuandor::mnuExitClick() {
    close();
}
