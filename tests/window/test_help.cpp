// The help window: it opens on the contents, its index and search lead to topics, every link of
// the pages leads somewhere, and a missing help folder or page is reported inside the window.
#include "support/fakeseam.h"
#include "window/helpwindow.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

// Exercises the help window through its public widgets, mostly against the real help pages, and
// checks the folder of pages directly for files the links need. Qt Test runs the private slots one
// after another, calling a slot with the _data suffix first and then its partner once for each
// row. The tests share nothing but the constant help folder: those that need a window build their
// own, so none depends on the order of the slots. Incomplete help is imitated with temporary
// folders, which leaves the real pages untouched.
class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void opensOnContents();
    void contentsListsEveryPage();
    void linksAndPicturesExist();
    void menusAreNamedAsOnScreen();
    void indexLeadsToTopic_data();
    void indexLeadsToTopic();
    void searchFindsTopics_data();
    void searchFindsTopics();
    void searchListsMatchesInWindow();
    void missingHelpIsReported();
    void missingPageIsReported();
    void showHelpReusesOneNonModalWindow();
};

namespace {

// QUANDOR_HELP_DIR has to be defined by the build as a quoted string, since QStringLiteral accepts
// only a literal.
const QString HelpDir = QStringLiteral(QUANDOR_HELP_DIR);

// Gives the bare file name, without folder or fragment, so that tests can compare it with names
// such as "index.html".
QString shownFile(const HelpWindow& window) {
    return window.browser->source().fileName();
}

// Bare names from the top folder only; entryList does not descend into subfolders.
QStringList helpPages() {
    return QDir(HelpDir).entryList({QStringLiteral("*.html")}, QDir::Files);
}

// A file that cannot be opened reads as empty text, so it shows up in the callers as missing
// captions or as no references, not as an error of its own.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void TestHelp::opensOnContents() {
    HelpWindow window(HelpDir);
    QVERIFY(window.helpFound());
    QCOMPARE(window.tabs->currentIndex(), 0);
    QCOMPARE(shownFile(window), QStringLiteral("index.html"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quandor ヘルプ - 目次"));
    QVERIFY(window.browser->toPlainText().contains(QStringLiteral("あそびかた")));

    // Choosing a topic in the contents shows it, and the window's title follows.
    const QList<QTreeWidgetItem*> items =
        window.contentsTree->findItems(QStringLiteral("解答リスト"), Qt::MatchRecursive);
    // Exactly one match is required before first() is used, which must not be called on an empty
    // list.
    QCOMPARE(items.size(), 1);
    window.contentsTree->setCurrentItem(items.first());
    QCOMPARE(shownFile(window), QStringLiteral("solution.html"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quandor ヘルプ - 解答リスト"));
}

// A page that the contents do not list could be reached by no one, and its keywords and text
// would be missing from the index and the search.
void TestHelp::contentsListsEveryPage() {
    HelpWindow window(HelpDir);
    QStringList listed;
    for (QTreeWidgetItemIterator it(window.contentsTree); *it; ++it) {
        // The tree keeps a page's file name in the user data of column 0; an item without one has
        // no page to look up.
        const QString file = (*it)->data(0, Qt::UserRole).toString();
        if (!file.isEmpty())
            listed << file;
    }
    for (const QString& page : helpPages())
        QVERIFY2(listed.contains(page), qPrintable(page + " is not in the contents"));
    // The opposite direction: an entry must not name a page that is absent from the folder.
    for (const QString& file : listed)
        QVERIFY2(QFile::exists(QDir(HelpDir).filePath(file)), qPrintable(file + " does not exist"));
}

void TestHelp::linksAndPicturesExist() {
    // The capture stops at a quote or #, so "rules.html#top" is checked as "rules.html", while a
    // bare "#top" does not match at all. What is captured is looked up as a file relative to the
    // help folder, so a web address would fail here.
    static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#]+)"));
    int checked = 0;
    for (const QString& page : helpPages()) {
        for (auto it = reference.globalMatch(readFile(QDir(HelpDir).filePath(page)));
             it.hasNext();) {
            const QString target = it.next().captured(1);
            QVERIFY2(QFile::exists(QDir(HelpDir).filePath(target)),
                     qPrintable(page + " refers to the missing " + target));
            ++checked;
        }
    }
    // Without this, an empty folder or a pattern that matches nothing would let the test pass.
    QVERIFY(checked > 0);
}

// The page of keys and menus quotes every menu and item as the window shows it, those of the
// submenus too, access key included, so that a renamed item cannot leave the help behind.
void TestHelp::menusAreNamedAsOnScreen() {
    // Declared before the window built on it, so that it is destroyed after it.
    FakeSeam seam;
    TfmMainQuandor window(seam);
    const QString page = readFile(QDir(HelpDir).filePath(QStringLiteral("controls.html")));
    int captions = 0;
    for (QAction* menu : window.menuBar()->actions()) {
        // The list starts with the menu's own action, whose items are added at once. The loop
        // therefore begins at index 1 and appends the items of each submenu while it runs, which
        // also reaches nested ones. It goes by index because appending may move the list's
        // storage.
        QList<QAction*> items{menu};
        items += menu->menu()->actions();
        for (int i = 1; i < items.size(); ++i)
            if (items[i]->menu())
                items += items[i]->menu()->actions();
        for (QAction* item : items) {
            if (item->isSeparator())
                continue;
            // Only the ampersand goes: "(&N)" is looked for as "(N)". text() returns a copy, so
            // the menu itself is unchanged.
            const QString caption = item->text().remove(QLatin1Char('&'));
            QVERIFY2(page.contains(caption), qPrintable(caption + " is not in controls.html"));
            ++captions;
        }
    }
    // Menu titles count along with items, separators do not. Adding or removing a menu entry means
    // changing this number as well as the page.
    QCOMPARE(captions, 32);
}

void TestHelp::indexLeadsToTopic_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");
    QTest::newRow("keyword") << QStringLiteral("手詰まり") << QStringLiteral("clear.html");
    QTest::newRow("beginning of a keyword")
        << QStringLiteral("解答") << QStringLiteral("solution.html");
    QTest::newRow("half-width kana")
        << QStringLiteral("ｽﾃｰｼﾞｴﾃﾞｨﾀ") << QStringLiteral("editor.html");
    QTest::newRow("letter case") << QStringLiteral("ctrl+g") << QStringLiteral("controls.html");
}

void TestHelp::indexLeadsToTopic() {
    QFETCH(QString, typed);
    QFETCH(QString, file);
    HelpWindow window(HelpDir);
    window.tabs->setCurrentIndex(1);
    window.indexEdit->setText(typed); // keyClicks types Latin-1 only
    // Typing alone must already have selected an entry; Return then opens it.
    QVERIFY(window.indexList->currentItem());
    QTest::keyClick(window.indexEdit, Qt::Key_Return);
    QCOMPARE(shownFile(window), file);
}

void TestHelp::searchFindsTopics_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("notFound");
    QTest::newRow("one word") << QStringLiteral("ﾀｲﾑｵｰﾊﾞｰ") << QStringLiteral("clear.html")
                              << QStringLiteral("stagefile.html");
    // The words are separated by a full-width space, which must split the query as an ordinary one
    // does.
    QTest::newRow("every word must be there")
        << QStringLiteral("角　タイムオーバー") << QStringLiteral("clear.html")
        << QStringLiteral("editfile.html");
    QTest::newRow("letter case") << QStringLiteral("QUANDOR.SDT")
                                 << QStringLiteral("stagefile.html")
                                 << QStringLiteral("solution.html");
}

void TestHelp::searchFindsTopics() {
    QFETCH(QString, query);
    QFETCH(QString, found);
    QFETCH(QString, notFound);
    HelpWindow window(HelpDir);
    // Calls the search directly, without the search tab or its list.
    const QStringList files = window.search(query);
    QVERIFY2(files.contains(found), qPrintable(files.join(' ')));
    QVERIFY2(!files.contains(notFound), qPrintable(files.join(' ')));
}

void TestHelp::searchListsMatchesInWindow() {
    HelpWindow window(HelpDir);
    window.tabs->setCurrentIndex(2);
    window.searchEdit->setText(QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"));
    QTest::keyClick(window.searchEdit, Qt::Key_Return);
    QCOMPARE(window.searchList->count(), 1);
    QCOMPARE(window.searchList->item(0)->text(), QStringLiteral("解答リスト"));
    QCOMPARE(window.searchStatus->text(), QStringLiteral("1 件見つかりました。"));
    // Emits the signal itself, because whether one click or two activates an item depends on the
    // platform's style.
    window.searchList->itemActivated(window.searchList->item(0));
    QCOMPARE(shownFile(window), QStringLiteral("solution.html"));
    // Opening a result also selects the searched words in the page.
    QCOMPARE(window.browser->textCursor().selectedText(), QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"));

    // A failed search must clear the previous match from the list as well as change the status.
    window.searchEdit->setText(QStringLiteral("存在しない言葉"));
    QTest::keyClick(window.searchEdit, Qt::Key_Return);
    QCOMPARE(window.searchList->count(), 0);
    QCOMPARE(window.searchStatus->text(), QStringLiteral("見つかりませんでした。"));
}

void TestHelp::missingHelpIsReported() {
    QTemporaryDir empty;
    HelpWindow window(empty.path());
    QVERIFY(!window.helpFound());
    const QString text = window.browser->toPlainText();
    QVERIFY(text.contains(QStringLiteral("ヘルプファイルが見つかりません")));
    QVERIFY(text.contains(QDir::toNativeSeparators(empty.filePath(QStringLiteral("index.html")))));
    QCOMPARE(window.contentsTree->topLevelItemCount(), 0);
    // Searching without any pages gives an empty result.
    QVERIFY(window.search(QStringLiteral("ステージ")).isEmpty());
}

void TestHelp::missingPageIsReported() {
    QTemporaryDir onlyContents;
    const QString contents = onlyContents.filePath(QStringLiteral("index.html"));
    // The contents page alone is enough for helpFound(), so the failure appears only when another
    // topic is opened.
    QVERIFY(QFile::copy(QDir(HelpDir).filePath(QStringLiteral("index.html")), contents));
    HelpWindow window(onlyContents.path());
    QVERIFY(window.helpFound());
    window.showTopic(QStringLiteral("rules.html"));
    QVERIFY(window.browser->toPlainText().contains(
        QDir::toNativeSeparators(onlyContents.filePath(QStringLiteral("rules.html")))));
}

void TestHelp::showHelpReusesOneNonModalWindow() {
    // The test program has no help folder beside it, so the window reports that.
    QVERIFY(!QFile::exists(helpFolder()));
    QWidget mainWindow;
    mainWindow.show();
    showHelp(&mainWindow);
    // Finding the window this way relies on its being a child of the widget passed to showHelp;
    // hidden children are found too.
    const QList<HelpWindow*> opened = mainWindow.findChildren<HelpWindow*>();
    QCOMPARE(opened.size(), 1);
    HelpWindow* help = opened.first();
    QVERIFY(help->isVisible());
    QVERIFY(!help->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(
        help->browser->toPlainText().contains(QStringLiteral("ヘルプファイルが見つかりません")));

    // Leaves the window hidden on another tab, so the second call has to show the same object
    // again and return it to the contents, tab 0.
    help->tabs->setCurrentIndex(2);
    help->hide();
    showHelp(&mainWindow);
    QCOMPARE(mainWindow.findChildren<HelpWindow*>(), opened);
    QVERIFY(help->isVisible());
    QCOMPARE(help->tabs->currentIndex(), 0);
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
