// Packs in the editor: any stage of a stage file opened by its number, the edited stage saved
// back in its place or inserted or appended as a new stage, and a stage deleted. Each write
// replaces the whole file at once, as Save does, and asks first when the file has changed since
// it was read.
#include "core/stagepack.h"

#include "core/stagefile.h"
#include "core/stageline.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/widgets.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// Asks for a stage of the pack by its number, each shown with its size and limits; with
// appendRow, a last row stands for a new stage after them all. The index chosen, or nothing.
std::optional<int> chooseStage(QWidget* parent, const quandor::StagePack& pack,
                               const QString& prompt, bool appendRow) {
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
    auto* buttons = okCancelButtons(dialog);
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

namespace {

std::string fileName(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

std::optional<quandor::PackRead> readPack(TfmMainQuandor& w, const QString& path) {
    auto read = quandor::readPack(fileName(path));
    if (!read)
        w.ShowError(ReadErrorText);
    return read;
}

// Writes the pack as its file, once the file still holds what was read (read), or else once the
// user agrees to write over what changed it since. What was written, or nothing.
std::optional<quandor::PackStamp> writePack(TfmMainQuandor& w, const QString& path,
                                            const quandor::StagePack& pack,
                                            const quandor::PackStamp& read) {
    if (quandor::stampOfFile(fileName(path)) != read &&
        !w.AskToGoOn(TfmMainQuandor::Question::Confirm,
                     QStringLiteral("このファイルは、読み込んだ後に変更されています。\n%1\n"
                                    "上書きしますか？")
                         .arg(QDir::toNativeSeparators(path)),
                     QStringLiteral("上書きする"), QStringLiteral("やめる")))
        return std::nullopt;
    const std::string bytes = quandor::packBytes(pack);
    if (!w.WriteStageFile(path, bytes))
        return std::nullopt;
    return quandor::stampOf(bytes);
}

// The edited stage as a record of the pack.
std::optional<quandor::Record> editedRecord(TfmMainQuandor& w) {
    auto record = quandor::lineToRecord(quandor::stageLine(w.stageEditor().stage()));
    if (!record)
        w.ShowError(FormatErrorText);
    return record;
}

// A stage of a pack chosen in the open dialog, chosen by its number.
struct PackChoice {
    QString path;
    quandor::PackRead read;
    int index = 0;
};

std::optional<PackChoice> chooseFromPack(TfmMainQuandor& w, const QString& prompt) {
    const auto path = w.ChooseFileToOpen();
    auto read = path ? readPack(w, *path) : std::nullopt;
    const auto index = read ? chooseStage(&w, read->pack, prompt, false) : std::nullopt;
    if (!index)
        return std::nullopt;
    return PackChoice{*path, std::move(*read), *index};
}

} // namespace

// ---- Commands

void TfmMainQuandor::mnuPackOpenClick() {
    const auto chosen = chooseFromPack(*this, QStringLiteral("開くステージを選んで下さい"));
    if (!chosen)
        return;
    const auto index = static_cast<std::size_t>(chosen->index);
    ShowTakenStage(
        editor.openFromPack(quandor::recordToLine(chosen->read.pack.records[index]),
                            {fileName(chosen->path), chosen->index, chosen->read.stamp}));
}

void TfmMainQuandor::mnuPackReplaceClick() {
    if (!editor.pack() || !StoreEditedStage() || !SaveCheckPasses())
        return;
    const quandor::PackPlace place = *editor.pack();
    const QString path = QFile::decodeName(place.path.c_str());
    auto read = readPack(*this, path);
    const auto record = read ? editedRecord(*this) : std::nullopt;
    if (!record)
        return;
    if (!quandor::replaceStage(read->pack, place.index, *record)) {
        ShowError(QStringLiteral("ステージ %1 がありません。").arg(place.index + 1));
        editor.forgetPack();
        SyncEditorItems();
        return;
    }
    // Checked against the file as the stage was opened from it: stage N may be another by now.
    if (const auto written = writePack(*this, path, read->pack, place.stamp))
        editor.savedInPack({place.path, place.index, *written});
}

void TfmMainQuandor::mnuPackInsertClick() {
    if (!StoreEditedStage() || !SaveCheckPasses())
        return;
    const auto path = ChooseFileToSave();
    if (!path)
        return;
    // A file that is not there yet becomes a pack of this one stage.
    auto read = QFileInfo::exists(*path) ? readPack(*this, *path)
                                         : std::optional<quandor::PackRead>(quandor::PackRead{});
    const auto record = read ? editedRecord(*this) : std::nullopt;
    if (!record)
        return;
    if (read->pack.records.size() >= quandor::packCapacity(read->pack)) {
        ShowError(
            QStringLiteral("ステージパックに入るのは%1ステージまでなので、これ以上追加出来ません。")
                .arg(quandor::packCapacity(read->pack)));
        return;
    }
    const auto index =
        chooseStage(this, read->pack,
                    QStringLiteral("このステージの前に挿入します。ステージを選んで下さい"), true);
    if (!index || !quandor::insertStage(read->pack, *index, *record))
        return;
    const auto written = writePack(*this, *path, read->pack, read->stamp);
    if (!written)
        return;
    // The edited stage now stands there, to be saved back in its place.
    editor.savedInPack({fileName(*path), *index, *written});
    SyncEditorItems();
}

void TfmMainQuandor::mnuPackDeleteClick() {
    auto chosen = chooseFromPack(*this, QStringLiteral("削除するステージを選んで下さい"));
    if (!chosen)
        return;
    auto& [path, read, index] = *chosen;
    if (read.pack.records.size() == 1) {
        ShowWarning(QStringLiteral("ステージが１つしかないので削除出来ません。"));
        return;
    }
    if (!AskToGoOn(Question::Confirm, QStringLiteral("ステージ %1 を削除しますか？").arg(index + 1),
                   QStringLiteral("削除する"), QStringLiteral("やめる")) ||
        !quandor::deleteStage(read.pack, index))
        return;
    const auto written = writePack(*this, path, read.pack, read.stamp);
    if (!written)
        return;
    editor.stageDeleted(fileName(path), index, *written);
    SyncEditorItems();
}
