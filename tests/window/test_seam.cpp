// The real seam's immediate repaint: what was made visible before a blocking wait is on screen.
#include "support/programstagefile.h"
#include "window/mainwindow.h"
#include "window/playbuttons.h"
#include "window/seam.h"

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
};

QTEST_MAIN(TestSeam)
#include "test_seam.moc"
