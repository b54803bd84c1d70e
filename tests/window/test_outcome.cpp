// What follows a hit that changed the board: the move is counted and the board judged; a dead end
// ends the play, a cleared stage shows the solution list when it was solved with moves to spare
// (or in a test play) and leads to the next stage or ends the play.
#include "support/boardtext.h"
#include "support/modal.h"
#include "support/modalsequence.h"
#include "support/play.h"
#include "window/boardview.h"
#include "window/countlist.h"

#include <QAction>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using quandor::Board;

// Up and space win at once: the diamond below the line flies up into it, stopped by the block.
const Board OneHitWin = boardFrom({
    "",
    "...#",
    "..*.*",
    "",
    "...*",
});

// The same win after three other hits from the same place: a break at the bottom edge, a block
// sent flying to the left, and a diamond on the right that has no room to move.
const Board FourHitWin = boardFrom({
    "",
    "...#",
    "..*.*",
    "",
    "...*",
    "..#.*#",
    "...#",
});
const QStringList FourHitSolution{
    QStringLiteral("X=4,Y=6,下のブロックを壊す"),
    QStringLiteral("X=4,Y=6,左のブロックを飛ばす"),
    QStringLiteral("X=4,Y=6,右のブロックを飛ばす"),
    QStringLiteral("X=4,Y=6,上のブロックを飛ばす"),
};
const QList<Qt::Key> FourHits{Qt::Key_Space, Qt::Key_Left, Qt::Key_Space, Qt::Key_Right,
                              Qt::Key_Space, Qt::Key_Up,   Qt::Key_Space};

// The player stands on row 5, column 3 of a 7 x 7 stage.
std::string stageOf(const Board& board, int moveLimit) {
    return stage(7, 7, {3, 5}, moveLimit, board);
}

// What the solution list dialog showed, noted among the banners to keep the order visible.
struct DialogWatch {
    Play& play;
    QStringList lines;
    bool clockStopped = false;
    bool statusEmpty = false;
    bool ownedByWindow = false;

    // The answer is armed before the keys and collected after them; when no dialog opens it
    // runs, finding none, as the events are collected.
    DialogWatch(Play& p, const QList<Qt::Key>& keys) : play(p) {
        answerNextModal([this](QWidget* modal) {
            auto* dialog = qobject_cast<TfmCountList*>(modal);
            if (!dialog)
                return;
            play.banners << QStringLiteral("dialog");
            lines = dialog->memMain->toPlainText().split('\n');
            clockStopped = !play.w.timSecond->isActive();
            statusEmpty = play.w.stbPanel0->text().isEmpty();
            ownedByWindow = dialog->parentWidget() == &play.w && fmCountList == dialog;
            dialog->tbnClose->click();
        });
        play.keys(keys);
        QCoreApplication::processEvents();
    }
};

void verifyIdle(const TfmMainQuandor& w) {
    QVERIFY(!w.game().playing());
    QVERIFY(w.mnuStart->isEnabled());
    QVERIFY(!w.timSecond->isActive());
    QCOMPARE(w.boardView().pnlMain->size(), QSize(484, 388));
}

} // namespace

class TestOutcome : public QObject {
    Q_OBJECT

private slots:
    void clearedWithMovesToSpare();
    void lastStageCleared_data();
    void lastStageCleared();
    void deadEnd_data();
    void deadEnd();
    void clearingStage3Of10();
    void testPlayCleared();
};

// The dialog lists every hit of the stage in order, the moveless one included; the clock stood
// still behind it, and the next stage follows only once it is closed.
void TestOutcome::clearedWithMovesToSpare() {
    Play play({stageOf(FourHitWin, 5), stageOf(OneHitWin, 1)});

    DialogWatch dialog(play, FourHits);

    QCOMPARE(dialog.lines, FourHitSolution);
    QVERIFY(dialog.clockStopped);
    QVERIFY(dialog.statusEmpty);
    QVERIFY(dialog.ownedByWindow);
    QCOMPARE(play.banners,
             (QStringList{"dialog", "ステージ 1 クリア!!|700", "ステージ 2 スタート!!|1000"}));
    // What the dialog covered is redrawn before the banner blocks the event loop.
    const qsizetype settled = play.seam.log.indexOf(QStringLiteral("settle"));
    QVERIFY(settled >= 0);
    QVERIFY(settled < play.seam.log.indexOf(QStringLiteral("wait 700")));
    QCOMPARE(play.w.game().stageNo(), 1);
    QCOMPARE(play.w.game().reachedStageNo(), 1);
    QVERIFY(play.w.game().playing());
    QVERIFY(play.w.timSecond->isActive());
    QCOMPARE(play.w.game().play()->moveCount(), 0);
    QCOMPARE(play.w.SolutionList().count(), 0);
}

