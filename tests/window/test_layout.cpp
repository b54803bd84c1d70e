// The main window's fixed layout: places, texts, fonts, menus, dialogs and its small widgets.
#include "support/fakeseam.h"
#include "support/programstagefile.h"
#include "window/banner.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/playbuttons.h"
#include "window/scorepanel.h"
#include "window/widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// Where a widget lies in the client area, whatever its parents.
QRect inClient(const TfmMainQuandor& w, const QWidget* widget) {
    // mapTo needs w.client to be an ancestor of the widget. It adds up the offsets of all parents
    // in between, so the result stays the same when a widget moves to another panel but keeps its
    // place on screen.
    return {widget->mapTo(w.client, QPoint(0, 0)), widget->size()};
}

// Lists only what the model has loaded so far. QFileSystemModel reads folders in the background,
// so a single call can come too early and callers have to poll. Sorting makes the result
// independent of the model's own order; it is case-sensitive, which puts "B.SDT" before "a.sdt".
QStringList listedFiles(QFileSystemModel* model, const QString& folder) {
    QStringList names;
    const QModelIndex parent = model->index(folder);
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->fileName(model->index(row, 0, parent));
    names.sort();
    return names;
}

} // namespace

// Because the window is shared, a test that alters something a later one reads must put it back,
// as zoomMenu does with the size, or build a window of its own, as laterComponentsLieAbove does.
// Qt Test runs the slots in the order they are declared here.
class TestLayout : public QObject {
    Q_OBJECT

    FakeSeam seam;
    // One window for the whole run: the tables point at its components.
    std::unique_ptr<TfmMainQuandor> w;

private slots:
    // Qt Test calls this before any _data function, and those already dereference w. A window
    // rebuilt in init() would not do: init() runs after the table is filled, so the rows would
    // point at components of a destroyed window.
    void initTestCase() { w = std::make_unique<TfmMainQuandor>(seam); }
    void cleanupTestCase() { w.reset(); }

    void windowIsFixedWithTheClientBelowTheMenu();
    void geometry_data();
    void geometry();
    void labels_data();
    void labels();
    void statusPanelFitsEveryPosition();
    void textIsDrawnInItsColour_data();
    void textIsDrawnInItsColour();
    void panelsAreBlackOnButtonFace();
    void buttons_data();
    void buttons();
    void shownInEveryState();
    void laterComponentsLieAbove();
    void menuBar();
    void menuItems_data();
    void menuItems();
    void fileDialogs_data();
    void fileDialogs();
    void stageFilterMatchesEitherCase();
    void timer();

    void upDownSteps_data();
    void upDownSteps();
    void upDownRepeatsWhileHeld();
    void pictureBoxReportsPresses();
    void zoomMenu();
    void zoomIsChosenOnlyWhileIdle();
    void ownedCheckMarkIsTheHandlers_data();
    void ownedCheckMarkIsTheHandlers();
};

// Runs first and leaves the window shown for the tests after it. The menu bar's height depends on
// font and style, so it is measured and the other sizes are derived from it; only the 640 by 406
// client is a fixed number.
void TestLayout::windowIsFixedWithTheClientBelowTheMenu() {
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const int menuHeight = w->menuBar()->height();
    QVERIFY(menuHeight > 0);
    QCOMPARE(w->client->geometry(), QRect(0, menuHeight, 640, 406));
    QCOMPARE(w->size(), QSize(640, menuHeight + 406));
    // Equal minimum and maximum sizes are what keep the user from resizing the window; the missing
    // maximize button alone would not.
    QCOMPARE(w->minimumSize(), w->size());
    QCOMPARE(w->maximumSize(), w->size());
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->windowTitle(), QString::fromUtf8(AppTitle));
    // Halving odd sizes can shift either centre by a pixel. The sum of both distances may be 2, so
    // one pixel off in each direction still passes.
    const QPoint offCentre = w->geometry().center() - w->screen()->availableGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(QString::number(offCentre.x())));
}

