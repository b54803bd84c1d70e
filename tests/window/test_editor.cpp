// The stage editor: switching it on and off, editing cells, the player and the limits, the checks
// before a stage is stored, the test play, and opening and saving stage files.
#include "core/stagefile.h"
#include "core/stageline.h"
#include "support/boardtext.h"
#include "support/editorwindow.h"
#include "support/fakeseam.h"
#include "support/filesizelimit.h"
#include "support/modal.h"
#include "support/modalsequence.h"
#include "window/banner.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/playbuttons.h"
#include "window/scorepanel.h"
#include "window/widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

// These tests drive a whole main window with the stage editor switched on and check three things
// against each other: the stage the editor holds, the pixels it draws and the boxes it opens.
// Clicks, keys and menu calls go in through a helper window, stages go in and out as text lines,
// and files pass through temporary folders. A modal box would block the call that opens it, so
// such calls run inside a helper that answers the boxes and returns their texts for comparison.
// Every test builds its own window, so none depends on what another left behind.
Q_DECLARE_METATYPE(quandor::Board)

namespace {

using quandor::Board;

// The expected boxes are written as window title, bar, message text, the form in which the
// answering helper reports them, so one comparison covers the title, the wording, the number and
// the order of boxes.
const QString NotThreeDiamonds = QStringLiteral("警告|青ダイヤブロックが３つではありません。");
const QString NoMoveLimit = QStringLiteral("警告|制限手数が指定されていません。");
const QString DeadAtStart = QStringLiteral("警告|初期状態で手詰まりです。");
const QString LinedUpAtStart = QStringLiteral("警告|初期状態で１列に揃っています。");
const QString NoTimeLimit = QStringLiteral("警告|制限時間が指定されていません。");
const QString CannotRead = QStringLiteral("エラー|ステージデータを読み込む事が出来ません。");
const QString BadFormat = QStringLiteral("エラー|ステージデータの形式に誤りがあります。");

// Three diamonds, none on the border, none in line; a block straight below the top-left corner.
const Board PlayableBoard = boardFrom({
    "....................",
    "#...................",
    "....................",
    "....................",
    "....................",
    "...**...............",
    "....................",
    "....................",
    "..........*.........",
});

// A file that cannot be opened reads as empty bytes, just like an empty file. The failed-save test
// relies on this: where no file existed before, the expected content is empty too.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so an earlier file at the path is replaced whole. The file is closed when
// the function returns, before the window under test opens it.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Turns stage lines into the bytes of a stage file, one record for each line in the given order.
// Lines that cannot be encoded give empty bytes.
QByteArray stageFile(const std::vector<std::string>& lines) {
    const auto bytes = quandor::encodeStageFile(lines);
    return bytes ? QByteArray::fromStdString(*bytes) : QByteArray();
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test itself: it fills the table for the slot of the same name, which then runs once for
// each row.
class TestEditor : public QObject {
    Q_OBJECT

private slots:
    void switchingOnShowsABlankStageAndOffHidesTheEditor();
    void mouseSteps_data();
    void mouseSteps();
    void pressesThatChangeNothing_data();
    void pressesThatChangeNothing();
    void arrowsKeepThePlayerOnEmptyCellsOfTheParsedStage();
    void limitControlsStopAtTheirEnds_data();
    void limitControlsStopAtTheirEnds();
    void validation_data();
    void validation();
    void testPlayReturnsToTheStoredStage();
    void openShowsTheFirstStageAndSaveWritesOnlyIt();
    void openedStagesSizeTheBoard();
    void openingAMissingFileKeepsTheStageShown();
    void fileDialogsRefuseANameInAMissingFolder_data();
    void fileDialogsRefuseANameInAMissingFolder();
    void fileDialogsSpeakJapanese_data();
    void fileDialogsSpeakJapanese();
    void saveWritesTheEditedStageAsOneRecord();
    void failedSaveKeepsWhatWasThere_data();
    void failedSaveKeepsWhatWasThere();
};

// Dirties the editor, the direction and the picture first, then switches on again, so that a blank
// stage can only come from a real reset and not from a window that was still fresh.
void TestEditor::switchingOnShowsABlankStageAndOffHidesTheEditor() {
    FakeSeam seam;
    TfmMainQuandor w(seam);
    w.show();
    // What an earlier time in the editor, and a play, leave behind.
    Board left{};
    left[5][5] = quandor::CellBlock;
    w.mnuStageEdit->trigger();
    w.ShowEditor(quandor::stageLine({16, 20, {4, 7}, 7, 80, left}));
    w.FormKeyDown(Qt::Key_Left);
    w.mnuStageEdit->trigger();
    w.boardView().DrawTile(5, 5, SprBlock);

    // The third trigger of the toggle: the first two switched the editor on and off, so this one
    // switches it on over the remains.
    w.mnuStageEdit->trigger();
    QVERIFY(w.mnuStageEdit->isChecked());
    QCOMPARE(quandor::stageLine(w.stageEditor().stage()), quandor::blankStageLine());
    QCOMPARE(w.stageEditor().stage().board, Board{});
    // The direction has no place in the stage line, so the line comparison above would miss a
    // player still facing left; it is checked here with the numbers.
    QCOMPARE(std::vector<int>({w.stageEditor().stage().rows, w.stageEditor().stage().cols,
                               w.stageEditor().stage().player.y, w.stageEditor().stage().player.x,
                               w.stageEditor().stage().moveLimit, w.stageEditor().stage().timeLimit,
                               w.stageEditor().direction()}),
             std::vector<int>({16, 20, 0, 0, 0, 0, quandor::DirDown}));
    QVERIFY(w.mnuStageDataOpen->isEnabled());
    QVERIFY(w.mnuStageDataSave->isEnabled());
    QCOMPARE(w.scorePanel().updSecond->position(), 0);
    QCOMPARE(w.scorePanel().updCount->position(), 0);
    // isHidden asks for the widget's own hidden flag. isVisible would also depend on every parent
    // being on screen.
    for (QWidget* shown : std::initializer_list<QWidget*>{
             w.scorePanel().updSecond, w.scorePanel().updCount, w.scorePanel().lblTitle2,
             w.scorePanel().lblTitle3, w.playButtons().pnlPlay})
        QVERIFY2(!shown->isHidden(), qPrintable(shown->objectName()));
    QVERIFY(w.scorePanel().lblTitle1->isHidden());
    QCOMPARE(w.banner().lblMessageF->width(), 0);
    QCOMPARE(w.banner().lblMessageB->width(), 0);

    // The pictures hold the blank stage and nothing of the play before it.
    const QImage board = w.boardView().imgMain->picture().copy();
    // Deep copies, because the expected pictures are painted next into the same two widgets and
    // would otherwise overwrite what is being checked.
    const QImage score = w.scorePanel().imgScore->picture().copy();
    // Paints the expected state by hand: both screens cleared at full size, an empty board with
    // the player at the top-left corner, and a zero for each of the two limits.
    w.ClearScreens(16, 20);
    w.boardView().DrawBoard(quandor::Board{}, {0, 0});
    w.scorePanel().DrawNumber(110, 30, 0);
    w.scorePanel().DrawNumber(110, 52, 0);
    QCOMPARE(w.boardView().imgMain->picture(), board);
    QCOMPARE(w.scorePanel().imgScore->picture(), score);

    w.mnuStageEdit->trigger();
    QVERIFY(!w.mnuStageEdit->isChecked());
    QVERIFY(!w.mnuStageDataOpen->isEnabled());
    QVERIFY(!w.mnuStageDataSave->isEnabled());
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             w.scorePanel().updSecond, w.scorePanel().updCount, w.scorePanel().lblTitle2,
             w.scorePanel().lblTitle3, w.playButtons().pnlPlay})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
}

