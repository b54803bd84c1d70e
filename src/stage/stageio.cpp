// The window's side of the stage data: parsing the current stage line into the game state, and
// reading and writing stage files, with the messages that report a failure.
#include "app/main.h"
#include "game/rules.h"
#include "stage/stagefile.h"
#include "stage/stageline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <filesystem>
#include <string>
#include <vector>

bool TfmMainQuandor::ParseStage() {
    const std::string line = memStageData.line(FStageNo).toStdString();
    if (!quandor::parseStageLine(
            line, {FRows, FCols, FPlayerY, FPlayerX, FMoveLimit, FTimeLimit, FBoard}) ||
        !quandor::playerCellFree(FBoard, {FPlayerX, FPlayerY})) {
        ShowError(QStringLiteral("ステージデータの形式に誤りがあります。"));
        return false;
    }
    return true;
}

bool TfmMainQuandor::LoadStageFile(const QString& path) {
    return LoadStageFile(QFile::encodeName(path).toStdString());
}

bool TfmMainQuandor::LoadStageFile(const std::string& path) {
    std::vector<std::string> lines;
    const bool read = quandor::readStageFile(path, lines);
    memStageData.clear();
    for (const std::string& line : lines)
        memStageData.append(QString::fromStdString(line));
    if (!read) {
        ShowError(QStringLiteral("ステージデータを読み込む事が出来ません。"));
        return false;
    }
    return true;
}

bool TfmMainQuandor::SaveStageFile(const QString& path) {
    std::vector<std::string> lines;
    for (const QString& line : memStageData.lines())
        lines.push_back(line.toStdString());
    const auto bytes = quandor::encodeStageFile(lines);

    // The new file replaces the old one only once it has been written whole, so a failed save
    // never destroys what was there.
    QSaveFile file(path);
    QString reason = QStringLiteral("ステージデータの形式に誤りがあります。");
    if (bytes) {
        const auto size = static_cast<qint64>(bytes->size());
        // Unbuffered, so that a write cut short (a full disk, a size limit) shows in write()'s
        // count: commit() flushes a buffered write without noticing it fell short.
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
            file.write(bytes->data(), size) == size && file.commit())
            return true;
        reason = file.errorString();
    }
    ShowError(QStringLiteral("ステージデータを保存する事が出来ません。\n%1\n%2")
                  .arg(QDir::toNativeSeparators(path), reason));
    return false;
}

std::string TfmMainQuandor::StageFilePath() const {
    // The kernel's link to the running program: its target names the file with every link on
    // the way resolved, in the file system's own bytes.
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        program = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    return program.replace_extension(".sdt").string();
}
