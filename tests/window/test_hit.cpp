// The hit in the window: the flight and the break as they are drawn and paced, the solution line,
// and hits that change nothing.
#include "support/boardtext.h"
#include "support/play.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/widgets.h"

#include <QKeyEvent>
#include <QTest>
#include <utility>

Q_DECLARE_METATYPE(quandor::Board)
Q_DECLARE_METATYPE(quandor::Cell)

namespace quandor {

// Cells in failure messages, found by QCOMPARE through the type's namespace.
char* toString(const Cell& c) {
    return QTest::toString(QStringLiteral("(%1,%2)").arg(c.x).arg(c.y));
}

} // namespace quandor

namespace {

using quandor::Board;
using quandor::Cell;

// Every stage here is 5 rows by 8 columns; the array beyond them is empty unless a test fills it.
constexpr int Rows = 5;
constexpr int Cols = 8;

QImage cellPicture(const TfmMainQuandor& w, Cell c) {
    return w.boardView().imgMain->picture().copy(c.x * CellSize, c.y * CellSize, CellSize,
                                                 CellSize);
}

// The sheet holds the players on its first row of cells, the two blocks on the second and the
// break frames on the third.
QImage sprite(const TfmMainQuandor& w, int s) {
    const QPoint cell = s < SprBlock        ? QPoint(s, 0)
                        : s < SprBreakFirst ? QPoint(s - SprBlock, 1)
                                            : QPoint(s - SprBreakFirst, 2);
    return w.boardView().imgSrc->copy(cell.x() * CellSize, cell.y() * CellSize, CellSize, CellSize);
}

QImage blackCell() {
    QImage black(CellSize, CellSize, QImage::Format_RGB32);
    black.fill(Qt::black);
    return black;
}

bool sameCell(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

QStringList repeated(const QStringList& steps, int times) {
    QStringList all;
    for (int i = 0; i < times; ++i)
        all << steps;
    return all;
}

Qt::Key facingKey(int direction) {
    constexpr Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right};
    return keys[direction];
}

// Where the flying block is drawn at each wait, read from the board picture: one cell turned
// black, one took the block's picture. A block without picture changes no cell.
struct FlightWatch {
    Play& play;
    QImage look; // the flying block's picture
    QList<QImage> before;
    QList<Cell> cells;
    bool drawnRight = true;

    FlightWatch(Play& p, int value)
        : play(p), look(sprite(p.w, value == quandor::CellDiamond ? SprDiamond : SprBlock)),
          before(pictures()) {
        play.seam.onWait = [this](int) { step(); };
    }

    QList<QImage> pictures() const {
        QList<QImage> all;
        for (int y = 0; y < Rows; ++y)
            for (int x = 0; x < Cols; ++x)
                all << cellPicture(play.w, {x, y});
        return all;
    }

    void step() {
        const QList<QImage> now = pictures();
        QList<Cell> emptied, filled;
        for (int i = 0; i < int(now.size()); ++i)
            if (!sameCell(now[i], before[i]))
                (sameCell(now[i], blackCell()) ? emptied : filled) << Cell{i % Cols, i / Cols};
        before = now;
        if (emptied.isEmpty() && filled.isEmpty())
            return;
        const Cell to = filled.value(0);
        drawnRight = drawnRight && emptied.size() == 1 && filled.size() == 1 &&
                     sameCell(now[to.y * Cols + to.x], look);
        cells << to;
    }
};

} // namespace

class TestHit : public QObject {
    Q_OBJECT

private slots:
    void flight_data();
    void flight();
    void breaking_data();
    void breaking();
    void diamondWithoutRoom_data();
    void diamondWithoutRoom();
    void nothingToHit_data();
    void nothingToHit();
    void pressesDuringAHitWaitForIt();
};

