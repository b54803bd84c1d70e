// The hint box: the name and hint of the stage on the board and, one step further, the next hit
// from where the play stands, found by the solver.
#include "core/solver.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/seam.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString HintCaption = QStringLiteral("ヒント");

// The stage's number and name, then its hint. A test play has neither, and a stage without a
// hint, like every stage of a missing or damaged hint file, says so.
QString stageHintText(const TfmMainQuandor& w) {
    if (w.game().editorOn())
        return QStringLiteral("テストプレイ\n\nこのステージのヒントはありません。");
    if (w.game().randomPlay())
        return QStringLiteral("ランダムステージ\n\nこのステージのヒントはありません。");
    const auto index = static_cast<std::size_t>(w.game().stageNo());
    const quandor::StageHint hint =
        index < w.stageHints.size() ? w.stageHints[index] : quandor::StageHint{};
    QString text = QStringLiteral("ステージ %1").arg(w.game().stageNo() + 1);
    if (!hint.name.empty())
        text += QStringLiteral("「%1」").arg(QString::fromStdString(hint.name));
    return text + QStringLiteral("\n\n") +
           (hint.hint.empty() ? QStringLiteral("このステージのヒントはありません。")
                              : QString::fromStdString(hint.hint));
}

QString nextHitText(const quandor::Solution& solution) {
    switch (solution.verdict) {
    case quandor::Verdict::Solved: {
        // Only a stage whose file had the line at its start is solved without a hit.
        if (solution.hits.empty())
            return QStringLiteral("青ダイヤブロックはもう１列に揃っています。");
        const quandor::SolutionHit& hit = solution.hits.front();
        return QStringLiteral("次の一手: %1\n（最短であと %2 手）")
            .arg(QString::fromStdString(quandor::solutionLine(hit.player, hit.direction, hit.kind)))
            .arg(solution.hits.size());
    }
    case quandor::Verdict::Undecided:
        return QStringLiteral("時間内に次の一手が見つかりませんでした。");
    case quandor::Verdict::Unsolvable:
    case quandor::Verdict::Unplayable:
        break;
    }
    return QStringLiteral(
        "この盤面からクリアする手はもうありません。\nリトライ(Ctrl+R)して下さい。");
}

} // namespace

void TfmMainQuandor::mnuHintClick() {
    // The board stays in view, as the hint speaks of it; the time the box is open does not count.
    const bool held = model.holdClock(seam.nowMs());
    ShowCommands();
    const QString hint = stageHintText(*this);
    QMessageBox box(QMessageBox::Information, HintCaption, hint, QMessageBox::Ok, this);
    // A hint file's text is shown as written, never read as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* next = box.addButton(QStringLiteral("次の一手(&N)"), QMessageBox::ActionRole);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    // The solver starts facing down, which costs nothing: turning is no move. A search the user
    // stops shows nothing more.
    const std::optional<quandor::Stage> position = model.positionNow();
    const std::optional<quandor::Solution> solution =
        box.clickedButton() == next && position
            ? SolveWithProgress(*position,
                                {HintCaption, QStringLiteral("次の一手を探しています。"),
                                 QStringLiteral("探索を中止しています。"), HintSolveSeconds})
            : std::nullopt;
    if (solution) {
        if (solution->solved() && !solution->hits.empty()) {
            model.markHintUsed();
            // The cell to stand on and the block to hit, which the text names by number.
            const quandor::SolutionHit& hit = solution->hits.front();
            FBoardView->MarkCells({hit.player, quandor::neighbour(hit.player, hit.direction)});
        }
        QMessageBox step(QMessageBox::Information, HintCaption,
                         hint + QStringLiteral("\n\n") + nextHitText(*solution), QMessageBox::Ok,
                         this);
        step.setTextFormat(Qt::PlainText);
        step.exec();
    }
    if (held)
        model.releaseClock(seam.nowMs());
    ShowCommands();
}
