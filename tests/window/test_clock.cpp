// The stage clock: the seconds shown beside the time limit, the time-out, and the time that
// Pause and the About box keep off the clock.
#include "support/boardtext.h"
#include "support/fakeseam.h"
#include "support/modalsequence.h"
#include "support/programstagefile.h"
#include "support/sevensegment.h"
#include "window/banner.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/scorepanel.h"
#include "window/widgets.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// The digits of the time row's elapsed seconds.
QImage elapsedShown(TfmMainQuandor& w) {
    return w.scorePanel()
        .imgScore->picture()
        .copy(66, 30, 32, 17)
        .convertToFormat(QImage::Format_RGB32);
}

// The clock's reading at ms milliseconds after the stage came into view.
void tickAt(FakeSeam& seam, TfmMainQuandor& w, qint64 start, qint64 ms) {
    seam.clock = start + ms;
    w.timSecondTimer();
}

} // namespace

class TestClock : public QObject {
    Q_OBJECT

    FakeSeam seam;
    TfmMainQuandor* w = nullptr;
    qint64 start = 0; // the seam's time when the stage came into view

    void startStage(int timeLimit) {
        QVERIFY(writeProgramStageFile({emptyStage(16, 20, 10, timeLimit)}));
        w->mnuStartClick();
        start = seam.clock;
        seam.log.clear();
    }

private slots:
    void init() {
        seam.log.clear();
        seam.onWait = nullptr;
        w = new TfmMainQuandor(seam);
    }
    void cleanup() {
        delete w;
        QFile::remove(programStageFile());
    }