void TestHit::flight_data() {
    QTest::addColumn<Board>("board");
    QTest::addColumn<Cell>("player");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QList<Cell>>("path");
    QTest::addColumn<QString>("line");

    QTest::newRow("right, to the stage's last column")
        << boardFrom({"", "", ".#"}) << Cell{0, 2} << int(quandor::DirRight)
        << QList<Cell>{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}}
        << QStringLiteral("X=1,Y=3,右のブロックを飛ばす");
    QTest::newRow("down, to the stage's last row")
        << boardFrom({"", "...#"}) << Cell{3, 0} << int(quandor::DirDown)
        << QList<Cell>{{3, 2}, {3, 3}, {3, 4}} << QStringLiteral("X=4,Y=1,下のブロックを飛ばす");
    QTest::newRow("left, onto a block")
        << boardFrom({"", "", "#.....#"}) << Cell{7, 2} << int(quandor::DirLeft)
        << QList<Cell>{{5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 2}}
        << QStringLiteral("X=8,Y=3,左のブロックを飛ばす");
    QTest::newRow("up, a diamond")
        << boardFrom({"", "", "", ".....*"}) << Cell{5, 4} << int(quandor::DirUp)
        << QList<Cell>{{5, 2}, {5, 1}, {5, 0}} << QStringLiteral("X=6,Y=5,上のブロックを飛ばす");
    QTest::newRow("an obstacle without picture, unseen")
        << boardFrom({"", "", ".3...#"}) << Cell{0, 2} << int(quandor::DirRight)
        << QList<Cell>{{2, 2}, {3, 2}, {4, 2}} << QStringLiteral("X=1,Y=3,右のブロックを飛ばす");
}

// The block moves one cell per step, each step drawn and shown before a 5 ms wait, and the whole
// flight counts as one move.
void TestHit::flight() {
    QFETCH(Board, board);
    QFETCH(Cell, player);
    QFETCH(int, direction);
    QFETCH(QList<Cell>, path);
    QFETCH(QString, line);

    Play play({stage(Rows, Cols, player, 99, board)});
    play.keys({facingKey(direction)});
    const Cell target = quandor::neighbour(player, direction);
    const int value = board[target.y][target.x];
    FlightWatch watch(play, value);

    play.keys({Qt::Key_Space});

    QCOMPARE(watch.cells, value == 3 ? QList<Cell>{} : path);
    QVERIFY(watch.drawnRight);
    QCOMPARE(play.seam.log, repeated({"repaint", "wait 5"}, int(path.size())));
    Board expected = board;
    expected[target.y][target.x] = quandor::CellEmpty;
    expected[path.back().y][path.back().x] = value;
    QCOMPARE(play.w.game().play()->stage().board, expected);
    QCOMPARE(play.w.SolutionList(), QStringList{line});
    QCOMPARE(play.w.game().play()->moveCount(), 1);
    QVERIFY(play.w.game().playing());
}

void TestHit::breaking_data() {
    QTest::addColumn<Board>("board");
    QTest::addColumn<Cell>("player");

    QTest::newRow("a block behind") << boardFrom({"", "", ".##"}) << Cell{0, 2};
    QTest::newRow("a diamond behind") << boardFrom({"", "", ".#*"}) << Cell{0, 2};
    QTest::newRow("at the stage's edge") << boardFrom({"", "", ".......#"}) << Cell{6, 2};
}

// Five frames, 10 ms each, then the cell is empty and black.
void TestHit::breaking() {
    QFETCH(Board, board);
    QFETCH(Cell, player);

    Play play({stage(Rows, Cols, player, 99, board)});
    play.keys({Qt::Key_Right});
    const Cell target{player.x + 1, player.y};
    QList<bool> frames;
    play.seam.onWait = [&](int) {
        frames << sameCell(cellPicture(play.w, target),
                           sprite(play.w, SprBreakFirst + int(frames.size())));
    };

    play.keys({Qt::Key_Space});

    QCOMPARE(frames, QList<bool>(BreakFrames, true));
    QCOMPARE(play.seam.log, repeated({"repaint", "wait 10"}, BreakFrames));
    Board expected = board;
    expected[target.y][target.x] = quandor::CellEmpty;
    QCOMPARE(play.w.game().play()->stage().board, expected);
    QVERIFY(sameCell(cellPicture(play.w, target), blackCell()));
    QCOMPARE(play.w.SolutionList(),
             QStringList{QStringLiteral("X=%1,Y=3,右のブロックを壊す").arg(player.x + 1)});
    QCOMPARE(play.w.game().play()->moveCount(), 1);
}

