// Taking back a hit: 待った and Ctrl+Z put the board, the player and the move counter back as they
// stood before the last hit, also right after a dead end; the clock runs on; a clear after it is
// marked in the solution list. In the editor without a play Ctrl+Z stays the undo of edits.
#include "support/boardtext.h"
#include "support/modalsequence.h"
#include "support/play.h"
#include "support/programstagefile.h"
#include "window/boardview.h"
#include "window/countlist.h"
#include "window/playbuttons.h"
#include "window/scorepanel.h"
#include "window/widgets.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// Space sends the diamond below the player down into a line of three: cleared. Left, then Space,
// breaks the block beside him instead: with a move limit of 1, a dead end.
std::string clearOrDeadEnd(int moveLimit) {
    return stage(5, 8, {1, 0}, moveLimit, boardFrom({"#", ".*", "", "..**", ".#"}));
}

// What the window shows of a play: the board and the score panel.
struct Shown {
    QImage board;
    QImage score;
    explicit Shown(TfmMainQuandor& w)
        : board(w.boardView().imgMain->picture().copy()),
          score(w.scorePanel().imgScore->picture().copy()) {}
    bool operator==(const Shown&) const = default;
};

void pressTakeBack(Play& play) {
    QVERIFY(QTest::qWaitForWindowActive(&play.w));
    QTest::keyClick(&play.w, Qt::Key_Z, Qt::ControlModifier);
}

} // namespace

class TestTakeBack : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QFile::remove(programStageFile()); }

    // A hit taken back: the window shows the board and the counter as before it, with the player
    // facing as he did; nothing is taken back while a hit is shown, or while paused.
    void duringAPlay() {
        Play play({clearOrDeadEnd(3)});
        QVERIFY(!play.w.mnuTakeBack->isEnabled()); // nothing hit yet
        play.seam.clock += 4'000;
        play.w.timSecondTimer();
        // The block breaks; then the player walks round to face the diamond from its left.
        play.keys({Qt::Key_Left, Qt::Key_Space, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right});
        QVERIFY(play.w.mnuTakeBack->isEnabled());
        const Shown before(play.w);
        QStringList enabledWhileShown;
        const auto banners = play.seam.onWait;
        play.seam.onWait = [&](int ms) {
            banners(ms);
            enabledWhileShown << QString::number(play.w.mnuTakeBack->isEnabled());
        };
        play.keys({Qt::Key_Space}); // the diamond flies to the right edge
        QCOMPARE(enabledWhileShown, QStringList(6, QStringLiteral("0")));
        QVERIFY(Shown(play.w) != before);
        QVERIFY(play.w.mnuTakeBack->isEnabled());

        play.w.mnuPauseClick();
        QVERIFY(!play.w.mnuTakeBack->isEnabled());
        play.w.mnuPauseClick();
        play.seam.log.clear();
        pressTakeBack(play);
        QCOMPARE(play.w.game().play()->moveCount(), 1);
        QVERIFY(Shown(play.w) == before); // 4 seconds, one move
        QVERIFY(play.seam.log.isEmpty()); // no banner, no wait
        QVERIFY(play.w.timSecond->isActive());
        QCOMPARE(play.w.SolutionList(), QStringList({"X=2,Y=1,左のブロックを壊す"}));
        pressTakeBack(play);
        QCOMPARE(play.w.game().play()->moveCount(), 0);
        QVERIFY(!play.w.mnuTakeBack->isEnabled()); // back before the first hit
    }

    // Right after a dead end the play comes back as it stood before the hit that ended it, the
    // clock going on from where it stood.
    void afterADeadEnd() {
        Play play({clearOrDeadEnd(1)});
        play.seam.clock += 6'000;
        play.w.timSecondTimer();
        play.keys({Qt::Key_Left});
        const Shown before(play.w);
        play.keys({Qt::Key_Space});
        QCOMPARE(play.banners, QStringList({"手詰まりです!!|500"}));
        QVERIFY(!play.w.game().playing());
        QVERIFY(!play.w.playButtons().pnlPlay->isVisible());
        QVERIFY(play.w.mnuTakeBack->isEnabled());

        play.seam.clock += 60'000;
        pressTakeBack(play);
        QVERIFY(play.w.game().playing());
        QVERIFY(Shown(play.w) == before);
        QVERIFY(play.w.playButtons().pnlPlay->isVisible());
        QVERIFY(play.w.scorePanel().lblTitle1->isVisible());
        QVERIFY(play.w.mnuGiveUp->isEnabled());
        QVERIFY(!play.w.mnuStart->isEnabled());
        QVERIFY(play.w.timSecond->isActive());
        play.seam.clock += 1'000;
        play.w.timSecondTimer();
        QCOMPARE(play.w.game().elapsed(), 7);
    }

    // A stage cleared after a take-back says so under its hits.
    void clearAfterATakeBackIsMarked() {
        Play play({clearOrDeadEnd(3)});
        play.keys({Qt::Key_Left, Qt::Key_Space});
        pressTakeBack(play);
        QStringList listed;
        ModalSequence answers([&listed](QWidget* modal) {
            if (auto* dialog = qobject_cast<TfmCountList*>(modal))
                listed = dialog->memMain->toPlainText().split(QLatin1Char('\n'));
        });
        play.keys({Qt::Key_Down, Qt::Key_Space});
        QCOMPARE(listed, QStringList({"X=2,Y=1,下のブロックを飛ばす", "（待ったを使用）"}));
    }

    // After a test play's dead end the editor is back: Ctrl+Z undoes its edits, and the menu item
    // takes the hit back into the test play, where Ctrl+Z takes back the hit before.
    void inTheEditor() {
        Play play;
        play.w.mnuStageEditClick();
        play.w.ShowEditor(clearOrDeadEnd(2));
        play.w.imgMainMouseDown(Qt::LeftButton, 7 * 24 + 5, 4 * 24 + 5); // a block at (7, 4)
        play.w.mnuStartClick();
        QCOMPARE(play.w.game().mode(), quandor::Mode::TestPlay);
        // The block breaks; the diamond then flies to the edge with the last move.
        play.keys({Qt::Key_Left, Qt::Key_Space, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right,
                   Qt::Key_Space});
        QCOMPARE(play.w.game().mode(), quandor::Mode::Editor);
        QVERIFY(play.w.mnuTakeBack->isEnabled());
        QCOMPARE(play.w.stageEditor().stage().at({7, 4}), quandor::CellBlock);

        pressTakeBack(play);
        QCOMPARE(play.w.game().mode(), quandor::Mode::Editor);
        QCOMPARE(play.w.stageEditor().stage().at({7, 4}), quandor::CellEmpty);

        play.w.mnuTakeBack->trigger();
        QCOMPARE(play.w.game().mode(), quandor::Mode::TestPlay);
        QCOMPARE(play.w.game().play()->moveCount(), 1);
        QVERIFY(!play.w.scorePanel().lblTitle1->isVisible());
        QVERIFY(!play.w.scorePanel().updSecond->isVisible());
        pressTakeBack(play);
        QCOMPARE(play.w.game().play()->moveCount(), 0);
        QCOMPARE(play.w.game().play()->stage().at({0, 0}), quandor::CellBlock);
        QCOMPARE(play.w.game().mode(), quandor::Mode::TestPlay);
    }
};

QTEST_MAIN(TestTakeBack)
#include "test_takeback.moc"
