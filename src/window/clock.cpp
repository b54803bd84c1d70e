// The stage clock's tick: the game keeps the time, read from the seam's clock; the timer runs
// exactly while the game's clock does.
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/seam.h"

void TfmMainQuandor::timSecondTimer() {
    const quandor::ClockTick tick = model.tick(seam.nowMs());
    if (tick.elapsedChanged)
        DrawNumber(ElapsedPos, model.elapsed());
    if (tick.timeOver) {
        ShowBanner(QStringLiteral("タイムオーバーです!!"), TimeOverBannerMs);
        ShowAtRest();
    }
}