void TestLayout::geometry_data() {
    // A value streamed into a row must have exactly the column's type, so each component is cast
    // to QWidget*; a QLabel* or QToolButton* would fail Qt Test's type check.
    QTest::addColumn<QWidget*>("widget");
    QTest::addColumn<QRect>("expected");
    // Inside a panel with a 2-pixel border, places count from the inside of the border.
    QTest::newRow("lblPauseMsg") << (QWidget*)w->banner().lblPauseMsg << QRect(13, 167, 450, 24);
    QTest::newRow("pnlScore") << (QWidget*)w->scorePanel().pnlScore << QRect(487, 0, 153, 387);
    // The status bar closes the client at the bottom: 387 + 19 = 406. In the same way pnlScore
    // closes it on the right: 487 + 153 = 640.
    QTest::newRow("stbMain") << (QWidget*)w->stbMain << QRect(0, 387, 640, 19);
    QTest::newRow("pnlMain") << (QWidget*)w->boardView().pnlMain << QRect(0, 0, 484, 388);
    // The picture holds 20 by 16 cells of 24 pixels, 480 by 384. With the border of 2 pixels on
    // each side that gives pnlMain its 484 by 388, so these two rows have to change together.
    QTest::newRow("imgMain") << (QWidget*)w->boardView().imgMain << QRect(2, 2, 480, 384);
    // This label carries the black copy of the message, one pixel to the right of and below
    // lblMessageF, so that it shows as a shadow behind the green letters. Moving one of the two
    // means moving both.
    QTest::newRow("lblMessageB") << (QWidget*)w->banner().lblMessageB << QRect(16, 170, 450, 24);
    QTest::newRow("lblMessageF") << (QWidget*)w->banner().lblMessageF << QRect(15, 169, 450, 24);
    QTest::newRow("imgTitle") << (QWidget*)w->scorePanel().imgTitle << QRect(491, 4, 145, 26);
    QTest::newRow("imgScore") << (QWidget*)w->scorePanel().imgScore << QRect(491, 33, 144, 105);
    QTest::newRow("lblTitle2") << (QWidget*)w->scorePanel().lblTitle2 << QRect(490, 64, 64, 18);
    QTest::newRow("lblTitle3") << (QWidget*)w->scorePanel().lblTitle3 << QRect(490, 86, 64, 18);
    QTest::newRow("lblTitle1") << (QWidget*)w->scorePanel().lblTitle1 << QRect(490, 41, 80, 18);
    QTest::newRow("pnlButton") << (QWidget*)w->playButtons().pnlButton << QRect(489, 353, 149, 32);
    QTest::newRow("updSecond") << (QWidget*)w->scorePanel().updSecond << QRect(583, 62, 16, 22);
    QTest::newRow("updCount") << (QWidget*)w->scorePanel().updCount << QRect(583, 84, 16, 22);
    QTest::newRow("pnlPlay") << (QWidget*)w->playButtons().pnlPlay << QRect(489, 163, 149, 190);
    // The three buttons of this row touch without a gap: 495 + 83 = 578 and 578 + 28 = 606.
    QTest::newRow("btnStart") << (QWidget*)w->playButtons().btnStart << QRect(495, 360, 83, 22);
    QTest::newRow("btnPause") << (QWidget*)w->playButtons().btnPause << QRect(578, 360, 28, 22);
    QTest::newRow("btnGiveUp") << (QWidget*)w->playButtons().btnGiveUp << QRect(606, 360, 28, 22);
    // The arrows form a cross around an empty middle. Neighbours share one pixel at their corners:
    // btnLeft ends at 528 + 26 = 554, while btnUp starts at 553.
    QTest::newRow("btnUp") << (QWidget*)w->playButtons().btnUp << QRect(553, 164, 26, 26);
    QTest::newRow("btnLeft") << (QWidget*)w->playButtons().btnLeft << QRect(528, 189, 26, 26);
    QTest::newRow("btnRight") << (QWidget*)w->playButtons().btnRight << QRect(578, 189, 26, 26);
    QTest::newRow("btnDown") << (QWidget*)w->playButtons().btnDown << QRect(553, 214, 26, 26);
    QTest::newRow("btnHit") << (QWidget*)w->playButtons().btnHit << QRect(520, 252, 92, 24);
}

void TestLayout::geometry() {
    QFETCH(QWidget*, widget);
    QFETCH(QRect, expected);
    QCOMPARE(inClient(*w, widget), expected);
}

void TestLayout::labels_data() {
    QTest::addColumn<QLabel*>("label");
    // String literals streamed into a row are turned into QString from UTF-8, so the captions
    // below match only while this source is saved as UTF-8.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<Qt::Alignment>("alignment");
    const QString gothic = QStringLiteral("IPAPGothic");
    const QString fixed = QStringLiteral("IPAGothic");
    const QColor aqua(0, 255, 255);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    QTest::newRow("lblTitle1") << w->scorePanel().lblTitle1 << "ＳＴＡＧＥ" << fixed << 12 << false
                               << aqua << left;
    QTest::newRow("lblTitle2") << w->scorePanel().lblTitle2 << "制限時間" << fixed << 12 << false
                               << aqua << left;
    QTest::newRow("lblTitle3") << w->scorePanel().lblTitle3 << "制限手数" << fixed << 12 << false
                               << aqua << left;
    QTest::newRow("lblMessageF") << w->banner().lblMessageF << "" << gothic << 24 << false
                                 << QColor(0, 255, 0) << centred;
    QTest::newRow("lblMessageB") << w->banner().lblMessageB << "" << gothic << 24 << false
                                 << QColor(0, 0, 0) << centred;
    QTest::newRow("lblPauseMsg") << w->banner().lblPauseMsg << "Ｐａｕｓｅ!!" << gothic << 24
                                 << true << QColor(0, 0, 255) << centred;
    // The status text has no colour of its own; the expected value is read from the window's
    // palette, so the row holds under any desktop theme.
    QTest::newRow("status panel") << w->stbPanel0 << "" << gothic << 12 << false
                                  << w->palette().color(QPalette::WindowText)
                                  << (Qt::AlignLeft | Qt::AlignVCenter);
}

