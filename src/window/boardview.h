// The board view: the board panel and its picture, sprites copied cell by cell from the sprite
// sheet into it. It only draws; what the window makes of the player's place is the window's.
#pragma once

#include "core/board.h"

#include <QObject>
#include <vector>

class QFrame;
class CellMarks;
class QImage;
class QWidget;
class PictureBox;

class BoardView : public QObject {
    Q_OBJECT

public:
    // The board panel on parent, at its full 20 x 16 cells, the picture black.
    explicit BoardView(QWidget* parent);

    QFrame* const pnlMain;
    PictureBox* const imgMain;     // shows the board picture
    CellMarks* const imgHintMarks; // the next hit's cells over it, until a key or a new board
    const QImage* const imgSrc;    // the sprite sheet, never shown

    // The board panel takes rows x cols cells; the board picture goes black.
    void ClearScreens(int rows, int cols);
    // Every block and diamond of the board, and the player facing down; the panel shows.
    void DrawBoard(const quandor::Board& board, quandor::Cell player);
    void DrawTile(int x, int y, int sprite);
    void EraseTile(int x, int y);
    // Frames the cells over the board picture, and only these; none takes the marks away.
    void MarkCells(std::vector<quandor::Cell> cells);
    // Hidden while a play is paused or held; the picture keeps what it shows.
    void SetShown(bool shown);

signals:
    // A sprite of the player was drawn at the cell (x, y).
    void playerDrawn(int x, int y);
    // The panel changed its size or was shown or hidden.
    void panelChanged();
};