void TestOutcome::lastStageCleared_data() {
    QTest::addColumn<int>("moveLimit");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("with the last allowed move") << 1 << QStringList{"全ステージクリア!!|1500"};
    QTest::newRow("with moves to spare") << 2 << QStringList{"dialog", "全ステージクリア!!|1500"};
}

// The all-clear banner ends the play, and give-up adds none of its own.
void TestOutcome::lastStageCleared() {
    QFETCH(int, moveLimit);
    QFETCH(QStringList, shown);
    Play play({stageOf(OneHitWin, moveLimit)});

    DialogWatch dialog(play, {Qt::Key_Up, Qt::Key_Space});

    QCOMPARE(play.banners, shown);
    verifyIdle(play.w);
    QCOMPARE(play.w.game().stageNo(), 0);
    QCOMPARE(play.w.game().reachedStageNo(), 0);
    QCOMPARE(play.w.game().play()->moveCount(), 1);
}

void TestOutcome::deadEnd_data() {
    QTest::addColumn<std::string>("stage");
    QTest::addColumn<QList<Qt::Key>>("keys");

    // The first hit, a break, uses the only move allowed without making a line.
    QTest::newRow("moves used up") << stageOf(FourHitWin, 1) << QList<Qt::Key>{Qt::Key_Space};
    // Three in a row, but all on the stage's edge.
    QTest::newRow("a line along the top row")
        << stage(5, 7, {3, 4}, 5, boardFrom({"..*.*", "", "", "...*"}))
        << QList<Qt::Key>{Qt::Key_Up, Qt::Key_Space};
}

void TestOutcome::deadEnd() {
    QFETCH(std::string, stage);
    QFETCH(QList<Qt::Key>, keys);
    Play play({stage, stageOf(OneHitWin, 1)});

    DialogWatch dialog(play, keys);

    QCOMPARE(play.banners, QStringList{"手詰まりです!!|500"});
    verifyIdle(play.w);
    QCOMPARE(play.w.game().stageNo(), 0);
    QCOMPARE(play.w.game().reachedStageNo(), 0);
    QCOMPARE(play.w.game().play()->moveCount(), 1);
}

// Clearing a stage chosen at Start sets the stage reached to the next one, also below what had
// been reached before.
void TestOutcome::clearingStage3Of10() {
    Play play(std::vector<std::string>(10, stageOf(OneHitWin, 1)));
    for (int stage = 1; stage <= 6; ++stage)
        play.keys({Qt::Key_Up, Qt::Key_Space});
    play.w.mnuGiveUpClick();
    QCOMPARE(play.w.game().reachedStageNo(), 6);
    const ModalSequence chooseStage3([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QInputDialog*>(modal)) {
            dialog->setTextValue(QStringLiteral("3"));
            dialog->accept();
        }
    });
    play.w.mnuStartClick();
    play.banners.clear();

    DialogWatch dialog(play, {Qt::Key_Up, Qt::Key_Space});

    QCOMPARE(play.banners, (QStringList{"ステージ 3 クリア!!|700", "ステージ 4 スタート!!|1000"}));
    QCOMPARE(play.w.game().stageNo(), 3);
    QCOMPARE(play.w.game().reachedStageNo(), 3);
    QVERIFY(play.w.game().playing());
}

// A test play shows the dialog even with the last allowed move, shows no banner of its end and
// returns to the editor with the stage as it was stored.
void TestOutcome::testPlayCleared() {
    Play play;
    play.w.mnuStageEdit->trigger();
    play.w.ShowEditor(quandor::stageLine({16, 20, {3, 5}, 1, 60, OneHitWin}));
    play.w.mnuStartClick();
    QVERIFY(play.w.game().playing());
    play.banners.clear();

    DialogWatch dialog(play, {Qt::Key_Up, Qt::Key_Space});

    QCOMPARE(dialog.lines, QStringList{"X=4,Y=6,上のブロックを飛ばす"});
    QCOMPARE(play.banners, QStringList{"dialog"});
    QVERIFY(!play.w.game().playing());
    QVERIFY(play.w.mnuStageEdit->isChecked());
    QCOMPARE(play.w.stageEditor().stage().board, OneHitWin);
}

QTEST_MAIN(TestOutcome)
#include "test_outcome.moc"