void TestLayout::labels() {
    QFETCH(QLabel*, label);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, italic);
    QFETCH(QColor, colour);
    QFETCH(Qt::Alignment, alignment);
    // The message labels are expected to be empty, which holds only while no test has left a text
    // in the shared window.
    QCOMPARE(label->text(), text);
    QCOMPARE(label->font().family(), family);
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->font().italic(), italic);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->alignment(), alignment);
    QVERIFY(!label->autoFillBackground()); // only the letters are drawn
}

// The status panel holds the widest position without cutting it off.
void TestLayout::statusPanelFitsEveryPosition() {
    // Carries out any pending layout now; otherwise the geometry read next could still be an
    // outdated one.
    w->stbMain->layout()->activate();
    const QRect panel = w->stbPanel0->geometry();
    QVERIFY(panel.width() >= 50);
    QVERIFY(w->stbMain->rect().contains(panel));
    // Positions are shown counted from one, so the last cell of a 20 by 16 board gives the longest
    // text. contentsRect leaves out the panel's frame, which takes room from the letters.
    QVERIFY(w->stbPanel0->contentsRect().width() >=
            w->stbPanel0->fontMetrics().horizontalAdvance(QStringLiteral("X=20,Y=16")));
}

// The check suits colours whose channels are 0 or 255 with at least one of them at 255. A row for
// the black lblMessageB would prove nothing, since any dark background pixel would count as a
// letter.
void TestLayout::textIsDrawnInItsColour_data() {
    QTest::addColumn<QLabel*>("label");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("lblTitle1") << w->scorePanel().lblTitle1 << QColor(0, 255, 255);
    QTest::newRow("lblTitle3") << w->scorePanel().lblTitle3 << QColor(0, 255, 255);
    QTest::newRow("lblMessageF") << w->banner().lblMessageF << QColor(0, 255, 0);
    QTest::newRow("lblPauseMsg") << w->banner().lblPauseMsg << QColor(0, 0, 255);
}

// What the label paints, not only what its palette says.
void TestLayout::textIsDrawnInItsColour() {
    QFETCH(QLabel*, label);
    QFETCH(QColor, colour);
    // Kept so that the shared label can get its own text back; labels() expects the message labels
    // to be empty.
    const QString text = label->text();
    if (text.isEmpty())
        label->setText(QStringLiteral("ステージ 1 スタート!!"));
    // grab() has the label paint itself into a pixmap, so what lies over it in the window does not
    // matter, as with lblPauseMsg under the board. The fixed format makes the pixels comparable on
    // any screen.
    const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Put back before the check at the end, because a failing QVERIFY2 returns at once and would
    // leave the sample text in the window.
    label->setText(text);
    // Smoothed letters mix the colour with the background: count the pixels strong in the
    // colour's own channels and weak in the others.
    const auto inTheColour = [&colour](QColor pixel) {
        // One pair for each channel: the value the letter colour has, and the value found in the
        // pixel.
        const int channels[][2] = {{colour.red(), pixel.red()},
                                   {colour.green(), pixel.green()},
                                   {colour.blue(), pixel.blue()}};
        for (const auto& [wanted, seen] : channels) {
            // For aqua (0, 255, 255) a pixel of (30, 200, 210) passes: red is at most 40, green
            // and blue are at least 160. A grey of (192, 192, 192) fails on its red, so a plain
            // light background is not counted.
            if (wanted == 0 ? seen > 40 : seen < 160)
                return false;
        }
        return true;
    };
    int inColour = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            inColour += inTheColour(shown.pixelColor(x, y));
    }
    // Ten pixels are enough to show that letters were drawn in the colour, without depending on
    // how the font is smoothed. On failure the message gives the number found.
    QVERIFY2(inColour >= 10, qPrintable(QString::number(inColour)));
}

