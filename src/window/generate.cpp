// Stages made by the generator: the editor's ｽﾃｰｼﾞの自動生成, which asks for the size, the blocks,
// the fewest moves and the difficulty and puts the stage in the editor as one edit; and the game's
// ﾗﾝﾀﾞﾑｽﾃｰｼﾞ, a play of a new stage at one of three levels. Both make the stage off the window's
// thread, with a dialog that can stop it.
#include "core/generator.h"
#include "core/randomstage.h"
#include "window/mainwindow.h"
#include "window/seam.h"
#include "window/widgets.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QSpinBox>

namespace {

// Seeds the editor's generator tries before it gives up on a request; a seed whose boards meet it
// nowhere costs a few thousand boards, and far more with a difficulty range.
constexpr int EditorSeedsTried = 20;

const QString Making = QStringLiteral("ステージを作っています...");
const QString Stopping = QStringLiteral("中止しています...");

QSpinBox* spinBox(QDialog& dialog, int low, int high, int value) {
    auto* box = new QSpinBox(&dialog);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

// A difficulty bound, where 0 stands for none.
QDoubleSpinBox* boundBox(QDialog& dialog, const QString& none) {
    auto* box = new QDoubleSpinBox(&dialog);
    box->setRange(0, 99.9);
    box->setDecimals(1);
    box->setSpecialValueText(none);
    return box;
}

// Asks what to make; nothing when the user cancels. The blocks' range follows the size.
std::optional<quandor::StageRequest> askRequest(QWidget* parent) {
    const quandor::StageRequest usual;
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("ｽﾃｰｼﾞの自動生成"));
    QSpinBox* rows = spinBox(dialog, 3, quandor::MaxRows, usual.rows);
    QSpinBox* cols = spinBox(dialog, 3, quandor::MaxCols, usual.cols);
    QSpinBox* blocks = spinBox(dialog, 0, usual.rows * usual.cols - 4, usual.greyBlocks);
    const auto fitBlocks = [rows, cols, blocks] {
        blocks->setMaximum(rows->value() * cols->value() - 4);
    };
    QObject::connect(rows, &QSpinBox::valueChanged, &dialog, fitBlocks);
    QObject::connect(cols, &QSpinBox::valueChanged, &dialog, fitBlocks);
    QSpinBox* fewest = spinBox(dialog, 1, quandor::MostFewestAsked, usual.fewest);
    QSpinBox* spare = spinBox(dialog, 1, 2, usual.spare);
    QDoubleSpinBox* lowest = boundBox(dialog, QStringLiteral("下限なし"));
    QDoubleSpinBox* highest = boundBox(dialog, QStringLiteral("上限なし"));
    auto* buttons = okCancelButtons(dialog);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("縦(3～%1ﾏｽ)").arg(quandor::MaxRows), rows);
    form->addRow(QStringLiteral("横(3～%1ﾏｽ)").arg(quandor::MaxCols), cols);
    form->addRow(QStringLiteral("灰色のﾌﾞﾛｯｸ"), blocks);
    form->addRow(QStringLiteral("最少手数(1～%1)").arg(quandor::MostFewestAsked), fewest);
    form->addRow(QStringLiteral("余裕の手数(1～2)"), spare);
    form->addRow(QStringLiteral("難易度の下限"), lowest);
    form->addRow(QStringLiteral("難易度の上限"), highest);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    quandor::StageRequest request;
    request.rows = rows->value();
    request.cols = cols->value();
    request.greyBlocks = blocks->value();
    request.fewest = fewest->value();
    request.spare = spare->value();
    request.minDifficulty = lowest->value();
    if (highest->value() > 0)
        request.maxDifficulty = highest->value();
    return request;
}

// Asks for the level of a random stage; nothing when the user cancels.
std::optional<quandor::RandomLevel> askLevel(QWidget* parent) {
    const QStringList levels{QStringLiteral("やさしい"), QStringLiteral("ふつう"),
                             QStringLiteral("むずかしい")};
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("ﾗﾝﾀﾞﾑｽﾃｰｼﾞ"));
    dialog.setLabelText(QStringLiteral("難しさを選んで下さい"));
    dialog.setComboBoxItems(levels);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(levels[1]);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return static_cast<quandor::RandomLevel>(levels.indexOf(dialog.textValue()));
}

} // namespace

void TfmMainQuandor::mnuGenerateStageClick() {
    if (!StageEditable())
        return;
    auto request = askRequest(this);
    if (!request)
        return;
    if (!quandor::validRequest(*request)) {
        ShowWarning(QStringLiteral("難易度の下限が上限を超えています。"));
        return;
    }
    request->seed = seam.seed();
    std::atomic<bool> cancel{false};
    std::optional<quandor::GeneratedStage> made;
    const auto generate = [&](const Tell& tell) {
        made = quandor::generateFromSeeds(*request, EditorSeedsTried, &cancel, [&](int tried) {
            tell(Making + QStringLiteral("\n%1回目の試み").arg(tried));
        });
    };
    if (!WorkWithProgress(QStringLiteral("ｽﾃｰｼﾞの自動生成"), Making, Stopping, cancel, generate))
        return;
    if (!made) {
        ShowWarning(
            QStringLiteral("この条件に合うステージは作れませんでした。条件を変えて下さい。"));
        return;
    }
    ReplaceEditedStage(made->stage, quandor::EditKind::Generated);
}

void TfmMainQuandor::mnuRandomStageClick() {
    if (!model.canStartRandom())
        return;
    const auto level = askLevel(this);
    if (!level)
        return;
    const quint64 seed = seam.seed();
    std::atomic<bool> cancel{false};
    std::optional<quandor::Stage> made;
    const auto generate = [&](const Tell&) {
        made = quandor::makeRandomStage(*level, seed, &cancel);
    };
    if (!WorkWithProgress(QStringLiteral("ﾗﾝﾀﾞﾑｽﾃｰｼﾞ"), Making, Stopping, cancel, generate))
        return;
    if (!made) {
        ShowWarning(QStringLiteral("ステージを作れませんでした。もう一度選んで下さい。"));
        return;
    }
    ShowStageStart(model.startRandom(*made));
}
