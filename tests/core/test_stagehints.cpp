// The hint file beside a stage file: written by the pack's build, read at Start; whatever is
// wrong with it costs at most the hints it spoils.
#include "core/stagehints.h"

#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace quandor;

namespace {

// "NUMBER name|hint" for every stage that has a text, one a line: easy to read in a failure.
QString summary(const std::vector<StageHint>& hints) {
    QStringList lines;
    for (std::size_t i = 0; i < hints.size(); ++i)
        if (!hints[i].name.empty() || !hints[i].hint.empty())
            lines << QStringLiteral("%1 %2|%3")
                         .arg(i + 1)
                         .arg(QString::fromStdString(hints[i].name),
                              QString::fromStdString(hints[i].hint));
    return lines.join(QLatin1Char('\n'));
}

const char GoodLines[] = "1\tFirst\tHit it.\n3\tThird\tBreak out.\n";

} // namespace

class TestStageHints : public QObject {
    Q_OBJECT

private slots:
    void hintFileLiesBesideTheStageFile_data() {
        QTest::addColumn<QString>("stageFile");
        QTest::addColumn<QString>("hintFile");
        QTest::newRow("pack") << "/usr/share/quandor/quandor.sdt"
                              << "/usr/share/quandor/quandor.hints";
        QTest::newRow("no extension") << "my/stages"
                                      << "my/stages.hints";
        QTest::newRow("dot in a folder") << "/home/a.b/stages"
                                         << "/home/a.b/stages.hints";
        QTest::newRow("upper case") << "TEST.SDT"
                                    << "TEST.hints";
    }
    void hintFileLiesBesideTheStageFile() {
        QFETCH(QString, stageFile);
        QFETCH(QString, hintFile);
        QCOMPARE(QString::fromStdString(hintFilePath(stageFile.toStdString())), hintFile);
    }

    // What the build writes, the game reads back, Japanese included; a tab or a line break in a
    // text would split the line, so it becomes a space.
    void writtenHintsComeBack() {
        const std::vector<StageHint> hints = {
            {"A block flies", "Walk up to the lone diamond and hit it."},
            {"", ""},
            {"ダイヤ\tは壊れない", "飛ばす前に\n考える\r"},
        };
        const std::string text = encodeHints(hints);
        QVERIFY(text.starts_with('#'));
        QCOMPARE(summary(parseHints(text)),
                 QStringLiteral("1 A block flies|Walk up to the lone diamond and hit it.\n"
                                "3 ダイヤ は壊れない|飛ばす前に 考える "));
        QCOMPARE(parseHints(text).size(), hints.size());
    }