void TestLayout::panelsAreBlackOnButtonFace() {
    const QImage shown = w->client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Read from the palette because the face colour differs between styles; the black of the
    // panels is fixed.
    const QRgb buttonFace = w->client->palette().color(QPalette::Button).rgb();
    // The board panel ends at x = 484 and the score panel begins at 487, so x = 485 shows the
    // client's own background.
    QCOMPARE(shown.pixel(485, 200), buttonFace);    // between the two panels
    // The score picture ends at y = 33 + 105 = 138 and pnlPlay starts at 163, so y = 147 falls in
    // the gap where the panel itself shows.
    QCOMPARE(shown.pixel(559, 147), qRgb(0, 0, 0)); // the score panel below the score picture
    QCOMPARE(shown.pixel(100, 100), qRgb(0, 0, 0)); // the board
}

void TestLayout::buttons_data() {
    QTest::addColumn<QToolButton*>("button");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QSize>("pictureSize"); // empty: no picture
    QTest::newRow("btnStart") << w->playButtons().btnStart << "ｽﾀｰﾄ" << QSize(18, 16);
    QTest::newRow("btnPause") << w->playButtons().btnPause << "ﾎﾟｰｽﾞ" << QSize(16, 16);
    QTest::newRow("btnGiveUp") << w->playButtons().btnGiveUp << "ｷﾞﾌﾞｱｯﾌﾟ" << QSize(16, 16);
    QTest::newRow("btnUp") << w->playButtons().btnUp << "" << QSize(16, 16);
    QTest::newRow("btnLeft") << w->playButtons().btnLeft << "" << QSize(16, 16);
    QTest::newRow("btnRight") << w->playButtons().btnRight << "" << QSize(16, 16);
    QTest::newRow("btnDown") << w->playButtons().btnDown << "" << QSize(16, 16);
    // A default QSize is invalid and counts as empty, which sends this row into the branch for a
    // button with a caption instead of a picture.
    QTest::newRow("btnHit") << w->playButtons().btnHit << "" << QSize();
}

void TestLayout::buttons() {
    QFETCH(QToolButton*, button);
    QFETCH(QString, hint);
    QFETCH(QSize, pictureSize);
    QCOMPARE(button->toolTip(), hint);
    // With NoFocus neither a click nor the Tab key moves the keyboard focus to the button.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    // Checks both directions at once: a button with a picture size must have an icon, and one
    // without must have none.
    QCOMPARE(button->icon().isNull(), pictureSize.isEmpty());
    if (!pictureSize.isEmpty()) {
        QCOMPARE(button->iconSize(), pictureSize);
        QCOMPARE(button->text(), QString());
    } else {
        QCOMPARE(button->text(), QStringLiteral("飛ばす・壊す"));
        QCOMPARE(button->font(), w->font());
    }
}

// Components that no state hides; the rest are shown and hidden by the play flow and the editor.
void TestLayout::shownInEveryState() {
    QCOMPARE(w->font().family(), QStringLiteral("IPAPGothic"));
    QCOMPARE(w->font().pixelSize(), 12);
    const QList<QWidget*> shown{
        w->banner().lblPauseMsg,   w->scorePanel().pnlScore,   w->stbMain,
        w->boardView().pnlMain,    w->boardView().imgMain,     w->scorePanel().imgTitle,
        w->scorePanel().imgScore,  w->playButtons().pnlButton, w->playButtons().btnStart,
        w->playButtons().btnPause, w->playButtons().btnGiveUp};
    // isHidden reports only whether the widget itself was hidden. It stays false for one that is
    // merely covered, which is why lblPauseMsg can be in the list although the board lies over it.
    for (QWidget* widget : shown)
        QVERIFY2(!widget->isHidden(), qPrintable(widget->metaObject()->className()));
    // The sprite sheet measures five cells of 24 pixels each way; sprites are cut out of it by
    // cell, so another size would shift or cut them.
    QCOMPARE(w->boardView().imgSrc->size(), QSize(120, 120));
    QCOMPARE(w->scorePanel().imgTitle->pixmap().size(), QSize(145, 26));
}

// A click under the banner strip lands on the front label; what lies beneath shows as each
// layer above it goes away, down to the pause label under the board panel.
void TestLayout::laterComponentsLieAbove() {
    // A window of its own, because the test hides its layers one by one and does not show them
    // again.
    TfmMainQuandor window(seam);
    // The point has to lie inside all the layers as well as the pause label, whose strip spans x
    // 13 to 462 and y 167 to 190. Should a label move, check that it still does.
    const QPoint onStrip(100, 180);
    const QList<QWidget*> layers{window.banner().lblMessageF, window.banner().lblMessageB,
                                 window.boardView().imgMain, window.boardView().pnlMain};
    for (QWidget* layer : layers) {
        // childAt skips hidden widgets and returns the topmost one left. Each turn therefore first
        // proves which layer is in front and then takes it away to uncover the next.
        QCOMPARE(window.client->childAt(onStrip), layer);
        layer->hide();
    }
    QCOMPARE(window.client->childAt(onStrip), window.banner().lblPauseMsg);
}

