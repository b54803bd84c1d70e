// The window with a fake seam that notes every banner shown, and a play of given stages begun by
// Start from the window's own stage file, as the user would.
#pragma once

#include "core/stagefile.h"
#include "core/stageline.h"
#include "support/fakeseam.h"
#include "window/banner.h"
#include "window/mainwindow.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <string>
#include <vector>

// One stage line, rows x cols of board, the player at (x, y).
inline std::string stage(int rows, int cols, quandor::Cell player, int moveLimit,
                         const quandor::Board& board) {
    return quandor::stageLine({rows, cols, player, moveLimit, 999, board});
}

struct Play {
    FakeSeam seam;
    TfmMainQuandor w{seam};
    QStringList banners; // "text|ms" for every banner with text, in order

    Play() {
        seam.onWait = [this](int ms) {
            if (!w.banner().lblMessageF->text().isEmpty())
                banners << QStringLiteral("%1|%2").arg(w.banner().lblMessageF->text()).arg(ms);
        };
        w.show();
    }
    explicit Play(const std::vector<std::string>& stages) : Play() { start(stages); }
    ~Play() { QFile::remove(QFile::decodeName(w.StageFilePath().c_str())); }

    // The stage file lies beside the test program, where Start looks for it. The logs start
    // afresh once the first stage is on the board.
    void start(const std::vector<std::string>& stages) {
        const auto bytes = quandor::encodeStageFile(stages);
        QFile file(QFile::decodeName(w.StageFilePath().c_str()));
        if (!bytes || !file.open(QIODevice::WriteOnly) ||
            file.write(bytes->data(), static_cast<qint64>(bytes->size())) !=
                static_cast<qint64>(bytes->size()))
            qFatal("cannot write the stage file %s", w.StageFilePath().c_str());
        file.close();
        w.mnuStartClick();
        seam.log.clear();
        banners.clear();
    }

    void keys(const QList<Qt::Key>& presses) {
        for (Qt::Key key : presses)
            QTest::keyClick(&w, key);
    }
};
