// The hit: the block in front of the player flies or breaks, animated cell by cell on the board,
// and a hit that changed the board is counted and judged: dead end, play on, or stage cleared.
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

// The pace of the animations.
constexpr int FlightStepMs = 5;
constexpr int BreakFrameMs = 10;

void stageCleared(TfmMainQuandor& w, bool solutionListDue) {
    if (w.play.hintUsed)
        w.memCountList.append(QStringLiteral("（ヒントを使用）"));
    w.stbPanel0->clear();
    // Stopped before the dialog, so no time runs out behind it.
    w.timSecond->stop();
    if (solutionListDue)
        w.ShowSolutionList();
    const bool testPlay = w.mnuStageEdit->isChecked();
    if (w.play.hasNextStage()) {
        w.ShowBanner(QStringLiteral("ステージ %1 クリア!!").arg(w.play.stageNo + 1),
                     StageClearedBannerMs);
        w.play.nextStage();
        w.StartStage();
        return;
    }
    if (!testPlay)
        w.ShowBanner(QStringLiteral("全ステージクリア!!"), AllClearedBannerMs);
    // Ended first, so that give-up adds no banner of its own to the one just shown.
    w.play.playing = false;
    w.mnuGiveUpClick();
}

} // namespace

void TfmMainQuandor::HitBlock() {
    const quandor::HitResult hit = play.hit(mnuStageEdit->isChecked());
    const quandor::HitPlan& plan = hit.plan;
    if (plan.kind == quandor::HitKind::None)
        return;

    // Written before the animation, and also for a diamond that cannot move.
    memCountList.append(QString::fromStdString(hit.solutionLine));
    if (plan.kind == quandor::HitKind::Break) {
        BreakBlock(plan.target.x, plan.target.y);
    } else if (plan.distance > 0) {
        // The play has already moved the block to the end of its flight.
        const quandor::Cell end = plan.flightCell(plan.distance);
        const int value = play.stage.at(end);
        quandor::Cell from = plan.target;
        for (int step = 1; step <= plan.distance; ++step) {
            const quandor::Cell to = plan.flightCell(step);
            MoveBlock(to.x, to.y, from.x, from.y, value);
            from = to;
        }
    }
    if (!plan.changesBoard())
        return;
    DrawNumber(MoveCountPos, play.moveCount);
    if (hit.outcome == quandor::Outcome::DeadEnd) {
        ShowBanner(QStringLiteral("手詰まりです!!"), DeadEndBannerMs);
        mnuGiveUpClick(); // the play has ended: no give-up banner
    } else if (hit.outcome == quandor::Outcome::Cleared) {
        stageCleared(*this, hit.solutionListDue);
    }
}

void TfmMainQuandor::MoveBlock(int toX, int toY, int fromX, int fromY, int value) {
    EraseTile(fromX, fromY);
    // An obstacle without picture flies unseen.
    if (const auto sprite = cellSprite(value))
        DrawTile(toX, toY, *sprite);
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
    EraseTile(x, y);
}

// The hits of the stage, shown modally until the user closes the dialog.
void TfmMainQuandor::ShowSolutionList() {
    ShowSolutionList(memCountList.lines());
}

void TfmMainQuandor::ShowSolutionList(const QStringList& lines) {
    auto dialog = std::make_unique<TfmCountList>(this); // also becomes fmCountList
    dialog->memMain->setPlainText(lines.join(QLatin1Char('\n')));
    dialog->exec();
    dialog.reset();
    seam.settle(); // the banners that follow block the event loop
}
