// The keyboard and the play buttons: turning and stepping the player, what each state lets
// through, and keys reaching the game before any widget.
#include "support/boardtext.h"
#include "support/fakeseam.h"
#include "support/programstagefile.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/helpwindow.h"
#include "window/mainwindow.h"
#include "window/playbuttons.h"
#include "window/widgets.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// 5 rows by 8 columns, with three diamonds that a test play takes.
const quandor::Board stage = boardFrom({
    "........",
    "..#.....",
    ".3.*.*..",
    "......*.",
    "........",
});

// The stage's line with the player starting at start.
std::string stageLine(quandor::Cell start) {
    return quandor::stageLine({5, 8, start, 99, 999, stage});
}

QImage spriteOf(const TfmMainQuandor& w, int direction) {
    return w.boardView().imgSrc->copy(direction * 24, 0, 24, 24);
}

QImage blackCell() {
    QImage cell(24, 24, QImage::Format_RGB32);
    cell.fill(Qt::black);
    return cell;
}

Qt::Key arrowKey(int direction) {
    constexpr Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right};
    return keys[direction];
}

QImage cellOf(const TfmMainQuandor& w, int x, int y) {
    return w.boardView().imgMain->picture().copy(x * 24, y * 24, 24, 24);
}

} // namespace

class TestKeys : public QObject {
    Q_OBJECT

    FakeSeam seam;
    std::unique_ptr<TfmMainQuandor> w;

    // A play of the stage with the player at (x, y), facing that way: he turns there when the
    // cell ahead is taken, else he starts a cell behind and steps there. In the editor, a test
    // play.
    void play(int x, int y, int facing, bool editor = false) {
        const quandor::Cell at{x, y};
        const quandor::Cell ahead = quandor::neighbour(at, facing);
        const bool turnsThere = facing == quandor::DirDown || !quandor::insideStage(ahead, 5, 8) ||
                                stage[ahead.y][ahead.x] != quandor::CellEmpty;
        const quandor::Cell start =
            turnsThere ? at : quandor::neighbour(at, facing ^ 1); // the opposite direction
        w = std::make_unique<TfmMainQuandor>(seam);
        if (editor) {
            w->mnuStageEditClick();
            w->ShowEditor(stageLine(start));
        } else {
            QVERIFY(writeProgramStageFile({stageLine(start)}));
        }
        w->mnuStartClick();
        if (facing != quandor::DirDown)
            w->FormKeyDown(arrowKey(facing));
        QCOMPARE(w->game().play()->player(), at);
        QCOMPARE(w->game().play()->direction(), facing);
    }

    // The ways the user can give the game a key: the key alone or with Shift or Ctrl, sent to
    // the window through the application, or the matching play button.
    std::function<void(int key)> input(const QString& how) {
        if (how == QLatin1String("button"))
            return [this](int key) { buttonFor(key)->click(); };
        const Qt::KeyboardModifiers modifiers = how == QLatin1String("shift")  ? Qt::ShiftModifier
                                                : how == QLatin1String("ctrl") ? Qt::ControlModifier
                                                                               : Qt::NoModifier;
        return [this, modifiers](int key) {
            QTest::keyClick(w.get(), static_cast<Qt::Key>(key), modifiers);
        };
    }

    QToolButton* buttonFor(int key) const {
        switch (key) {
        case Qt::Key_Up:
            return w->playButtons().btnUp;
        case Qt::Key_Left:
            return w->playButtons().btnLeft;
        case Qt::Key_Right:
            return w->playButtons().btnRight;
        case Qt::Key_Down:
            return w->playButtons().btnDown;
        default:
            return w->playButtons().btnHit;
        }
    }

private slots:
    void init() { w = std::make_unique<TfmMainQuandor>(seam); }
    void cleanup() {
        w.reset();
        QFile::remove(programStageFile());
    }

