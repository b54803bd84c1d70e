// The editor's check of a stage: validated as a test play would be, then searched by the solver
// (search.cpp) while a dialog shows how far it got and lets the user stop it; and the glance Save
// takes at whether the stage can be cleared at all.
#include "core/stagecheck.h"

#include "window/mainwindow.h"
#include "window/search.h"
#include "window/widgets.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

namespace {

const QString CheckCaption = QStringLiteral("ステージの検証");

void showCheckBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    showMessage(parent, icon, CheckCaption, text);
}

// The move limits on offer, as buttons; the one chosen, or nothing.
std::optional<int> chooseLimit(QWidget* parent, const quandor::StageCheck& check, int limit) {
    QMessageBox box(QMessageBox::Question, CheckCaption,
                    QStringLiteral("最少%1手でクリア出来ますが、制限手数%2手ではクリア出来ません。"
                                   "\n制限手数を変更しますか？")
                        .arg(check.fewest)
                        .arg(limit),
                    QMessageBox::NoButton, parent);
    std::vector<std::pair<QAbstractButton*, int>> offers;
    for (const int offered : check.offeredLimits)
        offers.emplace_back(
            box.addButton(QStringLiteral("%1手にする").arg(offered), QMessageBox::AcceptRole),
            offered);
    box.setEscapeButton(box.addButton(QStringLiteral("変更しない"), QMessageBox::RejectRole));
    box.exec();
    for (const auto& [button, offered] : offers)
        if (box.clickedButton() == button)
            return offered;
    return std::nullopt;
}

} // namespace

// While the stage is searched nothing may change it or start a play: the edits are refused and the
// commands disabled as in a test play, the editor's tools with them.
void TfmMainQuandor::HoldCommands(bool held) {
    checking = held;
    for (QAction* item : {mnuStageEdit, mnuStageDataOpen, mnuStageDataSave, mnuStart})
        item->setEnabled(!held);
    SyncButtons();
}

void TfmMainQuandor::mnuStageCheckClick() {
    const quandor::Stage stage = editor.stage();
    if (WarnOfProblem(quandor::stageProblem(stage)))
        return;
    std::optional<quandor::Solution> solution;
    {
        HoldCommands(true);
        const auto release = qScopeGuard([this] { HoldCommands(false); });
        solution =
            SolveWithProgress(quandor::checkSearchStage(stage),
                              {CheckCaption, QStringLiteral("ステージを検証しています。"),
                               QStringLiteral("検証を中止しています。"), quandor::CheckSeconds});
    }
    if (!solution)
        return;
    const quandor::StageCheck check = quandor::judgeCheck(stage, *solution);
    switch (check.verdict) {
    case quandor::CheckVerdict::WithinLimit: {
        const QString fewest = QStringLiteral("最少%1手でクリア出来ます。\n").arg(check.fewest);
        showCheckBox(this, QMessageBox::Information,
                     fewest + (check.spare > 0
                                   ? QStringLiteral("制限手数%1手まで%2手の余裕があります。")
                                         .arg(stage.moveLimit)
                                         .arg(check.spare)
                                   : QStringLiteral("制限手数%1手ちょうどで、余裕はありません。")
                                         .arg(stage.moveLimit)));
        QStringList lines;
        for (const std::string& line : check.solutionLines)
            lines << QString::fromStdString(line);
        ShowSolutionList(lines);
        return;
    }
    case quandor::CheckVerdict::OverLimit:
        if (const auto limit = chooseLimit(this, check, stage.moveLimit))
            SetLimit(quandor::EditKind::MoveLimit, *limit);
        return;
    case quandor::CheckVerdict::NotWithinCap:
        showCheckBox(this, QMessageBox::Warning,
                     QStringLiteral("%1手以内ではクリア出来ません。").arg(check.searchedMoves));
        return;
    case quandor::CheckVerdict::Undecided:
        showCheckBox(this, QMessageBox::Information,
                     QStringLiteral("%1秒以内にクリア出来るかどうか判定出来ませんでした。")
                         .arg(quandor::CheckSeconds));
        return;
    }
}

bool TfmMainQuandor::SaveCheckPasses() {
    quandor::SolveBudget budget;
    budget.maxSeconds = quandor::SaveCheckSeconds;
    const quandor::Stage stage = editor.stage();
    if (!quandor::provedUnclearable(SolveOffThread(seam, stage, budget)))
        return true;
    return AskToGoOn(
        Question::Warning,
        QStringLiteral("制限手数%1手以内ではクリア出来ません。\nこのまま保存しますか？")
            .arg(stage.moveLimit),
        QStringLiteral("保存する"), QStringLiteral("戻る"));
}