void TestEditor::mouseSteps_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("buttons"); // L left, R right
    QTest::addColumn<int>("after");

    // Left steps a cell 0, 1, 2 and back to 0, right steps it 0, 2, 1 and back to 0, so one button
    // undoes the other: L then R gives 0, 1, 0. An obstacle, 3, steps as if it were 0, so L makes
    // it 1 and R makes it 2.
    QTest::newRow("left: block") << 0 << "L" << 1;
    QTest::newRow("left twice: diamond") << 0 << "LL" << 2;
    QTest::newRow("left three times: empty again") << 0 << "LLL" << 0;
    QTest::newRow("right: diamond") << 0 << "R" << 2;
    QTest::newRow("right twice: block") << 0 << "RR" << 1;
    QTest::newRow("right three times: empty again") << 0 << "RRR" << 0;
    QTest::newRow("left, then right: empty") << 0 << "LR" << 0;
    QTest::newRow("diamond, left: empty") << 2 << "L" << 0;
    QTest::newRow("block, right: empty") << 1 << "R" << 0;
    QTest::newRow("obstacle, left: as from empty") << 3 << "L" << 1;
    QTest::newRow("obstacle, right: as from empty") << 3 << "R" << 2;
}

void TestEditor::mouseSteps() {
    QFETCH(int, before);
    QFETCH(QString, buttons);
    QFETCH(int, after);

    // The cell at column 7, row 4 is away from the player in the corner, whose own cell ignores
    // clicks. Clicks take column then row, the board is indexed row then column.
    Editor e;
    Board board{};
    board[4][7] = before;
    e.put(board);
    for (const QChar button : buttons)
        e.click(7, 4, button == 'L' ? Qt::LeftButton : Qt::RightButton);

    QCOMPARE(e.stage().board[4][7], after);
    QCOMPARE(e.cellPicture(7, 4), e.drawnAlone(after));
}

