// An ordered list of text lines: the window's stage list and solution list.
#pragma once

#include <QString>
#include <QStringList>

class LineList {
public:
    void clear() { items.clear(); }
    void append(const QString& line) { items.append(line); }
    int count() const { return static_cast<int>(items.size()); }
    // Reading past the end gives an empty line, never an error.
    QString line(int index) const {
        return index >= 0 && index < count() ? items[index] : QString();
    }
    const QStringList& lines() const { return items; }

private:
    QStringList items;
};
