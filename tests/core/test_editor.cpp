// The editor's model: a stage line shown as the edited stage, the edits and their undo, and the
// pack the stage came from.
#include "core/editor.h"
#include "core/stageline.h"
#include "support/boardtext.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quandor;

namespace {

// Diamonds at (1,1), (3,2), (2,4) of a 6 x 6 stage, the player at (4,2).
const QStringList Playable{"......", ".*....", "...*@.", "......", "..*...", "......"};

} // namespace

class TestEditor : public QObject {
    Q_OBJECT

private slots:
    // A line that does not parse, or whose player stands on a block, is refused: the fields it
    // gave keep their new values and the others their old ones. A line that is shown clears
    // every cell outside its stage.
    void showingALine() {
        StageEditor editor;
        editor.switchOn();
        QVERIFY(editor.editCell({15, 15}, 1));
        QVERIFY(!editor.show("0810xx"));
        QCOMPARE((std::vector<int>{editor.stage().rows, editor.stage().cols}),
                 (std::vector<int>{8, 10}));
        QCOMPARE(editor.stage().at({15, 15}), CellBlock);

        Stage onBlock = stageFrom(Playable, 3);
        onBlock.player = {1, 1};
        QVERIFY(!editor.show(stageLine(onBlock)));
        QCOMPARE(editor.stage().player, (Cell{1, 1}));
        QCOMPARE(editor.stage().at({15, 15}), CellBlock);

        QVERIFY(editor.show(stageLine(stageFrom(Playable, 3))));
        QCOMPARE(editor.stage(), stageFrom(Playable, 3));
    }

    // Edits, a walk of the player and a run of limit steps each undo at once; an edit that would
    // change nothing is none. Undo shows the player facing down.
    void editsAndTheirUndo() {
        StageEditor editor;
        editor.switchOn();
        QVERIFY(!editor.unsaved());
        QVERIFY(!editor.editCell({0, 0}, 1)); // the player's cell
        QVERIFY(!editor.editCell({20, 0}, 1));
        QVERIFY(!editor.setLimit(EditKind::MoveLimit, 0));
        QVERIFY(!editor.canUndo() && !editor.unsaved());

        QVERIFY(editor.editCell({2, 2}, -1));
        QCOMPARE(editor.stage().at({2, 2}), CellDiamond);
        editor.press(DirRight);
        editor.press(DirRight);
        QVERIFY(editor.setLimit(EditKind::MoveLimit, 1));
        QVERIFY(editor.setLimit(EditKind::MoveLimit, 2));
        QCOMPARE(editor.direction(), DirRight);
        QVERIFY(editor.unsaved());

        QVERIFY(editor.undo());
        QCOMPARE(editor.stage().moveLimit, 0);
        QCOMPARE(editor.direction(), DirDown);
        QVERIFY(editor.undo());
        QCOMPARE(editor.stage().player, (Cell{0, 0}));
        QVERIFY(editor.undo());
        QCOMPARE(editor.stage().board, Board{});
        QVERIFY(!editor.undo());
        QVERIFY(editor.redo());
        QCOMPARE(editor.stage().at({2, 2}), CellDiamond);
    }

    // A file read whole forgets the edits to undo; one that could not be read keeps them. Either
    // way the stage is in no pack any more.
    void openingForgetsTheHistoryOnlyWhenRead() {
        StageEditor editor;
        editor.switchOn();
        editor.editCell({2, 2}, 1);
        QVERIFY(!editor.open("", false));
        QVERIFY(editor.canUndo());
        QVERIFY(editor.open(blankStageLine(), true));
        QVERIFY(!editor.canUndo() && !editor.unsaved());

        QVERIFY(editor.openFromPack(blankStageLine(), {"pack.sdt", 2, {}}));
        QCOMPARE(editor.pack()->index, 2);
        QVERIFY(!editor.open("", false));
        QVERIFY(!editor.pack());
    }

    // The pack is known by its file, whatever name reaches it: a stage deleted before the opened
    // one moves it up, the opened one itself leaves it without a place, and the stage saved as
    // that file makes it a pack no more.
    void thePackFollowsItsFile() {
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("pack.sdt")).toStdString();
        const std::string other = dir.path().toStdString() + "/./pack.sdt";
        const std::string elsewhere = dir.filePath(QStringLiteral("other.sdt")).toStdString();
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        StageEditor editor;
        editor.openFromPack(blankStageLine(), {path, 3, {}});
        editor.stageDeleted(elsewhere, 0, {});
        QCOMPARE(editor.pack()->index, 3);
        editor.stageDeleted(other, 0, stampOf("written"));
        QCOMPARE(editor.pack()->index, 2);
        QCOMPARE(editor.pack()->stamp, stampOf("written"));
        editor.stageDeleted(other, 4, {});
        QCOMPARE(editor.pack()->index, 2);

        editor.editCell({4, 4}, 1);
        editor.saved(elsewhere);
        QVERIFY(editor.pack() && !editor.unsaved());
        editor.saved(other);
        QVERIFY(!editor.pack());

        editor.savedInPack({path, 1, {}});
        editor.stageDeleted(path, 1, {});
        QVERIFY(!editor.pack());
    }
};

QTEST_APPLESS_MAIN(TestEditor)
#include "test_editor.moc"
