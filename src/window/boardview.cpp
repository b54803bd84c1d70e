// The board view: the board panel, and sprites copied cell by cell from the sprite sheet into the
// board picture.
#include "window/boardview.h"

#include "window/cellmarks.h"
#include "window/common.h"
#include "window/widgets.h"

#include <QFrame>
#include <QPainter>
#include <QString>
#include <utility>

namespace {

// Each sprite's 24 x 24 square on the sprite sheet, by sprite index.
constexpr QRect SpriteRects[] = {
    {0, 0, CellSize, CellSize},   // SprPlayerDown
    {24, 0, CellSize, CellSize},  // SprPlayerUp
    {48, 0, CellSize, CellSize},  // SprPlayerLeft
    {72, 0, CellSize, CellSize},  // SprPlayerRight
    {0, 24, CellSize, CellSize},  // SprBlock
    {24, 24, CellSize, CellSize}, // SprDiamond
    {0, 48, CellSize, CellSize},  // SprBreakFirst, break frame 1
    {24, 48, CellSize, CellSize}, // break frame 2
    {48, 48, CellSize, CellSize}, // break frame 3
    {72, 48, CellSize, CellSize}, // break frame 4
    {96, 48, CellSize, CellSize}, // break frame 5
};

QRect cellRect(int x, int y) {
    return {x * CellSize, y * CellSize, CellSize, CellSize};
}

// The sprite sheet lives in a hidden picture box on the panel, so that the window owns it.
const QImage* spriteSheet(QFrame* panel) {
    auto* sheet = new PictureBox(QSize(120, 120), panel);
    sheet->setGeometry(inside(panel, 348, 253, 120, 120));
    sheet->hide();
    sheet->picture() =
        QImage(QStringLiteral(":/pictures/sprites.xpm")).convertToFormat(QImage::Format_RGB32);
    return &sheet->picture();
}

} // namespace

BoardView::BoardView(QWidget* parent)
    : pnlMain(sunkenPanel(parent, {0, 0, 484, 388})),
      imgMain(
          new PictureBox(QSize(quandor::MaxCols * CellSize, quandor::MaxRows * CellSize), pnlMain)),
      imgHintMarks(new CellMarks(imgMain)), imgSrc(spriteSheet(pnlMain)) {
    imgMain->setGeometry(pnlMain->contentsRect());
}

void BoardView::ClearScreens(int rows, int cols) {
    const int border = 2 * pnlMain->frameWidth();
    pnlMain->resize(CellSize * cols + border, CellSize * rows + border);
    // The picture keeps its full size; the widget shows only what fits inside the border.
    imgMain->setGeometry(pnlMain->contentsRect());
    imgHintMarks->mark({}); // a new board: the hint spoke of the old one
    emit panelChanged();
    QPainter(&imgMain->picture()).fillRect(imgMain->rect(), Qt::black);
    imgMain->update();
}

void BoardView::DrawBoard(const quandor::Board& board, quandor::Cell player) {
    // The whole array, also beyond the stage: the panel's size decides what is seen.
    for (int y = 0; y < quandor::MaxRows; ++y)
        for (int x = 0; x < quandor::MaxCols; ++x)
            if (const auto sprite = cellSprite(board[y][x]))
                DrawTile(x, y, *sprite);
    DrawTile(player.x, player.y, SprPlayerDown);
    SetShown(true);
}

void BoardView::DrawTile(int x, int y, int sprite) {
    const QRect cell = cellRect(x, y);
    // Sprites carry their own black background, so a copy replaces the whole cell.
    QPainter(&imgMain->picture()).drawImage(cell.topLeft(), *imgSrc, SpriteRects[sprite]);
    imgMain->update(cell);
    if (sprite <= SprPlayerRight)
        emit playerDrawn(x, y);
}

void BoardView::EraseTile(int x, int y) {
    const QRect cell = cellRect(x, y);
    QPainter(&imgMain->picture()).fillRect(cell, Qt::black);
    imgMain->update(cell);
}

void BoardView::SetShown(bool shown) {
    pnlMain->setVisible(shown);
    emit panelChanged();
}

void BoardView::MarkCells(std::vector<quandor::Cell> cells) {
    imgHintMarks->mark(std::move(cells));
}
