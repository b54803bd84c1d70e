// The hit: the block in front of the player flies or breaks, animated cell by cell on the board,
// and a hit that changed the board is counted and judged: dead end, play on, or stage cleared.
#include "core/rules.h"
#include "window/common.h"
#include "window/countlist.h"
#include "window/mainwindow.h"
#include "window/seam.h"
#include "window/widgets.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>

namespace {

// The pace of the animations and how long each ending stays in view.
constexpr int FlightStepMs = 5;
constexpr int BreakFrameMs = 10;
constexpr int DeadEndMs = 500;
constexpr int StageClearedMs = 700;
constexpr int AllClearedMs = 1500;

// Every ending of a play goes through give-up; FPlaying goes false first so that give-up adds
// no banner of its own to the one just shown.
void endPlay(TfmMainQuandor& w) {
    w.FPlaying = false;
    w.mnuGiveUpClick();
}

void stageCleared(TfmMainQuandor& w) {
    w.stbPanel0->clear();
    // Stopped before the dialog, so no time runs out behind it.
    w.timSecond->stop();
    const bool testPlay = w.mnuStageEdit->isChecked();
    if (testPlay || w.FMoveCount < w.FMoveLimit)
        w.ShowSolutionList();

    if (w.FStageNo < w.memStageData.count() - 1) {
        w.ShowBanner(QStringLiteral("ステージ %1 クリア!!").arg(w.FStageNo + 1), StageClearedMs);
        ++w.FStageNo;
        // Assigned, not raised: clearing an earlier stage chosen at Start lowers it again.
        w.FReachedStageNo = w.FStageNo;
        w.StartStage();
        return;
    }
    if (!testPlay)
        w.ShowBanner(QStringLiteral("全ステージクリア!!"), AllClearedMs);
    endPlay(w);
}

// A hit that changed the board is a move: count it, then judge the new position.
void judgeMove(TfmMainQuandor& w) {
    ++w.FMoveCount;
    w.DrawNumber(66, 52, w.FMoveCount);
    bool won = false;
    if (!w.CheckBoard(won)) {
        w.ShowBanner(QStringLiteral("手詰まりです!!"), DeadEndMs);
        endPlay(w);
    } else if (won) {
        stageCleared(w);
    }
}

} // namespace

void TfmMainQuandor::HitBlock(int x, int y) {
    const quandor::Cell player{FPlayerX, FPlayerY};
    const quandor::HitPlan plan = quandor::planHit(FBoard, FRows, FCols, player, FDirection);
    if (plan.kind == quandor::HitKind::None)
        return;
    Q_ASSERT((plan.target == quandor::Cell{x, y})); // the cell in front of the player

    // Written before the animation, and also for a diamond that cannot move.
    memCountList.append(
        QString::fromStdString(quandor::solutionLine(player, FDirection, plan.kind)));
    if (plan.kind == quandor::HitKind::Break) {
        BreakBlock(x, y);
    } else {
        quandor::Cell from = plan.target;
        for (int step = 1; step <= plan.distance; ++step) {
            const quandor::Cell to = plan.flightCell(step);
            MoveBlock(to.x, to.y, from.x, from.y);
            from = to;
        }
    }
    if (plan.changesBoard())
        judgeMove(*this);
}

void TfmMainQuandor::MoveBlock(int toX, int toY, int fromX, int fromY) {
    const int value = FBoard[fromY][fromX];
    FBoard[toY][toX] = value;
    FBoard[fromY][fromX] = quandor::CellEmpty;
    EraseTile(fromX, fromY);
    // An obstacle without picture flies unseen.
    if (value == quandor::CellBlock)
        DrawTile(toX, toY, SprBlock);
    else if (value == quandor::CellDiamond)
        DrawTile(toX, toY, SprDiamond);
    // The wait blocks the event loop, so each step must reach the screen before it.
    seam.repaintNow(*imgMain);
    seam.wait(FlightStepMs);
}

void TfmMainQuandor::BreakBlock(int x, int y) {
    for (int sprite = SprBreakFirst; sprite < SprBreakFirst + BreakFrames; ++sprite) {
        DrawTile(x, y, sprite);
        seam.repaintNow(*imgMain);
        seam.wait(BreakFrameMs);
    }
    FBoard[y][x] = quandor::CellEmpty;
    EraseTile(x, y);
}

bool TfmMainQuandor::CheckBoard(bool& won) {
    return quandor::checkBoard(FBoard, FRows, FCols, FMoveCount, FMoveLimit, won);
}

// The hits of the stage, shown modally until the user closes the dialog.
void TfmMainQuandor::ShowSolutionList() {
    auto dialog = std::make_unique<TfmCountList>(this); // also becomes fmCountList
    dialog->memMain->setPlainText(memCountList.lines().join(QLatin1Char('\n')));
    dialog->exec();
    dialog.reset();
    seam.settle(); // the banners that follow block the event loop
}