void TestEditor::pressesThatChangeNothing_data() {
    QTest::addColumn<QString>("situation");
    QTest::newRow("middle button") << "middle";
    QTest::newRow("the player's cell") << "player";
    QTest::newRow("editor off") << "off";
    QTest::newRow("test play") << "test play";
}

// The cell clicked by default, column 8, row 3, is empty and inside the stage, so a left press
// there would normally make a block. Each situation changes one thing about that press, and that
// alone must stop it.
void TestEditor::pressesThatChangeNothing() {
    QFETCH(QString, situation);

    Editor e;
    e.put(PlayableBoard, 5, 60);
    int column = 8;
    int row = 3;
    Qt::MouseButton button = Qt::LeftButton;
    if (situation == "middle") {
        button = Qt::MiddleButton;
    } else if (situation == "player") {
        column = e.stage().player.x;
        row = e.stage().player.y;
    } else if (situation == "off") {
        // The helper starts with the editor on, so one trigger switches it off.
        e.w.mnuStageEdit->trigger();
    } else {
        // The board and both limits pass the checks, so no warning comes up and the play starts.
        // Without the second check a refused start would leave the editor active and test the
        // wrong situation.
        QVERIFY(answering([&] { e.w.mnuStartClick(); }).isEmpty());
        QVERIFY(e.w.game().playing());
    }
    // Taken only after the situation is set up, since switching off or starting a play may redraw
    // the board by itself.
    const Board board = e.stage().board;
    const QImage picture = e.w.boardView().imgMain->picture().copy();

    e.click(column, row, button);
    QCOMPARE(e.stage().board, board);
    QCOMPARE(e.w.boardView().imgMain->picture(), picture);
}

void TestEditor::arrowsKeepThePlayerOnEmptyCellsOfTheParsedStage() {
    Editor e;
    // The stage's edges stop the player.
    Board small{};
    small[0][3] = quandor::CellBlock;
    e.show(quandor::stageLine({10, 12, {0, 0}, 5, 60, small}));

    // Every run of keys is longer than the way is free, so the player ends where something stops
    // him. From column 0 the block at column 3 holds him at column 2.
    e.keys(Qt::Key_Right, 5);
    QCOMPARE(e.stage().player, (quandor::Cell{2, 0})); // the block
    // Twenty steps would reach row 15 on a full board; stopping at row 9 shows that the 10 rows of
    // the shown stage are the limit. In the same way the next run stops at column 11 of 12, not at
    // column 19.
    e.keys(Qt::Key_Down, 20);
    QCOMPARE(e.stage().player, (quandor::Cell{2, 9}));
    e.keys(Qt::Key_Right, 20);
    QCOMPARE(e.stage().player, (quandor::Cell{11, 9}));
    e.keys(Qt::Key_Up, 20);
    QCOMPARE(e.stage().player, (quandor::Cell{11, 0}));
    QCOMPARE(e.w.stageEditor().direction(), quandor::DirUp);
}

void TestEditor::limitControlsStopAtTheirEnds_data() {
    QTest::addColumn<bool>("timeLimit"); // else the move limit
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("after");

    // Each limit runs from 0 to 999 without wrapping round. The rows that start one step short,
    // 998 and 1, show that the end values themselves can be reached.
    QTest::newRow("time limit, up at 999") << true << 999 << 1 << 999;
    QTest::newRow("time limit, down at 0") << true << 0 << -1 << 0;
    QTest::newRow("time limit, up to 999") << true << 998 << 1 << 999;
    QTest::newRow("move limit, up at 999") << false << 999 << 1 << 999;
    QTest::newRow("move limit, down at 0") << false << 0 << -1 << 0;
    QTest::newRow("move limit, down to 0") << false << 1 << -1 << 0;
}

