#include "window/seam.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

quandor::Solution Seam::solve(const quandor::Stage& stage, const quandor::SolveBudget& budget) {
    return quandor::solveStage(stage, budget);
}

namespace {

class RealSeam final : public Seam {
public:
    RealSeam() { clock.start(); }
    void wait(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }
    qint64 nowMs() override { return clock.elapsed(); }
    void repaintNow(QWidget& widget) override {
        // A child shown since the last paint is only marked for painting by an event Qt posts;
        // deliver those first, or the blocking wait would show the window without it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        widget.repaint();
    }
    void settle() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    void beep() override { QApplication::beep(); }

private:
    QElapsedTimer clock; // monotonic
};

} // namespace

Seam& realSeam() {
    static RealSeam seam;
    return seam;
}
