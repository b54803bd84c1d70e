// Work off the window's thread: searches by the solver for the editor's check, Save's glance and
// the hint's next hit, and stages made by the generator. The window stays drawn, and work that
// takes a while shows how far it got and can be stopped, or ended by closing the window.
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

// Runs work on a worker while the window's thread goes on with its events, so that the window
// stays drawn. The user's input waits in its queue until the work ends; with a dialog to show,
// only until the work has taken a moment: showDialog then shows it, and holds the input itself.
void runOffThread(const std::function<void()>& work, const std::function<void()>& showDialog) {
    QEventLoop loop;
    bool done = false;
    const std::unique_ptr<QThread> worker(QThread::create(work));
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
    // The program may be quitting with the work not yet stopped.
    worker->wait();
}

} // namespace

bool TfmMainQuandor::WorkWithProgress(const QString& caption, const QString& label,
                                      const QString& stopping, std::atomic<bool>& cancel,
                                      const std::function<void(const Tell&)>& work) {
    QProgressDialog progress(label, QStringLiteral("キャンセル"), 0, 0, this);
    progress.setWindowTitle(caption);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // Cancel asks the work to stop; the dialog stays, holding the window, until it has.
    disconnect(&progress, &QProgressDialog::canceled, &progress, &QProgressDialog::cancel);
    connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        cancel = true;
        progress.setLabelText(stopping);
    });
    // Called on the worker; the label is set on the window's thread, and not at all once the
    // dialog has gone.
    const Tell tell = [&progress, &cancel](const QString& text) {
        QMetaObject::invokeMethod(
            &progress,
            [&progress, &cancel, text] {
                if (!cancel)
                    progress.setLabelText(text);
            },
            Qt::QueuedConnection);
    };

    std::optional<InputHeld> held;
    runOffThread([&] { work(tell); },
                 [&] {
                     held.emplace(*this, progress, [&] {
                         cancel = true;
                         progress.hide();
                     });
                     progress.show();
                 });
    return !cancel;
}

std::optional<quandor::Solution> TfmMainQuandor::SolveWithProgress(const quandor::Stage& stage,
                                                                   const SearchTexts& texts) {
    std::atomic<bool> cancel{false};
    quandor::Solution solution;
    const auto search = [&](const Tell& tell) {
        quandor::SolveBudget budget;
        budget.maxSeconds = texts.seconds;
        budget.cancel = &cancel;
        budget.progress = [&tell, &texts](int moves, std::int64_t explored) {
            tell(texts.searching +
                 QStringLiteral("\n%1手以内を探索中 (%2局面)").arg(moves).arg(explored));
        };
        solution = seam.solve(stage, budget);
    };
    if (!WorkWithProgress(texts.caption, texts.searching, texts.stopping, cancel, search))
        return std::nullopt;
    return solution;
}

quandor::Solution SolveOffThread(Seam& seam, const quandor::Stage& stage,
                                 const quandor::SolveBudget& budget) {
    quandor::Solution solution;
    runOffThread([&] { solution = seam.solve(stage, budget); }, {});
    return solution;
}
