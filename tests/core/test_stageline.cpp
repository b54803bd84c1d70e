// The stage line: its fields, the parse's partial assignment, and the lines the editor builds.
#include "core/stageline.h"

#include <QtTest>

using namespace quandor;

namespace {

// A stage with sentinels in every field, to see what a parse touched.
struct Fields : Stage {
    // No test line here sets a header field to -7, and no cell can be 7, as cells are digits from
    // 0 to 3. A value still at its sentinel was therefore not assigned.
    Fields() {
        rows = cols = player.y = player.x = moveLimit = timeLimit = -7;
        for (auto& row : board)
            row.fill(7);
    }
    bool parse(std::string_view line) { return parseStageLine(line, *this); }
};

} // namespace

class TestStageLine : public QObject {
    Q_OBJECT

private slots:
    // 14 header digits plus 16 * 20 cells make 334. Since every field starts at a sentinel, the
    // zeros checked below must come from the parse.
    void blankLineIsAnEmpty16x20Stage() {
        const std::string line = blankStageLine();
        QCOMPARE(line.size(), std::size_t(334));
        QVERIFY(line.starts_with("1620"));
        Fields f;
        QVERIFY(f.parse(line));
        QCOMPARE(f.rows, 16);
        QCOMPARE(f.cols, 20);
        QCOMPARE(f.player.y, 0);
        QCOMPARE(f.player.x, 0);
        QCOMPARE(f.moveLimit, 0);
        QCOMPARE(f.timeLimit, 0);
        for (const auto& row : f.board)
            for (int v : row)
                QCOMPARE(v, 0);
    }

    // The surplus cells are 3 and the stage's own are 1, so the last cell, [15][19], would show a
    // read that went too far or started late.
    void fileLineIgnoresSurplusCells() {
        // 16 x 20 from a stage file: 992 cell digits, of which only the first 320 belong.
        const std::string line = "16200102010060" + std::string(320, '1') + std::string(672, '3');
        Fields f;
        QVERIFY(f.parse(line));
        QCOMPARE(f.player.y, 1);
        QCOMPARE(f.player.x, 2);
        QCOMPARE(f.moveLimit, 10);
        QCOMPARE(f.timeLimit, 60);
        QCOMPARE(f.board[15][19], 1);
    }

    // Cells follow each other 12 to a row, not 20. The pattern exposes a wrong width: [1][0] is
    // the 13th digit, a 1, while a width of 20 would take the 21st, a 0. Cells outside the 10 x 12
    // stage keep their sentinel 7.
    void smallStageUsesItsOwnRowWidthAndLeavesOtherCells() {
        std::string cells;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 12; ++c)
                cells += char('0' + (r + c) % 3);
        Fields f;
        QVERIFY(f.parse("10120511005090" + cells));
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 20; ++c)
                QCOMPARE(f.board[r][c], r < 10 && c < 12 ? (r + c) % 3 : 7);
    }

    // Fields are checked and assigned one by one, in the order rows, columns, player row, player
    // column, move limit, time limit. With 21 columns only the rows are set, so assigned is 1.
    // Player row 5 on a 5-row stage is out of range, as rows count from 0, so it stops at 2.
    void failuresKeepWhatWasAssignedBefore_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("assigned"); // header fields assigned before the failure
        QTest::addColumn<int>("cellsSet"); // cells of row 0 set before the failure
        QTest::newRow("empty line") << "" << 0 << 0;
        QTest::newRow("letter in rows") << "1x2000000000000" << 0 << 0;
        QTest::newRow("rows 0") << "0020000000000000" << 0 << 0;
        QTest::newRow("rows 17") << "1720000000000000" << 0 << 0;
        QTest::newRow("columns 21") << "1621000000000000" << 1 << 0;
        QTest::newRow("player row off the stage") << "0505050000100100" << 2 << 0;
        QTest::newRow("player column off the stage") << "0505000500100100" << 3 << 0;
        QTest::newRow("negative player row") << "0505-100001001000" << 2 << 0;
        QTest::newRow("time limit not a number") << "0505000000101x0" << 5 << 0;
        // The stage has 1 row of 5 columns but only the cells 0, 1, 2 follow the header: all six
        // fields and three cells are set before the parse fails.
        QTest::newRow("line ends inside the cells") << "01050000001010012" << 6 << 3;
        QTest::newRow("letter in a cell") << "01050000001010012a00" << 6 << 3;
    }
    void failuresKeepWhatWasAssignedBefore() {
        QFETCH(QString, line);
        QFETCH(int, assigned);
        QFETCH(int, cellsSet);
        Fields f;
        QVERIFY(!f.parse(line.toStdString()));
        // Listed in the order the parse assigns them, so that "the first assigned fields" can be
        // checked by index; the index is also the message on failure.
        const int header[] = {f.rows, f.cols, f.player.y, f.player.x, f.moveLimit, f.timeLimit};
        for (int i = 0; i < 6; ++i)
            QVERIFY2((header[i] != -7) == (i < assigned), qPrintable(QString::number(i)));
        for (int c = 0; c < 20; ++c)
            QCOMPARE(f.board[0][c] != 7, c < cellsSet);
        QCOMPARE(f.board[1][0], 7);
    }

    void fieldsAreWholeSignedDecimals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("plus sign") << "+5" << true << 5;
        QTest::newRow("minus sign") << "-12" << true << -12;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("two signs") << "+-1" << false << 0;
        QTest::newRow("trailing letter") << "1a" << false << 0;
        QTest::newRow("leading blank") << " 1" << false << 0;
        QTest::newRow("stars of a field too wide") << "***" << false << 0;
    }
    void fieldsAreWholeSignedDecimals() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const std::string line = text.toStdString();
        // Positions count from 1: "-12" read from 1 gives -12, sign included. The whole text is
        // taken as a single field, so any character that does not belong refuses it.
        const auto field = lineField(line, 1, static_cast<int>(line.size()));
        QCOMPARE(field.has_value(), valid);
        // For a refused field the value column is only a filler, and there is nothing in the
        // optional to read.
        if (valid)
            QCOMPARE(*field, value);
    }
};

QTEST_APPLESS_MAIN(TestStageLine)
#include "test_stageline.moc"
