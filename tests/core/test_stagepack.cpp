// The editor's edits of a pack: a stage replaced, inserted, appended or deleted, each refused for
// a stage the pack does not have; and what the chooser shows of each stage.
#include "core/stageline.h"
#include "core/stagepack.h"

#include <QtTest>
#include <string>
#include <vector>

using namespace quandor;

using Lines = std::vector<std::string>;
Q_DECLARE_METATYPE(Lines)

class TestStagePack : public QObject {
    Q_OBJECT

private slots:
    void edits_data();
    void edits();
    void aFullPackTakesNoMoreStages();
    void theOpenedStageAfterADelete();
    void entriesShowSizeAndLimits();
};

void TestStagePack::edits_data() {
    QTest::addColumn<Lines>("pack");
    QTest::addColumn<QString>("edit"); // replace, insert, delete
    QTest::addColumn<int>("index");
    QTest::addColumn<Lines>("after"); // as before when refused

    const Lines abc{"a", "b", "c"};
    QTest::newRow("replace the middle") << abc << "replace" << 1 << Lines{"a", "x", "c"};
    QTest::newRow("replace past the end") << abc << "replace" << 3 << abc;
    QTest::newRow("replace before the first") << abc << "replace" << -1 << abc;
    QTest::newRow("insert first") << abc << "insert" << 0 << Lines{"x", "a", "b", "c"};
    QTest::newRow("insert before the last") << abc << "insert" << 2 << Lines{"a", "b", "x", "c"};
    QTest::newRow("append") << abc << "insert" << 3 << Lines{"a", "b", "c", "x"};
    QTest::newRow("append to an empty pack") << Lines{} << "insert" << 0 << Lines{"x"};
    QTest::newRow("insert beyond the end") << abc << "insert" << 4 << abc;
    QTest::newRow("delete the first") << abc << "delete" << 0 << Lines{"b", "c"};
    QTest::newRow("delete the last") << abc << "delete" << 2 << Lines{"a", "b"};
    QTest::newRow("delete past the end") << abc << "delete" << 3 << abc;
    QTest::newRow("delete the only stage") << Lines{"a"} << "delete" << 0 << Lines{"a"};
}

void TestStagePack::edits() {
    QFETCH(Lines, pack);
    QFETCH(QString, edit);
    QFETCH(int, index);
    QFETCH(Lines, after);

    const Lines before = pack;
    const bool done = edit == "replace"  ? replaceStage(pack, index, "x")
                      : edit == "insert" ? insertStage(pack, index, "x")
                                         : deleteStage(pack, index);
    QCOMPARE(pack, after);
    QCOMPARE(done, after != before);
}

// A pack of the most stages a stage file is read with: one more would make a file nothing reads.
void TestStagePack::aFullPackTakesNoMoreStages() {
    Lines pack(MaxPackStages - 1, "a");
    QVERIFY(insertStage(pack, 0, "x"));
    QCOMPARE(pack.size() * RecordSize, MaxStageFileSize);
    for (const int index : {0, static_cast<int>(MaxPackStages)})
        QVERIFY(!insertStage(pack, index, "y"));
    QCOMPARE(pack.size(), MaxPackStages);
}

void TestStagePack::theOpenedStageAfterADelete() {
    QCOMPARE(openedAfterDelete(2, 0), std::optional<int>(1));
    QCOMPARE(openedAfterDelete(2, 2), std::nullopt);
    QCOMPARE(openedAfterDelete(2, 3), std::optional<int>(2));
}

void TestStagePack::entriesShowSizeAndLimits() {
    const auto entries =
        packEntries({stageLine({10, 12, {0, 0}, 7, 120, Board{}}), "1620xx", blankStageLine()});
    QCOMPARE(entries.size(), std::size_t{3});
    QVERIFY(entries[0] && !entries[1] && entries[2]);
    QCOMPARE((std::vector<int>{entries[0]->rows, entries[0]->cols, entries[0]->moveLimit,
                               entries[0]->timeLimit}),
             (std::vector<int>{10, 12, 7, 120}));
    QCOMPARE((std::vector<int>{entries[2]->rows, entries[2]->cols, entries[2]->moveLimit,
                               entries[2]->timeLimit}),
             (std::vector<int>{16, 20, 0, 0}));
}

QTEST_APPLESS_MAIN(TestStagePack)
#include "test_stagepack.moc"
