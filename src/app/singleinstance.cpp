#include "app/singleinstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

namespace {

const char ActivateMessage[] = "activate\n";
constexpr int AnswerTimeoutMs = 1000;

// In the user's runtime folder; where there is none, in the temporary folder under a name of
// the user's own.
QString runtimePath(const QString& fileName) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(fileName);
    return QDir::temp().filePath(qEnvironmentVariable("USER", QStringLiteral("user")) +
                                 QLatin1Char('-') + fileName);
}

} // namespace

SingleInstance::SingleInstance(const QString& name)
    : lock(runtimePath(name + QStringLiteral(".lock"))),
      serverName(runtimePath(name + QStringLiteral(".socket"))) {
    // Only a lock whose owner is gone is stale, however long the owner has been running.
    lock.setStaleLockTime(0);
}

bool SingleInstance::acquire() {
    if (!lock.tryLock(0))
        // Taken by a running copy; a lock that cannot be made at all must not keep the program
        // from running.
        return lock.error() != QLockFile::LockFailedError;
    // Holding the lock, any socket still there was left by a copy that crashed.
    QLocalServer::removeServer(serverName);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    server.listen(serverName);
    return true;
}

bool SingleInstance::activateRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(AnswerTimeoutMs))
        return false;
    socket.write(ActivateMessage);
    const bool sent = socket.waitForBytesWritten(AnswerTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::showOnRequest(QWidget& window) {
    QObject::connect(&server, &QLocalServer::newConnection, &window, [this, &window] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, &window, [socket, &window] {
                while (socket->canReadLine()) {
                    if (socket->readLine() != ActivateMessage)
                        continue;
                    if (window.isMinimized())
                        window.showNormal();
                    window.raise();
                    window.activateWindow();
                }
            });
        }
    });
}