    void arrow_data();
    void arrow();
    void spaceHitsTheCellInFront_data();
    void spaceHitsTheCellInFront();
    void idleIgnoresEverythingButF1();
    void editorMovesThePlayerWithoutAPlay();
    void gameKeysStopAtTheGame();
    void otherWindowsKeepTheirKeys();
    void ctrlShortcutsFollowTheMenuItem();
};

void TestKeys::arrow_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("facing");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("toX");
    QTest::addColumn<int>("toY");
    QTest::addColumn<int>("toFacing");
    using namespace quandor;
    QTest::newRow("turn and step in one press")
        << 2 << 0 << DirDown << int(Qt::Key_Left) << 1 << 0 << DirLeft;
    QTest::newRow("step on") << 4 << 4 << DirRight << int(Qt::Key_Right) << 5 << 4 << DirRight;
    QTest::newRow("step up") << 0 << 1 << DirUp << int(Qt::Key_Up) << 0 << 0 << DirUp;
    QTest::newRow("block ahead, already facing it")
        << 2 << 0 << DirDown << int(Qt::Key_Down) << 2 << 0 << DirDown;
    QTest::newRow("turn only at column 0")
        << 0 << 3 << DirDown << int(Qt::Key_Left) << 0 << 3 << DirLeft;
    QTest::newRow("turn only at row 0") << 5 << 0 << DirDown << int(Qt::Key_Up) << 5 << 0 << DirUp;
    QTest::newRow("last column of a small stage")
        << 7 << 3 << DirDown << int(Qt::Key_Right) << 7 << 3 << DirRight;
    QTest::newRow("last row of a small stage")
        << 6 << 4 << DirLeft << int(Qt::Key_Down) << 6 << 4 << DirDown;
    QTest::newRow("value 3 stops the player")
        << 2 << 2 << DirDown << int(Qt::Key_Left) << 2 << 2 << DirLeft;
    QTest::newRow("diamond stops the player")
        << 4 << 2 << DirDown << int(Qt::Key_Left) << 4 << 2 << DirLeft;
}

void TestKeys::arrow() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, facing);
    QFETCH(int, key);
    QFETCH(int, toX);
    QFETCH(int, toY);
    QFETCH(int, toFacing);
    for (const QString how : {"key", "shift", "ctrl", "button"}) {
        play(x, y, facing);
        const QImage before = w->boardView().imgMain->picture();
        w->stbPanel0->setText(QStringLiteral("untouched"));
        input(how)(key);

        const QString what = how + QStringLiteral(" press");
        const quandor::Play& now = *w->game().play();
        QVERIFY2(now.player() == (quandor::Cell{toX, toY}), qPrintable(what));
        QVERIFY2(now.direction() == toFacing, qPrintable(what));
        QVERIFY2(now.stage().board == stage, qPrintable(what));
        if (toX == x && toY == y && toFacing == facing) {
            QVERIFY2(w->boardView().imgMain->picture() == before, qPrintable(what));
            QVERIFY2(w->stbPanel0->text() == QLatin1String("untouched"), qPrintable(what));
            continue;
        }
        QVERIFY2(cellOf(*w, toX, toY) == spriteOf(*w, toFacing), qPrintable(what));
        if (toX != x || toY != y)
            QVERIFY2(cellOf(*w, x, y) == blackCell(), qPrintable(what));
        QVERIFY2(w->stbPanel0->text() == QStringLiteral("X=%1,Y=%2").arg(toX + 1).arg(toY + 1),
                 qPrintable(what));
    }
}

void TestKeys::spaceHitsTheCellInFront_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("facing");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<int>("hits"); // solution lines the press leaves
    using namespace quandor;
    QTest::newRow("block in front") << 2 << 2 << DirUp << false << 1;
    QTest::newRow("block in front, test play") << 2 << 2 << DirUp << true << 1;
    QTest::newRow("empty cell in front") << 4 << 3 << DirUp << false << 0;
    QTest::newRow("facing out of the stage") << 2 << 0 << DirUp << false << 0;
    QTest::newRow("facing out of a small stage") << 7 << 1 << DirRight << false << 0;
}

