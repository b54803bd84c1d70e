// The window icon carries the desktop icon's window sizes, drawn from the player's front view.
#include "window/appicon.h"

#include <QTest>

class TestAppIcon : public QObject {
    Q_OBJECT

private slots:
    void hasTheWindowSizesOfThePlayer();
};

void TestAppIcon::hasTheWindowSizesOfThePlayer() {
    const QIcon icon = appIcon();
    const QList<QSize> expected{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    QCOMPARE(sizes, expected);

    // The player is a red body with white eyes, around a transparent corner.
    const QImage picture = icon.pixmap(QSize(24, 24)).toImage();
    QCOMPARE(picture.size(), QSize(24, 24));
    QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(picture.pixelColor(12, 18), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(4, 10), QColor(Qt::white));
}

QTEST_MAIN(TestAppIcon)
#include "test_appicon.moc"
