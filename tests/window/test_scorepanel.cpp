// The score panel's digits and slash, pixel for pixel on the score picture.
#include "support/fakeseam.h"
#include "support/sevensegment.h"
#include "window/mainwindow.h"
#include "window/scorepanel.h"
#include "window/widgets.h"

#include <QTest>

Q_DECLARE_METATYPE(sevensegment::Digits)

namespace {

using sevensegment::Blank;
using sevensegment::Digits;

QImage blackLike(const QImage& picture) {
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// The window's score picture, blacked out before a test draws on it.
struct ScorePicture {
    FakeSeam seam;
    TfmMainQuandor w{seam};
    QImage& picture = w.scorePanel().imgScore->picture();

    ScorePicture() { picture.fill(Qt::black); }
};

QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestScorePanel : public QObject {
    Q_OBJECT

private slots:
    void numbers_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<Digits>("digits");
        QTest::newRow("0") << 0 << Digits{Blank, Blank, 0};
        QTest::newRow("7") << 7 << Digits{Blank, Blank, 7};
        QTest::newRow("10") << 10 << Digits{Blank, 1, 0};
        QTest::newRow("999") << 999 << Digits{9, 9, 9};
        QTest::newRow("1000: last three digits") << 1000 << Digits{0, 0, 0};
        QTest::newRow("1234: last three digits") << 1234 << Digits{2, 3, 4};
        // No caller should pass these; a minus sign shows as a blank, never as a stray picture.
        QTest::newRow("-7") << -7 << Digits{Blank, Blank, 7};
        QTest::newRow("-56") << -56 << Digits{Blank, 5, 6};
    }

    // The whole picture is compared, so a stray pixel anywhere fails as well.
    void numbers() {
        QFETCH(int, number);
        QFETCH(Digits, digits);
        ScorePicture score;
        TfmMainQuandor& w = score.w;
        QImage& picture = score.picture;
        w.scorePanel().DrawNumber(110, 30, number);
        QImage expected = blackLike(picture);
        sevensegment::paintDigits(expected, 110, 30, digits);
        QCOMPARE(rgb(picture), expected);
    }

    // Every segment is drawn each time, so a new value leaves no trace of the old one.
    void redrawReplacesTheOldValue() {
        ScorePicture score;
        TfmMainQuandor& w = score.w;
        QImage& picture = score.picture;
        w.scorePanel().DrawNumber(66, 52, 99);
        w.scorePanel().DrawNumber(66, 52, 100);
        QImage expected = blackLike(picture);
        sevensegment::paintDigits(expected, 66, 52, {1, 0, 0});
        QCOMPARE(rgb(picture), expected);
    }

    // A forward slash, two pixels thick, from the top right of its cell over rows y to y + 16;
    // only its end points are fixed.
    void slash() {
        ScorePicture score;
        TfmMainQuandor& w = score.w;
        QImage& picture = score.picture;
        const int x = 99, y = 30;
        w.scorePanel().DrawSlash(x, y);
        const QImage drawn = rgb(picture);
        const QRgb lit = sevensegment::Lit.rgb();
        const QRgb black = QColor(Qt::black).rgb();

        int previousLeft = x + 9;
        for (int row = 0; row < drawn.height(); ++row) {
            int count = 0, left = -1;
            for (int column = 0; column < drawn.width(); ++column) {
                const QRgb pixel = drawn.pixel(column, row);
                QVERIFY2(pixel == lit || pixel == black, qPrintable(QString::number(column)));
                if (pixel != lit)
                    continue;
                QVERIFY(column >= x && column <= x + 9);
                if (count++ == 0)
                    left = column;
            }
            if (row < y || row > y + 16) {
                QCOMPARE(count, 0);
                continue;
            }
            QVERIFY(count == 1 || count == 2);
            QVERIFY(left <= previousLeft); // falls to the left, never back
            previousLeft = left;
        }
        QCOMPARE(drawn.pixel(x + 9, y), lit);
        QCOMPARE(drawn.pixel(x + 9, y + 1), lit);
        QVERIFY(previousLeft <= x + 2); // the bottom row ends by the cell's left edge
    }
};

QTEST_MAIN(TestScorePanel)
#include "test_scorepanel.moc"
