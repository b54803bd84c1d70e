// The banner: one line of text with a drop shadow across the board, shown for a fixed time, and
// the labels that follow the board panel from outside it.
#include "window/banner.h"

#include "window/boardview.h"
#include "window/common.h"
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
// The labels' width in a play.
constexpr int BannerWidth = 450;

QFont italic(QFont font) {
    font.setItalic(true);
    return font;
}

// A banner label at its place on the board panel, from the panel's inner top-left corner.
QLabel* bannerLabel(QWidget* client, const BoardView& board, QPoint at, const QFont& face,
                    const QColor& colour) {
    return textLabel(
        client,
        inside(board.pnlMain, at.x(), at.y(), BannerWidth, 24).translated(board.pnlMain->pos()),
        QString(), face, colour, Qt::AlignHCenter);
}

} // namespace

// The pause label is made first but lies beneath every other component of the client area; the
// banner lies above the board panel, not inside it, so that a text wider than a small board can
// reach past the board's edges. Where it does, the shadow label gives it a black plate.
Banner::Banner(QWidget* client, const BoardView& board, Seam& seam, const QFont& bannerFace)
    : lblPauseMsg(textLabel(client, {13, 167, 450, 24}, QStringLiteral("Ｐａｕｓｅ!!"),
                            italic(bannerFace), QColor(0, 0, 255), Qt::AlignHCenter)),
      lblMessageB(bannerLabel(client, board, {14, 168}, bannerFace, Qt::black)),
      lblMessageF(bannerLabel(client, board, {13, 167}, bannerFace, QColor(0, 255, 0))),
      client(client), board(board), seam(seam) {
    lblPauseMsg->lower();
    QPalette plate = lblMessageB->palette();
    plate.setColor(QPalette::Window, Qt::black);
    lblMessageB->setPalette(plate);
}

void Banner::ShowBanner(const QString& text, int ms) {
    // The blank banner before a stage has nothing to place.
    if (!text.isEmpty())
        Place(text);
    lblMessageF->setText(text);
    lblMessageB->setText(lblMessageF->text());
    // The wait blocks the event loop, so the banner and everything drawn before it must be on
    // screen first.
    seam.repaintNow(*client->window());
    seam.wait(ms);
}

void Banner::ClearBanner() {
    lblMessageF->clear();
    lblMessageB->clear();
    lblMessageB->setAutoFillBackground(false);
}

void Banner::FollowBoard() {
    const bool boardShown = !board.pnlMain->isHidden();
    // The pause label lies at a fixed place beneath the board panel. A small board leaves it
    // uncovered, so it is shown only where the board panel hides it or is itself hidden.
    lblPauseMsg->setVisible(!boardShown ||
                            board.pnlMain->geometry().contains(lblPauseMsg->geometry()));
    // The banner lies above the board panel, and goes with it.
    lblMessageF->setVisible(boardShown);
    lblMessageB->setVisible(boardShown);
}

void Banner::SetForPlay(bool play) {
    for (QLabel* label : {lblMessageF, lblMessageB})
        label->resize(play ? BannerWidth : 0, label->height());
}

// The banner keeps its fixed place wherever the board shows the whole text there. Elsewhere it is
// centred on the stage's cells, and where the text is wider than the board it lies on a black
// plate of its own that reaches past the board's edges, so that it is always whole.
void Banner::Place(const QString& text) {
    // The cells the board panel shows.
    const QRect cells(QPoint(0, 0), board.imgMain->size());
    const int textWidth = lblMessageF->fontMetrics().horizontalAdvance(text);
    QRect front = FixedBannerPlace;
    const QRect textAtFixedPlace(front.x() + (front.width() - textWidth) / 2, front.y(), textWidth,
                                 front.height());
    const bool plate = textWidth > cells.width();
    if (!cells.contains(textAtFixedPlace)) {
        front.setWidth(textWidth + 2 * PlateMargin);
        front.moveTopLeft(
            {(cells.width() - front.width()) / 2, (cells.height() - front.height()) / 2});
    }
    front.translate(board.imgMain->mapTo(client, QPoint(0, 0)));
    // Never past the window's own edges.
    front.moveLeft(std::clamp(front.left(), 0, client->width() - front.width()));
    lblMessageF->setGeometry(front);
    lblMessageB->setGeometry(front.translated(1, 1));
    lblMessageB->setAutoFillBackground(plate);
}
