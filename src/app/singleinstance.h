// One copy of the program at a time for each user. The first copy holds a lock file and listens
// on a local socket; a later copy finds the lock taken, asks the first copy through the socket to
// bring its window to the front, and ends.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QString>

class QWidget;

class SingleInstance {
public:
    // name identifies the program; the lock and the socket live in the user's runtime folder.
    explicit SingleInstance(const QString& name);

    // True when no other copy runs: this copy then holds the lock and listens for later copies.
    // A lock left behind by a copy that crashed does not count, nor does a lock file that cannot
    // be read while no running copy answers; a lock folder that cannot be written lets the copy
    // run unguarded.
    bool acquire();

    // For a later copy: asks the running copy to show its window. False when it did not answer
    // (it may be still starting or already closing).
    bool activateRunningCopy();

    // For the first copy: brings window to the front, restored if minimised, whenever a later
    // copy asks.
    void showOnRequest(QWidget& window);

private:
    bool takeOverUnreadableLock();

    QLockFile lock;
    QString serverName;
    QLocalServer server;
};
