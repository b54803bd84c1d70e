// Searches by the solver off the window's thread, for the editor's check, Save's glance and the
// hint's next hit: the window stays drawn, and a search that takes a while shows how far it got
// and can be stopped, or ended by closing the window.
#include "window/search.h"

#include "window/mainwindow.h"
#include "window/seam.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace {

// A quicker search ends without its dialog flashing by.
constexpr int ProgressDelayMs = 400;

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Whether an event's receiver is the dialog or part of it; an action or a shortcut belongs to the
// widget it was made for.
bool isPartOf(const QObject* receiver, const QWidget& dialog) {
    for (; receiver; receiver = receiver->parent()) {
        if (receiver->isWidgetType())
            return static_cast<const QWidget*>(receiver)->window() == &dialog;
        if (receiver->isWindowType())
            return receiver == dialog.windowHandle();
    }
    return false;
}

// While the progress dialog shows, the user's input reaches nothing but the dialog, as if it were
// modal. It is not modal, because Qt drops the window system's close of a window that a modal
// dialog holds: the window's close goes through and ends the search.
class InputHeld final : public QObject {
public:
    InputHeld(const QWidget& window, const QWidget& dialog, std::function<void()> closing)
        : window(window), dialog(dialog), closing(std::move(closing)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && watched == &window) {
            closing();
            return false;
        }
        if (!isUserInput(event->type()) || isPartOf(watched, dialog))
            return false;
        // Taken as the receiver's own, a shortcut's key goes on as a key, which is held too.
        event->accept();
        return true;
    }

private:
    const QWidget& window;
    const QWidget& dialog;
    std::function<void()> closing;
};

// Runs the seam's search on a worker while the window's thread goes on with its events, so that
// the window stays drawn. The user's input waits in its queue until the search ends; with a
// dialog to show, only until the search has taken a moment: showDialog then shows it, and holds
// the input itself.
quandor::Solution searchOffThread(Seam& seam, const quandor::Stage& stage,
                                  const quandor::SolveBudget& budget,
                                  const std::function<void()>& showDialog) {
    quandor::Solution solution;
    QEventLoop loop;
    bool done = false;
    const std::unique_ptr<QThread> worker(
        QThread::create([&] { solution = seam.solve(stage, budget); }));
    QObject::connect(worker.get(), &QThread::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer later;
    later.setSingleShot(true);
    bool shown = false;
    QObject::connect(&later, &QTimer::timeout, &loop, [&] {
        shown = true;
        QApplication::restoreOverrideCursor();
        showDialog();
        loop.quit();
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    worker->start();
    if (showDialog)
        later.start(ProgressDelayMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!shown)
        QApplication::restoreOverrideCursor();
    if (!done)
        loop.exec();
    // The program may be quitting with the search not yet stopped.
    worker->wait();
    return solution;
}

} // namespace

std::optional<quandor::Solution> TfmMainQuandor::SolveWithProgress(const quandor::Stage& stage,
                                                                   const SearchTexts& texts) {
    std::atomic<bool> cancel{false};
    QProgressDialog progress(texts.searching, QStringLiteral("キャンセル"), 0, 0, this);
    progress.setWindowTitle(texts.caption);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // Cancel asks the search to stop; the dialog stays, holding the window, until it has.
    disconnect(&progress, &QProgressDialog::canceled, &progress, &QProgressDialog::cancel);
    connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        cancel = true;
        progress.setLabelText(texts.stopping);
    });

    quandor::SolveBudget budget;
    budget.maxSeconds = texts.seconds;
    budget.cancel = &cancel;
    // Called on the worker; the label is set on the window's thread, and not at all once the
    // dialog has gone.
    budget.progress = [&progress, &cancel, &texts](int moves, std::int64_t explored) {
        QMetaObject::invokeMethod(
            &progress,
            [&progress, &cancel, &texts, moves, explored] {
                if (!cancel)
                    progress.setLabelText(
                        texts.searching +
                        QStringLiteral("\n%1手以内を探索中 (%2局面)").arg(moves).arg(explored));
            },
            Qt::QueuedConnection);
    };

    std::optional<InputHeld> held;
    const quandor::Solution solution = searchOffThread(seam, stage, budget, [&] {
        held.emplace(*this, progress, [&] {
            cancel = true;
            progress.hide();
        });
        progress.show();
    });
    if (cancel)
        return std::nullopt;
    return solution;
}

quandor::Solution SolveOffThread(Seam& seam, const quandor::Stage& stage,
                                 const quandor::SolveBudget& budget) {
    return searchOffThread(seam, stage, budget, {});
}
