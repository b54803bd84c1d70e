// The command-line tool, run as a user runs it.
#include "stage/stagefile.h"
#include "stage/stageline.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

using namespace quandor;

namespace {

struct Run {
    int exitCode;
    QString out;
    QString err;
};

Run run(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(QUANDOR_STAGES), args);
    process.waitForFinished();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A playable 5 x 6 stage: three diamonds apart, away from the edges.
std::string playableLine() {
    return "05060000"
           "003"
           "060"
           "000000"
           "020200"
           "000000"
           "000200"
           "000000";
}

} // namespace

class TestQuandorStages : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString fileOf(const std::vector<std::string>& lines, const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        std::ofstream(path.toStdString(), std::ios::binary) << *encodeStageFile(lines);
        return path;
    }

private slots:
    void dumpPrintsWhatTheReaderForms() {
        std::string bytes(700, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 37);
        const QString path = dir.filePath(QStringLiteral("noise.sdt"));
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        std::vector<std::string> lines;
        QVERIFY(readStageFile(path.toStdString(), lines));
        QString expected;
        for (const auto& line : lines)
            expected += QString::fromStdString(line) + '\n';
        const Run dump = run({QStringLiteral("dump"), path});
        QCOMPARE(dump.exitCode, 0);
        QCOMPARE(dump.out, expected);
    }

    void checkNamesTheFirstProblemOfEachStage() {
        std::string twoDiamonds = playableLine();
        twoDiamonds[PosCells - 1 + 6 + 1] = '0';
        std::string noTime = playableLine();
        noTime.replace(PosTimeLimit - 1, 3, "000");
        std::string lined = playableLine();
        lined.replace(PosCells - 1 + 6, 6, "022200");
        const QString path =
            fileOf({playableLine(), twoDiamonds, noTime, lined, "17200000001001"}, "mixed.sdt");
        const Run check = run({QStringLiteral("check"), path});
        QCOMPARE(check.exitCode, 1);
        QCOMPARE(check.out, QStringLiteral("stage 1: ok\n"
                                           "stage 2: 2 diamonds instead of 3\n"
                                           "stage 3: no time limit\n"
                                           "stage 4: 4 diamonds instead of 3\n"
                                           "stage 5: the stage data has a format error\n"));
        QCOMPARE(run({QStringLiteral("check"), fileOf({playableLine()}, "good.sdt")}).exitCode, 0);
    }

    void wrongUseIsReported_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no command") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"play", "x.sdt"} << 2;
        QTest::newRow("missing file argument") << QStringList{"dump"} << 2;
        QTest::newRow("unreadable file") << QStringList{"dump", "/nonexistent/q.sdt"} << 1;
    }
    void wrongUseIsReported() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const Run result = run(args);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(result.err.startsWith(QStringLiteral("quandor-stages: ")));
        QVERIFY(result.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQuandorStages)
#include "test_quandor_stages.moc"
