// The real seam's immediate repaint: what was made visible before a blocking wait is on screen.
#include "support/programstagefile.h"
#include "window/mainwindow.h"
#include "window/playbuttons.h"
#include "window/seam.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

namespace {

// Counts the paint events that reach the widgets it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Repaints like the program and notes, at each wait, how often the watched widget was painted.
class RepaintingSeam final : public Seam {
public:
    PaintCounter counter;
    QList<int> paintsAtWaits;

    void wait(int) override { paintsAtWaits << counter.paints; }
    qint64 nowMs() override { return 0; }
    void repaintNow(QWidget& widget) override { realSeam().repaintNow(widget); }
    void settle() override {}
    void beep() override {}
};

} // namespace

class TestSeam : public QObject {
    Q_OBJECT

private slots:
    // Start shows the arrow and hit buttons before the start banner waits: they must be on
    // screen during the wait, not only when the board appears.
    void repaintNowShowsThePlayPanelDuringTheStartBanner() {
        QVERIFY(writeProgramStageFile({emptyStage(16, 20, 10, 30)}));
        RepaintingSeam seam;
        TfmMainQuandor w(seam);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        w.playButtons().btnHit->installEventFilter(&seam.counter);
        w.mnuStartClick();
        QCOMPARE(seam.paintsAtWaits.size(), 1);
        QVERIFY(seam.paintsAtWaits.first() > 0);
        QFile::remove(programStageFile());
    }

    void watchStopsAtTheUsersInput_data() {
        QTest::addColumn<int>("input"); // an event type, or 0 for none
        QTest::newRow("nothing") << 0;
        QTest::newRow("a key") << int(QEvent::KeyPress);
        QTest::newRow("a shortcut of the menus") << int(QEvent::ShortcutOverride);
        QTest::newRow("a click") << int(QEvent::MouseButtonPress);
    }

    // A watch runs its time unless the user presses a key or clicks, which ends it at once and
    // reaches nothing else: here a minute's watch, stopped as soon as the input is handled.
    void watchStopsAtTheUsersInput() {
        QFETCH(int, input);
        QWidget target;
        QList<QEvent::Type> reached;
        struct Note : QObject {
            QList<QEvent::Type>* reached;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::KeyPress ||
                    event->type() == QEvent::MouseButtonPress ||
                    event->type() == QEvent::ShortcutOverride)
                    *reached << event->type();
                return false;
            }
        } note;
        note.reached = &reached;
        target.installEventFilter(&note);
        const auto type = QEvent::Type(input);
        if (type == QEvent::MouseButtonPress)
            QCoreApplication::postEvent(&target, new QMouseEvent(type, QPointF(1, 1), QPointF(1, 1),
                                                                 Qt::LeftButton, Qt::LeftButton,
                                                                 Qt::NoModifier));
        else if (input != 0)
            QCoreApplication::postEvent(&target,
                                        new QKeyEvent(type, Qt::Key_S, Qt::ControlModifier));
        RepaintingSeam seam;
        const bool ran = seam.watch(input == 0 ? 10 : 60'000);
        QCOMPARE(ran, input == 0);
        QVERIFY(reached.isEmpty());
    }
};

QTEST_MAIN(TestSeam)
#include "test_seam.moc"
