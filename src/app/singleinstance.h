// One copy of the program at a time for each user. The first copy holds a lock file and listens
// on a local socket; a later copy finds the lock taken, asks the first copy through the socket to
// bring its window to the front, hands it the stage file it was started with, if any, and ends.
// Lock and socket live only in a folder of the user's own that no one else may enter (owner and
// mode 0700): the runtime folder, or else a private one in the temporary folder; where neither
// can be had, each copy runs alone, without the hand-off.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

class QWidget;

class SingleInstance {
public:
    // name identifies the program and names the lock, the socket and a private folder.
    explicit SingleInstance(const QString& name);

    // True when no other copy runs: this copy then holds the lock and listens for later copies.
    // A lock left behind by a copy that crashed does not count, nor does a lock file that cannot
    // be read while no running copy answers; a lock folder that cannot be written, or no private
    // folder at all, lets the copy run unguarded.
    bool acquire();

    // For a later copy: asks the running copy to show its window, handing it stageFile first
    // unless empty (an absolute path, as the file system names it). False when it did not answer
    // (it may be still starting or already closing).
    bool activateRunningCopy(const std::string& stageFile = {});

    // For the first copy: brings window to the front, restored if minimised, whenever a later
    // copy asks, and gives openStageFile each stage file handed over. What arrives is only ever
    // taken as the path of a file to read: an absolute path of at most MaxHandedPath bytes without
    // a NUL; anything else is dropped, and a connection that sends a line longer than any message
    // is closed. At most MaxClients connections are served at once, each for at most
    // ClientTimeoutMs; the socket listens again after a failure (no descriptor left).
    void showOnRequest(QWidget& window,
                       std::function<void(const std::string&)> openStageFile = nullptr);

    static constexpr int MaxHandedPath = 4096; // the longest path the system opens
    static constexpr int MaxClients = 8;
    static constexpr int ClientTimeoutMs = 3000;

private:
    bool takeOverUnreadableLock();
    void listen();

    std::optional<QLockFile> lock; // none without a private folder
    QString serverName;
    QLocalServer server;
    QTimer relisten;
    int clients = 0;
};
