// The stage clock's tick: the game keeps the time, read from the seam's clock; the timer runs
// exactly while the game's clock does.
#include "window/banner.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/scorepanel.h"
#include "window/seam.h"

void TfmMainQuandor::timSecondTimer() {
    const quandor::ClockTick tick = model.tick(seam.nowMs());
    if (tick.elapsedChanged)
        FScorePanel->ShowElapsed(model.elapsed());
    if (tick.timeOver) {
        FBanner->ShowBanner(QStringLiteral("タイムオーバーです!!"), TimeOverBannerMs);
        ShowAtRest();
    }
}