void TestHit::diamondWithoutRoom_data() {
    QTest::addColumn<Board>("board");
    QTest::addColumn<Cell>("player");

    QTest::newRow("against a block") << boardFrom({"", "", ".*#"}) << Cell{0, 2};
    QTest::newRow("at the stage's edge") << boardFrom({"", "", ".......*"}) << Cell{6, 2};
}

// The line is written, but nothing moves, no move is counted and the board is not judged: with a
// move limit of 0 any judgement would end the play.
void TestHit::diamondWithoutRoom() {
    QFETCH(Board, board);
    QFETCH(Cell, player);

    Play play({stage(Rows, Cols, player, 0, board)});
    play.keys({Qt::Key_Right});

    play.keys({Qt::Key_Space});

    QCOMPARE(play.w.SolutionList(),
             QStringList{QStringLiteral("X=%1,Y=3,右のブロックを飛ばす").arg(player.x + 1)});
    QCOMPARE(play.w.game().play()->stage().board, board);
    QCOMPARE(play.seam.log, QStringList());
    QCOMPARE(play.w.game().play()->moveCount(), 0);
    QVERIFY(play.w.game().playing());
    QCOMPARE(play.banners, QStringList());
}

void TestHit::nothingToHit_data() {
    QTest::addColumn<Cell>("player");
    QTest::addColumn<int>("direction");

    QTest::newRow("an empty cell") << Cell{0, 2} << int(quandor::DirRight);
    QTest::newRow("the stage's right edge") << Cell{7, 2} << int(quandor::DirRight);
    QTest::newRow("the stage's bottom edge") << Cell{7, 4} << int(quandor::DirDown);
}

void TestHit::nothingToHit() {
    QFETCH(Cell, player);
    QFETCH(int, direction);

    Play play({stage(Rows, Cols, player, 99, Board{})});
    const Board board = play.w.game().play()->stage().board;
    play.keys({facingKey(direction), Qt::Key_Space});

    QCOMPARE(play.w.SolutionList(), QStringList());
    QCOMPARE(play.w.game().play()->stage().board, board);
    QCOMPARE(play.seam.log, QStringList());
    QCOMPARE(play.w.game().play()->moveCount(), 0);
}

// Presses that arrive while a block flies wait in the queue and then act on the board the flight
// left: the player walks after the block and breaks it at the stage's edge.
void TestHit::pressesDuringAHitWaitForIt() {
    Play play({stage(Rows, Cols, {0, 2}, 99, boardFrom({"", "", ".#"}))});
    play.keys({Qt::Key_Right});
    bool posted = false;
    play.seam.onWait = [&](int) {
        if (std::exchange(posted, true))
            return;
        for (int i = 0; i < 6; ++i)
            QCoreApplication::postEvent(&play.w,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, {}));
        QCoreApplication::postEvent(&play.w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, {}));
    };

    play.keys({Qt::Key_Space});

    QCOMPARE(play.w.game().play()->player().x, 0);
    QCOMPARE(play.w.SolutionList().count(), 1);
    QCOMPARE(play.w.game().play()->stage().board[2][7], quandor::CellBlock);

    QCoreApplication::processEvents();

    QCOMPARE(play.w.game().play()->player().x, 6);
    QCOMPARE(play.w.SolutionList(), (QStringList{QStringLiteral("X=1,Y=3,右のブロックを飛ばす"),
                                                 QStringLiteral("X=7,Y=3,右のブロックを壊す")}));
    QCOMPARE(play.w.game().play()->stage().board[2][7], quandor::CellEmpty);
    QCOMPARE(play.w.game().play()->moveCount(), 2);
}

QTEST_MAIN(TestHit)
#include "test_hit.moc"
