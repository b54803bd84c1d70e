// The window's side of the stage data: reading and writing stage files, with the messages that
// report a failure.
#include "core/filewrite.h"
#include "core/stagefile.h"
#include "core/stagehints.h"
#include "window/common.h"
#include "window/mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

bool TfmMainQuandor::LoadStageFile(const QString& path, std::vector<std::string>& lines) {
    return LoadStageFile(QFile::encodeName(path).toStdString(), lines);
}

bool TfmMainQuandor::LoadStageFile(const std::string& path, std::vector<std::string>& lines) {
    // Another stage list, even when the read fails half-way: no stage of the old one is retried.
    model.forgetRetry();
    SyncButtons();
    if (!quandor::readStageFile(path, lines)) {
        ShowError(ReadErrorText);
        return false;
    }
    // A hint file that is missing or damaged only leaves stages without hints.
    stageHints = quandor::readHintFile(quandor::hintFilePath(path));
    return true;
}

namespace {

// The reasons a user meets most, in the program's own words; any other in the system's.
QString reasonText(const quandor::FileWrite& write) {
    if (write.status == quandor::WriteStatus::NotAFile)
        return QStringLiteral("通常のファイルではありません。");
    switch (write.error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません。");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空きが足りません。");
    case ENOENT:
        return QStringLiteral("フォルダがありません。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。");
    default:
        return QString::fromStdString(std::generic_category().message(write.error));
    }
}

} // namespace

bool TfmMainQuandor::SaveStageFile(const QString& path, const std::vector<std::string>& lines) {
    const auto bytes = quandor::encodeStageFile(lines);
    if (!bytes) {
        ShowError(QStringLiteral("ステージデータを保存する事が出来ません。\n%1\n%2")
                      .arg(QDir::toNativeSeparators(path), FormatErrorText));
        return false;
    }
    return WriteStageFile(path, *bytes);
}

bool TfmMainQuandor::WriteStageFile(const QString& path, std::string_view bytes) {
    const std::string name = QFile::encodeName(path).toStdString();
    quandor::FileWrite write = quandor::writeFile(name, bytes);
    const bool inPlace = write.status == quandor::WriteStatus::NoNewFileInFolder;
    if (inPlace) {
        // A folder that takes no new file leaves only writing the file in place, which a failure
        // half-way would leave cut: the user decides.
        if (!AskToGoOn(
                Question::Confirm,
                QStringLiteral("このフォルダには新しいファイルを作れないので、安全に保存する事が"
                               "出来ません。\n%1\nファイルを直接書き換えますか？")
                    .arg(QDir::toNativeSeparators(path)),
                QStringLiteral("書き換える"), QStringLiteral("やめる")))
            return false;
        write = quandor::writeFileInPlace(name, bytes);
    }
    if (write.status == quandor::WriteStatus::Written)
        return true;
    QString reason = reasonText(write);
    if (inPlace && write.status == quandor::WriteStatus::Failed)
        reason += write.restored ? QStringLiteral("\n元の内容に戻しました。")
                                 : QStringLiteral("\n元の内容に戻せませんでした。");
    ShowError(QStringLiteral("ステージデータを保存する事が出来ません。\n%1\n%2")
                  .arg(QDir::toNativeSeparators(path), reason));
    return false;
}

std::string TfmMainQuandor::StageFilePath() const {
    if (!FStageFile.empty())
        return FStageFile;
    // The kernel's link to the running program: its target names the file with every link on
    // the way resolved, in the file system's own bytes.
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        program = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    return program.replace_extension(".sdt").string();
}

void TfmMainQuandor::HandStageFile(const std::string& path) {
    FNextStageFile = path;
}

// Taken over at Start, not when handed: the stages reached in a play that runs meanwhile are the
// old file's.
void TfmMainQuandor::TakeHandedStageFile() {
    if (FNextStageFile.empty())
        return;
    FStageFile = std::exchange(FNextStageFile, {});
    model.newStageFile();
}

std::string TfmMainQuandor::NextStageFile() const {
    return FNextStageFile.empty() ? FStageFile : FNextStageFile;
}