void TestLayout::menuBar() {
    const QList<QAction*> menus = w->menuBar()->actions();
    QCOMPARE(menus.size(), 3);
    QCOMPARE(menus[0]->menu(), w->mnuFile);
    QCOMPARE(menus[1]->menu(), w->mnuGame);
    QCOMPARE(menus[2]->menu(), w->mnuHelp);
    QCOMPARE(w->mnuFile->title(), QStringLiteral("ﾌｧｲﾙ(&F)"));
    QCOMPARE(w->mnuGame->title(), QStringLiteral("ｹﾞｰﾑ(&G)"));
    QCOMPARE(w->mnuHelp->title(), QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    // A native menu bar would leave the window on some platforms, and the client could then not
    // start below it as the first test expects.
    QVERIFY(!w->menuBar()->isNativeMenuBar());
    // The counts include separators and submenus: ten items, the stage pack menu and two
    // separators make 13. A new entry changes the count here and also moves the indexes in
    // menuItems_data.
    QCOMPARE(w->mnuFile->actions().size(), 13);
    QVERIFY(w->mnuFile->actions()[4]->isSeparator());
    QVERIFY(w->mnuFile->actions()[11]->isSeparator());
    QCOMPARE(w->mnuFile->actions()[10], w->mnuStagePack->menuAction());
    QCOMPARE(w->mnuStagePack->title(), QStringLiteral("ｽﾃｰｼﾞﾊﾟｯｸ(&P)"));
    QCOMPARE(w->mnuStagePack->actions(), (QList<QAction*>{w->mnuPackOpen, w->mnuPackReplace,
                                                          w->mnuPackInsert, w->mnuPackDelete}));
    QCOMPARE(w->mnuGame->actions().size(), 8);
    QVERIFY(w->mnuGame->actions()[6]->isSeparator());
    QCOMPARE(w->mnuGame->actions()[7]->menu(), w->mnuZoom);
    QCOMPARE(w->mnuHelp->actions().size(), 5);
    QVERIFY(w->mnuHelp->actions()[3]->isSeparator());
}

// Three sizes to choose one of; the check mark shows the size the program was started with.
void TestLayout::zoomMenu() {
    QCOMPARE(w->mnuZoom->title(), QStringLiteral("表示倍率(&Z)"));
    const QList<QAction*> items = w->mnuZoom->actions();
    QCOMPARE(items, (QList<QAction*>{w->mnuZoom1, w->mnuZoom2, w->mnuZoom3}));
    QStringList captions;
    for (QAction* item : items) {
        captions << item->text();
        QVERIFY(item->isCheckable());
        QVERIFY(item->shortcut().isEmpty());
    }
    QCOMPARE(captions, (QStringList{"1倍(&1)", "2倍(&2)", "3倍(&3)"}));
    QVERIFY(w->mnuZoom1->isChecked());
    // Moves the check mark without a restart, and the mark must leave the old item. The size is
    // set back to 1 at the end because the window is shared.
    w->ShowZoom(3);
    QCOMPARE(w->FZoom, 3);
    QVERIFY(!w->mnuZoom1->isChecked() && !w->mnuZoom2->isChecked() && w->mnuZoom3->isChecked());
    w->ShowZoom(1);
}

// Another size asks for a restart, which only the idle window can afford: a play or an edited
// stage would be lost. The window keeps showing its own size until then.
void TestLayout::zoomIsChosenOnlyWhileIdle() {
    FakeSeam seam;
    // The test goes through editor, play and pause, so it uses a window that no other test depends
    // on.
    TfmMainQuandor window(seam);
    QSignalSpy chosen(&window, &TfmMainQuandor::zoomChosen);
    // Emitting aboutToShow stands for the user opening the menu, so whatever the window updates at
    // that moment is done before the items are counted. The result is 3 when all are enabled and 0
    // when none is; 1 or 2 would mean that they disagree.
    const auto enabledItems = [&window] {
        emit window.mnuZoom->aboutToShow();
        return int(window.mnuZoom1->isEnabled()) + window.mnuZoom2->isEnabled() +
               window.mnuZoom3->isEnabled();
    };
    QCOMPARE(enabledItems(), 3);
    // Triggering a checkable item would normally move the mark to it. Here only the signal may go
    // out, with the chosen size 2 as its argument, while the mark stays on the size in use.
    window.mnuZoom2->trigger();
    QCOMPARE(chosen.size(), 1);
    // takeFirst also empties the spy, so the next check starts from zero and shows that choosing
    // the current size sends nothing.
    QCOMPARE(chosen.takeFirst().at(0).toInt(), 2);
    QVERIFY(window.mnuZoom1->isChecked() && !window.mnuZoom2->isChecked());
    window.mnuZoom1->trigger(); // the size it has
    QCOMPARE(chosen.size(), 0);

    // The same item enters the editor and, triggered again below, leaves it, after which the sizes
    // can be chosen again.
    window.mnuStageEdit->trigger();
    QCOMPARE(enabledItems(), 0);
    window.mnuStageEdit->trigger();
    QCOMPARE(enabledItems(), 3);
    QVERIFY(writeProgramStageFile({emptyStage(16, 20, 10, 30)}));
    window.mnuStartClick();
    // Removed before the next checks, since a failing one returns at once and would leave the file
    // for later tests.
    QFile::remove(programStageFile());
    QCOMPARE(enabledItems(), 0);
    // A paused play can still be resumed, so it does not count as idle.
    window.mnuPauseClick();
    QCOMPARE(enabledItems(), 0);
}

void TestLayout::menuItems_data() {
    QTest::addColumn<QAction*>("item");
    QTest::addColumn<QMenu*>("menu");
    QTest::addColumn<int>("index");
    // The letter after & is the item's access key. Within each menu these letters differ; two
    // items with the same letter could no longer be chosen with one key press.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("checkable");
    const QKeySequence none;
    QTest::newRow("mnuStageEdit") << w->mnuStageEdit << w->mnuFile << 0 << "ｽﾃｰｼﾞｴﾃﾞｨﾀ(&E)" << none
                                  << true;
    QTest::newRow("mnuStageDataOpen")
        << w->mnuStageDataOpen << w->mnuFile << 1 << "ｽﾃｰｼﾞﾃﾞｰﾀを開く(&O)..." << none << false;
    QTest::newRow("mnuStageDataSave")
        << w->mnuStageDataSave << w->mnuFile << 2 << "ｽﾃｰｼﾞﾃﾞｰﾀの保存(&S)..." << none << false;
    QTest::newRow("mnuStageCheck")
        << w->mnuStageCheck << w->mnuFile << 3 << "ｽﾃｰｼﾞの検証(&V)..." << none << false;
    QTest::newRow("mnuUndo") << w->mnuUndo << w->mnuFile << 5 << "元に戻す(&U)"
                             << QKeySequence(Qt::CTRL | Qt::Key_Z) << false;
    QTest::newRow("mnuRedo") << w->mnuRedo << w->mnuFile << 6 << "やり直し(&R)"
                             << QKeySequence(Qt::CTRL | Qt::Key_Y) << false;
    QTest::newRow("mnuClearBoard")
        << w->mnuClearBoard << w->mnuFile << 7 << "盤面を空にする(&C)" << none << false;
    QTest::newRow("mnuStageSize") << w->mnuStageSize << w->mnuFile << 8 << "ｽﾃｰｼﾞの大きさ(&Z)..."
                                  << none << false;
    QTest::newRow("mnuGenerateStage") << w->mnuGenerateStage << w->mnuFile << 9
                                      << "ｽﾃｰｼﾞの自動生成(&G)..." << none << false;
    QTest::newRow("mnuPackOpen") << w->mnuPackOpen << w->mnuStagePack << 0
                                 << "ｽﾃｰｼﾞを選んで開く(&O)..." << none << false;
    QTest::newRow("mnuPackReplace")
        << w->mnuPackReplace << w->mnuStagePack << 1 << "元の位置に保存(&S)" << none << false;
    QTest::newRow("mnuPackInsert")
        << w->mnuPackInsert << w->mnuStagePack << 2 << "ｽﾃｰｼﾞを挿入・追加(&I)..." << none << false;
    QTest::newRow("mnuPackDelete")
        << w->mnuPackDelete << w->mnuStagePack << 3 << "ｽﾃｰｼﾞを削除(&D)..." << none << false;
    QTest::newRow("mnuExit") << w->mnuExit << w->mnuFile << 12 << "終了(&X)" << none << false;
    QTest::newRow("mnuStart") << w->mnuStart << w->mnuGame << 0 << "ｽﾀｰﾄ(&S)"
                              << QKeySequence(Qt::CTRL | Qt::Key_S) << false;
    QTest::newRow("mnuPause") << w->mnuPause << w->mnuGame << 1 << "ﾎﾟｰｽﾞ(&P)"
                              << QKeySequence(Qt::CTRL | Qt::Key_P) << true;
    QTest::newRow("mnuGiveUp") << w->mnuGiveUp << w->mnuGame << 2 << "ｷﾞﾌﾞｱｯﾌﾟ(&O)"
                               << QKeySequence(Qt::CTRL | Qt::Key_G) << false;
    QTest::newRow("mnuRetry") << w->mnuRetry << w->mnuGame << 3 << "ﾘﾄﾗｲ(&R)"
                              << QKeySequence(Qt::CTRL | Qt::Key_R) << false;
    // Ctrl+Z also belongs to mnuUndo. Qt treats a shortcut shared by two enabled actions as
    // ambiguous and triggers neither, so the two items must not be enabled at the same time.
    QTest::newRow("mnuTakeBack") << w->mnuTakeBack << w->mnuGame << 4 << "待った(&U)"
                                 << QKeySequence(Qt::CTRL | Qt::Key_Z) << false;
    QTest::newRow("mnuRandomStage") << w->mnuRandomStage << w->mnuGame << 5
                                    << "ﾗﾝﾀﾞﾑｽﾃｰｼﾞ(&N)..." << none << false;
    QTest::newRow("mnuSearchforHelpOn")
        << w->mnuSearchforHelpOn << w->mnuHelp << 0 << "ﾄﾋﾟｯｸの検索(&T)" << none << false;
    QTest::newRow("mnuHint") << w->mnuHint << w->mnuHelp << 1 << "ﾋﾝﾄ(&I)..." << none << false;
    QTest::newRow("mnuWatchSolution")
        << w->mnuWatchSolution << w->mnuHelp << 2 << "解答を見る(&W)" << none << false;
    QTest::newRow("mnuAbout") << w->mnuAbout << w->mnuHelp << 4 << "ﾊﾞｰｼﾞｮﾝ情報(&A)..." << none
                              << false;
}

void TestLayout::menuItems() {
    QFETCH(QAction*, item);
    QFETCH(QMenu*, menu);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, checkable);
    // value() gives a null pointer when the menu is shorter than expected, so the comparison fails
    // instead of reading past the end of the list.
    QCOMPARE(menu->actions().value(index), item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), shortcut);
    QCOMPARE(item->isCheckable(), checkable);
}

