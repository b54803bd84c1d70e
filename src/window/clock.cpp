// The stage clock: the play keeps the time, read from the seam's clock; the one-second timer runs
// exactly while the play's clock does.
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/seam.h"

#include <QTimer>

void TfmMainQuandor::StartClock() {
    play.startClock(seam.nowMs());
    timSecond->start();
}

void TfmMainQuandor::SuspendClock() {
    play.suspendClock(seam.nowMs());
    timSecond->stop();
}

void TfmMainQuandor::ResumeClock() {
    play.resumeClock(seam.nowMs());
    timSecond->start();
}

void TfmMainQuandor::timSecondTimer() {
    const quandor::ClockTick tick = play.tick(seam.nowMs());
    if (tick.elapsedChanged)
        DrawNumber(ElapsedPos, play.elapsed);
    if (tick.timeOver) {
        ShowBanner(QStringLiteral("タイムオーバーです!!"), TimeOverBannerMs);
        mnuGiveUpClick(); // the play has ended: no give-up banner
    }
}
