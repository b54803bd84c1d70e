// The board view: sprites copied into board cells, erased cells, the board panel's size and
// what the window shows of the board picture.
#include "support/boardtext.h"
#include "support/fakeseam.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/scorepanel.h"
#include "window/widgets.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QTest>
#include <memory>

namespace {

// Where each sprite sits on the sheet, by sprite index.
const QRect SheetRects[] = {
    {0, 0, 24, 24},   {24, 0, 24, 24},  {48, 0, 24, 24},  {72, 0, 24, 24},
    {0, 24, 24, 24},  {24, 24, 24, 24}, {0, 48, 24, 24},  {24, 48, 24, 24},
    {48, 48, 24, 24}, {72, 48, 24, 24}, {96, 48, 24, 24},
};

// Takes column then row: cell(8, 1) is the 24-pixel square whose top-left corner is at (192, 24).
QRect cell(int x, int y) {
    return {x * 24, y * 24, 24, 24};
}

// Renders the widget as it would be painted, at its present size. The conversion to RGB32 matters
// because images of different formats do not compare equal, and filled() builds its images in
// RGB32.
QImage shown(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A new QImage holds undefined pixels until it is filled.
QImage filled(QSize size, Qt::GlobalColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The temporary painter ends with the statement, so the drawing is complete before the target is
// compared.
void paste(QImage& target, QPoint at, const QImage& source, const QRect& from) {
    QPainter(&target).drawImage(at, source, from);
}

} // namespace

// Tests work on a fresh window sized for the full board. The seam is declared before the window,
// so it is still alive whenever the window is destroyed.
class TestBoardView : public QObject {
    Q_OBJECT

    FakeSeam seam;
    std::unique_ptr<TfmMainQuandor> w;

    QImage sprite(int index) const { return w->boardView().imgSrc->copy(SheetRects[index]); }

private slots:
    // Qt Test runs this before each test function and again for each data row, so nothing drawn by
    // one row reaches the next.
    void init() {
        w = std::make_unique<TfmMainQuandor>(seam);
        // Rows come first here, whereas DrawTile, EraseTile and cell() take the column first.
        w->ClearScreens(16, 20);
    }
    void cleanup() { w.reset(); }

    void spriteSheet();
    void drawnSpriteReplacesItsCellOnly_data();
    void drawnSpriteReplacesItsCellOnly();
    void statusBarFollowsThePlayerOnly_data();
    void statusBarFollowsThePlayerOnly();
    void erasedCellIsBlack();
    void clearScreensSizesThePanel_data();
    void clearScreensSizesThePanel();
    void drawBoardDrawsTheWholeArray();
    void panelShowsThePictureInsideItsBorder();
};

void TestBoardView::spriteSheet() {
    QCOMPARE(w->boardView().imgSrc->size(), QSize(120, 120));
    QCOMPARE(w->boardView().imgSrc->pixel(0, 0), qRgb(0, 0, 0)); // the player's black corner
    // The four sprites of the top row end at x = 96, so x = 100 lies to the right of them.
    QCOMPARE(w->boardView().imgSrc->pixel(100, 10), qRgb(255, 255, 255)); // unused, plain white
    // Every sprite is a picture, not a plain square.
    for (int index = 0; index <= 10; ++index) {
        const QImage picture = sprite(index);
        // The message gives the index, since a failure inside the loop would not otherwise tell
        // which sprite it was.
        QVERIFY2(picture != filled(picture.size(), Qt::black), qPrintable(QString::number(index)));
    }
}

void TestBoardView::drawnSpriteReplacesItsCellOnly_data() {
    QTest::addColumn<int>("index");
    for (int index = 0; index <= 10; ++index)
        QTest::addRow("sprite %d", index) << index;
}

void TestBoardView::drawnSpriteReplacesItsCellOnly() {
    QFETCH(int, index);
    // A white 3 x 3 block of cells around (5, 6); only the middle one may change.
    QPainter(&w->boardView().imgMain->picture()).fillRect(QRect(4 * 24, 5 * 24, 72, 72), Qt::white);
    // Cell (5, 6) starts at pixel (120, 144), which is (24, 24) inside the white block that starts
    // at (96, 120). A sprite drawn too large or off its place would spoil the white around it.
    w->boardView().DrawTile(5, 6, index);

    QImage expected = filled(QSize(72, 72), Qt::white);
    paste(expected, QPoint(24, 24), *w->boardView().imgSrc, SheetRects[index]);
    // Compares what the widget paints, not just the picture behind it.
    QCOMPARE(shown(w->boardView().imgMain).copy(4 * 24, 5 * 24, 72, 72), expected);
}

void TestBoardView::statusBarFollowsThePlayerOnly_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("status");
    // The text counts from one, so cell (0, 0) reads X=1,Y=1 and cell (19, 15) reads X=20,Y=16.
    QTest::newRow("player at the first cell") << 0 << 0 << SprPlayerDown << "X=1,Y=1";
    QTest::newRow("player at the last cell") << 19 << 15 << SprPlayerRight << "X=20,Y=16";
    QTest::newRow("player facing up") << 2 << 11 << SprPlayerUp << "X=3,Y=12";
    QTest::newRow("player facing left") << 2 << 11 << SprPlayerLeft << "X=3,Y=12";
    // For sprites other than the player, the text planted before the draw has to survive.
    QTest::newRow("block") << 2 << 11 << SprBlock << "earlier";
    QTest::newRow("diamond") << 2 << 11 << SprDiamond << "earlier";
    QTest::newRow("break frame") << 2 << 11 << SprBreakFirst + 4 << "earlier";
}

void TestBoardView::statusBarFollowsThePlayerOnly() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, index);
    QFETCH(QString, status);
    w->stbPanel0->setText(QStringLiteral("earlier"));
    w->boardView().DrawTile(x, y, index);
    QCOMPARE(w->stbPanel0->text(), status);
}

