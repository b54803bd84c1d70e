#include "window/cellmarks.h"

#include "window/common.h"

#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace {

// No sprite has magenta; the black line inside it keeps the frame apart from light cells too.
const QColor MarkColour(255, 0, 255);
constexpr int MarkWidth = 2;

// The ring of a rectangle, width pixels wide inside its edge.
QPainterPath ring(const QRect& outer, int width) {
    QPainterPath path; // odd-even: the inner rectangle is cut out
    path.addRect(outer);
    path.addRect(outer.adjusted(width, width, -width, -width));
    return path;
}

} // namespace

CellMarks::CellMarks(QWidget* board) : QWidget(board->parentWidget()), board(board) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void CellMarks::mark(std::vector<quandor::Cell> cells) {
    marked = std::move(cells);
    setGeometry(board->geometry());
    raise();
    setVisible(!marked.empty());
    update();
}

void CellMarks::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const quandor::Cell cell : marked) {
        const QRect frame(cell.x * CellSize, cell.y * CellSize, CellSize, CellSize);
        painter.fillPath(ring(frame, MarkWidth), MarkColour);
        painter.fillPath(ring(frame.adjusted(MarkWidth, MarkWidth, -MarkWidth, -MarkWidth), 1),
                         Qt::black);
    }
}
