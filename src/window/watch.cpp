// Watching the solution: the solver's fewest play of the stage that just ended, shown on the
// board from the stage's start at a pace a person can follow, until it ends or the user stops
// it. Nothing of it reaches the game: it plays a stage of its own.
#include "core/play.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/seam.h"
#include "window/widgets.h"

#include <QAction>
#include <QMessageBox>
#include <variant>

namespace {

// The pace of the replay: before each step or turn and each hit, and on the cleared board.
constexpr int WatchKeyMs = 300;
constexpr int WatchClearedMs = 1500;

const QString WatchCaption = QStringLiteral("解答を見る");

} // namespace

void TfmMainQuandor::mnuWatchSolutionClick() {
    // During a play the solution ends it first, as Give up would.
    if (model.playing())
        mnuGiveUpClick();
    const std::optional<quandor::Stage> stage = model.playedStage();
    if (!stage)
        return;
    const std::optional<quandor::Solution> solution =
        SolveWithProgress(*stage, {WatchCaption, QStringLiteral("解答を探しています。"),
                                   QStringLiteral("探索を中止しています。"), HintSolveSeconds});
    if (!solution)
        return;
    if (!solution->solved()) {
        showMessage(this, QMessageBox::Information, WatchCaption,
                    solution->verdict == quandor::Verdict::Undecided
                        ? QStringLiteral("時間内に解答が見つかりませんでした。")
                        : QStringLiteral("このステージは制限手数以内にクリア出来ません。"));
        return;
    }
    WatchSolution(*stage, *solution);
    ShowAtRest();
}

void TfmMainQuandor::WatchSolution(const quandor::Stage& stage, const quandor::Solution& solution) {
    quandor::PlayStart begun = quandor::Play::start(stage);
    auto* play = std::get_if<quandor::Play>(&begun);
    if (!play)
        return;
    // Nothing else is done while the solution is shown.
    mnuTakeBack->setEnabled(false);
    ClearScreens(stage.rows, stage.cols);
    FBoardView->DrawBoard(stage.board, stage.player);
    for (const quandor::SolutionHit& hit : solution.hits) {
        for (const int key : hit.keys) {
            if (!seam.watch(WatchKeyMs))
                return;
            if (key == quandor::KeyHit) {
                const quandor::HitResult result = play->hit();
                ShowHit(result.plan, play->stage().board);
            } else {
                const quandor::Cell from = play->player();
                ShowPlayerMove(from, play->press(key));
            }
        }
    }
    seam.watch(WatchClearedMs);
}
