// The editor's check of a stage through the window: validated first, searched off the window's
// thread with a progress dialog that can cancel, the result in a box and the fewest hits in the
// solution list; and Save's warning for a stage no play clears within its limit.
#include "core/stagecheck.h"
#include "core/stageline.h"
#include "support/boardtext.h"
#include "support/editorwindow.h"
#include "support/endlesssearch.h"
#include "window/countlist.h"
#include "window/scorepanel.h"

#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <optional>
#include <qpa/qwindowsysteminterface.h>
#include <string_view>
#include <thread>

namespace {

using quandor::Verdict;

const QString Caption = QStringLiteral("ステージの検証|");

// The diamond below the gap overshoots it, a block fills the cell it passed, and it comes back
// down: cleared in four moves and no fewer.
quandor::Stage fourMoveStage(int moveLimit) {
    const std::vector<std::string_view> rows{".......", "...#...", ".......", "..*.*..",
                                             "..#..#.", "...*...", "...@..."};
    quandor::Stage stage = quandor::readBoardDrawing(rows).stage;
    stage.moveLimit = moveLimit;
    stage.timeLimit = 60;
    return stage;
}

QStringList fewestHits(const quandor::Stage& stage) {
    QStringList lines;
    for (const auto& line :
         quandor::judgeCheck(stage, quandor::solveStage(quandor::checkSearchStage(stage)))
             .solutionLines)
        lines << QString::fromStdString(line);
    return lines;
}

// What the user met during a check: the message boxes ("caption|text"), the solution list's
// lines, and the progress dialog's label as it last read.
struct Met {
    QStringList boxes;
    std::optional<QStringList> list;
    QString progress;
};

// Runs the check, answering a box with OK or with the button captioned choice, closing the
// solution list, and cancelling the progress dialog once its label reads cancelAt, after trying
// meanwhile what the user might.
Met checking(TfmMainQuandor& w, const QString& choice = {}, const QString& cancelAt = {},
             const std::function<void()>& meanwhile = {}) {
    Met met;
    const ModalSequence answer([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            met.boxes << box->windowTitle() + '|' + box->text();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == choice)
                    button->click();
        } else if (auto* list = qobject_cast<TfmCountList*>(modal)) {
            met.list = list->memMain->toPlainText().split('\n');
            list->tbnCloseClick();
        } else if (auto* progress = qobject_cast<QProgressDialog*>(modal);
                   progress && !cancelAt.isEmpty()) {
            QTRY_VERIFY(progress->labelText().contains(cancelAt));
            met.progress = progress->labelText();
            if (meanwhile)
                meanwhile();
            progress->findChild<QPushButton*>()->click();
        }
    });
    w.mnuStageCheckClick();
    return met;
}

} // namespace

class TestStageCheck : public QObject {
    Q_OBJECT

private slots:
    void results_data();
    void results();
    void theSearchIsHandedTheStageAsShown();
    void aStageThatFailsValidationIsNotSearched();
    void cancelStopsTheSearchAndShowsNothing();
    void theSolversProgressShows();
    void closingTheWindowStopsTheSearch();
    void onlyInTheEditorBetweenPlays();
    void saveWarnsOfAStageNoPlayClears_data();
    void saveWarnsOfAStageNoPlayClears();
    void savesGlanceLeavesTheWindowRunning();
};

void TestStageCheck::results_data() {
    QTest::addColumn<int>("moveLimit");
    QTest::addColumn<int>("fakeVerdict"); // -1: the solver itself searches
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<int>("limitAfter");

    QTest::newRow("moves to spare")
        << 6 << -1 << QString() << "最少4手でクリア出来ます。\n制限手数6手まで2手の余裕があります。"
        << true << 6;
    QTest::newRow("none to spare")
        << 4 << -1 << QString()
        << "最少4手でクリア出来ます。\n制限手数4手ちょうどで、余裕はありません。" << true << 4;
    const QString over = QStringLiteral(
        "最少4手でクリア出来ますが、制限手数2手ではクリア出来ません。\n制限手数を変更しますか？");
    QTest::newRow("over the limit, one more taken") << 2 << -1 << "5手にする" << over << false << 5;
    QTest::newRow("over the limit, three more taken")
        << 2 << -1 << "7手にする" << over << false << 7;
    QTest::newRow("over the limit, kept") << 2 << -1 << "変更しない" << over << false << 2;
    QTest::newRow("none within the cap") << 6 << int(Verdict::Unsolvable) << QString()
                                         << "50手以内ではクリア出来ません。" << false << 6;
    QTest::newRow("out of time") << 6 << int(Verdict::Undecided) << QString()
                                 << "10秒以内にクリア出来るかどうか判定出来ませんでした。" << false
                                 << 6;
}

