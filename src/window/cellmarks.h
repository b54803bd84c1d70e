// Frames over cells of the board, above its picture: the cells the hint's next hit speaks of.
#pragma once

#include "core/board.h"

#include <QWidget>
#include <vector>

class CellMarks : public QWidget {
    Q_OBJECT
public:
    // Lies over the board picture, as large as it, and lets the mouse through to it.
    explicit CellMarks(QWidget* board);
    // Frames these cells, and only these; none hides the marks.
    void mark(std::vector<quandor::Cell> cells);
    const std::vector<quandor::Cell>& cells() const { return marked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* board;
    std::vector<quandor::Cell> marked;
};