void TestEditor::limitControlsStopAtTheirEnds() {
    QFETCH(bool, timeLimit);
    QFETCH(int, before);
    QFETCH(int, step);
    QFETCH(int, after);

    Editor e;
    // The other limit sits at the other end, so a click on the wrong control shows.
    const int other = before == 0 ? 999 : 0;
    e.show(quandor::stageLine(
        {16, 20, {0, 0}, timeLimit ? other : before, timeLimit ? before : other, Board{}}));
    UpDown* control = timeLimit ? e.w.scorePanel().updSecond : e.w.scorePanel().updCount;
    QCOMPARE(control->position(), before);

    // A point near the top edge hits the up arrow and one near the bottom edge the down arrow. The
    // click goes through the real mouse handling, not through the click handler called by hand.
    const int arrowY = step > 0 ? 2 : control->height() - 3;
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(control->width() / 2, arrowY));

    QCOMPARE(control->position(), after);
    // The same value is checked in the control, in the stage and in the drawn figures, since each
    // of them could be updated without the others. The time limit is drawn at height 30, the move
    // limit at 52.
    QCOMPARE(timeLimit ? e.stage().timeLimit : e.stage().moveLimit, after);
    QCOMPARE(timeLimit ? e.stage().moveLimit : e.stage().timeLimit, other);
    QVERIFY(e.showsNumber(110, 30, e.stage().timeLimit));
    QVERIFY(e.showsNumber(110, 52, e.stage().moveLimit));
}

void TestEditor::validation_data() {
    QTest::addColumn<Board>("board");
    QTest::addColumn<QSize>("stage"); // columns x rows of the stage shown
    QTest::addColumn<int>("moveLimit");
    QTest::addColumn<int>("timeLimit");
    QTest::addColumn<QString>("warning"); // empty: the stage is stored

    const QSize full(quandor::MaxCols, quandor::MaxRows);
    // Each row names the one box expected. Where several things are wrong, the count of diamonds
    // is judged first: the row with four diamonds also has both limits at 0 and still gets only
    // the diamond warning.
    QTest::newRow("two diamonds") << boardFrom({"", "", "..*..*"}) << full << 5 << 60
                                  << NotThreeDiamonds;
    QTest::newRow("four diamonds, whatever else is wrong")
        << boardFrom({"***", "", "..*"}) << full << 0 << 0 << NotThreeDiamonds;
    QTest::newRow("no move limit") << PlayableBoard << full << 0 << 60 << NoMoveLimit;
    // The diamonds sit at column 0 and column 19, two on the border, which is refused; a later row
    // with only one there is stored. The corner row shows that a single diamond is enough when it
    // lies in a corner.
    QTest::newRow("two diamonds on the border")
        << boardFrom({"", "", "*", "", ".....*", "...................*"}) << full << 5 << 60
        << DeadAtStart;
    QTest::newRow("a diamond in a corner")
        << boardFrom({"*", "", "...*", "", ".....*"}) << full << 5 << 60 << DeadAtStart;
    QTest::newRow("lined up away from the border")
        << boardFrom({"", "", "", "", "", "....***"}) << full << 5 << 60 << LinedUpAtStart;
    // Rows 13, 14 and 15 of column 2, the last on the bottom border. One diamond on the border is
    // no dead start, so the line is what gets reported.
    QTest::newRow("lined up in a column, one on the border")
        << boardFrom({"", "", "", "", "", "", "", "", "", "", "", "", "", "..*", "..*", "..*"})
        << full << 5 << 60 << LinedUpAtStart;
    QTest::newRow("no time limit") << PlayableBoard << full << 5 << 0 << NoTimeLimit;
    QTest::newRow("one diamond on the border is allowed")
        << boardFrom({"", "", "*", "", ".....*", "........*"}) << full << 12 << 90 << QString();
    QTest::newRow("both limits at most") << PlayableBoard << full << 999 << 999 << QString();
    // Judged and stored at the stage's size; a diamond the editor held beyond a smaller stage is
    // gone once the stage is shown.
    QTest::newRow("a diamond beyond a smaller stage is gone")
        << boardFrom({"", "", "..*", "", "....*", "", "", "", "..........*", "", "", "",
                      "...............*"})
        << QSize(12, 10) << 5 << 60 << QString();
    // Column 11, row 9 is the corner of a stage of 12 columns and 10 rows, but an inner cell of
    // the full board. The stage is dead only if the border is taken from its own size.
    QTest::newRow("the border of a smaller stage")
        << boardFrom({"", "", "..*", "", "....*", "", "", "", "", "...........*"}) << QSize(12, 10)
        << 5 << 60 << DeadAtStart;
}