void TestKeys::spaceHitsTheCellInFront() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, facing);
    QFETCH(bool, editor);
    QFETCH(int, hits);
    for (const QString how : {"key", "shift", "button"}) {
        play(x, y, facing, editor);
        input(how)(Qt::Key_Space);
        const QString what = how + QStringLiteral(" press");
        QVERIFY2(w->SolutionList().count() == hits, qPrintable(what));
        // The only block in reach flies up to the stage's first row.
        QVERIFY2((w->game().play()->stage().board[0][2] == quandor::CellBlock) == (hits > 0),
                 qPrintable(what));
    }
}

void TestKeys::idleIgnoresEverythingButF1() {
    play(2, 2, quandor::DirUp); // facing a block that could fly
    w->mnuGiveUpClick();
    const QImage before = w->boardView().imgMain->picture();
    for (const QString how : {"key", "button"}) {
        for (const int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space})
            input(how)(key);
    }
    QCOMPARE(w->game().play()->player(), (quandor::Cell{2, 2}));
    QCOMPARE(w->game().play()->direction(), quandor::DirUp);
    QCOMPARE(w->game().play()->stage().board, stage);
    QCOMPARE(w->SolutionList().count(), 0);
    QCOMPARE(w->boardView().imgMain->picture(), before);
    QVERIFY(!w->findChild<HelpWindow*>());

    QTest::keyClick(w.get(), Qt::Key_F1);
    const auto* help = w->findChild<HelpWindow*>();
    QVERIFY(help && help->isVisible());
}

// In the editor the arrows place the player; without a play there is nothing to hit.
void TestKeys::editorMovesThePlayerWithoutAPlay() {
    w->mnuStageEditClick();
    w->ShowEditor(stageLine({3, 3}));
    input("key")(Qt::Key_Left);
    input("button")(Qt::Key_Up);
    QCOMPARE(w->stageEditor().stage().player, (quandor::Cell{2, 2}));
    QCOMPARE(w->stageEditor().direction(), quandor::DirUp);
    input("key")(Qt::Key_Space);
    input("button")(Qt::Key_Space);
    QCOMPARE(w->stageEditor().stage().board, stage);
    QVERIFY(!w->game().play());
}

// A key sent to a button, as if it had the focus, is the game's alone: it does not press the
// button and does not travel on to the button's parents to be handled again.
void TestKeys::gameKeysStopAtTheGame() {
    play(3, 3, quandor::DirRight);
    QSignalSpy clicks(w->playButtons().btnUp, &QToolButton::clicked);
    QTest::keyClick(w->playButtons().btnUp, Qt::Key_Space);
    QTest::keyClick(w->playButtons().btnUp, Qt::Key_Right);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(w->game().play()->player(), (quandor::Cell{4, 3}));
}

// Other windows, the program's own help window among them, keep their keys.
void TestKeys::otherWindowsKeepTheirKeys() {
    play(3, 3, quandor::DirLeft);
    QLineEdit other;
    w->FormKeyDown(Qt::Key_F1);
    auto* help = w->findChild<HelpWindow*>();
    QVERIFY(help);
    for (QLineEdit* edit : {&other, help->indexEdit}) {
        edit->setText(QStringLiteral("ab"));
        edit->setCursorPosition(2);
        QTest::keyClick(edit, Qt::Key_Left);
        QCOMPARE(edit->cursorPosition(), 1);
    }
    QCOMPARE(w->game().play()->player().x, 3);
}

// The Ctrl shortcuts get past the key preview, and a disabled item ignores its shortcut.
void TestKeys::ctrlShortcutsFollowTheMenuItem() {
    w->show();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->mnuGiveUp->setEnabled(true);
    QSignalSpy giveUps(w->mnuGiveUp, &QAction::triggered);
    QTest::keyClick(w.get(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(giveUps.count(), 1);
    w->mnuGiveUp->setEnabled(false);
    QTest::keyClick(w.get(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(giveUps.count(), 1);
}

QTEST_MAIN(TestKeys)
#include "test_keys.moc"
