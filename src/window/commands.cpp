// The commands of the main window and the flow of a play: window creation, Start, Retry, Give up,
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
            QStringLiteral("ステージ番号を入力して下さい(1～%1)").arg(w.play.reachedStageNo + 1));
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(input);
        dialog.findChild<QLineEdit*>()->setMaxLength(255);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("キャンセル"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        input = dialog.textValue();
        if (const auto number = stageNumberFrom(input); number && w.play.chooseStage(*number))
            return true;
    }
}

} // namespace

// ---- Window creation

void TfmMainQuandor::FormCreate() {
    setWindowTitle(QString::fromUtf8(AppTitle));
    play.reachedStageNo = 0;
    // The editor item inverts its own check mark, so this leaves editor mode off.
    mnuStageEdit->setChecked(true);
    mnuStageEditClick();
    mnuGiveUpClick();
    SyncButtons();
}

// ---- Start and the stages of a play

void TfmMainQuandor::mnuStartClick() {
    play.stageNo = 0;
    if (mnuStageEdit->isChecked()) {
        if (!StoreEditedStage())
            return;
    } else {
        TakeHandedStageFile();
        if (play.reachedStageNo > 0 && !askStageNo(*this, seam))
            return;
        lblTitle1->show();
        if (!LoadStageFile(StageFilePath()))
            return;
    }
    EnterPlay();
    StartStage();
}

// Retry: the stage on the board, or the one a dead end, a time-out or giving up has just ended,
// from its start, like a Start without the question.
void TfmMainQuandor::mnuRetryClick() {
    const bool wasPlaying = play.playing;
    if (!play.retry())
        return;
    timSecond->stop();
    if (!wasPlaying) {
        if (mnuStageEdit->isChecked()) {
            // The editor's stage: the one that ended, or what the user has made of it since.
            if (!StoreEditedStage())
                return;
        } else {
            lblTitle1->show();
        }
        EnterPlay();
    }
    StartStage();
}

void TfmMainQuandor::EnterPlay() {
    play.playing = true;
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
}

void TfmMainQuandor::StartStage() {
    if (!ParseStage()) {
        play.playing = false; // no give-up banner
        mnuGiveUpClick();
        return;
    }
    ClearScreens();
    if (play.stageNo > 0)
        ShowBanner(QString(), BlankBannerMs);

    const bool testPlay = mnuStageEdit->isChecked();
    if (!testPlay)
        DrawNumber(StageNoPos, play.stageNo + 1);
    DrawNumber(ElapsedPos, 0);
    DrawSlash(TimeSlashPos);
    DrawNumber(TimeLimitPos, play.stage.timeLimit);
    DrawNumber(MoveCountPos, 0);
    DrawSlash(MoveSlashPos);
    DrawNumber(MoveLimitPos, play.stage.moveLimit);

    ShowBanner(testPlay ? QStringLiteral("テストプレイスタート!!")
                        : QStringLiteral("ステージ %1 スタート!!").arg(play.stageNo + 1),
               StartBannerMs);
    ClearBanner();
    stbPanel0->clear();
    memCountList.clear();
    DrawBoard();
    // Counted from here, so that the banners do not eat into the time limit.
    StartClock();
}

// ---- Give up: the one way back from every play

void TfmMainQuandor::mnuGiveUpClick() {
    // A play that ended by itself has shown its own banner.
    if (play.playing)
        ShowBanner(QStringLiteral("ギブアップ!!"), GiveUpBannerMs);
    play.giveUp();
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

    ClearScreens();
    if (mnuStageEdit->isChecked())
        ShowEditor();
}

void TfmMainQuandor::SyncButtons() {
    btnStart->setEnabled(mnuStart->isEnabled());
    btnPause->setEnabled(mnuPause->isEnabled());
    btnGiveUp->setEnabled(mnuGiveUp->isEnabled());
    // Retry and Hint have no buttons: Retry follows the play, and a hint is there whenever
    // giving up is, during a play and not paused.
    mnuRetry->setEnabled(play.canRetry());
    mnuHint->setEnabled(mnuGiveUp->isEnabled());
}

// ---- Pause, About, Help, Exit

void TfmMainQuandor::mnuPauseClick() {
    if (play.paused) {
        pnlMain->show();
        ResumeClock();
    } else {
        SuspendClock();
        pnlMain->hide();
    }
    play.paused = !play.paused;
    mnuPause->setChecked(play.paused);
    mnuGiveUp->setEnabled(!play.paused);
    SyncButtons();
    SyncBoardLabels();
}

void TfmMainQuandor::mnuAboutClick() {
    // While the box is open the board is hidden, as in a pause, and the time does not count.
    const bool holdPlay = !play.paused && play.playing;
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