void TestEditor::validation() {
    QFETCH(Board, board);
    QFETCH(QSize, stage);
    QFETCH(int, moveLimit);
    QFETCH(int, timeLimit);
    QFETCH(QString, warning);

    Editor e;
    e.put(board); // the cells beyond a smaller stage
    // The player stands at column 5, row 3, a cell that no board in the table fills and that lies
    // inside the smallest stage used.
    e.show(
        quandor::stageLine({stage.height(), stage.width(), {5, 3}, moveLimit, timeLimit, board}));
    // Brings the expected board in line with the stage: cells outside its rows or columns must
    // read as empty even though the full-size board shown first had filled them.
    for (int r = 0; r < quandor::MaxRows; ++r)
        for (int c = 0; c < quandor::MaxCols; ++c)
            if (r >= stage.height() || c >= stage.width())
                board[r][c] = quandor::CellEmpty;

    bool stored = false;
    const QStringList boxes = answering([&] { stored = e.w.StoreEditedStage(); });

    QCOMPARE(stored, warning.isEmpty());
    // One warning at most, so the checks stop at the first thing found wrong.
    QCOMPARE(boxes, warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(e.stage().board, board);
    if (!stored)
        return;
    // Stored at the stage's own size, its cells row by row.
    const QString line = QString::fromStdString(quandor::stageLine(e.stage()));
    // The line starts with 14 digits: rows, columns, player row and player column at two digits
    // each, then move limit and time limit at three. A stage of 10 rows and 12 columns with limits
    // 5 and 60 begins 10120305005060.
    QCOMPARE(line.left(14), QStringLiteral("%1%2%3%4")
                                    .arg(stage.height(), 2, 10, QChar('0'))
                                    .arg(stage.width(), 2, 10, QChar('0'))
                                    .arg(QStringLiteral("0305"))
                                    .arg(moveLimit, 3, 10, QChar('0')) +
                                QStringLiteral("%1").arg(timeLimit, 3, 10, QChar('0')));
    QCOMPARE(line.size(), 14 + stage.width() * stage.height());
    // The cell at row r, column c is digit 14 + r * width + c, with the stage's own width as the
    // stride. At 12 columns, row 1 begins at digit 26.
    for (int r = 0; r < stage.height(); ++r)
        for (int c = 0; c < stage.width(); ++c)
            QCOMPARE(line[14 + r * stage.width() + c].digitValue(), board[r][c]);
}

void TestEditor::testPlayReturnsToTheStoredStage() {
    Editor e;
    e.put(PlayableBoard, 5, 60);
    // Moves the player off the corner before the play, so that his return to column 1 afterwards
    // is told apart from a plain reset to the corner.
    e.keys(Qt::Key_Right, 1);
    QVERIFY(answering([&] { e.w.mnuStartClick(); }).isEmpty());
    QVERIFY(e.w.game().playing());
    QVERIFY(e.w.scorePanel().updCount->isHidden());

    // Walk back to the corner and hit the block below it: it flies to the bottom row.
    e.keys(Qt::Key_Left, 1);
    // The block below stops the step, but the key still turns the player to face it, which the hit
    // needs.
    e.keys(Qt::Key_Down, 1);
    e.keys(Qt::Key_Space, 1);
    QCOMPARE(e.w.game().play()->stage().board[1][0], quandor::CellEmpty);
    QCOMPARE(e.w.game().play()->stage().board[15][0], quandor::CellBlock);
    QCOMPARE(e.w.game().play()->player().x, 0);

    // Giving up brings the editor back with the stage as it stood at the start: the block is at
    // row 1 again, both in the stage and on the picture, and nothing is left drawn at row 15.
    e.w.mnuGiveUpClick();
    QVERIFY(!e.w.game().playing());
    QCOMPARE(e.stage().board, PlayableBoard);
    QCOMPARE(e.stage().player, (quandor::Cell{1, 0}));
    QCOMPARE(e.w.stageEditor().direction(), quandor::DirDown);
    QVERIFY(!e.w.scorePanel().updCount->isHidden());
    QVERIFY(e.w.mnuStageDataSave->isEnabled());
    QCOMPARE(e.cellPicture(0, 15), e.drawnAlone(quandor::CellEmpty));
    QCOMPARE(e.cellPicture(0, 1), e.drawnAlone(quandor::CellBlock));
}

void TestEditor::openShowsTheFirstStageAndSaveWritesOnlyIt() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.sdt"));
    Board first{};
    first[2][2] = first[2][3] = first[6][8] = quandor::CellDiamond;
    first[9][11] = quandor::CellBlock;
    // Three records that differ in size, player and limits, so that a value taken from the second
    // or third would show.
    QVERIFY(writeAll(path, stageFile({quandor::stageLine({10, 12, {5, 4}, 7, 120, first}),
                                      quandor::stageLine({16, 20, {0, 0}, 1, 1, PlayableBoard}),
                                      quandor::blankStageLine()})));

    Editor e;
    e.click(15, 12); // beyond the stage about to be opened
    QVERIFY(answering([&] { e.w.mnuStageDataOpenClick(); }, path).isEmpty());

    // The player is compared as row, then column, while he was given as column 5, row 4; hence 4
    // before 5.
    QCOMPARE(std::vector<int>({e.stage().rows, e.stage().cols, e.stage().player.y,
                               e.stage().player.x, e.stage().moveLimit, e.stage().timeLimit}),
             std::vector<int>({10, 12, 4, 5, 7, 120}));
    // Nothing of the board shown before stays beyond the opened stage.
    const Board expected = first;
    QCOMPARE(e.stage().board, expected);
    QCOMPARE(e.w.scorePanel().updCount->position(), 7);
    QCOMPARE(e.w.scorePanel().updSecond->position(), 120);
    QVERIFY(e.showsNumber(110, 30, 120));
    QVERIFY(e.showsNumber(110, 52, 7));
    // The panel takes the size of the opened stage.
    QCOMPARE(e.w.boardView().pnlMain->size(), QSize(12 * CellSize + 4, 10 * CellSize + 4));
    // Opening a file presets the save dialog to it, and further down saving under another name
    // presets the open dialog.
    QCOMPARE(e.w.dlgSave->selectedFiles(), QStringList{path});

    const QString saved = dir.filePath(QStringLiteral("one.sdt"));
    // No play clears it within 7 moves; saved all the same, at its own size.
    e.solverUnhurried();
    QCOMPARE(answering([&] { e.w.mnuStageDataSaveClick(); }, saved, QStringLiteral("保存する")),
             QStringList{QStringLiteral("警告|制限手数7手以内ではクリア出来ません。\n"
                                        "このまま保存しますか？")});
    std::vector<std::string> lines;
    QVERIFY(quandor::readStageFile(saved.toStdString(), lines));
    QCOMPARE(lines.size(), std::size_t{1});
    // 134 is the 14 leading digits and 10 * 12 cells.
    QCOMPARE(lines[0].substr(0, 134), quandor::stageLine({10, 12, {5, 4}, 7, 120, expected}));
    QCOMPARE(e.w.dlgOpen->selectedFiles(), QStringList{saved});
}

