// One copy at a time: the lock, a lock left by a killed copy, copies started together, and the
// request that brings the running copy's window back.
#include "app/singleinstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The child mode of this program, for the checks that need other processes: it tries the lock,
// prints 1 when it got it and 0 when not, and holds it until its input closes.
const char TryLock[] = "--try-lock";

// A lock name of this test run only, so that a running game is not disturbed.
QString testName() {
    return QStringLiteral("QuandorTest-%1").arg(QCoreApplication::applicationPid());
}

std::unique_ptr<QProcess> startCopy() {
    auto copy = std::make_unique<QProcess>();
    copy->start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(TryLock), testName()});
    return copy;
}

// Whether the copy got the lock: "1" or "0".
QByteArray answerOf(QProcess& copy) {
    return copy.waitForReadyRead(10000) ? copy.readAllStandardOutput() : QByteArray("none");
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir; // the user's runtime folder for this test and its children

private slots:
    void initTestCase() {
        QVERIFY(runtimeDir.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    }

    void secondCopyFindsTheLockTaken() {
        SingleInstance first(testName());
        QVERIFY(first.acquire());
        SingleInstance second(testName());
        QVERIFY(!second.acquire());
    }

    void afterTheFirstCopyEndsANewOneRuns() {
        {
            SingleInstance first(testName());
            QVERIFY(first.acquire());
        }
        SingleInstance next(testName());
        QVERIFY(next.acquire());
    }

    // The running copy's window is restored from minimised, raised and activated.
    void secondCopyBringsTheWindowBack() {
        SingleInstance first(testName());
        QVERIFY(first.acquire());
        QWidget window;
        first.showOnRequest(window);
        window.showMinimized();
        QVERIFY(window.isMinimized());

        SingleInstance second(testName());
        QVERIFY(!second.acquire());
        QVERIFY(second.activateRunningCopy());
        QTRY_VERIFY(!window.isMinimized());
        QTRY_VERIFY(window.isActiveWindow());
    }

    // A second start with a file hands the file over before raising the window; the path's
    // bytes arrive as they are, a line break or bytes that are not UTF-8 included.
    void secondCopyHandsItsStageFile() {
        SingleInstance first(testName());
        QVERIFY(first.acquire());
        QWidget window;
        std::vector<std::string> handed;
        first.showOnRequest(window, [&handed](const std::string& path) { handed.push_back(path); });

        const std::string odd = "/home/u/st\xff"
                                "ages\nwith a line break %41.sdt";
        SingleInstance second(testName());
        QVERIFY(second.activateRunningCopy(odd));
        SingleInstance third(testName());
        QVERIFY(third.activateRunningCopy("/tmp/plain.sdt"));
        QTRY_COMPARE(handed.size(), std::size_t(2));
        QCOMPARE(handed[0], odd);
        QCOMPARE(handed[1], std::string("/tmp/plain.sdt"));
    }

    // What arrives on the socket is untrusted: only an absolute path of a sane length without a
    // NUL is handed on, and a connection that floods one line is dropped. A good message after
    // each bad one shows that the copy still listens.
    void handOverTakesOnlyASanePath_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("closesConnection");
        QTest::newRow("relative path") << QByteArray("open stages.sdt\n") << false;
        QTest::newRow("empty path") << QByteArray("open \n") << false;
        QTest::newRow("NUL in the path") << QByteArray("open /tmp/a%00b.sdt\n") << false;
        QTest::newRow("path too long")
            << "open /" + QByteArray(SingleInstance::MaxHandedPath, 'a') + "\n"
            << false;
        QTest::newRow("unknown message") << QByteArray("delete /tmp/x\n") << false;
        QTest::newRow("endless line") << QByteArray(1 << 20, 'a') << true;
        QTest::newRow("endless line with a newline at last")
            << QByteArray(1 << 20, 'a') + "\nopen /tmp/late.sdt\n"
            << true;
    }
    void handOverTakesOnlyASanePath() {
        QFETCH(QByteArray, message);
        QFETCH(bool, closesConnection);
        SingleInstance first(testName());
        QVERIFY(first.acquire());
        QWidget window;
        std::vector<std::string> handed;
        first.showOnRequest(window, [&handed](const std::string& path) { handed.push_back(path); });

        QLocalSocket peer;
        peer.connectToServer(QDir(runtimeDir.path()).filePath(testName() + ".socket"));
        QVERIFY(peer.waitForConnected(5000));
        peer.write(message);
        QVERIFY(peer.waitForBytesWritten(5000));
        if (closesConnection)
            QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
        else
            peer.write("open /tmp/good.sdt\n");

        SingleInstance second(testName());
        QVERIFY(second.activateRunningCopy("/tmp/after.sdt"));
        QTRY_VERIFY(!handed.empty() && handed.back() == "/tmp/after.sdt");
        const std::vector<std::string> expected =
            closesConnection ? std::vector<std::string>{"/tmp/after.sdt"}
                             : std::vector<std::string>{"/tmp/good.sdt", "/tmp/after.sdt"};
        QCOMPARE(handed, expected);
    }

    void noRunningCopyToAsk() {
        SingleInstance alone(testName());
        QVERIFY(!alone.activateRunningCopy());
    }

    // A killed copy leaves its lock file and its socket behind; neither may block the next.
    void killedCopyDoesNotBlock() {
        auto holder = startCopy();
        QCOMPARE(answerOf(*holder), QByteArray("1"));
        SingleInstance blocked(testName());
        QVERIFY(!blocked.acquire());

        holder->kill();
        QVERIFY(holder->waitForFinished(10000));
        SingleInstance next(testName());
        QVERIFY(next.acquire());
        SingleInstance later(testName());
        QVERIFY(!later.acquire());
        QWidget window;
        next.showOnRequest(window);
        QVERIFY(later.activateRunningCopy());
    }

    // A lock file that does not say who holds it (left empty or garbled) is stale once no running
    // copy answers; while one answers, it still marks that copy as running. A fresh one may belong
    // to a copy that has made it but not yet written it, and stays.
    void damagedLockIsTakenOverWhenNoCopyAnswers_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock\n");
    }
    void damagedLockIsTakenOverWhenNoCopyAnswers() {
        QFETCH(QByteArray, contents);
        const QString lockFile = QDir(runtimeDir.path()).filePath(testName() + ".lock");
        const auto damage = [&lockFile, &contents](bool old = true) {
            QFile file(lockFile);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(contents) == contents.size() && file.flush() &&
                   (!old || file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                             QFileDevice::FileModificationTime));
        };
        const auto removeLeftOver = qScopeGuard([&lockFile] { QFile::remove(lockFile); });
        {
            SingleInstance running(testName());
            QVERIFY(running.acquire());
            QWidget window;
            running.showOnRequest(window);
            QVERIFY(damage());
            SingleInstance second(testName());
            QVERIFY(!second.acquire());
        }
        QVERIFY(damage(false));
        QVERIFY(!SingleInstance(testName()).acquire());
        QVERIFY(damage());
        SingleInstance next(testName());
        QVERIFY(next.acquire());
        SingleInstance later(testName());
        QVERIFY(!later.acquire());
    }

    // Copies started together: exactly one of them gets the lock, every time.
    void copiesStartedTogether() {
        for (int round = 0; round < 5; ++round) {
            std::vector<std::unique_ptr<QProcess>> copies;
            for (int i = 0; i < 3; ++i)
                copies.push_back(startCopy());
            QByteArray answers;
            for (const auto& copy : copies)
                answers += answerOf(*copy);
            QCOMPARE(answers.count('1'), 1);
            QCOMPARE(answers.count('0'), 2);
            for (const auto& copy : copies) {
                copy->closeWriteChannel();
                QVERIFY(copy->waitForFinished(10000));
            }
        }
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], TryLock) == 0) {
        SingleInstance instance(QString::fromLocal8Bit(argv[2]));
        std::fputs(instance.acquire() ? "1" : "0", stdout);
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    TestSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_singleinstance.moc"