void TestStageCheck::results() {
    QFETCH(int, moveLimit);
    QFETCH(int, fakeVerdict);
    QFETCH(QString, choice);
    QFETCH(QString, box);
    QFETCH(bool, listed);
    QFETCH(int, limitAfter);

    Editor e;
    const quandor::Stage stage = fourMoveStage(moveLimit);
    e.show(quandor::stageLine(stage));
    if (fakeVerdict >= 0)
        e.seam.onSolve = [fakeVerdict](const quandor::Stage&, const quandor::SolveBudget&) {
            quandor::Solution solution;
            solution.verdict = static_cast<Verdict>(fakeVerdict);
            return solution;
        };

    const Met met = checking(e.w, choice);

    QCOMPARE(met.boxes, QStringList{Caption + box});
    QCOMPARE(met.list.has_value(), listed);
    if (listed)
        QCOMPARE(*met.list, fewestHits(stage));
    QCOMPARE(e.stage().moveLimit, limitAfter);
    QCOMPARE(e.w.scorePanel().updCount->position(), limitAfter);
    QVERIFY(e.showsNumber(110, 52, limitAfter));
    // A limit taken from the offer is an edit like any other.
    QCOMPARE(e.w.mnuUndo->isEnabled(), limitAfter != moveLimit);
    e.w.mnuUndo->trigger();
    QCOMPARE(e.stage().moveLimit, moveLimit);
}

// The search gets the stage with the player where he now stands, its move limit raised to the
// cap, ten seconds and a way to be cancelled; it runs on a thread other than the window's.
void TestStageCheck::theSearchIsHandedTheStageAsShown() {
    Editor e;
    e.show(quandor::stageLine(fourMoveStage(3)));
    e.keys(Qt::Key_Right, 2);
    std::optional<quandor::Stage> searched;
    double seconds = 0;
    bool cancellable = false;
    bool offThread = false;
    e.seam.onSolve = [&](const quandor::Stage& stage, const quandor::SolveBudget& budget) {
        searched = stage;
        seconds = budget.maxSeconds;
        cancellable = budget.cancel != nullptr;
        offThread = QThread::currentThread() != e.w.thread();
        return quandor::Solution{};
    };
    checking(e.w);

    QVERIFY(searched);
    QCOMPARE(searched->player, (quandor::Cell{5, 6}));
    QCOMPARE(searched->moveLimit, quandor::CheckMoveCap);
    QVERIFY(searched->board == fourMoveStage(3).board);
    QCOMPARE(seconds, 10.0);
    QVERIFY(cancellable);
    QVERIFY(offThread);
}

void TestStageCheck::aStageThatFailsValidationIsNotSearched() {
    Editor e;
    quandor::Stage stage = fourMoveStage(6);
    stage.timeLimit = 0;
    e.show(quandor::stageLine(stage));
    bool searched = false;
    e.seam.onSolve = [&](const quandor::Stage&, const quandor::SolveBudget&) {
        searched = true;
        return quandor::Solution{};
    };
    QCOMPARE(checking(e.w).boxes,
             QStringList{QStringLiteral("警告|制限時間が指定されていません。")});
    QVERIFY(!searched);
}

// The search reports its progress in the dialog; Cancel stops it, and no result is shown. The
// stage cannot be edited while the dialog is up.
void TestStageCheck::cancelStopsTheSearchAndShowsNothing() {
    Editor e;
    e.show(quandor::stageLine(fourMoveStage(6)));
    const quandor::Board board = e.stage().board;
    std::atomic<bool> stopped{false};
    e.seam.onSolve = [&](const quandor::Stage&, const quandor::SolveBudget& budget) {
        budget.progress(7, 1234);
        while (!budget.cancel->load())
            std::this_thread::yield();
        stopped = true;
        quandor::Solution solution;
        solution.verdict = Verdict::Undecided;
        return solution;
    };
    const Met met = checking(e.w, {}, QStringLiteral("7手以内を探索中 (1234局面)"), [&] {
        e.click(0, 0);
        e.keys(Qt::Key_Left, 1);
    });

    QVERIFY(stopped);
    QVERIFY(met.boxes.isEmpty());
    QVERIFY(!met.list);
    QVERIFY(e.stage().board == board);
    QCOMPARE(e.stage().player, (quandor::Cell{3, 6}));
}