// Opening a small stage and then a full one: the board panel takes each stage's size as it is
// shown, and the pause label shows only where the board panel covers it.
void TestEditor::openedStagesSizeTheBoard() {
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.sdt"));
    const QString full = dir.filePath(QStringLiteral("full.sdt"));
    QVERIFY(writeAll(small, stageFile({quandor::stageLine({5, 7, {0, 0}, 5, 60, Board{}})})));
    QVERIFY(
        writeAll(full, stageFile({quandor::stageLine({16, 20, {0, 0}, 5, 60, PlayableBoard})})));
    Editor e;
    // The small stage is opened twice, so that its size must also hold when the panel already has
    // it; the full one then has to widen the panel again. Sizes are columns by rows.
    const QList<QPair<QString, QSize>> opened{{small, {7, 5}}, {small, {7, 5}}, {full, {20, 16}}};
    for (const auto& [path, cells] : opened) {
        QVERIFY(answering([&] { e.w.mnuStageDataOpenClick(); }, path).isEmpty());
        // The panel is 4 pixels larger than the picture in each direction.
        QCOMPARE(e.w.boardView().pnlMain->size(), cells * CellSize + QSize(4, 4));
        QCOMPARE(e.w.boardView().imgMain->size(), cells * CellSize);
        QCOMPARE(e.w.banner().lblPauseMsg->isVisibleTo(&e.w), cells == QSize(20, 16));
    }
    QCOMPARE(e.stage().board, PlayableBoard);
}