    void timeOut_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("ticks"); // ms after the stage came into view
        QTest::addColumn<int>("shownAtEnd");
        QTest::newRow("limit 30, on time") << 30 << QList<int>({100, 1000, 29900, 30000}) << 30;
        QTest::newRow("limit 5, late tick skips the limit") << 5 << QList<int>({3900, 7200}) << 7;
        QTest::newRow("limit 0, first tick") << 0 << QList<int>({100}) << 0;
    }

    // The last tick ends the play with the time-out banner and no give-up banner; the ticks
    // before it only count.
    void timeOut() {
        QFETCH(int, limit);
        QFETCH(QList<int>, ticks);
        QFETCH(int, shownAtEnd);
        startStage(limit);
        seam.onWait = [this](int) {
            seam.log << QStringLiteral("banner ") + w->banner().lblMessageF->text();
        };
        for (int i = 0; i + 1 < ticks.size(); ++i) {
            tickAt(seam, *w, start, ticks[i]);
            QVERIFY(w->game().playing());
            QCOMPARE(w->game().elapsed(), ticks[i] / 1000);
        }
        QCOMPARE(seam.log, QStringList());

        tickAt(seam, *w, start, ticks.last());
        QCOMPARE(seam.log, QStringList({"repaint", "banner タイムオーバーです!!", "wait 500"}));
        QCOMPARE(w->game().elapsed(), shownAtEnd);
        QVERIFY(!w->game().playing());
        QVERIFY(!w->timSecond->isActive());
        QVERIFY(w->mnuStart->isEnabled());
        QCOMPARE(w->banner().lblMessageF->text(), QString());
    }

    // The time row shows 0 as the board comes into view, then the whole seconds.
    void timeRowCountsSeconds() {
        using sevensegment::Blank;
        using sevensegment::digitsArea;
        startStage(30);
        QCOMPARE(elapsedShown(*w), digitsArea({Blank, Blank, 0}));
        tickAt(seam, *w, start, 999);
        QCOMPARE(elapsedShown(*w), digitsArea({Blank, Blank, 0}));
        tickAt(seam, *w, start, 12000);
        QCOMPARE(elapsedShown(*w), digitsArea({Blank, 1, 2}));
        QCOMPARE(w->game().elapsed(), 12);
    }

    // A minute of pause moves the time-out a minute later; the count goes on from 12.
    void pauseKeepsTimeOffTheClock() {
        startStage(30);
        tickAt(seam, *w, start, 12300);
        w->mnuPauseClick();
        QVERIFY(!w->timSecond->isActive());
        seam.clock += 60000;
        w->mnuPauseClick();
        QVERIFY(w->timSecond->isActive());

        tickAt(seam, *w, start, 72900);
        QCOMPARE(w->game().elapsed(), 12);
        tickAt(seam, *w, start, 73000);
        QCOMPARE(w->game().elapsed(), 13);
        tickAt(seam, *w, start, 89999);
        QVERIFY(w->game().playing());
        tickAt(seam, *w, start, 90000);
        QVERIFY(!w->game().playing());
    }

    // During a play the About box hides the board like a pause and its time does not count.
    void aboutDuringPlayHoldsTheClock() {
        startStage(30);
        tickAt(seam, *w, start, 12300);
        QString text, caption;
        bool boardHidden = false, clockRunning = true;
        ModalSequence answers([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return;
            text = box->text();
            caption = box->windowTitle();
            boardHidden = !w->boardView().pnlMain->isVisibleTo(w);
            clockRunning = w->timSecond->isActive();
            seam.clock += 60000;
            box->accept();
        });
        w->mnuAboutClick();
        QCOMPARE(caption, QStringLiteral("情報"));
        QCOMPARE(text, QStringLiteral("Quandor Ver 1.04\n\n") + QString::fromUtf8(AppCopyright));
        QVERIFY(boardHidden);
        QVERIFY(!clockRunning);
        QVERIFY(w->boardView().pnlMain->isVisibleTo(w));
        QVERIFY(w->timSecond->isActive());
        tickAt(seam, *w, start, 72999);
        QCOMPARE(w->game().elapsed(), 12);
        tickAt(seam, *w, start, 73000);
        QCOMPARE(w->game().elapsed(), 13);
    }

    void pauseOfAnEndedPlayTakesNothingFromTheNext_data() {
        using quandor::stageLine;
        // The player at (2, 0) faces down onto a diamond that flies to the two below it.
        const auto lineUp = boardFrom({"", "..*", "", "", "", "..*", "..*"});
        // ... and here onto a block whose flight is the only move: the moves run out.
        const auto runOut = boardFrom({"", "..#", "", "...*", "", ".....*", "", ".......*"});
        QTest::addColumn<std::vector<std::string>>("stages");
        QTest::addColumn<bool>("startAgain");
        QTest::newRow("dead end, then Start")
            << std::vector<std::string>{stageLine({16, 20, {2, 0}, 1, 30, runOut})} << true;
        QTest::newRow("cleared, then the next stage")
            << std::vector<std::string>{stageLine({16, 20, {2, 0}, 1, 30, lineUp}),
                                        emptyStage(16, 20, 10, 30)}
            << false;
    }

    // A hit made while paused ends the stage with the check mark still on. The next stage's clock
    // runs from its own start: the next Pause takes the resume branch and must not add the time
    // since the old pause.
    void pauseOfAnEndedPlayTakesNothingFromTheNext() {
        QFETCH(std::vector<std::string>, stages);
        QFETCH(bool, startAgain);
        QVERIFY(writeProgramStageFile(stages));
        w->mnuStartClick();
        seam.clock += 4000;
        w->mnuPauseClick();
        seam.clock += 20000;
        w->FormKeyDown(Qt::Key_Space);
        QVERIFY(w->mnuPause->isChecked());
        QCOMPARE(w->game().playing(), !startAgain);
        if (startAgain)
            w->mnuStartClick();
        QVERIFY(w->game().playing());
        QVERIFY(w->timSecond->isActive());
        start = seam.clock;

        tickAt(seam, *w, start, 5000);
        w->mnuPauseClick(); // resumes: the board shows again
        QVERIFY(!w->mnuPause->isChecked());
        QVERIFY(w->boardView().pnlMain->isVisibleTo(w));
        tickAt(seam, *w, start, 6000);
        QCOMPARE(w->game().elapsed(), 6);
        tickAt(seam, *w, start, 29999);
        QVERIFY(w->game().playing());
        tickAt(seam, *w, start, 30000);
        QVERIFY(!w->game().playing());
    }

    void aboutOutsideAPlayChangesNothing_data() {
        QTest::addColumn<bool>("paused");
        QTest::newRow("idle") << false;
        QTest::newRow("paused") << true;
    }

    void aboutOutsideAPlayChangesNothing() {
        QFETCH(bool, paused);
        if (paused) {
            startStage(30);
            w->mnuPauseClick();
        }
        const bool boardShown = w->boardView().pnlMain->isVisibleTo(w);
        const qint64 pauseTime = w->game().clockSuspendedAt();
        ModalSequence answers([](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->accept();
        });
        seam.clock += 5000;
        w->mnuAboutClick();
        QCOMPARE(w->boardView().pnlMain->isVisibleTo(w), boardShown);
        QVERIFY(!w->timSecond->isActive());
        QCOMPARE(w->game().clockSuspendedAt(), pauseTime);
    }
};

QTEST_MAIN(TestClock)
#include "test_clock.moc"
