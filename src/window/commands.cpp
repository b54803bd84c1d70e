// The commands of the main window and the flow of a play: window creation, Start, Retry, Give up,
// Pause, About, Help and Exit, and the setting up of each stage.
#include "core/stageline.h"
#include "window/banner.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/helpwindow.h"
#include "window/mainwindow.h"
#include "window/playbuttons.h"
#include "window/scorepanel.h"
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

// Decimal digits with an optional sign; blanks and other notations are not a number.
std::optional<int> stageNumberFrom(const QString& text) {
    const std::string digits = text.toStdString();
    return quandor::lineField(digits, 1, static_cast<int>(digits.size()));
}

// Asks for the stage to begin at, among those reached in this run. A wrong entry brings the
// same question back, showing that entry. Nothing when the user cancels.
std::optional<int> askStageNumber(TfmMainQuandor& w, Seam& seam) {
    QString input = QStringLiteral("1");
    for (;;) {
        seam.beep();
        QInputDialog dialog(&w);
        dialog.setWindowTitle(QStringLiteral("ステージの選択"));
        dialog.setLabelText(QStringLiteral("ステージ番号を入力して下さい(1～%1)")
                                .arg(w.game().reachedStageNo() + 1));
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(input);
        dialog.findChild<QLineEdit*>()->setMaxLength(255);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("キャンセル"));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        input = dialog.textValue();
        if (const auto number = stageNumberFrom(input); number && w.game().canChooseStage(*number))
            return number;
    }
}

} // namespace

// ---- Window creation

void TfmMainQuandor::FormCreate() {
    setWindowTitle(QString::fromUtf8(AppTitle));
    ShowAtRest();
}

// ---- Start and the stages of a play

void TfmMainQuandor::mnuStartClick() {
    if (model.editorOn()) {
        ShowStageStart(model.startTestPlay(editor.stage()));
        return;
    }
    // A handed file is Start's once it has been read: one that cannot be read leaves the file
    // played before, and the stages reached in it.
    const bool handed = !FNextStageFile.empty();
    int number = 1;
    if (!handed && model.reachedStageNo() > 0) {
        const auto chosen = askStageNumber(*this, seam);
        if (!chosen)
            return;
        number = *chosen;
    }
    FScorePanel->ShowStageCaption(true);
    std::vector<std::string> stages;
    if (!LoadStageFile(handed ? FNextStageFile : StageFilePath(), stages)) {
        FNextStageFile.clear();
        return;
    }
    TakeHandedStageFile();
    ShowStageStart(model.start(std::move(stages), number));
}

// Retry: the stage on the board, or the one a dead end, a time-out or giving up has just ended,
// from its start, like a Start without the question; in the editor, the editor's stage as it is
// now.
void TfmMainQuandor::mnuRetryClick() {
    const bool fromIdle = model.mode() == quandor::Mode::Idle;
    const quandor::StageStart start = model.retry(editor.stage());
    if (fromIdle && start.started() && model.stageNumberShown())
        FScorePanel->ShowStageCaption(true);
    ShowStageStart(start);
}

void TfmMainQuandor::ShowStageStart(const quandor::StageStart& start) {
    switch (start.kind) {
    case quandor::StageStart::Kind::Refused:
        return;
    case quandor::StageStart::Kind::Problem:
        WarnOfProblem(start.problem);
        return;
    case quandor::StageStart::Kind::Started:
        EnterPlay();
        StartStage();
        return;
    case quandor::StageStart::Kind::Unplayable:
        // The play ends at once, without the give-up banner.
        EnterPlay();
        ShowError(FormatErrorText);
        ShowAtRest();
        return;
    }
}

void TfmMainQuandor::EnterPlay() {
    ShowCommands();
    FScorePanel->ShowLimitCaptions(false);
    FPlayButtons->ShowPad(true);
    FBanner->SetForPlay(true);
}

void TfmMainQuandor::StartStage() {
    const quandor::Play& play = *model.play();
    const quandor::Stage& stage = play.stage();
    ClearScreens(stage.rows, stage.cols);
    if (model.stageNo() > 0)
        FBanner->ShowBanner(QString(), BlankBannerMs);

    DrawScore();

    const bool testPlay = model.mode() == quandor::Mode::TestPlay;
    FBanner->ShowBanner(testPlay ? QStringLiteral("テストプレイスタート!!")
                        : model.randomPlay()
                            ? QStringLiteral("ランダムステージスタート!!")
                            : QStringLiteral("ステージ %1 スタート!!").arg(model.stageNo() + 1),
                        StartBannerMs);
    FBanner->ClearBanner();
    stbPanel0->clear();
    FBoardView->DrawBoard(stage.board, play.player());
    // Counted from here, so that the banners do not eat into the time limit.
    model.startClock(seam.nowMs());
    ShowCommands();
}

