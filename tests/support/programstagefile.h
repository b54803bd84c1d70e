// The stage file that Start reads: beside the test program, named after it with ".sdt".
#pragma once

#include "core/stagefile.h"
#include "core/stageline.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <string>
#include <vector>

inline QString programStageFile() {
    return QCoreApplication::applicationFilePath() + QStringLiteral(".sdt");
}

// A stage of rows x cols with the player at the top-left cell and every cell empty.
inline std::string emptyStage(int rows, int cols, int moveLimit, int timeLimit) {
    return quandor::stageLine({rows, cols, {0, 0}, moveLimit, timeLimit, quandor::Board{}});
}

inline bool writeProgramStageFile(const std::vector<std::string>& stages) {
    const auto bytes = quandor::encodeStageFile(stages);
    QFile file(programStageFile());
    return bytes && file.open(QIODevice::WriteOnly) &&
           file.write(bytes->data(), static_cast<qint64>(bytes->size())) ==
               static_cast<qint64>(bytes->size());
}