void TestEditor::openingAMissingFileKeepsTheStageShown() {
    QTemporaryDir dir;
    Editor e;
    e.click(3, 3);
    e.keys(Qt::Key_Right, 2);
    const Board board = e.stage().board;
    const QImage picture = e.w.boardView().imgMain->picture().copy();

    const QStringList boxes = answering([&] { e.w.mnuStageDataOpenClick(); },
                                        dir.filePath(QStringLiteral("missing.sdt")));

    // Two boxes, in this order: the failed read is reported first, then the format error that
    // follows from having no data.
    QCOMPARE(boxes, (QStringList{CannotRead, BadFormat}));
    QCOMPARE(e.stage().board, board);
    QCOMPARE(e.stage().player.x, 2);
    // The last key had turned the player right. Facing down means the kept stage was shown again,
    // which is why only the edited cell is compared with the earlier picture and not the whole
    // board.
    QCOMPARE(e.w.stageEditor().direction(), quandor::DirDown);
    QVERIFY(e.cellPicture(3, 3) == picture.copy(3 * CellSize, 3 * CellSize, CellSize, CellSize));
    QVERIFY(e.w.mnuStageDataSave->isEnabled());
}

void TestEditor::fileDialogsRefuseANameInAMissingFolder_data() {
    QTest::addColumn<bool>("open"); // else save
    QTest::newRow("open") << true;
    QTest::newRow("save") << false;
}

// The dialog itself says so, over the dialog, and stays open; cancelled then, the command ends
// with nothing read or written.
void TestEditor::fileDialogsRefuseANameInAMissingFolder() {
    QFETCH(bool, open);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/stage.sdt"));
    Editor e;
    // A stage that passes every check, since the save command reaches its dialog only after
    // storing the stage.
    e.show(quandor::stageLine({16, 20, {0, 0}, 5, 60, PlayableBoard}));
    e.solverUndecided();
    const quandor::Stage before = e.stage();

    QStringList seen;
    const ModalSequence answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Other modal windows are left alone here; the message box belongs to the handler armed
        // below.
        if (!dialog)
            return;
        // The box opens inside accept(), in an event loop of its own.
        answerNextModal([&seen, dialog](QWidget* box) {
            const bool overDialog = box && box->parentWidget() == dialog && dialog->isVisible();
            if (auto* message = qobject_cast<QMessageBox*>(box)) {
                seen << message->windowTitle() + '|' + message->text() +
                            (overDialog ? " (over it)" : "");
                // Closing the box ends the inner event loop, which lets the accept() call below
                // return.
                message->button(QMessageBox::Ok)->click();
            }
        });
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
        // Added once accept() has returned, so it comes after the message in the list.
        seen << (dialog->isVisible() ? QStringLiteral("still open") : QStringLiteral("closed"));
    });
    open ? e.w.mnuStageDataOpenClick() : e.w.mnuStageDataSaveClick();

    const QString title =
        open ? QStringLiteral("ｽﾃｰｼﾞﾃﾞｰﾀを開く") : QStringLiteral("ｽﾃｰｼﾞﾃﾞｰﾀを保存");
    QCOMPARE(seen,
             (QStringList{title + '|' + path +
                              QStringLiteral("\nフォルダがありません。\n正しいフォルダ名を指定"
                                             "して下さい。 (over it)"),
                          QStringLiteral("still open")}));
    QVERIFY(e.stage() == before);
    // Neither a file nor the missing folder itself has been created.
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Columns and rows go to the table of the test that is running, so the open and save rows can be
// shared by calling the other function.
void TestEditor::fileDialogsSpeakJapanese_data() {
    fileDialogsRefuseANameInAMissingFolder_data();
}