void TfmMainQuandor::DrawScore() {
    const quandor::Play& play = *model.play();
    FScorePanel->ShowFigures(
        {model.stageNumberShown() ? std::optional(model.stageNo() + 1) : std::nullopt,
         model.elapsed(), play.stage().timeLimit, play.moveCount(), play.stage().moveLimit});
}

// ---- Give up, and the window at rest after every play

void TfmMainQuandor::mnuGiveUpClick() {
    if (model.giveUp())
        FBanner->ShowBanner(QStringLiteral("ギブアップ!!"), GiveUpBannerMs);
    ShowAtRest();
}

void TfmMainQuandor::ShowAtRest() {
    ShowCommands();
    FScorePanel->ShowAtRest();
    FPlayButtons->ShowPad(false);
    FBanner->ClearBanner();
    stbPanel0->clear();

    ClearScreens(quandor::MaxRows, quandor::MaxCols);
    if (model.mode() == quandor::Mode::Editor)
        ShowEditedStage();
}

void TfmMainQuandor::ShowCommands() {
    const bool playing = model.playing();
    mnuStageEdit->setEnabled(!playing);
    mnuStageEdit->setChecked(model.editorOn());
    mnuStageDataOpen->setEnabled(model.mode() == quandor::Mode::Editor);
    mnuStageDataSave->setEnabled(model.mode() == quandor::Mode::Editor);
    mnuStart->setEnabled(!playing);
    mnuPause->setEnabled(playing);
    mnuPause->setChecked(model.pauseMarked());
    mnuGiveUp->setEnabled(playing && !model.paused());
    SyncButtons();
    // The timer runs exactly while the stage's clock does.
    if (!model.clockRunning())
        timSecond->stop();
    else if (!timSecond->isActive())
        timSecond->start();
}

void TfmMainQuandor::SyncButtons() {
    FPlayButtons->Enable(mnuStart->isEnabled(), mnuPause->isEnabled(), mnuGiveUp->isEnabled());
    // Retry, take-back and Hint have no buttons: Retry and take-back follow the play, and a hint
    // is there whenever giving up is, during a play and not paused.
    mnuRetry->setEnabled(model.canRetry());
    mnuTakeBack->setEnabled(model.canTakeBack());
    mnuRandomStage->setEnabled(model.canStartRandom());
    // In the editor without a play Ctrl+Z stays the undo of its edits; a dead end of a test play
    // is taken back from the menu there.
    mnuTakeBack->setShortcut(model.mode() == quandor::Mode::Editor
                                 ? QKeySequence()
                                 : QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuHint->setEnabled(mnuGiveUp->isEnabled());
    // A solution is shown for the stage Retry would start, as it was played.
    mnuWatchSolution->setEnabled(model.canRetry());
}

// ---- Pause, About, Help, Exit

void TfmMainQuandor::mnuPauseClick() {
    const quandor::PauseChange change = model.togglePause(seam.nowMs());
    if (change == quandor::PauseChange::Refused)
        return;
    FBoardView->SetShown(change == quandor::PauseChange::Resumed);
    ShowCommands();
}

void TfmMainQuandor::mnuAboutClick() {
    // While the box is open the board is hidden, as in a pause, and the time does not count.
    const bool held = model.holdClock(seam.nowMs());
    if (held) {
        FBoardView->SetShown(false);
        ShowCommands();
    }

    const QString version = QLocale().toString(AppVersion / 100.0, 'f', 2);
    showMessage(this, QMessageBox::Information, QStringLiteral("情報"),
                QStringLiteral("%1 Ver %2\n\n%3")
                    .arg(QString::fromUtf8(AppTitle), version, QString::fromUtf8(AppCopyright)));

    if (held) {
        FBoardView->SetShown(true);
        model.releaseClock(seam.nowMs());
        ShowCommands();
    }
}

void TfmMainQuandor::mnuSearchforHelpOnClick() {
    showHelp(this);
}

void TfmMainQuandor::mnuExitClick() {
    close();
}
