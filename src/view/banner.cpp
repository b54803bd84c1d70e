// The banner: one line of text with a drop shadow across the board, shown for a fixed time.
#include "app/main.h"
#include "app/seam.h"
#include "common/common.h"
#include "game/board.h"
#include "view/widgets.h"

#include <QLabel>

namespace {

// Where the front label sits on a full board, from the board's top-left cell; the shadow lies
// one pixel to the right and one down.
constexpr QPoint FullBoardBannerPos(13, 167);

} // namespace

void TfmMainQuandor::ShowBanner(const QString& text, int ms) {
    // On a full board the strip crosses rows 6 and 7. A smaller board would cut it off or hide
    // it altogether, so there it is centred on the cells that can be seen.
    QPoint front = FullBoardBannerPos;
    if (FRows != quandor::MaxRows || FCols != quandor::MaxCols)
        front = QPoint((FCols * CellSize - lblMessageF->width()) / 2,
                       (FRows * CellSize - lblMessageF->height()) / 2);
    const QPoint board = imgMain->mapTo(lblMessageF->parentWidget(), QPoint(0, 0));
    lblMessageF->move(board + front);
    lblMessageB->move(board + front + QPoint(1, 1));

    lblMessageF->setText(text);
    lblMessageB->setText(lblMessageF->text());
    // The wait blocks the event loop, so the banner and everything drawn before it must be on
    // screen first.
    seam.repaintNow(*this);
    seam.wait(ms);
}

void TfmMainQuandor::ClearBanner() {
    lblMessageF->clear();
    lblMessageB->clear();
}