void TestLayout::fileDialogs_data() {
    QTest::addColumn<QFileDialog*>("dialog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QFileDialog::AcceptMode>("mode");
    // A QFileDialog cannot be copied, so the table keeps the address of the dialog that the window
    // hands out by reference. It must still be the same object when the row is run.
    QTest::newRow("dlgOpen") << &w->OpenDialog() << "ｽﾃｰｼﾞﾃﾞｰﾀを開く" << QFileDialog::AcceptOpen;
    QTest::newRow("dlgSave") << &w->SaveDialog() << "ｽﾃｰｼﾞﾃﾞｰﾀを保存" << QFileDialog::AcceptSave;
}

void TestLayout::fileDialogs() {
    QFETCH(QFileDialog*, dialog);
    QFETCH(QString, title);
    QFETCH(QFileDialog::AcceptMode, mode);
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->acceptMode(), mode);
    QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile); // neither needs the file to exist
    // Only the save dialog has the option set, so Qt itself does not ask before an existing file
    // is replaced.
    QCOMPARE(dialog->testOption(QFileDialog::DontConfirmOverwrite),
             mode == QFileDialog::AcceptSave);
    // The suffix is added to a name typed without one: "test" becomes "test.sdt".
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("sdt"));
    QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("test.sdt"));
    dialog->show();
    // This is the object name of the list inside Qt's own dialog. A native dialog has no such
    // child, so the test depends on the program using Qt's.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    QCOMPARE(types->count(), 2);
    QCOMPARE(types->itemText(0), QStringLiteral("ｽﾃｰｼﾞﾃﾞｰﾀ(*.SDT)"));
    QCOMPARE(types->itemText(1), QStringLiteral("すべてのﾌｧｲﾙ(*.*)"));
    QCOMPARE(types->currentIndex(), 0);
    dialog->hide();
}

