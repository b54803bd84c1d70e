// The hint box: the stage's name and hint from the hint file beside the stage file, never a
// reason to stop a play, and one step further the solver's next hit from the position now.
#include "core/stagehints.h"
#include "support/boardtext.h"
#include "support/modalsequence.h"
#include "support/play.h"
#include "window/boardview.h"
#include "window/cellmarks.h"
#include "window/countlist.h"
#include "window/playbuttons.h"
#include "window/widgets.h"

#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <thread>

namespace {

const QString NextHit = QStringLiteral("次の一手(&N)");

// Hitting left from where the player starts sends the lone diamond onto the pair; two moves are
// allowed, so the clear shows the solution list.
const std::string LoneDiamond =
    stage(5, 7, {6, 2}, 2, boardFrom({".......", ".......", ".**..*.", ".......", "...#..."}));
// Space sends the diamond below the player into a line: the way on to a second stage.
const std::string OneSpace = stage(5, 8, {1, 0}, 1, boardFrom({"", ".*", "", "..**", ".#"}));

QString hintFile(const TfmMainQuandor& w) {
    return QFile::decodeName(quandor::hintFilePath(w.StageFilePath()).c_str());
}

// What the hint boxes showed, "caption|text" each; the first is left with the button named,
// the second step's box with OK. The clock moves on 4 s while the first box is open.
struct HintBoxes {
    QStringList shown;
    bool clockStopped = false;

    HintBoxes(Play& play, const QString& button) {
        const qint64 startTime = play.w.game().clockStart();
        ModalSequence answers([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            shown << box->windowTitle() + QLatin1Char('|') + box->text();
            if (shown.size() == 1) {
                clockStopped = !play.w.timSecond->isActive();
                play.seam.clock += 4'000;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == (shown.size() == 1 ? button : QStringLiteral("OK")))
                    b->click();
        });
        play.w.mnuHintClick();
        // The time the box was open does not count.
        QCOMPARE(play.w.game().clockStart(), startTime + 4'000);
        QVERIFY(play.w.timSecond->isActive());
    }
};

} // namespace

class TestHint : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        FakeSeam seam;
        QFile::remove(hintFile(TfmMainQuandor(seam)));
    }

    void stageHint_data() {
        QTest::addColumn<QByteArray>("hints"); // the hint file; none when null
        QTest::addColumn<QString>("text");
        const QByteArray good = QByteArray::fromStdString(quandor::encodeHints(
            {{"First", "Hit it."}, {"Second", "Walk round first."}, {"Third", ""}}));
        const QString none = QStringLiteral("このステージのヒントはありません。");
        QTest::newRow("name and hint")
            << good << "ヒント|ステージ 2「Second」\n\nWalk round first.";
        QTest::newRow("a name alone") << QByteArray::fromStdString(quandor::encodeHints(
                                             {{"First", "Hit it."}, {"Second", ""}}))
                                      << "ヒント|ステージ 2「Second」\n\n" + none;
        QTest::newRow("no line for the stage")
            << QByteArray::fromStdString(quandor::encodeHints({{"First", "Hit it."}}))
            << "ヒント|ステージ 2\n\n" + none;
        QTest::newRow("no hint file") << QByteArray() << "ヒント|ステージ 2\n\n" + none;
        QTest::newRow("a damaged hint file")
            << QByteArray("\xff\xfe\x01\x02\n2\t\x80\x81\tbroken\n")
            << "ヒント|ステージ 2\n\n" + none;
    }

    // The box names the stage on the board and gives its hint, read at Start beside the stage
    // file; whatever is wrong with the hint file, the play goes on and the box says there is no
    // hint. The clock stands still while the box is open.
    void stageHint() {
        QFETCH(QByteArray, hints);
        QFETCH(QString, text);
        Play play;
        if (!hints.isNull()) {
            QFile file(hintFile(play.w));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(hints);
        }
        play.start({OneSpace, OneSpace});
        play.keys({Qt::Key_Space});
        QCOMPARE(play.w.game().stageNo(), 1);

        const HintBoxes boxes(play, QStringLiteral("OK"));
        QCOMPARE(boxes.shown, QStringList({text}));
        QVERIFY(boxes.clockStopped);
        QVERIFY(!play.w.game().hintUsed());
    }

