// Watching the solution: the solver's fewest play of the stage that just ended, shown on the
// board from its start at a followable pace, with nothing of it counted; any key or click stops
// it, and the window is then at rest as before.
#include "support/boardtext.h"
#include "support/modalsequence.h"
#include "support/play.h"
#include "support/programstagefile.h"
#include "window/boardview.h"
#include "window/playbuttons.h"
#include "window/widgets.h"

#include <QAction>
#include <QMessageBox>
#include <QTimer>

namespace {

// Hitting left from where the player starts sends the lone diamond onto the pair: one key to turn
// and one to hit. Space first would hit nothing below the player.
const std::string LoneDiamond =
    stage(5, 7, {6, 2}, 2, boardFrom({".......", ".......", ".**..*.", ".......", "...#..."}));

bool cellShown(TfmMainQuandor& w, int x, int y) {
    return w.boardView().imgMain->picture().pixelColor(x * 24 + 12, y * 24 + 12) !=
           QColor(Qt::black);
}

// The boxes shown, "caption|text" each, answered with OK.
QStringList boxesShown(const std::function<void()>& run) {
    QStringList shown;
    ModalSequence answers([&shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        shown << box->windowTitle() + QLatin1Char('|') + box->text();
        box->accept();
    });
    run();
    return shown;
}

} // namespace

class TestWatch : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QFile::remove(programStageFile()); }

    // The item is there where Retry is: during a play that is not paused, and after a play that
    // a dead end, a time-out or giving up ended; not before a play, nor after the last clear.
    void enabledWhereRetryIs() {
        Play play;
        QVERIFY(!play.w.mnuWatchSolution->isEnabled());
        play.start({LoneDiamond});
        QVERIFY(play.w.mnuWatchSolution->isEnabled());
        play.w.mnuPauseClick();
        QVERIFY(!play.w.mnuWatchSolution->isEnabled());
        play.w.mnuPauseClick();
        play.w.mnuGiveUpClick();
        QVERIFY(play.w.mnuWatchSolution->isEnabled());
        play.w.mnuRetryClick();
        ModalSequence list([](QWidget* modal) { modal->close(); });
        play.keys({Qt::Key_Left, Qt::Key_Space}); // cleared, the last stage
        QVERIFY(!play.w.mnuWatchSolution->isEnabled());
    }

    // After giving up: the stage from its start, each key a watch of its own, the hit animated,
    // the cleared board held; nothing reaches the game, and the window is at rest again.
    void afterGivingUp() {
        Play play({LoneDiamond});
        play.keys({Qt::Key_Up}); // a step of the play that was given up
        play.w.mnuGiveUpClick();
        const quandor::Play given = *play.w.game().play();
        play.seam.log.clear();
        play.banners.clear();
        QStringList seen; // at each watch: the player's place, and the clock's state
        bool clearedShown = false;
        QSize board;
        play.seam.onWatch = [&](int ms) {
            seen << QStringLiteral("%1 %2 %3")
                        .arg(ms)
                        .arg(play.w.stbPanel0->text())
                        .arg(play.w.timSecond->isActive() ? "running" : "stopped");
            // At the end, the diamond has flown next to the pair.
            clearedShown = cellShown(play.w, 3, 2) && !cellShown(play.w, 5, 2);
            board = play.w.boardView().pnlMain->size();
            return true;
        };
        play.w.mnuWatchSolution->trigger();
        QCOMPARE(seen, QStringList(
                           {"300 X=7,Y=3 stopped", "300 X=7,Y=3 stopped", "1500 X=7,Y=3 stopped"}));
        // The flight was shown step by step between the second watch and the last.
        const qsizetype hitAt = play.seam.log.indexOf(QStringLiteral("watch 300"), 1);
        QVERIFY(play.seam.log.indexOf(QStringLiteral("wait 5"), hitAt) > hitAt);
        QVERIFY(play.banners.isEmpty());

        QCOMPARE(play.w.game().mode(), quandor::Mode::Idle);
        QCOMPARE(play.w.game().reachedStageNo(), 0);
        QCOMPARE(play.w.game().play()->player(), given.player());
        QCOMPARE(play.w.game().play()->moveCount(), 0);
        QVERIFY(play.w.mnuRetry->isEnabled());
        QVERIFY(!play.w.playButtons().pnlPlay->isVisible());
        QCOMPARE(play.w.boardView().pnlMain->size(), QSize(484, 388));
        QVERIFY(!cellShown(play.w, 3, 2));
    }

    // During a play the item ends it first, as Give up would, banner included.
    void duringAPlay() {
        Play play({LoneDiamond});
        play.w.mnuWatchSolution->trigger();
        QCOMPARE(play.banners, QStringList({"ギブアップ!!|500"}));
        QCOMPARE(play.seam.log.count(QStringLiteral("watch 300")), 2);
        QVERIFY(!play.w.game().playing());
        QVERIFY(play.w.mnuStart->isEnabled());
    }

    // A key or a click stops the replay at once: nothing more is shown, and the window is at rest.
    void stoppedByTheUser() {
        Play play({LoneDiamond});
        play.w.mnuGiveUpClick();
        play.seam.log.clear();
        play.seam.onWatch = [](int) { return false; };
        play.w.mnuWatchSolution->trigger();
        QCOMPARE(play.seam.log.filter(QStringLiteral("watch")), QStringList({"watch 300"}));
        QVERIFY(!play.seam.log.contains(QStringLiteral("wait 5")));
        QCOMPARE(play.w.boardView().pnlMain->size(), QSize(484, 388));
        QVERIFY(play.w.mnuStart->isEnabled());
    }

    void whereTheSolverCannotAnswer_data() {
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("text");
        QTest::newRow("out of time") << int(quandor::Verdict::Undecided)
                                     << "解答を見る|時間内に解答が見つかりませんでした。";
        QTest::newRow("no clear") << int(quandor::Verdict::Unsolvable)
                                  << "解答を見る|このステージは制限手数以内にクリア出来ません。";
    }

    // With the hint's budget: where the solver has no answer, a box says so and nothing is shown.
    void whereTheSolverCannotAnswer() {
        QFETCH(int, verdict);
        QFETCH(QString, text);
        Play play({LoneDiamond});
        play.w.mnuGiveUpClick();
        double budget = 0;
        play.seam.onSolve = [&](const quandor::Stage&, const quandor::SolveBudget& given) {
            budget = given.maxSeconds;
            quandor::Solution none;
            none.verdict = quandor::Verdict(verdict);
            return none;
        };
        play.seam.log.clear();
        QCOMPARE(boxesShown([&play] { play.w.mnuWatchSolution->trigger(); }), QStringList({text}));
        QCOMPARE(budget, 3.0);
        QVERIFY(play.seam.log.filter(QStringLiteral("watch")).isEmpty());
    }
};

QTEST_MAIN(TestWatch)
#include "test_watch.moc"