// Qt's own buttons and labels of the file dialogs, from Qt's Japanese catalogue.
void TestEditor::fileDialogsSpeakJapanese() {
    QFETCH(bool, open);
    // Debian's qt6-translations-l10n, which the set-up script installs.
    QVERIFY(InstallQtTranslations());
    // Built after the translations are installed, so the dialogs take their texts from the
    // catalogue from the start.
    Editor e;
    QFileDialog& dialog = open ? e.w.OpenDialog() : e.w.SaveDialog();
    // The child names are those Qt gives the parts of its own file dialog; a native dialog of the
    // platform would have no such children.
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(),
             QStringLiteral("ファイル名(&N):"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text(),
             QStringLiteral("ファイルの種類:"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QCOMPARE(buttons->buttons().first()->text(),
             open ? QStringLiteral("開く(&O)") : QStringLiteral("保存(&S)"));
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

void TestEditor::saveWritesTheEditedStageAsOneRecord() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("edited.sdt"));
    Editor e;
    e.click(1, 0);
    e.click(3, 5, Qt::RightButton);
    e.click(4, 5);
    e.click(4, 5);
    e.click(5, 7, Qt::RightButton);
    // Down before right: the block just set at row 0, column 1 would stop a walk to the right
    // along the top row.
    e.keys(Qt::Key_Down, 2);
    e.keys(Qt::Key_Right, 3);
    e.w.scorePanel().updCount->setPosition(300);
    e.w.updCountClick();
    e.w.scorePanel().updSecond->setPosition(999);
    e.w.updSecondClick();
    e.solverUndecided();

    // Cancelled: nothing is written, but the stage is stored all the same.
    QVERIFY(answering([&] { e.w.mnuStageDataSaveClick(); }).isEmpty());
    QVERIFY(!QFile::exists(path));
    // Rows 16, columns 20, player row 02 and column 03, then the limits 300 and 999.
    QCOMPARE(QString::fromStdString(quandor::stageLine(e.stage())).left(14),
             QStringLiteral("16200203300999"));

    // Saving over a file of two records leaves one.
    QVERIFY(writeAll(path, QByteArray(512, '\x55')));
    QVERIFY(answering([&] { e.w.mnuStageDataSaveClick(); }, path).isEmpty());

    // 16 rows, 20 columns, player at row 2, column 3, limits 300 and 999, then the cells.
    QByteArray expected = QByteArray::fromHex("10140203012c03e7") + QByteArray(248, '\0');
    // Four cells share a byte, two bits each, the first in the highest bits. Row 5, column 3 is
    // cell 5 * 20 + 3 = 103, the last of byte 25, so a diamond there is 0x02; cell 104 opens byte
    // 26, giving 0x80. Cell 145 is the second of byte 36, giving 0x20.
    expected[8] = 0x10;                 // row 0, column 1: block
    expected[8 + 103 / 4] = 0x02;       // row 5, column 3: diamond
    expected[8 + 104 / 4] = char(0x80); // row 5, column 4: diamond
    expected[8 + 145 / 4] = 0x20;       // row 7, column 5: diamond
    QCOMPARE(readAll(path), expected);
}

void TestEditor::failedSaveKeepsWhatWasThere_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("previous"); // empty: no file there
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder missing")
        << "missing/stage.sdt" << QByteArray() << QStringLiteral("フォルダがありません。");
    QTest::newRow("write refused")
        << "stage.sdt" << QByteArray(512, '\x55') << QStringLiteral("ファイルが大きすぎます。");
}

// An earlier content that is empty stands for the missing folder, where there is nothing to keep.
// Otherwise a file of two records is written first, and a refused write must leave all 512 of its
// bytes.
void TestEditor::failedSaveKeepsWhatWasThere() {
    QFETCH(QString, name);
    QFETCH(QByteArray, previous);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!previous.isEmpty())
        QVERIFY(writeAll(path, previous));
    Editor e;
    e.show(quandor::stageLine({16, 20, {0, 0}, 5, 60, PlayableBoard}));

    // Below one record, so that writing over the file fails even for root.
    std::optional<FileSizeLimit> limit;
    // Set only after the earlier file is written, which at 512 bytes would itself exceed the
    // limit. A record takes 256 bytes, so the save cannot fit into 100.
    if (!previous.isEmpty())
        limit.emplace(100);
    // Written as Save writes it; the file dialog refuses a missing folder before it comes to that,
    // but the folder may go while the dialog is open.
    const QStringList boxes =
        answering([&] { e.w.SaveStageFile(path, {quandor::stageLine(e.stage())}); });
    // Lifted before the checks, so that nothing they read or report runs under it.
    limit.reset();

    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith(QStringLiteral("エラー|ステージデータを保存する事が出来ません。")),
             qPrintable(boxes[0]));
    // Everything after the first line of the message: the path with the platform's separators,
    // then the reason on a line of its own.
    QCOMPARE(boxes[0].section('\n', 1),
             QDir::toNativeSeparators(path) + QLatin1Char('\n') + reason);
    QCOMPARE(QFile::exists(path), !previous.isEmpty());
    // For the missing folder both sides are empty, as an unreadable file reads as empty bytes.
    QCOMPARE(readAll(path), previous);
    // No half-written file is left beside it either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
             previous.isEmpty() ? 0 : 1);
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestEditor)
#include "test_editor.moc"