    // A hint file's longest texts, a name of a million bytes without a space included, give a
    // box that fits on a small screen.
    void hugeTextsGiveABoxThatFits() {
        Play play;
        {
            QFile file(hintFile(play.w));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("1\t" + QByteArray(1'000'000, 'N') + "\t" +
                       QByteArray(20'000, 'h').replace(7, 1, " ") + "\n");
        }
        play.start({OneSpace});
        QSize size;
        const ModalSequence answer([&size](QWidget* modal) {
            size = modal->size();
            qobject_cast<QMessageBox*>(modal)->accept();
        });
        play.w.mnuHintClick();
        QVERIFY2(size.width() <= 800 && size.height() <= 600,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }

    // The second step names the hit to make next from where the player stands; a stage cleared
    // after it says so under its hits.
    void nextHitThenClear() {
        Play play({LoneDiamond});
        const HintBoxes boxes(play, NextHit);
        const QString first =
            QStringLiteral("ヒント|ステージ 1\n\nこのステージのヒントはありません。");
        QCOMPARE(boxes.shown,
                 QStringList({first, first + "\n\n次の一手: X=7,Y=3,左のブロックを飛ばす\n"
                                             "（最短であと 1 手）"}));
        QVERIFY(play.w.game().hintUsed());

        QStringList listed;
        ModalSequence answers([&listed](QWidget* modal) {
            if (auto* dialog = qobject_cast<TfmCountList*>(modal))
                listed = dialog->memMain->toPlainText().split(QLatin1Char('\n'));
        });
        play.keys({Qt::Key_Left, Qt::Key_Space});
        QCOMPARE(listed, QStringList({"X=7,Y=3,左のブロックを飛ばす", "（ヒントを使用）"}));
    }

    void nextHitMarkedOnTheBoard_data() {
        QTest::addColumn<QString>("then");
        QTest::newRow("an arrow") << "arrow";
        QTest::newRow("the hit button") << "hit button";
        QTest::newRow("Retry") << "retry";
        QTest::newRow("Give up") << "give up";
    }

    // With the next hit named, frames mark the cell to stand on and the block to hit over the
    // sprites, until the player's next key or hit, or a new board.
    void nextHitMarkedOnTheBoard() {
        QFETCH(QString, then);
        Play play({LoneDiamond});
        QVERIFY(play.w.boardView().imgHintMarks->cells().empty());
        const HintBoxes boxes(play, NextHit); // X=7,Y=3: hit the diamond on the left
        QCOMPARE(play.w.boardView().imgHintMarks->cells(),
                 (std::vector<quandor::Cell>{{6, 2}, {5, 2}}));
        QVERIFY(play.w.boardView().imgHintMarks->isVisible());
        const QImage shown = play.w.boardView().pnlMain->grab().toImage();
        const QPoint board = play.w.boardView().imgMain->pos();
        for (const QPoint cell : {QPoint(6, 2), QPoint(5, 2)}) {
            const QPoint corner = board + cell * 24;
            QCOMPARE(shown.pixelColor(corner), QColor(255, 0, 255));
            QCOMPARE(shown.pixelColor(corner + QPoint(2, 2)), QColor(Qt::black));
            // The sprite shows through the frame.
            const QPoint middle = cell * 24 + QPoint(12, 12);
            QCOMPARE(shown.pixelColor(board + middle),
                     play.w.boardView().imgMain->picture().pixelColor(middle));
        }
        QVERIFY(shown.pixelColor(board + QPoint(4, 2) * 24) != QColor(255, 0, 255));

        if (then == QLatin1String("arrow"))
            play.keys({Qt::Key_Up});
        else if (then == QLatin1String("hit button"))
            play.w.btnHitClick();
        else if (then == QLatin1String("retry"))
            play.w.mnuRetryClick();
        else
            play.w.mnuGiveUpClick();
        QVERIFY(play.w.boardView().imgHintMarks->cells().empty());
        QVERIFY(!play.w.boardView().imgHintMarks->isVisible());
    }

    void noPlayClearsAnyMore() {
        Play play({LoneDiamond});
        // A diamond of the pair sent down to the bottom row: one move left cannot line up three.
        play.keys({Qt::Key_Up, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Down,
                   Qt::Key_Space});
        QVERIFY(play.w.game().playing());
        const HintBoxes boxes(play, NextHit);
        QVERIFY(boxes.shown.value(1).endsWith(
            "\n\nこの盤面からクリアする手はもうありません。\nリトライ(Ctrl+R)して下さい。"));
        QVERIFY(!play.w.game().hintUsed());
    }

    // The search starts from the player's cell now, not the stage's start, within the box's few
    // seconds; running out of them is said plainly and is no hint used.
    void searchOutOfTime() {
        Play play({LoneDiamond});
        play.keys({Qt::Key_Up});
        quandor::Stage searched;
        double seconds = 0;
        play.seam.onSolve = [&](const quandor::Stage& stage, const quandor::SolveBudget& budget) {
            searched = stage;
            seconds = budget.maxSeconds;
            return quandor::Solution{quandor::Verdict::Undecided, {}, 0, 0};
        };
        const HintBoxes boxes(play, NextHit);
        QVERIFY(boxes.shown.value(1).endsWith(
            QStringLiteral("\n\n時間内に次の一手が見つかりませんでした。")));
        QCOMPARE(searched.player, (quandor::Cell{6, 1}));
        QCOMPARE(seconds, 3.0);
        QVERIFY(!play.w.game().hintUsed());
    }

    // A search that takes a while shows how far it got, off the window's thread, and holds the
    // play's keys and buttons meanwhile; Cancel stops it and shows nothing more.
    void cancelledSearch() {
        Play play({LoneDiamond});
        play.seam.onSolve = [](const quandor::Stage&, const quandor::SolveBudget& budget) {
            budget.progress(4, 99);
            while (!budget.cancel->load())
                std::this_thread::yield();
            return quandor::Solution{quandor::Verdict::Undecided, {}, 0, 0};
        };
        QStringList shown;
        const quandor::Cell start = play.w.game().play()->player();
        ModalSequence answers([&shown, &play](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown << box->text();
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == NextHit)
                        b->click();
            } else if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
                QTRY_COMPARE(progress->labelText(),
                             QStringLiteral("次の一手を探しています。\n4手以内を探索中 (99局面)"));
                shown << progress->windowTitle();
                play.keys({Qt::Key_Left, Qt::Key_Space});
                QTest::mouseClick(play.w.playButtons().btnDown, Qt::LeftButton);
                progress->findChild<QPushButton*>()->click();
            }
        });
        play.w.mnuHintClick();
        QCOMPARE(shown,
                 QStringList({QStringLiteral("ステージ 1\n\nこのステージのヒントはありません。"),
                              QStringLiteral("ヒント")}));
        QVERIFY(!play.w.game().hintUsed());
        QVERIFY(play.w.timSecond->isActive());
        QCOMPARE(play.w.game().play()->player(), start);
        QCOMPARE(play.w.game().play()->direction(), quandor::DirDown);
        QCOMPARE(play.w.game().play()->moveCount(), 0);
    }

    // A test play has no hint text, but the next hit is found all the same.
    void testPlay() {
        Play play;
        play.w.mnuStageEditClick();
        play.w.ShowEditor(quandor::stageLine(
            {16, 20, {0, 0}, 5, 60, boardFrom({"", "", "", "", "", "...**..*"})}));
        play.w.mnuStartClick();
        const HintBoxes boxes(play, NextHit);
        QCOMPARE(boxes.shown.value(0),
                 QStringLiteral("ヒント|テストプレイ\n\nこのステージのヒントはありません。"));
        QVERIFY(boxes.shown.value(1).endsWith(
            QStringLiteral("\n\n次の一手: X=9,Y=6,左のブロックを飛ばす\n（最短であと 1 手）")));
        QVERIFY(play.w.game().hintUsed());
    }
};

QTEST_MAIN(TestHint)
#include "test_hint.moc"