void TestLayout::stageFilterMatchesEitherCase() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QStringList names{"a.sdt", "B.SDT", "notes.txt", "README"};
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        // An empty file is enough, as only names are filtered. It is closed at the end of each
        // turn, when file is destroyed.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFileDialog& dialog = w->OpenDialog();
    dialog.setDirectory(folder.path());
    dialog.show();
    auto* model = dialog.findChild<QFileSystemModel*>();
    QVERIFY(model);
    // The model fills in the background, so the list is polled until it matches or the time runs
    // out; a plain QCOMPARE could see an empty or partial folder.
    QTRY_COMPARE(listedFiles(model, folder.path()), QStringList({"B.SDT", "a.sdt"}));
    dialog.selectNameFilter(dialog.nameFilters().value(1));
    // README is expected although it has no dot, so "*.*" has to stand for every file here, not
    // only for names with a suffix.
    QTRY_COMPARE(listedFiles(model, folder.path()),
                 QStringList({"B.SDT", "README", "a.sdt", "notes.txt"}));
    dialog.hide();
}

void TestLayout::timer() {
    // Despite its name the timer fires ten times a second; code that counts seconds from it has to
    // count ten ticks for each.
    QCOMPARE(w->timSecond->interval(), 100);
}

// ---- UpDown

void TestLayout::upDownSteps_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("upper"); // which arrow is clicked
    QTest::addColumn<int>("expected");
    QTest::newRow("up") << 1 << true << 2;
    QTest::newRow("down") << 1 << false << 0;
    QTest::newRow("down at 0 stays") << 0 << false << 0;
    // The range runs from 0 to 999 and stops at both ends. Rows whose expected value equals the
    // start also tell upDownSteps that no signal may come.
    QTest::newRow("up at 999 does not wrap") << 999 << true << 999;
}

