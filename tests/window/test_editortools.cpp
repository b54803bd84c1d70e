// The editor's tools: undo and redo of every kind of edit, with their shortcuts; emptying the
// board; a new size for the stage; limits typed in.
#include "core/stageline.h"
#include "support/boardtext.h"
#include "support/editorwindow.h"
#include "support/modal.h"
#include "window/boardview.h"
#include "window/scorepanel.h"

#include <QInputDialog>
#include <QMouseEvent>
#include <QSpinBox>
#include <vector>

namespace {

struct Shown {
    quandor::Stage stage;
    QImage board;
    QImage score;
    int moveControl = 0;
    int timeControl = 0;
};

// The board as far as the panel shows it.
Shown shown(const Editor& e) {
    return {e.stage(), e.w.boardView().imgMain->picture().copy(e.w.boardView().imgMain->rect()),
            e.w.scorePanel().imgScore->picture().copy(), e.w.scorePanel().updCount->position(),
            e.w.scorePanel().updSecond->position()};
}

void compareShown(const Shown& actual, const Shown& expected) {
    QVERIFY(actual.stage == expected.stage);
    QCOMPARE(actual.board, expected.board);
    QCOMPARE(actual.score, expected.score);
    QCOMPARE(actual.moveControl, expected.moveControl);
    QCOMPARE(actual.timeControl, expected.timeControl);
}

// Answers the size dialog with rows and columns, or cancels it.
void answerSize(std::optional<QSize> cells) {
    answerNextModal([cells](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        QVERIFY(dialog);
        const auto spins = dialog->findChildren<QSpinBox*>();
        QCOMPARE(spins.size(), 2);
        if (!cells) {
            dialog->reject();
            return;
        }
        spins[0]->setValue(cells->height());
        spins[1]->setValue(cells->width());
        dialog->accept();
    });
}

} // namespace

class TestEditorTools : public QObject {
    Q_OBJECT

private slots:
    void everyEditIsUndoneAndRedone();
    void shortcuts();
    void historyStartsAfreshAndWaitsOutAPlay();
    void sizeIsUsedByTheWholeEditor();
    void aDoubleClickOnACellStepsItTwice();
    void aLimitCanBeTyped_data();
    void aLimitCanBeTyped();
};

