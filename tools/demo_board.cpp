// Opens the game window showing every sprite, for looking at the real window:
// a stage play with blocks and diamonds, the player, the four player views and the five break
// frames along the bottom row, the score panel filled in and a banner on the board.
// Usage: demo_board [ROWS COLS]   (a smaller stage shrinks the board panel; default 16 20)
#include "window/banner.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/playbuttons.h"
#include "window/scorepanel.h"
#include "window/widgets.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TfmMainQuandor window;
    const int rows = argc > 2 ? QString(argv[1]).toInt() : 16;
    const int cols = argc > 2 ? QString(argv[2]).toInt() : 20;
    quandor::Board board{};
    for (int x = 0; x < 20; ++x) {
        board[0][x] = quandor::CellBlock;
        board[2][x] = x % 2 ? quandor::CellDiamond : quandor::CellBlock;
    }
    board[4][4] = 3; // no picture
    window.ClearScreens(rows, cols);
    BoardView& view = window.boardView();
    view.DrawBoard(board, {3, 4});
    for (int sprite = SprPlayerDown; sprite < SprBreakFirst + BreakFrames; ++sprite)
        view.DrawTile(1 + sprite, rows - 1, sprite);

    ScorePanel& score = window.scorePanel();
    score.lblTitle1->show();
    score.lblTitle2->show();
    score.lblTitle3->show();
    window.playButtons().pnlPlay->show();
    score.DrawNumber(110, 8, 12);
    score.DrawNumber(66, 30, 7);
    score.DrawSlash(99, 30);
    score.DrawNumber(110, 30, 300);
    score.DrawNumber(66, 52, 0);
    score.DrawSlash(99, 52);
    score.DrawNumber(110, 52, 15);
    const Banner& banner = window.banner();
    banner.lblMessageF->setText(QStringLiteral("ステージ 12 スタート!!"));
    banner.lblMessageB->setText(banner.lblMessageF->text());

    window.show();
    return app.exec();
}
