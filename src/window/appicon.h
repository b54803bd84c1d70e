// The program's window icon: the player's front view, in the sizes window managers show for a
// window (title bar, task bar, window switcher). The larger sizes of the installed desktop icon are
// for launchers, which read the icon theme: sending them with the window would cost start-up
// time for nothing.
#pragma once

#include <QIcon>
#include <QString>

inline QIcon appIcon() {
    QIcon icon;
    // Each file with its size, so that none is read before the window needs it.
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/quandor.png").arg(size), QSize(size, size));
    return icon;
}
