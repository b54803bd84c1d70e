// The binary stage file: records to lines and back, and whole files; its readers, and the hint
// file's, against a path swapped for a pipe.
#include "core/stagefile.h"
#include "core/stagehints.h"
#include "core/stageline.h"
#include "support/hangtimeout.h"

#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quandor;

namespace {

// The temporary ofstream is destroyed at the end of its statement, which flushes and closes the
// file, so the bytes are on disk before the caller passes the returned path to a reader.
std::string writeFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Only the leading bytes are given; Record{} zeroes the rest, so every cell not named is 0. Values
// are narrowed to a byte, so a 16-bit limit is passed as two, high byte first: 300 is 0x01, 0x2C.
Record recordOf(std::initializer_list<int> header) {
    Record record{};
    std::size_t i = 0;
    for (int byte : header)
        record[i++] = static_cast<std::uint8_t>(byte);
    return record;
}

// Built from an iterator range rather than a C string, so the zero bytes that fill most of a
// record are kept.
std::string bytesOf(const Record& record) {
    return {record.begin(), record.end()};
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data runs first and fills the table
// whose rows are fed, one at a time, to the slot of the same name.
class TestStageFile : public QObject {
    Q_OBJECT

private slots:
    // Eight header bytes become 14 digits, with fields of 2, 2, 2, 2, 3 and 3. The other 248 bytes
    // hold four cells each, so the line is 14 + 992 = 1006 characters. Here 0x01, 0x2C reads as
    // 300, and 0x61 (01 10 00 01) as the cells 1201.
    void recordBecomesA1006CharacterLine() {
        Record record = recordOf({16, 20, 2, 3, 0, 45, 0x01, 0x2C, 0x61});
        const std::string line = recordToLine(record);
        QCOMPARE(line.size(), std::size_t(1006));
        QVERIFY(line.starts_with("16200203045300"
                                 "1201"));
        // The 14 header digits and the four cells of byte 8 end at position 18; everything after
        // them comes from zero bytes.
        QCOMPARE(line.find_first_not_of('0', 18), std::string::npos);
    }

    // The first cell takes the top two bits of its byte: 1, 2, 0, 1 gives 01 10 00 01 = 0x61. A
    // line that stops inside a byte leaves the low bits zero, so a lone 3 gives 11 00 00 00 =
    // 0xC0.
    void cellsPackTwoBitsEachFromTheHighEnd() {
        const auto record = lineToRecord("01040000001001"
                                         "1201");
        QVERIFY(record);
        QCOMPARE(int((*record)[8]), 0x61);
        const auto three = lineToRecord("01040000001010"
                                        "3");
        QCOMPARE(int((*three)[8]), 0xC0);
    }

    // Conversion checks digits, not whether a stage is playable: 0 rows or 99 rows survive. 255
    // and 256 sit on either side of the point where a limit needs its high byte. The lines have no
    // cells at all, which lineToRecord accepts too.
    void headerValuesSurviveAWriteAndARead_data() {
        QTest::addColumn<QString>("header");
        QTest::newRow("smallest") << "00000000000000";
        QTest::newRow("two-digit fields at 99") << "99999999999999";
        QTest::newRow("limits 999 and 256") << "16201519999256";
        QTest::newRow("limits 255 and 1") << "01010000255001";
    }
    void headerValuesSurviveAWriteAndARead() {
        QFETCH(QString, header);
        const auto record = lineToRecord(header.toStdString());
        QVERIFY(record);
        QCOMPARE(QString::fromStdString(recordToLine(*record).substr(0, 14)), header);
    }

    // Sets the first cell, one in the middle and the last, so a shift anywhere in the packing
    // shows up.
    void editorLineComesBackAsTheSameStage() {
        Stage stage;
        stage.player = {6, 4};
        stage.moveLimit = 25;
        stage.timeLimit = 120;
        stage.board[0][0] = 1;
        stage.board[7][9] = 2;
        stage.board[15][19] = 2;
        const std::string line = stageLine(stage);
        const auto bytes = encodeStageFile({line});
        QVERIFY(bytes);
        QCOMPARE(bytes->size(), RecordSize);
        // 320 cells fill bytes 8 to 87; the rest of the record stays zero.
        QCOMPARE(bytes->find_first_not_of('\0', 88), std::string::npos);
        // Cell [15][19] is number 15 * 20 + 19 = 319. 319 / 4 = 79 puts it in byte 8 + 79 = 87,
        // and the remainder 3 in the lowest two bits, so the byte equals the cell's value.
        QCOMPARE(int(std::uint8_t((*bytes)[87])), 2);
        QTemporaryDir dir;
        std::vector<std::string> lines;
        QVERIFY(readStageFile(writeFile(dir, "one.sdt", *bytes), lines));
        QCOMPARE(lines.size(), std::size_t(1));
        // The file line is 1006 characters long and the editor's only 334, so the two are compared
        // over the shared part and the surplus must be zeros.
        QCOMPARE(lines[0].substr(0, 334), line);
        QCOMPARE(lines[0].find_first_not_of('0', 334), std::string::npos);
    }

    // 3000 cells are far more than the 992 a record holds; the surplus is dropped. Byte 255 is
    // then filled with four 3s, and byte 256 is already the second record's row count, 1.
    void writerNeverLeavesTheRecord() {
        const std::string longLine = "01010000001001" + std::string(3000, '3');
        const auto bytes = encodeStageFile({longLine, longLine});
        QVERIFY(bytes);
        QCOMPARE(bytes->size(), 2 * RecordSize);
        QCOMPARE(int(std::uint8_t((*bytes)[255])), 0xFF);
        QCOMPARE(int(std::uint8_t((*bytes)[256])), 1);
    }

    void writerRefusesLinesThatDoNotConvert_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << "";
        QTest::newRow("letter in the header") << "16x0000000000000";
        QTest::newRow("letter in a cell") << "010100000010010a";
    }
    // The good blank line comes first to show that one bad line refuses the whole file, rather
    // than giving the records before it.
    void writerRefusesLinesThatDoNotConvert() {
        QFETCH(QString, line);
        QVERIFY(!encodeStageFile({blankStageLine(), line.toStdString()}));
    }

    void readerTakesWholeRecordsOnly_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("stages");
        QTest::newRow("empty file") << 0 << 0;
        QTest::newRow("less than a record") << 255 << 0;
        QTest::newRow("300 bytes") << 300 << 1;
        QTest::newRow("three records") << 768 << 3;
    }
    // A rest shorter than 256 bytes is dropped without being an error: 300 bytes give one stage,
    // 255 give none, and both reads succeed. The "left over" entry shows that old lines are
    // replaced, not appended to.
    void readerTakesWholeRecordsOnly() {
        QFETCH(int, size);
        QFETCH(int, stages);
        QTemporaryDir dir;
        std::vector<std::string> lines{"left over"};
        QVERIFY(
            readStageFile(writeFile(dir, "f.sdt", std::string(std::size_t(size), '\x11')), lines));
        QCOMPARE(int(lines.size()), stages);
    }

