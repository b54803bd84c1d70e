#include "window/seam.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QWidget>

quandor::Solution Seam::solve(const quandor::Stage& stage, const quandor::SolveBudget& budget) {
    return quandor::solveStage(stage, budget);
}

quint64 Seam::seed() {
    return QRandomGenerator::global()->generate64();
}

namespace {

// Ends a watch at the first key press or mouse click, and keeps it from everything else, a
// shortcut of the menus included.
class InputStop final : public QObject {
public:
    explicit InputStop(QEventLoop& loop) : loop(loop) {}
    bool stopped = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            event->accept(); // the key is the watch's: no shortcut runs
            [[fallthrough]];
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            stopped = true;
            loop.quit();
            return true;
        default:
            return false;
        }
    }

private:
    QEventLoop& loop;
};

} // namespace

bool Seam::watch(int ms) {
    QEventLoop loop;
    InputStop stop(loop);
    qApp->installEventFilter(&stop);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    qApp->removeEventFilter(&stop);
    return !stop.stopped;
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
