// One copy at a time: the lock, a lock left by a killed copy, copies started together, the
// request that brings the running copy's window back, another user's folders, and connections that
// hold on or come when no descriptor is left.
#include "app/singleinstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The child mode of this program, for the checks that need other processes: it tries the lock,
// prints 1 when it got it and 0 when not, and holds it until its input closes.
const char TryLock[] = "--try-lock";

// The other user's child mode, run as nobody: in the temporary folder, open to all, it makes the
// folders named on its command line, takes the lock and listens on the socket that a copy without
// a runtime folder of its own used to put there, prints 1, prints whatever it is sent and holds
// all of it until its input closes.
const char Plant[] = "--plant";
constexpr uid_t Nobody = 65534;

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

std::string userName() {
    const passwd* user = getpwuid(geteuid());
    return user ? user->pw_name : "user";
}

// Whether the copy got the lock: "1" or "0".
QByteArray answerOf(QProcess& copy) {
    return copy.waitForReadyRead(10000) ? copy.readAllStandardOutput() : QByteArray("none");
}

int plant(const QString& name, const QStringList& folders) {
    const QDir temp = QDir::temp();
    for (const QString& folder : folders)
        if (!temp.mkdir(folder) ||
            chmod(QFile::encodeName(temp.filePath(folder)).constData(), 0777) != 0)
            return 1;
    const QString fallback = QString::fromLocal8Bit(qgetenv("USER")) + QLatin1Char('-') + name;
    QLockFile lock(temp.filePath(fallback + QStringLiteral(".lock")));
    QLocalServer server;
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    if (!lock.tryLock(0) || !server.listen(temp.filePath(fallback + QStringLiteral(".socket"))))
        return 1;
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        while (QLocalSocket* socket = server.nextPendingConnection())
            QObject::connect(socket, &QLocalSocket::readyRead, [socket] {
                std::fputs(socket->readAll().constData(), stdout);
                std::fflush(stdout);
            });
    });
    std::fputs("1", stdout);
    std::fflush(stdout);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        char byte = 0;
        if (read(0, &byte, 1) <= 0)
            QCoreApplication::quit();
    });
    return QCoreApplication::exec();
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

    // Another user who made the folders where a copy would put its lock and socket for want of a
    // runtime folder neither keeps this user's copies from running nor receives what they hand
    // over: they use a folder of their own, or where that too was taken, run each alone.
    void anotherUsersFoldersAreNotUsed_data() {
        QTest::addColumn<QStringList>("planted");
        QTest::addColumn<bool>("handOff");
        const QString runtime =
            QStringLiteral("runtime-%1").arg(QString::fromStdString(userName()));
        const QString own = QStringLiteral("%1-%2").arg(testName()).arg(geteuid());
        QTest::newRow("runtime folder") << QStringList{runtime} << true;
        QTest::newRow("runtime folder and the private one") << QStringList{runtime, own} << false;
    }
    void anotherUsersFoldersAreNotUsed() {
        QFETCH(QStringList, planted);
        QFETCH(bool, handOff);
        if (geteuid() != 0)
            QSKIP("acting as another user needs root");
        QTemporaryDir temp;
        QCOMPARE(chmod(QFile::encodeName(temp.path()).constData(), 01777), 0);
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([runtime] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qunsetenv("TMPDIR");
        });
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        qputenv("USER", QByteArray::fromStdString(userName()));

        QProcess other;
        other.setChildProcessModifier([] {
            if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
                _exit(111);
        });
        other.start(QCoreApplication::applicationFilePath(),
                    QStringList{QString::fromLatin1(Plant), testName()} + planted);
        QCOMPARE(answerOf(other), QByteArray("1"));

        SingleInstance first(testName());
        QVERIFY(first.acquire());
        QWidget window;
        std::vector<std::string> handed;
        first.showOnRequest(window, [&handed](const std::string& path) { handed.push_back(path); });
        SingleInstance second(testName());
        QCOMPARE(second.acquire(), !handOff);
        QCOMPARE(second.activateRunningCopy("/home/u/private.sdt"), handOff);
        if (handOff)
            QTRY_COMPARE(handed, std::vector<std::string>{"/home/u/private.sdt"});

        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(other.readAllStandardOutput(), QByteArray());
        QCOMPARE(other.exitCode(), 0);
    }

    // A connection that sends nothing is dropped after a while, and no more than a few are served
    // at once: one over the cap is dropped at once, while those before it are still served.
    void lingeringConnectionsAreDropped() {
        SingleInstance first(testName());
        QVERIFY(first.acquire());
        QWidget window;
        first.showOnRequest(window);
        const QString socketFile = QDir(runtimeDir.path()).filePath(testName() + ".socket");
        std::vector<std::unique_ptr<QLocalSocket>> peers;
        for (int i = 0; i <= SingleInstance::MaxClients; ++i) {
            peers.push_back(std::make_unique<QLocalSocket>());
            peers.back()->connectToServer(socketFile);
            QVERIFY(peers.back()->waitForConnected(5000));
        }
        QTRY_COMPARE(peers.back()->state(), QLocalSocket::UnconnectedState);
        for (int i = 0; i < SingleInstance::MaxClients; ++i)
            QCOMPARE(peers[i]->state(), QLocalSocket::ConnectedState);
        for (int i = 0; i < SingleInstance::MaxClients; ++i)
            QTRY_COMPARE_WITH_TIMEOUT(peers[i]->state(), QLocalSocket::UnconnectedState,
                                      2 * SingleInstance::ClientTimeoutMs);
        SingleInstance second(testName());
        QVERIFY(second.activateRunningCopy());
    }

    // A connection that comes when no descriptor is left makes the socket stop listening; the
    // running copy listens again and answers once descriptors are free.
    void listensAgainAfterRunningOutOfDescriptors() {
        SingleInstance first(testName());
        QVERIFY(first.acquire());
        QWidget window;
        std::vector<std::string> handed;
        first.showOnRequest(window, [&handed](const std::string& path) { handed.push_back(path); });
        const QString socketFile = QDir(runtimeDir.path()).filePath(testName() + ".socket");

        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
        const rlimit kept = limit;
        const auto restoreLimit = qScopeGuard([kept] { setrlimit(RLIMIT_NOFILE, &kept); });
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 512);
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
        std::vector<int> held{open("/dev/null", O_RDONLY)};
        QVERIFY(held.back() >= 0);
        const auto release = qScopeGuard([&held] {
            for (int fd : held)
                close(fd);
        });
        for (int fd = dup(held[0]); fd >= 0; fd = dup(held[0]))
            held.push_back(fd);
        close(held.back()); // one left for the peer's end, none for the running copy's
        held.pop_back();
        QLocalSocket peer;
        peer.connectToServer(socketFile);
        QVERIFY(peer.waitForConnected(5000));
        QTRY_VERIFY(!QFile::exists(socketFile));
        for (int fd : held)
            close(fd);
        held.clear();

        QTRY_VERIFY(QFile::exists(socketFile));
        SingleInstance second(testName());
        QVERIFY(second.activateRunningCopy("/tmp/later.sdt"));
        QTRY_COMPARE(handed, std::vector<std::string>{"/tmp/later.sdt"});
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
    if (argc >= 3 && qstrcmp(argv[1], Plant) == 0)
        return plant(argv[2], QStringList(argv + 3, argv + argc));
    TestSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_singleinstance.moc"
