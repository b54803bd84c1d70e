#include "app/singleinstance.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The messages, one a line: "activate", and "open PATH" with the path's bytes percent-encoded, so
// that any byte of a file name, a line break too, travels inside one line.
const char ActivateMessage[] = "activate\n";
const char OpenMessage[] = "open ";
constexpr qint64 MaxMessage = sizeof OpenMessage - 1 + 3 * SingleInstance::MaxHandedPath + 1;
constexpr int AnswerTimeoutMs = 1000;
// A lock file reads empty for a moment after its copy made it and before it wrote its name; a
// lock file younger than this may be such a one and is never taken over.
constexpr qint64 UnreadableLockAgeMs = 3000;

// After the socket stopped listening (accept failed: no descriptor left), it listens again when
// this time has passed.
constexpr int RelistenMs = 1000;

// A folder of this user's own that no one else may enter: neither a link nor made by another user,
// who could have put a lock file or a socket of theirs in it.
bool isPrivateFolder(const QString& path) {
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 07777) == 0700;
}

// The user's runtime folder; where there is none of the user's own, a folder named after the
// program and the user in the temporary folder; empty when that too is not private.
QString privateFolder(const QString& name) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    const QString own = QDir::temp().filePath(name + QLatin1Char('-') + QString::number(geteuid()));
    mkdir(QFile::encodeName(own).constData(), 0700);
    return isPrivateFolder(own) ? own : QString();
}

bool connectToRunningCopy(QLocalSocket& socket, const QString& serverName) {
    socket.connectToServer(serverName);
    return socket.waitForConnected(AnswerTimeoutMs);
}

// The path an open message carries; empty when it is no absolute path the system could open.
std::string handedPath(const QByteArray& encoded) {
    const QByteArray path = QByteArray::fromPercentEncoding(encoded);
    if (!path.startsWith('/') || path.size() > SingleInstance::MaxHandedPath || path.contains('\0'))
        return {};
    return path.toStdString();
}

void showWindow(QWidget& window) {
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    window.activateWindow();
}

// Runs the whole messages that have arrived from a later copy.
void serveMessages(QLocalSocket& socket, QWidget& window,
                   const std::function<void(const std::string&)>& openStageFile) {
    while (socket.canReadLine()) {
        const QByteArray line = socket.readLine(MaxMessage);
        if (!line.endsWith('\n')) {
            socket.abort();
            return;
        }
        if (line == ActivateMessage) {
            showWindow(window);
        } else if (line.startsWith(OpenMessage) && openStageFile) {
            const std::string path = handedPath(line.sliced(sizeof OpenMessage - 1).chopped(1));
            if (!path.empty())
                openStageFile(path);
        }
    }
    // No whole line yet, and already more than any message holds.
    if (socket.bytesAvailable() > MaxMessage)
        socket.abort();
}

} // namespace

SingleInstance::SingleInstance(const QString& name) {
    const QString folder = privateFolder(name);
    if (folder.isEmpty())
        return;
    lock.emplace(QDir(folder).filePath(name + QStringLiteral(".lock")));
    // Only a lock whose owner is gone is stale, however long the owner has been running.
    lock->setStaleLockTime(0);
    serverName = QDir(folder).filePath(name + QStringLiteral(".socket"));
}

bool SingleInstance::acquire() {
    // A lock that cannot be made at all must not keep the program from running.
    if (!lock)
        return true;
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError)
            return true;
        if (!takeOverUnreadableLock())
            return false;
    }
    server.setSocketOptions(QLocalServer::UserAccessOption);
    listen();
    relisten.setInterval(RelistenMs);
    QObject::connect(&relisten, &QTimer::timeout, &server, [this] {
        if (!server.isListening())
            listen();
    });
    relisten.start();
    return true;
}

void SingleInstance::listen() {
    // Holding the lock, any socket still there was left by a copy that crashed, or by this one.
    QLocalServer::removeServer(serverName);
    server.listen(serverName);
}

// An empty or garbled lock file (a crash or a full disk while it was written) names no owner, so
// it never looks stale by itself; with no running copy answering, nothing holds it.
bool SingleInstance::takeOverUnreadableLock() {
    qint64 pid = 0;
    QString host, application;
    QLocalSocket probe;
    if (lock->getLockInfo(&pid, &host, &application))
        return false;
    const QDateTime written = QFileInfo(lock->fileName()).lastModified();
    if (std::abs(written.msecsTo(QDateTime::currentDateTime())) < UnreadableLockAgeMs ||
        connectToRunningCopy(probe, serverName))
        return false;
    // One copy at a time removes it; a copy started together with this one may have taken the
    // lock meanwhile, and then its lock file reads well.
    QLockFile removing(lock->fileName() + QStringLiteral(".rmlock"));
    if (!removing.tryLock(0) || lock->getLockInfo(&pid, &host, &application))
        return false;
    return lock->removeStaleLockFile() && lock->tryLock(0);
}

bool SingleInstance::activateRunningCopy(const std::string& stageFile) {
    QLocalSocket socket;
    if (serverName.isEmpty() || !connectToRunningCopy(socket, serverName))
        return false;
    if (!stageFile.empty())
        socket.write(OpenMessage + QByteArray::fromStdString(stageFile).toPercentEncoding() + '\n');
    socket.write(ActivateMessage);
    const bool sent = socket.waitForBytesWritten(AnswerTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::showOnRequest(QWidget& window,
                                   std::function<void(const std::string&)> openStageFile) {
    QObject::connect(
        &server, &QLocalServer::newConnection, &window, [this, &window, openStageFile] {
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                const auto drop = [socket] {
                    socket->abort();
                    socket->deleteLater();
                };
                if (clients == MaxClients) {
                    drop();
                    continue;
                }
                ++clients;
                QObject::connect(socket, &QObject::destroyed, &server, [this] { --clients; });
                QObject::connect(socket, &QLocalSocket::disconnected, socket,
                                 &QObject::deleteLater);
                // A later copy sends at once and goes; one that lingers holds a place for nothing.
                QTimer::singleShot(ClientTimeoutMs, socket, drop);
                QObject::connect(socket, &QLocalSocket::readyRead, &window,
                                 [socket, &window, openStageFile] {
                                     serveMessages(*socket, window, openStageFile);
                                 });
            }
        });
}
