// A stage reached in this run, as a user reaches it, for the window's tests.
#pragma once

#include "support/boardtext.h"
#include "support/programstagefile.h"
#include "window/mainwindow.h"

#include <QFile>
#include <string>
#include <vector>

// A 7 x 7 stage that Up and Space clear: the diamond below the line flies up into it, stopped by
// the block. One move allowed, so no solution list shows; time enough for any test.
inline std::string upAndSpaceStage() {
    return quandor::stageLine({7, 7, {3, 5}, 1, 999, boardFrom({"", "...#", "..*.*", "", "...*"})});
}

// Stage number reached + 1 reached: stages 1 to reached of a file of such stages cleared one
// after another from Start, and the play then given up, unless it is to go on. The program's
// stage file is as it was afterwards.
inline void reachStage(TfmMainQuandor& w, int reached, bool giveUp = true) {
    QFile file(programStageFile());
    const bool existed = file.open(QIODevice::ReadOnly);
    const QByteArray before = existed ? file.readAll() : QByteArray();
    file.close();
    if (!writeProgramStageFile(
            std::vector<std::string>(static_cast<std::size_t>(reached + 1), upAndSpaceStage())))
        qFatal("cannot write the stage file");
    w.mnuStartClick();
    for (int stage = 0; stage < reached; ++stage) {
        w.FormKeyDown(Qt::Key_Up);
        w.FormKeyDown(Qt::Key_Space);
    }
    if (giveUp)
        w.mnuGiveUpClick();
    if (!existed) {
        QFile::remove(programStageFile());
    } else if (!file.open(QIODevice::WriteOnly) || file.write(before) != before.size()) {
        qFatal("cannot restore the stage file");
    }
}
