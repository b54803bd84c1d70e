// The editor's undo and redo, and a new size for the edited stage.
#include "core/edithistory.h"

#include <QtTest>
#include <string_view>
#include <vector>

using namespace quandor;

// Plays the editor's part against EditHistory: record takes the stage as it was before an edit,
// while undo and redo take the stage now shown and return the one to show instead, or nothing. The
// history tests mark stages by number, so a wrong step shows up as a wrong number. The resizing
// test works on drawn boards and compares the result of resizeStage with a second drawing. Its
// table has Stage columns, which is why the type is made known to Qt's meta system here, outside
// any namespace.
Q_DECLARE_METATYPE(quandor::Stage)

namespace {

// Stages told apart by their move limit.
Stage numbered(int n) {
    Stage stage;
    stage.moveLimit = n;
    return stage;
}

// No stage gives -1, which no numbered stage uses, so an undo that fails cannot pass for stage 0.
int numberOf(const std::optional<Stage>& stage) {
    return stage ? stage->moveLimit : -1;
}

Stage drawn(const std::vector<std::string_view>& rows) {
    return readBoardDrawing(rows).stage;
}

} // namespace

class TestEditHistory : public QObject {
    Q_OBJECT

private slots:
    void undoAndRedoWalkTheEdits();
    void runsOfStepsAreOneEdit_data();
    void runsOfStepsAreOneEdit();
    void theOldestEditsGo();
    void resizing_data();
    void resizing();
};

// Edits 0 -> 1 -> 2 -> 3; each undo or redo hands back the stage that replaces the one shown.
void TestEditHistory::undoAndRedoWalkTheEdits() {
    EditHistory history;
    QVERIFY(!history.undo(numbered(0)));
    for (int n = 0; n < 3; ++n)
        history.record(numbered(n), EditKind::Cell);
    // The stage handed in is kept for redo: giving 3 here and 2 on the next line is what lets redo
    // return 2 and still have 3 left.
    QCOMPARE(numberOf(history.undo(numbered(3))), 2);
    QCOMPARE(numberOf(history.undo(numbered(2))), 1);
    QCOMPARE(numberOf(history.redo(numbered(1))), 2);
    QVERIFY(history.canRedo());
    // A new edit drops what could be redone.
    history.record(numbered(2), EditKind::Cell);
    QVERIFY(!history.canRedo());
    QVERIFY(!history.redo(numbered(9)));
    // Getting 2 and not 9 shows that the failed redo above left the undo side alone.
    QCOMPARE(numberOf(history.undo(numbered(9))), 2);
    QCOMPARE(numberOf(history.undo(numbered(2))), 1);
    QCOMPARE(numberOf(history.undo(numbered(1))), 0);
    QVERIFY(!history.canUndo());
    // Three undos have just filled the redo side, so this checks that clear empties that side too.
    history.clear();
    QVERIFY(!history.canRedo());
}

void TestEditHistory::runsOfStepsAreOneEdit_data() {
    // c cell, p player, m move limit, t time limit, each to the next stage; u undo, back to the
    // stage it gives.
    QTest::addColumn<QString>("edits");
    QTest::addColumn<int>("undos"); // how many undos then take every edit back

    QTest::newRow("a walk") << "ppp" << 1;
    QTest::newRow("clicks on one limit") << "mmmm" << 1;
    QTest::newRow("cells one by one") << "ccc" << 3;
    QTest::newRow("a cell between two walks") << "ppcpp" << 3;
    QTest::newRow("one limit, then the other") << "mmtt" << 2;
    // The first walk is one edit, and the undo takes it back to stage 0. The second walk must then
    // start an edit of its own; if it joined the undone one, nothing would be recorded and the
    // count would be 0.
    QTest::newRow("an undo ends a walk") << "ppupp" << 1;
}

void TestEditHistory::runsOfStepsAreOneEdit() {
    QFETCH(QString, edits);
    QFETCH(int, undos);

    EditHistory history;
    int n = 0;
    for (const QChar edit : edits) {
        if (edit == 'u') {
            n = numberOf(history.undo(numbered(n)));
            continue;
        }
        const EditKind kind = edit == 'c'   ? EditKind::Cell
                              : edit == 'p' ? EditKind::Player
                              : edit == 'm' ? EditKind::MoveLimit
                                            : EditKind::TimeLimit;
        // The stage before the edit goes in first, and only then does n move on. For "ppcpp" the
        // stages kept are 0, 2 and 3: the start of each walk and the stage before the cell.
        history.record(numbered(n), kind);
        ++n;
    }
    int taken = 0;
    std::optional<Stage> last;
    // n is not updated here, since the stage handed in only matters to a later redo and none
    // follows.
    while (const auto stage = history.undo(numbered(n))) {
        last = stage;
        ++taken;
    }
    QCOMPARE(taken, undos);
    QCOMPARE(numberOf(last), 0); // back at the stage before the first edit
}

void TestEditHistory::theOldestEditsGo() {
    EditHistory history;
    // Five edits too many: stages 0 to 4 drop out, so the last undo gives stage 5.
    const int edits = static_cast<int>(EditHistory::MaxEdits) + 5;
    for (int n = 0; n < edits; ++n)
        history.record(numbered(n), EditKind::Cell);
    std::optional<Stage> last;
    std::size_t taken = 0;
    while (const auto stage = history.undo(numbered(edits))) {
        last = stage;
        ++taken;
    }
    QCOMPARE(taken, EditHistory::MaxEdits);
    QCOMPARE(numberOf(last), 5);
}

void TestEditHistory::resizing_data() {
    QTest::addColumn<Stage>("before");
    QTest::addColumn<QSize>("size"); // columns x rows asked for
    QTest::addColumn<Stage>("after");

    const Stage five = drawn({"*...#", ".@...", "..#..", "....*", "#...."});
    QTest::newRow("smaller: the cells outside go") << five << QSize(3, 2) << drawn({"*..", ".@."});
    QTest::newRow("larger: the new cells are empty")
        << drawn({"*.", "@#"}) << QSize(4, 3) << drawn({"*...", "@#..", "...."});
    // With two columns left, the player at column 2 moves to column 1 of the same row. A block
    // stands there and has to give way.
    Stage stranded = drawn({"..#", "...", ".#@"});
    QTest::newRow("the player moves in, onto an emptied cell")
        << stranded << QSize(2, 3) << drawn({"..", "..", ".@"});
    // Zero rows become 1, and 30 columns come down to the number a fresh Stage has.
    QTest::newRow("beyond the board: clamped") << drawn({"@"}) << QSize(30, 0) << [] {
        Stage stage;
        stage.rows = 1;
        return stage;
    }();
}

void TestEditHistory::resizing() {
    QFETCH(Stage, before);
    QFETCH(QSize, size);
    QFETCH(Stage, after);

    Stage stage = before;
    // Rows come first here, whereas QSize names the width first.
    resizeStage(stage, size.height(), size.width());
    QCOMPARE(stage.rows, after.rows);
    QCOMPARE(stage.cols, after.cols);
    QCOMPARE(stage.player, after.player);
    // Compares the whole board, not just the part inside rows and cols, so cells cut off must
    // really be emptied.
    QVERIFY(stage.board == after.board);
}

QTEST_APPLESS_MAIN(TestEditHistory)
#include "test_edithistory.moc"
