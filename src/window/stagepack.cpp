// Packs in the editor: any stage of a stage file opened by its number, the edited stage saved
// back in its place or inserted or appended as a new stage, and a stage deleted. Each write
// replaces the whole file at once, as Save does.
#include "core/stagepack.h"

#include "core/stagefile.h"
#include "core/stageline.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

using Lines = std::vector<std::string>;

// Asks for a stage of the pack by its number, each shown with its size and limits; with
// appendRow, a last row stands for a new stage after them all. The index chosen, or nothing.
std::optional<int> chooseStage(QWidget* parent, const Lines& pack, const QString& prompt,
                               bool appendRow) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("ステージの選択"));
    auto* list = new QListWidget(&dialog);
    int number = 0;
    for (const auto& entry : quandor::packEntries(pack)) {
        ++number;
        auto* row = new QListWidgetItem(list);
        if (!entry) {
            row->setText(QStringLiteral("ステージ %1　形式に誤りがあります").arg(number));
            row->setFlags(Qt::NoItemFlags);
            continue;
        }
        row->setText(QStringLiteral("ステージ %1　%2×%3ﾏｽ　制限手数 %4　制限時間 %5")
                         .arg(number)
                         .arg(entry->rows)
                         .arg(entry->cols)
                         .arg(entry->moveLimit)
                         .arg(entry->timeLimit));
    }
    if (appendRow)
        list->addItem(QStringLiteral("（最後に追加）"));
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->flags() & Qt::ItemIsEnabled) {
            list->setCurrentRow(row);
            break;
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(prompt, &dialog));
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(360, 300);
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return std::nullopt;
    return list->currentRow();
}

} // namespace

// ---- Reading and writing

std::optional<std::vector<std::string>> TfmMainQuandor::ReadPack(const QString& path) {
    Lines pack;
    if (!LoadStageFile(path, pack))
        return std::nullopt;
    return pack;
}

bool TfmMainQuandor::WritePack(const QString& path, const std::vector<std::string>& pack) {
    return SaveStageFile(path, pack);
}

// ---- Commands

namespace {

// A stage of a pack chosen in the open dialog, chosen by its number.
struct PackChoice {
    QString path;
    Lines pack;
    int index = 0;
};

std::optional<PackChoice> chooseFromPack(TfmMainQuandor& w, const QString& prompt) {
    const auto path = w.ChooseFileToOpen();
    auto pack = path ? w.ReadPack(*path) : std::nullopt;
    const auto index = pack ? chooseStage(&w, *pack, prompt, false) : std::nullopt;
    if (!index)
        return std::nullopt;
    return PackChoice{*path, std::move(*pack), *index};
}

} // namespace

void TfmMainQuandor::mnuPackOpenClick() {
    const auto chosen = chooseFromPack(*this, QStringLiteral("開くステージを選んで下さい"));
    if (!chosen)
        return;
    ShowTakenStage(
        editor.openFromPack(chosen->pack[static_cast<std::size_t>(chosen->index)],
                            {QFile::encodeName(chosen->path).toStdString(), chosen->index}));
}

void TfmMainQuandor::mnuPackReplaceClick() {
    if (!editor.pack() || !StoreEditedStage() || !SaveCheckPasses())
        return;
    const quandor::PackPlace place = *editor.pack();
    const QString path = QFile::decodeName(place.path.c_str());
    auto pack = ReadPack(path);
    if (!pack)
        return;
    if (!quandor::replaceStage(*pack, place.index, quandor::stageLine(editor.stage()))) {
        ShowError(QStringLiteral("ステージ %1 がありません。").arg(place.index + 1));
        editor.forgetPack();
        SyncEditorItems();
        return;
    }
    if (WritePack(path, *pack))
        editor.savedInPack(place);
}

void TfmMainQuandor::mnuPackInsertClick() {
    if (!StoreEditedStage() || !SaveCheckPasses())
        return;
    const auto path = ChooseFileToSave();
    if (!path)
        return;
    // A file that is not there yet becomes a pack of this one stage.
    auto pack = QFileInfo::exists(*path) ? ReadPack(*path) : std::optional<Lines>(Lines{});
    if (!pack)
        return;
    if (pack->size() >= quandor::MaxPackStages) {
        ShowError(
            QStringLiteral("ステージパックに入るのは%1ステージまでなので、これ以上追加出来ません。")
                .arg(quandor::MaxPackStages));
        return;
    }
    const auto index = chooseStage(
        this, *pack, QStringLiteral("このステージの前に挿入します。ステージを選んで下さい"), true);
    if (!index || !quandor::insertStage(*pack, *index, quandor::stageLine(editor.stage())) ||
        !WritePack(*path, *pack))
        return;
    // The edited stage now stands there, to be saved back in its place.
    editor.savedInPack({QFile::encodeName(*path).toStdString(), *index});
    SyncEditorItems();
}

void TfmMainQuandor::mnuPackDeleteClick() {
    auto chosen = chooseFromPack(*this, QStringLiteral("削除するステージを選んで下さい"));
    if (!chosen)
        return;
    auto& [path, pack, index] = *chosen;
    if (pack.size() == 1) {
        ShowWarning(QStringLiteral("ステージが１つしかないので削除出来ません。"));
        return;
    }
    if (!AskToGoOn(Question::Confirm, QStringLiteral("ステージ %1 を削除しますか？").arg(index + 1),
                   QStringLiteral("削除する"), QStringLiteral("やめる")) ||
        !quandor::deleteStage(pack, index) || !WritePack(path, pack))
        return;
    editor.stageDeleted(QFile::encodeName(path).toStdString(), index);
    SyncEditorItems();
}
