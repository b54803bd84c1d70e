// The stage clock: the seconds since the stage came into view, against the stage's time limit.
#include "window/mainwindow.h"
#include "window/seam.h"

#include <QTimer>

void TfmMainQuandor::StartClock() {
    FStartTime = seam.nowMs();
    timSecond->start();
}

void TfmMainQuandor::SuspendClock() {
    FPauseTime = seam.nowMs();
    timSecond->stop();
}

void TfmMainQuandor::ResumeClock() {
    // The time spent suspended does not count. A stage that started while the check mark of a
    // pause stayed on (a hit made while paused went on to it) has a clock that was never
    // suspended: the old pause belongs to another play and takes nothing from this one.
    if (!timSecond->isActive())
        FStartTime += seam.nowMs() - FPauseTime;
    timSecond->start();
}

void TfmMainQuandor::timSecondTimer() {
    // Worked out afresh at every tick from a clock that never jumps, so a late or lost tick
    // loses nothing.
    const auto elapsed = static_cast<int>((seam.nowMs() - FStartTime) / 1000);
    if (elapsed != FElapsed) {
        FElapsed = elapsed;
        DrawNumber(66, 30, FElapsed);
    }
    // At least, not only equal: a tick that comes late may skip the limit itself.
    if (FElapsed >= FTimeLimit) {
        FPlaying = false;
        ShowBanner(QStringLiteral("タイムオーバーです!!"), 500);
        mnuGiveUpClick();
    }
}
