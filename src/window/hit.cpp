// The hit: the block in front of the player flies or breaks, animated cell by cell on the board,
// and a hit that changed the board is counted and judged: dead end, play on, or stage cleared.
#include "window/banner.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/countlist.h"
#include "window/mainwindow.h"
#include "window/scorepanel.h"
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

} // namespace

void TfmMainQuandor::HitBlock() {
    const quandor::GameHit result = model.hit();
    if (result.outcome == quandor::HitOutcome::Nothing)
        return;
    // Nothing is taken back while the hit is being shown.
    mnuTakeBack->setEnabled(false);
    const quandor::HitPlan& plan = result.hit.plan;
    ShowHit(plan, model.play()->stage().board);
    if (plan.changesBoard()) {
        FScorePanel->ShowMoveCount(model.play()->moveCount());
        ShowHitOutcome(result);
    }
    SyncButtons();
}

void TfmMainQuandor::ShowHit(const quandor::HitPlan& plan, const quandor::Board& after) {
    if (plan.kind == quandor::HitKind::Break) {
        BreakBlock(plan.target.x, plan.target.y);
        return;
    }
    if (plan.distance == 0)
        return;
    // The block is already at the end of its flight on the board the hit left.
    const quandor::Cell end = plan.flightCell(plan.distance);
    const int value = after[end.y][end.x];
    quandor::Cell from = plan.target;
    for (int step = 1; step <= plan.distance; ++step) {
        const quandor::Cell to = plan.flightCell(step);
        MoveBlock(to.x, to.y, from.x, from.y, value);
        from = to;
    }
}

void TfmMainQuandor::ShowHitOutcome(const quandor::GameHit& hit) {
    switch (hit.outcome) {
    case quandor::HitOutcome::Nothing:
    case quandor::HitOutcome::PlayOn:
        return;
    case quandor::HitOutcome::DeadEnd:
        FBanner->ShowBanner(QStringLiteral("手詰まりです!!"), DeadEndBannerMs);
        ShowAtRest();
        return;
    case quandor::HitOutcome::StageCleared:
    case quandor::HitOutcome::AllCleared:
    case quandor::HitOutcome::TestPlayCleared:
    case quandor::HitOutcome::RandomCleared:
        break;
    }
    stbPanel0->clear();
    // The clock has stopped: the timer stops before the dialog, so no time runs out behind it.
    ShowCommands();
    if (hit.solutionListDue)
        ShowSolutionList();
    switch (hit.outcome) {
    case quandor::HitOutcome::StageCleared:
        FBanner->ShowBanner(QStringLiteral("ステージ %1 クリア!!").arg(model.stageNo() + 1),
                            StageClearedBannerMs);
        ShowStageStart(model.nextStage());
        return;
    case quandor::HitOutcome::AllCleared:
        FBanner->ShowBanner(QStringLiteral("全ステージクリア!!"), AllClearedBannerMs);
        break;
    case quandor::HitOutcome::RandomCleared:
        FBanner->ShowBanner(QStringLiteral("ステージクリア!!"), StageClearedBannerMs);
        break;
    default:
        break;
    }
    ShowAtRest();
}

void TfmMainQuandor::MoveBlock(int toX, int toY, int fromX, int fromY, int value) {
    FBoardView->EraseTile(fromX, fromY);
    // An obstacle without picture flies unseen.
    if (const auto sprite = cellSprite(value))
        FBoardView->DrawTile(toX, toY, *sprite);
    // The wait blocks the event loop, so each step must reach the screen before it.
    seam.repaintNow(*FBoardView->imgMain);
    seam.wait(FlightStepMs);
}

void TfmMainQuandor::BreakBlock(int x, int y) {
    for (int sprite = SprBreakFirst; sprite < SprBreakFirst + BreakFrames; ++sprite) {
        FBoardView->DrawTile(x, y, sprite);
        seam.repaintNow(*FBoardView->imgMain);
        seam.wait(BreakFrameMs);
    }
    FBoardView->EraseTile(x, y);
}

// The hits of the stage, and whether a hint or a take-back helped, shown modally until the user
// closes the dialog.
void TfmMainQuandor::ShowSolutionList() {
    QStringList lines = SolutionList();
    if (model.hintUsed())
        lines << QStringLiteral("（ヒントを使用）");
    if (model.takeBackUsed())
        lines << QStringLiteral("（待ったを使用）");
    ShowSolutionList(lines);
}

QStringList TfmMainQuandor::SolutionList() const {
    QStringList lines;
    for (const std::string& line : model.solutionLines())
        lines << QString::fromStdString(line);
    return lines;
}

void TfmMainQuandor::ShowSolutionList(const QStringList& lines) {
    auto dialog = std::make_unique<TfmCountList>(this); // also becomes fmCountList
    dialog->memMain->setPlainText(lines.join(QLatin1Char('\n')));
    dialog->exec();
    dialog.reset();
    seam.settle(); // the banners that follow block the event loop
}