    // A damaged line is passed over; the good lines around it still count.
    void damagedLineSpoilsOnlyItself_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("stage2");
        QTest::newRow("good") << QByteArray("2\tSecond\tLook.") << "2 Second|Look.";
        QTest::newRow("name only") << QByteArray("2\tSecond") << "2 Second|";
        QTest::newRow("a third tab") << QByteArray("2\tSecond\tLook\there.") << "";
        QTest::newRow("number 0") << QByteArray("0\tZero\tx") << "";
        QTest::newRow("beyond the most stages") << QByteArray("4097\tFar\tx") << "";
        QTest::newRow("sign") << QByteArray("+2\tSecond\tx") << "";
        QTest::newRow("letters") << QByteArray("2a\tSecond\tx") << "";
        QTest::newRow("no tab") << QByteArray("2 Second") << "";
        QTest::newRow("not UTF-8") << QByteArray("2\tSec\xff"
                                                 "ond\tx")
                                   << "";
        QTest::newRow("overlong") << QByteArray("2\tSecond\t\xc0\xaf") << "";
        QTest::newRow("surrogate") << QByteArray("2\tSecond\t\xed\xa0\x80") << "";
        QTest::newRow("cut sequence") << QByteArray("2\tSecond\t\xe3\x81") << "";
        QTest::newRow("control character") << QByteArray("2\tSec\x1bond\tx") << "";
        QTest::newRow("second line for stage 1") << QByteArray("1\tOther\tx") << "";
    }
    void damagedLineSpoilsOnlyItself() {
        QFETCH(QByteArray, line);
        QFETCH(QString, stage2);
        const std::string text =
            "# hints\n1\tFirst\tHit it.\n" + line.toStdString() + "\n\n3\tThird\tBreak out.\n";
        QStringList expected = {QStringLiteral("1 First|Hit it.")};
        if (!stage2.isEmpty())
            expected << stage2;
        expected << QStringLiteral("3 Third|Break out.");
        QCOMPARE(summary(parseHints(text)), expected.join(QLatin1Char('\n')));
    }

    // What the box shows is bounded and shows as stored: a byte-order mark does not spoil the
    // first line, direction controls are dropped, and a name or a hint above its most characters
    // is cut there (characters, not bytes: a Japanese one takes three).
    void textsAreTidied_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        const QByteArray longName = QString(int(MaxHintName), QChar(0x30C0)).toUtf8();
        const QByteArray longHint = QByteArray(int(MaxHintText), 'h');
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                       "1\tFirst\tHit it.\n")
                                         << "1 First|Hit it.";
        QTest::newRow("direction controls")
            << QByteArray("1\tFi\xE2\x80\xAErst\xE2\x81\xA6\tHit\xE2\x80\x8F it.\xD8\x9C\n")
            << "1 First|Hit it.";
        QTest::newRow("longest texts") << "1\t" + longName + "\t" + longHint + "\n"
                                       << "1 " + QString::fromUtf8(longName) + "|" + longHint;
        QTest::newRow("texts one character too long")
            << "1\t" + longName + "\xE3\x83\x80\t" + longHint + "h\n"
            << "1 " + QString::fromUtf8(longName) + "…|" + longHint + "…";
    }
    void textsAreTidied() {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QCOMPARE(summary(parseHints(text.toStdString())), expected);
    }

    void lineEndingsOfOtherSystemsAndALastLineWithoutOne() {
        QCOMPARE(summary(parseHints("1\tFirst\tHit it.\r\n3\tThird\tBreak out.")),
                 QStringLiteral("1 First|Hit it.\n3 Third|Break out."));
    }

    // Whatever stands at the path, reading gives what it can and never blocks: nothing from a
    // missing file, a folder or a pipe, and from a file above the size limit the whole lines
    // within it.
    void readerGivesWhatItCan_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file") << "file"
                              << "1 First|Hit it.\n3 Third|Break out.";
        QTest::newRow("missing") << "missing"
                                 << "";
        QTest::newRow("folder") << "folder"
                                << "";
        QTest::newRow("named pipe nobody writes to") << "fifo"
                                                     << "";
        QTest::newRow("above the limit") << "large"
                                         << "1 First|Hit it.\n3 Third|Break out.";
    }
    void readerGivesWhatItCan() {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("quandor.hints")).toStdString();
        if (kind == "file") {
            std::ofstream(path, std::ios::binary) << GoodLines;
        } else if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("quandor.hints")));
        } else if (kind == "fifo") {
            QCOMPARE(mkfifo(path.c_str(), 0600), 0);
        } else if (kind == "large") {
            // Comment lines up to 5 bytes before the limit: stage 4's line is cut by the limit
            // and must not be read half.
            std::string text = GoodLines;
            const std::string comment = "#" + std::string(99, 'x') + "\n";
            while (text.size() + comment.size() < MaxHintFileSize - 6)
                text += comment;
            text += std::string(MaxHintFileSize - 6 - text.size(), '#') + "\n";
            text += "4\tFourth\tToo late.\n";
            std::ofstream(path, std::ios::binary) << text;
        }
        auto reading = std::async(std::launch::async, [&] { return readHintFile(path); });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
            reading.wait();
            QFAIL("the reader did not return");
        }
        QCOMPARE(summary(reading.get()), expected);
    }
};

QTEST_APPLESS_MAIN(TestStageHints)
#include "test_stagehints.moc"
