// The window's side of the stage data: reading and writing stage files, with the messages that
// report a failure.
#include "core/stagefile.h"
#include "core/stagehints.h"
#include "window/mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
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
        ShowError(QStringLiteral("ステージデータを読み込む事が出来ません。"));
        return false;
    }
    // A hint file that is missing or damaged only leaves stages without hints.
    stageHints = quandor::readHintFile(quandor::hintFilePath(path));
    return true;
}

namespace {

// A write past the file-size limit raises SIGXFSZ, which ends the program and loses the edited
// stage; ignored while saving, the write fails with EFBIG and is reported like any other.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() : previous(std::signal(SIGXFSZ, SIG_IGN)) {}
    ~FileSizeSignalIgnored() { std::signal(SIGXFSZ, previous); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    void (*previous)(int);
};

// The reasons a user meets most, in the program's own words; any other in the system's.
QString reasonText(int code, const QString& systemText) {
    switch (code) {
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
        return systemText;
    }
}

// Writes all of bytes; a write cut short (a full disk, a size limit) is tried again with the
// rest, so that the failure that stops it sets the file's error.
bool writeAll(QSaveFile& file, const std::string& bytes) {
    const char* rest = bytes.data();
    auto left = static_cast<qint64>(bytes.size());
    while (left > 0) {
        const qint64 written = file.write(rest, left);
        if (written <= 0)
            return false;
        rest += written;
        left -= written;
    }
    return true;
}

} // namespace

bool TfmMainQuandor::SaveStageFile(const QString& path, const std::vector<std::string>& lines) {
    const auto bytes = quandor::encodeStageFile(lines);

    // The new file replaces the old one only once it has been written whole, so a failed save
    // never destroys what was there. In a folder that takes no new file, the file itself is
    // written over, as a plain save would.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    QString reason = QStringLiteral("ステージデータの形式に誤りがあります。");
    // Only a file is written over: a device or a pipe would be replaced by a new file.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        reason = QStringLiteral("通常のファイルではありません。");
    } else if (bytes) {
        const FileSizeSignalIgnored whileSaving;
        // Unbuffered, so that a failed write shows at once: commit() flushes a buffered write
        // without noticing it fell short. errno is the system's reason for the step that failed.
        errno = 0;
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, *bytes) &&
            file.commit())
            return true;
        reason = reasonText(errno, file.errorString());
    }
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
