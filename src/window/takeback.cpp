// Taking back a hit: the play goes on from before its last hit, also after a dead end.
#include "window/boardview.h"
#include "window/mainwindow.h"
#include "window/scorepanel.h"
#include "window/seam.h"

#include <QAction>

void TfmMainQuandor::mnuTakeBackClick() {
    const quandor::TakeBack taken = model.takeBack(seam.nowMs());
    if (taken == quandor::TakeBack::Refused)
        return;
    if (taken == quandor::TakeBack::PlayResumed) {
        // The dead end had put the window at rest: the play's panels come back, with no banner.
        EnterPlay();
        FScorePanel->ShowStageCaption(model.stageNumberShown());
    }
    const quandor::Play& play = *model.play();
    const quandor::Stage& stage = play.stage();
    ClearScreens(stage.rows, stage.cols);
    DrawScore();
    FBoardView->DrawBoard(stage.board, play.player());
    FBoardView->DrawTile(play.player().x, play.player().y,
                         play.direction()); // facing as before the hit
    ShowCommands();
}
