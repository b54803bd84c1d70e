// A search by the solver off the window's thread, for the editor's check and the hint's next hit:
// the window stays drawn, and a search that takes a while shows how far it got and can be stopped.
#include "window/mainwindow.h"
#include "window/seam.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {

// A quicker search ends without its dialog flashing by.
constexpr int ProgressDelayMs = 400;

} // namespace

std::optional<quandor::Solution> TfmMainQuandor::SolveWithProgress(const quandor::Stage& stage,
                                                                   const SearchTexts& texts) {
    std::atomic<bool> cancel{false};
    QProgressDialog progress(texts.searching, QStringLiteral("キャンセル"), 0, 0, this);
    progress.setWindowTitle(texts.caption);
    // Modal, so that nothing changes the board while it is searched.
    progress.setWindowModality(Qt::WindowModal);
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

    quandor::Solution solution;
    QEventLoop loop;
    bool done = false;
    const std::unique_ptr<QThread> worker(
        QThread::create([&] { solution = seam.solve(stage, budget); }));
    connect(worker.get(), &QThread::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer later;
    later.setSingleShot(true);
    bool shown = false;
    connect(&later, &QTimer::timeout, &loop, [&] {
        shown = true;
        QApplication::restoreOverrideCursor();
        progress.show();
        loop.quit();
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    worker->start();
    later.start(ProgressDelayMs);
    // Until the dialog shows, keys and clicks wait for the search to end, as they waited for a
    // search on the window's thread; then the modal dialog holds the window.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done)
        loop.exec();
    if (!shown)
        QApplication::restoreOverrideCursor();
    worker->wait();
    if (cancel)
        return std::nullopt;
    return solution;
}