// The solver itself tells the dialog how far it got, once a second: the moves searched within and
// the positions explored.
void TestStageCheck::theSolversProgressShows() {
    Editor e;
    e.show(quandor::stageLine(endlesssearch::stage()));
    const Met met = checking(e.w, {}, QStringLiteral("手以内を探索中"));
    QVERIFY2(QRegularExpression(QStringLiteral("^ステージを検証しています。\n[0-9]+手以内を探索中 "
                                               "\\([0-9]+局面\\)$"))
                 .match(met.progress)
                 .hasMatch(),
             qPrintable(met.progress));
    QVERIFY(met.boxes.isEmpty());
}

// The window system's close of the window, while the dialog shows, stops the search and closes
// the window; nothing more is shown.
void TestStageCheck::closingTheWindowStopsTheSearch() {
    Editor e;
    e.show(quandor::stageLine(fourMoveStage(6)));
    std::atomic<bool> stopped{false};
    e.seam.onSolve = [&](const quandor::Stage&, const quandor::SolveBudget& budget) {
        // Bounded, so that a close that never arrives fails the test instead of hanging it.
        const QDeadlineTimer deadline(5000);
        while (!budget.cancel->load() && !deadline.hasExpired())
            std::this_thread::yield();
        stopped = budget.cancel->load();
        quandor::Solution solution;
        solution.verdict = Verdict::Undecided;
        return solution;
    };
    QStringList shown;
    const ModalSequence answer([&](QWidget* modal) {
        shown << modal->windowTitle();
        if (qobject_cast<QProgressDialog*>(modal))
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                e.w.windowHandle());
    });
    e.w.mnuStageCheckClick();

    QVERIFY(stopped);
    QVERIFY(!e.w.isVisible());
    QCOMPARE(shown, QStringList{QStringLiteral("ステージの検証")});
}

void TestStageCheck::onlyInTheEditorBetweenPlays() {
    Editor e;
    QVERIFY(e.w.mnuStageCheck->isEnabled());
    e.show(quandor::stageLine(fourMoveStage(6)));
    QVERIFY(answering([&] { e.w.mnuStartClick(); }).isEmpty());
    QVERIFY(!e.w.mnuStageCheck->isEnabled());
    e.w.mnuGiveUpClick();
    QVERIFY(e.w.mnuStageCheck->isEnabled());
    e.w.mnuStageEdit->trigger();
    QVERIFY(!e.w.mnuStageCheck->isEnabled());
}

void TestStageCheck::saveWarnsOfAStageNoPlayClears_data() {
    QTest::addColumn<int>("moveLimit");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("saved");

    QTest::newRow("clearable: saved at once") << 4 << QString() << false << true;
    QTest::newRow("not clearable, saved anyway") << 3 << "保存する" << true << true;
    QTest::newRow("not clearable, back to the editor") << 3 << "戻る" << true << false;
}

void TestStageCheck::saveWarnsOfAStageNoPlayClears() {
    QFETCH(int, moveLimit);
    QFETCH(QString, choice);
    QFETCH(bool, warned);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stage.sdt"));
    Editor e;
    e.show(quandor::stageLine(fourMoveStage(moveLimit)));
    double seconds = 0;
    e.seam.onSolve = [&](const quandor::Stage& stage, const quandor::SolveBudget& budget) {
        seconds = budget.maxSeconds;
        return quandor::solveStage(stage, budget);
    };

    const QStringList boxes = answering([&] { e.w.mnuStageDataSaveClick(); }, path, choice);

    QCOMPARE(boxes, warned ? QStringList{QStringLiteral("警告|制限手数3手以内ではクリア出来ません。"
                                                        "\nこのまま保存しますか？")}
                           : QStringList());
    QCOMPARE(QFile::exists(path), saved);
    QCOMPARE(seconds, 1.0);
}

// Save's glance at the stage runs off the window's thread, which goes on handling its events
// meanwhile.
void TestStageCheck::savesGlanceLeavesTheWindowRunning() {
    Editor e;
    e.show(quandor::stageLine(fourMoveStage(4)));
    std::atomic<bool> ticked{false};
    bool tickSeen = false;
    e.seam.onSolve = [&](const quandor::Stage& stage, const quandor::SolveBudget& budget) {
        // Bounded, so that a window's thread held by the search fails the test.
        const QDeadlineTimer deadline(5000);
        while (!ticked && !deadline.hasExpired())
            std::this_thread::yield();
        tickSeen = ticked;
        return quandor::solveStage(stage, budget);
    };
    QTimer::singleShot(0, [&] { ticked = true; });

    QVERIFY(answering([&] { e.w.mnuStageDataSaveClick(); }).isEmpty());
    QVERIFY(tickSeen);
}

QTEST_MAIN(TestStageCheck)
#include "test_stagecheck.moc"
