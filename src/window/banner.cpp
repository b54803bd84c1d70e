// The banner: one line of text with a drop shadow across the board, shown for a fixed time, and
// the labels that follow the board panel from outside it.
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/seam.h"
#include "window/widgets.h"

#include <QFrame>
#include <QLabel>
#include <algorithm>

namespace {

// The front label's place on the board, from its top-left cell: across rows 6 and 7. The shadow
// lies one pixel to the right and one down.
constexpr QRect FixedBannerPlace(13, 167, 450, 24);
// Black on each side of a text that is wider than the board.
constexpr int PlateMargin = 6;

// The banner keeps its fixed place wherever the board shows the whole text there. Elsewhere it is
// centred on the stage's cells, and where the text is wider than the board it lies on a black
// plate of its own that reaches past the board's edges, so that it is always whole.
void placeBanner(TfmMainQuandor& w, const QString& text) {
    // The cells the board panel shows.
    const QRect board(QPoint(0, 0), w.imgMain->size());
    const int textWidth = w.lblMessageF->fontMetrics().horizontalAdvance(text);
    QRect front = FixedBannerPlace;
    const QRect textAtFixedPlace(front.x() + (front.width() - textWidth) / 2, front.y(), textWidth,
                                 front.height());
    const bool plate = textWidth > board.width();
    if (!board.contains(textAtFixedPlace)) {
        front.setWidth(textWidth + 2 * PlateMargin);
        front.moveTopLeft(
            {(board.width() - front.width()) / 2, (board.height() - front.height()) / 2});
    }
    front.translate(w.imgMain->mapTo(w.client, QPoint(0, 0)));
    // Never past the window's own edges.
    front.moveLeft(std::clamp(front.left(), 0, w.client->width() - front.width()));
    w.lblMessageF->setGeometry(front);
    w.lblMessageB->setGeometry(front.translated(1, 1));
    w.lblMessageB->setAutoFillBackground(plate);
}

} // namespace

void TfmMainQuandor::ShowBanner(const QString& text, int ms) {
    // The blank banner before a stage has nothing to place.
    if (!text.isEmpty())
        placeBanner(*this, text);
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
    lblMessageB->setAutoFillBackground(false);
}

void TfmMainQuandor::SyncBoardLabels() {
    const bool boardShown = !pnlMain->isHidden();
    // The pause label lies at a fixed place beneath the board panel. A small board leaves it
    // uncovered, so it is shown only where the board panel hides it or is itself hidden.
    lblPauseMsg->setVisible(!boardShown || pnlMain->geometry().contains(lblPauseMsg->geometry()));
    // The banner lies above the board panel, and goes with it.
    lblMessageF->setVisible(boardShown);
    lblMessageB->setVisible(boardShown);
}