// Each edit in turn, then undone to the start and redone to the end: the stage, the pictures and
// the limit controls are as they were after each edit.
void TestEditorTools::everyEditIsUndoneAndRedone() {
    Editor e;
    e.show(quandor::stageLine({16, 20, {0, 0}, 5, 60, boardFrom({"", "..#", "", "....*"})}));
    std::vector<Shown> states{shown(e)};
    const auto edit = [&](const std::function<void()>& step) {
        step();
        states.push_back(shown(e));
    };
    edit([&] { e.click(5, 5); });
    edit([&] { // a walk, one edit, facing down at its end as the player is shown after an undo
        e.keys(Qt::Key_Right, 3);
        e.keys(Qt::Key_Down, 1);
    });
    edit([&] {
        for (int i = 0; i < 4; ++i) {
            e.w.scorePanel().updCount->setPosition(e.w.scorePanel().updCount->position() + 1);
            e.w.updCountClick();
        }
    });
    edit([&] {
        e.w.scorePanel().updSecond->setPosition(120);
        e.w.updSecondClick();
    });
    edit([&] { e.w.mnuClearBoardClick(); });
    edit([&] {
        answerSize(QSize(6, 4));
        e.w.mnuStageSizeClick();
    });
    QCOMPARE(e.stage().cols, 6);
    QCOMPARE(e.stage().board, quandor::Board{});

    for (auto state = states.rbegin() + 1; state != states.rend(); ++state) {
        QVERIFY(e.w.mnuUndo->isEnabled());
        e.w.mnuUndo->trigger();
        compareShown(shown(e), *state);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(!e.w.mnuUndo->isEnabled());
    for (auto state = states.begin() + 1; state != states.end(); ++state) {
        QVERIFY(e.w.mnuRedo->isEnabled());
        e.w.mnuRedo->trigger();
        compareShown(shown(e), *state);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(!e.w.mnuRedo->isEnabled());
}

void TestEditorTools::shortcuts() {
    Editor e;
    QVERIFY(QTest::qWaitForWindowActive(&e.w));
    QCOMPARE(e.w.mnuRedo->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    e.click(3, 3);
    QTest::keyClick(&e.w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e.stage().board[3][3], quandor::CellEmpty);
    QTest::keyClick(&e.w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(e.stage().board[3][3], quandor::CellBlock);
    QTest::keyClick(&e.w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&e.w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(e.stage().board[3][3], quandor::CellBlock);
}

// Switching the editor on and opening a file begin a new history; a test play holds it, and the
// editor's stage after the play can still be taken back.
void TestEditorTools::historyStartsAfreshAndWaitsOutAPlay() {
    Editor e;
    e.show(quandor::stageLine(
        {16, 20, {0, 0}, 5, 60, boardFrom({"", "..*", "", "....*", "", "", "........*"})}));
    e.click(7, 7);
    QVERIFY(answering([&] { e.w.mnuStartClick(); }).isEmpty());
    for (QAction* item : {e.w.mnuUndo, e.w.mnuRedo, e.w.mnuClearBoard, e.w.mnuStageSize})
        QVERIFY(!item->isEnabled());
    e.w.mnuGiveUpClick();
    QVERIFY(e.w.mnuUndo->isEnabled());
    e.w.mnuUndo->trigger();
    QCOMPARE(e.stage().board[7][7], quandor::CellEmpty);

    e.w.mnuStageEdit->trigger();
    QVERIFY(!e.w.mnuUndo->isEnabled());
    e.w.mnuStageEdit->trigger();
    QVERIFY(!e.w.mnuUndo->isEnabled());
    QVERIFY(!e.w.mnuRedo->isEnabled());
}

// A stage made smaller: the board panel, the arrows, the mouse, the check before a test play and
// the stored line all take its size; a diamond left outside no longer counts.
void TestEditorTools::sizeIsUsedByTheWholeEditor() {
    Editor e;
    e.show(quandor::stageLine({16,
                               20,
                               {9, 9},
                               5,
                               60,
                               boardFrom({"", "..*", "", "....*", "", "", "........*", "", "", "",
                                          "", "...............*"})}));
    answerSize(std::nullopt);
    e.w.mnuStageSizeClick();
    QCOMPARE(e.stage().rows, 16);

    answerSize(QSize(10, 8));
    e.w.mnuStageSizeClick();
    QCOMPARE(e.w.boardView().pnlMain->size(), QSize(10 * CellSize + 4, 8 * CellSize + 4));
    QCOMPARE(e.stage().player, (quandor::Cell{9, 7}));
    e.keys(Qt::Key_Down, 3);
    QCOMPARE(e.stage().player, (quandor::Cell{9, 7}));
    QVERIFY(e.w.StoreEditedStage());
    QCOMPARE(quandor::stageLine(e.stage()).substr(0, 14), std::string("08100709005060"));
    QCOMPARE(quandor::stageLine(e.stage()).size(), std::size_t{14 + 80});
}

// A widget gets a double click as a press, then a double-click event in place of the second press.
void TestEditorTools::aDoubleClickOnACellStepsItTwice() {
    Editor e;
    const QPoint at(5 * CellSize + 3, 4 * CellSize + 3);
    QTest::mouseClick(e.w.boardView().imgMain, Qt::LeftButton, {}, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, e.w.boardView().imgMain->mapToGlobal(at),
                       Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(e.w.boardView().imgMain, &second);
    QCOMPARE(e.stage().board[4][5], quandor::CellDiamond);
}

void TestEditorTools::aLimitCanBeTyped_data() {
    QTest::addColumn<QPoint>("at"); // within the score picture
    QTest::addColumn<int>("typed"); // -1: cancelled
    QTest::addColumn<int>("moveLimit");
    QTest::addColumn<int>("timeLimit");

    QTest::newRow("move limit") << QPoint(120, 60) << 123 << 123 << 60;
    QTest::newRow("time limit") << QPoint(112, 31) << 999 << 5 << 999;
    QTest::newRow("cancelled") << QPoint(120, 60) << -1 << 5 << 60;
    QTest::newRow("beside the figures") << QPoint(60, 60) << 123 << 5 << 60;
}

void TestEditorTools::aLimitCanBeTyped() {
    QFETCH(QPoint, at);
    QFETCH(int, typed);
    QFETCH(int, moveLimit);
    QFETCH(int, timeLimit);

    Editor e;
    e.show(quandor::stageLine({16, 20, {0, 0}, 5, 60, quandor::Board{}}));
    QString asked;
    const ModalSequence answer([&](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        QVERIFY(input);
        asked = input->windowTitle() + '|' + input->labelText();
        if (typed < 0)
            return;
        input->setIntValue(typed);
        input->accept();
    });
    QTest::mouseDClick(e.w.scorePanel().imgScore, Qt::LeftButton, {}, at);

    QCOMPARE(e.stage().moveLimit, moveLimit);
    QCOMPARE(e.stage().timeLimit, timeLimit);
    QCOMPARE(e.w.scorePanel().updCount->position(), moveLimit);
    QCOMPARE(e.w.scorePanel().updSecond->position(), timeLimit);
    QVERIFY(e.showsNumber(110, 30, timeLimit));
    QVERIFY(e.showsNumber(110, 52, moveLimit));
    if (at.x() < 110)
        QVERIFY(asked.isEmpty());
    else
        QCOMPARE(asked, at.y() < 50 ? QStringLiteral("制限時間|制限時間を入力して下さい(0～999)")
                                    : QStringLiteral("制限手数|制限手数を入力して下さい(0～999)"));
}

QTEST_MAIN(TestEditorTools)
#include "test_editortools.moc"
