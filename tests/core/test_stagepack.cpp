// The editor's edits of a pack: a stage replaced, inserted, appended or deleted, each refused for
// a stage the pack does not have; the file's bytes kept; stamps that tell a changed file; and
// what the chooser shows of each stage.
#include "core/stagefile.h"
#include "core/stageline.h"
#include "core/stagepack.h"

#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <string>
#include <vector>

using namespace quandor;

// A pack of records each filled with one letter, written as its letters.
using Letters = QByteArray;

Record recordOf(char letter) {
    Record record;
    record.fill(static_cast<std::uint8_t>(letter));
    return record;
}

StagePack packOf(const Letters& letters) {
    StagePack pack;
    for (const char letter : letters)
        pack.records.push_back(recordOf(letter));
    return pack;
}

Letters lettersOf(const StagePack& pack) {
    Letters letters;
    for (const Record& record : pack.records)
        letters += static_cast<char>(record[0]);
    return letters;
}

class TestStagePack : public QObject {
    Q_OBJECT

private slots:
    void edits_data();
    void edits();
    void aFullPackTakesNoMoreStages();
    void bytesComeBackAsTheyWere();
    void stampsTellAChangedFile();
    void theOpenedStageAfterADelete();
    void entriesShowSizeAndLimits();
};

void TestStagePack::edits_data() {
    QTest::addColumn<Letters>("pack");
    QTest::addColumn<QString>("edit"); // replace, insert, delete
    QTest::addColumn<int>("index");
    QTest::addColumn<Letters>("after"); // as before when refused

    const Letters abc = "abc";
    QTest::newRow("replace the middle") << abc << "replace" << 1 << Letters("axc");
    QTest::newRow("replace past the end") << abc << "replace" << 3 << abc;
    QTest::newRow("replace before the first") << abc << "replace" << -1 << abc;
    QTest::newRow("insert first") << abc << "insert" << 0 << Letters("xabc");
    QTest::newRow("insert before the last") << abc << "insert" << 2 << Letters("abxc");
    QTest::newRow("append") << abc << "insert" << 3 << Letters("abcx");
    QTest::newRow("append to an empty pack") << Letters() << "insert" << 0 << Letters("x");
    QTest::newRow("insert beyond the end") << abc << "insert" << 4 << abc;
    QTest::newRow("delete the first") << abc << "delete" << 0 << Letters("bc");
    QTest::newRow("delete the last") << abc << "delete" << 2 << Letters("ab");
    QTest::newRow("delete past the end") << abc << "delete" << 3 << abc;
    QTest::newRow("delete the only stage") << Letters("a") << "delete" << 0 << Letters("a");
}

void TestStagePack::edits() {
    QFETCH(Letters, pack);
    QFETCH(QString, edit);
    QFETCH(int, index);
    QFETCH(Letters, after);

    StagePack edited = packOf(pack);
    edited.tail = "tail";
    const bool done = edit == "replace"  ? replaceStage(edited, index, recordOf('x'))
                      : edit == "insert" ? insertStage(edited, index, recordOf('x'))
                                         : deleteStage(edited, index);
    QCOMPARE(lettersOf(edited), after);
    QCOMPARE(done, after != pack);
    QCOMPARE(edited.tail, std::string("tail"));
}

// A pack of the most stages a stage file is read with: one more would make a file nothing reads,
// and the bytes after the last record count too.
void TestStagePack::aFullPackTakesNoMoreStages() {
    StagePack pack = packOf(Letters(static_cast<int>(MaxPackStages) - 1, 'a'));
    QVERIFY(insertStage(pack, 0, recordOf('x')));
    QCOMPARE(packBytes(pack).size(), MaxStageFileSize);
    for (const int index : {0, static_cast<int>(MaxPackStages)})
        QVERIFY(!insertStage(pack, index, recordOf('y')));
    QCOMPARE(pack.records.size(), MaxPackStages);

    pack = packOf(Letters(static_cast<int>(MaxPackStages) - 1, 'a'));
    pack.tail = std::string(44, 't');
    QCOMPARE(packCapacity(pack), MaxPackStages - 1);
    QVERIFY(!insertStage(pack, 0, recordOf('x')));
}

// Every record comes back byte for byte, also one the game cannot play (a move limit of 1000),
// and so do the bytes after the last whole record.
void TestStagePack::bytesComeBackAsTheyWere() {
    std::string bytes(2 * RecordSize + 44, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    bytes[4] = 0x03;
    bytes[5] = static_cast<char>(0xE8);
    const StagePack pack = packOf(bytes);
    QCOMPARE(pack.records.size(), std::size_t(2));
    QCOMPARE(pack.tail.size(), std::size_t(44));
    QVERIFY(packBytes(pack) == bytes);
    QVERIFY(!packEntries(pack)[0]);
}

// A stamp tells the file as read from the same file written over by anything else, also with as
// many bytes; a file that is not there has a stamp of its own.
void TestStagePack::stampsTellAChangedFile() {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("pack.sdt")).toStdString();
    QCOMPARE(stampOfFile(path), PackStamp{});
    const std::string bytes(RecordSize, 'a');
    std::ofstream(path, std::ios::binary) << bytes;
    const auto read = readPack(path);
    QVERIFY(read);
    QCOMPARE(read->stamp, stampOf(bytes));
    QCOMPARE(stampOfFile(path), read->stamp);
    std::ofstream(path, std::ios::binary) << std::string(RecordSize - 1, 'a') + 'b';
    QVERIFY(stampOfFile(path) != read->stamp);
    QVERIFY(stampOfFile(path) != PackStamp{});
}

void TestStagePack::theOpenedStageAfterADelete() {
    QCOMPARE(openedAfterDelete(2, 0), std::optional<int>(1));
    QCOMPARE(openedAfterDelete(2, 2), std::nullopt);
    QCOMPARE(openedAfterDelete(2, 3), std::optional<int>(2));
}

void TestStagePack::entriesShowSizeAndLimits() {
    StagePack pack;
    for (const auto& line : {stageLine({10, 12, {0, 0}, 7, 120, Board{}}),
                             std::string("10100000001001"), blankStageLine()})
        pack.records.push_back(*lineToRecord(line));
    pack.records[1][1] = 21; // 21 columns
    const auto entries = packEntries(pack);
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
