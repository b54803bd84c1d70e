// The program's icon: the player's front view, in every size of the installed desktop icon.
#pragma once

#include <QDirIterator>
#include <QIcon>

inline QIcon appIcon() {
    QIcon icon;
    QDirIterator it(QStringLiteral(":/icons"), {QStringLiteral("quandor.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        icon.addFile(it.next());
    return icon;
}