void TestLayout::upDownSteps() {
    QFETCH(int, start);
    QFETCH(bool, upper);
    QFETCH(int, expected);
    UpDown upDown(nullptr);
    upDown.resize(16, 22);
    upDown.setPosition(start);
    // No valid position is negative, so -1 remains visible if the handler never runs.
    int seen = -1;
    QSignalSpy clicks(&upDown, &UpDown::clicked);
    connect(&upDown, &UpDown::clicked, this, [&] { seen = upDown.position(); });
    // The control is 22 pixels high, one arrow in each half: y = 4 falls on the upper one and y =
    // 17 on the lower.
    QTest::mouseClick(&upDown, Qt::LeftButton, {}, QPoint(8, upper ? 4 : 17));
    QCOMPARE(upDown.position(), expected);
    // The handler reads the new position; a click that cannot move it reports nothing.
    QCOMPARE(clicks.count(), expected != start ? 1 : 0);
    if (expected != start)
        QCOMPARE(seen, expected);

    // Setting a position from code is limited to the same range as clicking: 1500 becomes 999 and
    // -3 becomes 0.
    upDown.setPosition(1500);
    QCOMPARE(upDown.position(), 999);
    upDown.setPosition(-3);
    QCOMPARE(upDown.position(), 0);
}

// The press itself steps once, from 10 to 11. Reaching 13 takes two more steps without another
// press, so it proves a running repeat and not just a single delayed step.
void TestLayout::upDownRepeatsWhileHeld() {
    UpDown upDown(nullptr);
    upDown.resize(16, 22);
    upDown.setPosition(10);
    QTest::mousePress(&upDown, Qt::LeftButton, {}, QPoint(8, 4));
    QCOMPARE(upDown.position(), 11);
    QTRY_VERIFY(upDown.position() >= 13);
    QTest::mouseRelease(&upDown, Qt::LeftButton, {}, QPoint(8, 4));
    // How many repeats took place depends on timing, so the value is read after the release
    // instead of being assumed. The wait then gives a repeat that was not stopped time to show.
    const int released = upDown.position();
    QTest::qWait(300);
    QCOMPARE(upDown.position(), released);
}

void TestLayout::pictureBoxReportsPresses() {
    PictureBox box(QSize(48, 48), nullptr);
    QSignalSpy presses(&box, &PictureBox::mouseDown);
    // Two different coordinates reveal a swapped x and y, and the right button shows that the
    // signal passes on the button that was pressed.
    QTest::mousePress(&box, Qt::RightButton, {}, QPoint(30, 41));
    QCOMPARE(presses.count(), 1);
    QCOMPARE(presses[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(presses[0][1].toInt(), 30);
    QCOMPARE(presses[0][2].toInt(), 41);
}

// ---- Check marks owned by the handler

void TestLayout::ownedCheckMarkIsTheHandlers_data() {
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("handlerSets"); // the mark the handler wants
    QTest::newRow("handler leaves it unchecked") << false << false;
    QTest::newRow("handler checks it") << false << true;
    QTest::newRow("handler leaves it checked") << true << true;
    QTest::newRow("handler unchecks it") << true << false;
}

void TestLayout::ownedCheckMarkIsTheHandlers() {
    QFETCH(bool, before);
    QFETCH(bool, handlerSets);
    QAction action;
    action.setCheckable(true);
    action.setChecked(before);
    // Starts as the opposite of what the handler should see, so the comparison below also fails if
    // the handler never runs.
    bool seen = !before;
    connectOwnedCheck(&action, this, [&] {
        seen = action.isChecked();
        // When the mark is already as wanted the handler leaves it alone, and those rows show that
        // it then stays as it was.
        if (handlerSets != before)
            action.setChecked(handlerSets);
    });
    // QAction flips a checkable item's mark before it reports the trigger. With before true and
    // handlerSets false, a plain connection would also end unchecked, but its handler would have
    // seen false; checking seen tells the two apart.
    action.trigger();
    QCOMPARE(seen, before);
    QCOMPARE(action.isChecked(), handlerSets);
}

// Creates the application object that widgets need and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestLayout)
#include "test_layout.moc"