void TestBoardView::erasedCellIsBlack() {
    QPainter(&w->boardView().imgMain->picture()).fillRect(QRect(0, 0, 72, 72), Qt::white);
    // This is the text a player at (1, 1) would leave; erasing that same cell must not change it.
    w->stbPanel0->setText(QStringLiteral("X=2,Y=2"));
    w->boardView().EraseTile(1, 1);

    QImage expected = filled(QSize(72, 72), Qt::white);
    QPainter(&expected).fillRect(cell(1, 1), Qt::black);
    QCOMPARE(shown(w->boardView().imgMain).copy(0, 0, 72, 72), expected);
    QCOMPARE(w->stbPanel0->text(), QStringLiteral("X=2,Y=2"));
}

void TestBoardView::clearScreensSizesThePanel_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QSize>("panel");
    // The panel is 24 pixels per cell plus a 2-pixel border on each side: 20 * 24 + 4 = 484 wide
    // and 16 * 24 + 4 = 388 high.
    QTest::newRow("full board") << 16 << 20 << QSize(484, 388);
    QTest::newRow("5 x 8") << 5 << 8 << QSize(196, 124);
    QTest::newRow("one cell") << 1 << 1 << QSize(28, 28);
}

void TestBoardView::clearScreensSizesThePanel() {
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QSize, panel);
    // Taken before the resize, to prove that a smaller board moves neither the score panel nor the
    // status bar.
    const QRect score = w->scorePanel().pnlScore->geometry();
    const QRect status = w->stbMain->geometry();
    // Both pictures start white, so the black found afterwards can only come from ClearScreens.
    w->boardView().imgMain->picture().fill(Qt::white);
    w->scorePanel().imgScore->picture().fill(Qt::white);
    w->ClearScreens(rows, cols);

    QCOMPARE(w->boardView().pnlMain->geometry(), QRect(QPoint(0, 0), panel));
    QCOMPARE(w->boardView().imgMain->geometry(), QRect(2, 2, cols * 24, rows * 24));
    // The picture keeps room for 20 x 16 cells whatever the stage size; only the widget showing it
    // shrinks.
    QCOMPARE(w->boardView().imgMain->picture().size(), QSize(480, 384));
    QCOMPARE(shown(w->boardView().imgMain), filled(QSize(cols * 24, rows * 24), Qt::black));
    QCOMPARE(w->scorePanel().imgScore->picture(), filled(QSize(144, 105), Qt::black));
    QCOMPARE(w->scorePanel().pnlScore->geometry(), score);
    QCOMPARE(w->stbMain->geometry(), status);
    // Right of the panel the window's own background shows.
    QCOMPARE(shown(w->client).pixel(panel.width() + 1, panel.height() / 2),
             w->client->palette().color(QPalette::Button).rgb());
}

// A small stage with cells beyond it in use.
void TestBoardView::drawBoardDrawsTheWholeArray() {
    quandor::Board board = boardFrom({
        "*.#.....",
        "..3.....#",
        ".....*..",
    });
    // The array is indexed row first, so this diamond is expected at x = 19, y = 15.
    board[15][19] = 2;
    board[10][0] = 7;               // no picture, like 3
    w->boardView().pnlMain->hide(); // as a pause leaves it
    w->ClearScreens(3, 8);
    // The player's position is column then row: {4, 2} gives the status text X=5,Y=3.
    w->boardView().DrawBoard(board, {4, 2});

    QImage expected = filled(QSize(480, 384), Qt::black);
    const struct {
        int x, y, index;
    } drawn[] = {{0, 0, SprDiamond}, {2, 0, SprBlock},     {8, 1, SprBlock},
                 {5, 2, SprDiamond}, {19, 15, SprDiamond}, {4, 2, SprPlayerDown}};
    for (const auto& tile : drawn)
        paste(expected, cell(tile.x, tile.y).topLeft(), *w->boardView().imgSrc,
              SheetRects[tile.index]);
    // Checks the picture itself, because the widget is now only 8 x 3 cells and would cut off the
    // tiles at (8, 1) and (19, 15).
    QCOMPARE(w->boardView().imgMain->picture(), expected);
    // isHidden() reports the panel's own state, so the check does not depend on the window being
    // on screen.
    QVERIFY(!w->boardView().pnlMain->isHidden());
    QCOMPARE(w->stbPanel0->text(), QStringLiteral("X=5,Y=3"));
}

// The board picture shows from its top-left corner inside the panel's border, and the border
// stays visible around it.
void TestBoardView::panelShowsThePictureInsideItsBorder() {
    quandor::Board board = boardFrom({"#*#*#*#*", "*#*#*#*#", "#*#*#*#*", "*#*#*#*#", "#*#*#*#*"});
    // Empties the block at (3, 3), where the player is drawn next.
    board[3][3] = 0;
    w->ClearScreens(5, 8);
    w->boardView().DrawBoard(board, {3, 3});

    const QImage panel = shown(w->boardView().pnlMain);
    QCOMPARE(panel.size(), QSize(196, 124));
    // The 8 x 5 cells cover 192 x 120 pixels and begin 2 pixels in, past the border.
    QCOMPARE(panel.copy(2, 2, 192, 120), w->boardView().imgMain->picture().copy(0, 0, 192, 120));
    for (const QPoint corner : {QPoint(0, 0), QPoint(195, 0), QPoint(0, 123), QPoint(195, 123)})
        QVERIFY(panel.pixel(corner) != qRgb(0, 0, 0));
}

// Supplies a main() that creates the application object, which must exist before any widget does.
QTEST_MAIN(TestBoardView)
#include "test_boardview.moc"