    // A failed read also empties the list, so a caller cannot mistake earlier stages for the
    // file's. A folder at the path counts as a failure like a missing file.
    void unreadableFileIsAFailure() {
        QTemporaryDir dir;
        std::vector<std::string> lines{"left over"};
        QVERIFY(!readStageFile(dir.filePath("missing.sdt").toStdString(), lines));
        QVERIFY(lines.empty());
        QVERIFY(!readStageFile(dir.path().toStdString(), lines));
    }

    // Whatever stands at the path, the reader neither blocks nor grows without end: only a
    // regular file is opened, and only up to the size limit.
    void readerTakesRegularFilesUpToTheLimitOnly_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("read");
        QTest::newRow("a file at the limit") << "limit" << true;
        QTest::newRow("one record above the limit") << "above" << false;
        QTest::newRow("a link to an endless device") << "zero" << false;
        QTest::newRow("a named pipe nobody writes to") << "fifo" << false;
    }
    void readerTakesRegularFilesUpToTheLimitOnly() {
        QFETCH(QString, kind);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("quandor.sdt")).toStdString();
        if (kind == "limit" || kind == "above") {
            const std::size_t size = MaxStageFileSize + (kind == "above" ? RecordSize : 0);
            writeFile(dir, "quandor.sdt", std::string(size, '\x11'));
        } else if (kind == "zero") {
            std::filesystem::create_symlink("/dev/zero", path);
        } else {
            QCOMPARE(mkfifo(path.c_str(), 0600), 0);
        }

        std::vector<std::string> lines{"left over"};
        // Run on its own thread so that a reader that blocks fails the test instead of hanging it.
        // The thread uses path and lines by reference, so it must finish before this function
        // returns.
        auto reading = std::async(std::launch::async, [&] { return readStageFile(path, lines); });
        if (reading.wait_for(hangTimeout(std::chrono::seconds(10))) != std::future_status::ready) {
            // Blocked in open() of the pipe: a writer that closes at once lets the reader go on.
            close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
            reading.wait();
            QFAIL("the reader did not return");
        }
        QCOMPARE(reading.get(), read);
        // A refused file must leave no lines, not even the "left over" one.
        QCOMPARE(lines.size(), read ? MaxStageFileSize / RecordSize : 0);
    }

    // A path that turns into a named pipe between any look at it and the open, over and over
    // while the reader runs, never makes the stage or the hint reader wait: each read gives the
    // file's contents or refuses the pipe.
    void readersNeverWaitOnAPipeSwappedIn_data() {
        QTest::addColumn<bool>("hints");
        QTest::newRow("stage file") << false;
        QTest::newRow("hint file") << true;
    }
    void readersNeverWaitOnAPipeSwappedIn() {
        QFETCH(bool, hints);
        namespace fs = std::filesystem;
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("quandor.in")).toStdString();
        // Either kind of file holds exactly one entry, so a good read is recognised by a count of
        // 1.
        const std::string file = writeFile(dir, "file",
                                           hints ? encodeHints({{"First", "Hit it."}})
                                                 : bytesOf(recordOf({5, 6, 1, 1, 0, 10, 0, 60})));
        const std::string pipe = dir.filePath(QStringLiteral("pipe")).toStdString();
        QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
        const fs::path link = dir.filePath(QStringLiteral("link")).toStdString();
        fs::create_symlink(file, path);

        std::atomic<bool> stop = false;
        // The new link is made under a second name and renamed over the path. A rename replaces
        // its target in one step, so the path always leads to the file or the pipe once swapping
        // has begun. The error_code overloads keep a failed call from throwing, which would end
        // the process from this thread.
        std::thread swapper([&] {
            std::error_code error;
            for (bool toPipe = true; !stop; toPipe = !toPipe) {
                fs::remove(link, error);
                fs::create_symlink(toPipe ? pipe : file, link, error);
                fs::rename(link, path, error);
            }
        });
        auto reading = std::async(std::launch::async, [&] {
            int good = 0;
            // Many reads give the swap a chance to fall at any point inside one; stop ends the
            // loop early once the time is up.
            for (int i = 0; i < 20000 && !stop; ++i) {
                std::vector<std::string> lines;
                if (hints ? readHintFile(path).size() == 1
                          : readStageFile(path, lines) && lines.size() == 1)
                    ++good;
            }
            return good;
        });
        const bool returned =
            reading.wait_for(hangTimeout(std::chrono::seconds(20))) == std::future_status::ready;
        // The order matters: stop ends both loops, and joining the swapper fixes the path before
        // the reader is freed. All of it comes before the first check, because a failed check
        // returns at once and a std::thread destroyed while joinable terminates the program.
        stop = true;
        swapper.join();
        // Blocked in open() of the pipe: a writer that closes at once lets the reader go on.
        while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            close(open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
        QVERIFY2(returned, "a reader waited on the pipe");
        // At least one read must have given the contents; otherwise a reader that refuses
        // everything would pass.
        QVERIFY(reading.get() > 0);
    }

    // Each value needs more digits than its field has: 0x03E8 is 1000 in a three-digit field, 100
    // rows do not fit two. Offset and offset + 1 are the two bytes of a limit, or in the last row
    // the row count and the column count.
    void tooWideHeaderValueIsRefusedAndLeavesOtherStagesAlone_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::newRow("move limit 1000") << 4 << 0x03 << 0xE8;
        QTest::newRow("time limit 65535") << 6 << 0xFF << 0xFF;
        QTest::newRow("rows 100") << 0 << 100 << 20;
    }
    void tooWideHeaderValueIsRefusedAndLeavesOtherStagesAlone() {
        QFETCH(int, offset);
        QFETCH(int, high);
        QFETCH(int, low);
        Record bad = recordOf({5, 6, 1, 1, 0, 10, 0, 60});
        bad[std::size_t(offset)] = std::uint8_t(high);
        bad[std::size_t(offset + 1)] = std::uint8_t(low);
        const Record good = recordOf({5, 6, 1, 1, 0, 10, 0, 60});
        QTemporaryDir dir;
        std::vector<std::string> lines;
        // Reading succeeds although the middle record is bad; the refusal comes only when that
        // line is parsed. The good records on both sides show that the damage stays within one
        // line.
        QVERIFY(readStageFile(writeFile(dir, "f.sdt", bytesOf(good) + bytesOf(bad) + bytesOf(good)),
                              lines));
        QCOMPARE(lines.size(), std::size_t(3));
        QCOMPARE(lines[1].size(), std::size_t(1006)); // nothing shifted
        Stage stage;
        QVERIFY(!parseStageLine(lines[1], stage));
        for (std::size_t i : {0u, 2u}) {
            QVERIFY(parseStageLine(lines[i], stage));
            QCOMPARE(stage.moveLimit, 10);
            QCOMPARE(stage.timeLimit, 60);
        }
    }
};

// Supplies a main without an application object, which these tests do not need. The .moc include
// must follow, since Q_OBJECT is used in a .cpp file.
QTEST_APPLESS_MAIN(TestStageFile)
#include "test_stagefile.moc"
