/*
 * Shows the pages of a help folder in a text browser, with a contents tree, a keyword index and a
 * full-text search beside it. The pages are read once, when the window is built, into a topic list
 * that the index, the search and the window title draw on. The widgets must exist before the
 * topics load, because loading fills the tree. A choice in the side panel goes through one routine
 * that sets the browser's source; the browser's change signal then updates title and tree, so
 * links followed inside a page keep them in step too.
 */
#include "window/helpwindow.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString ContentsPage = QStringLiteral("index.html");
const QString WindowTitle = QStringLiteral("Quandor ヘルプ");

// Searching and the index ignore letter case and the width of kana and letters, so that
// "スタート" finds the menu's "ｽﾀｰﾄ"; the compatibility form also turns the full-width space into
// an ASCII one.
QString fold(const QString& text) {
    // Both sides of a comparison have to pass through here, or equal words of different width or
    // case will not match.
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

// A page that cannot be opened and an empty page both come back as an empty string.
QString readPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString firstCapture(const QString& html, const QRegularExpression& pattern) {
    // Parsing the captured text as HTML decodes its entities and drops tags, so "A &amp; B"
    // becomes "A & B".
    const QRegularExpressionMatch match = pattern.match(html);
    return match.hasMatch() ? QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText()
                            : QString();
}

QString titleOf(const QString& html) {
    static const QRegularExpression pattern(QStringLiteral("<title>(.*?)</title>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    return firstCapture(html, pattern).trimmed();
}

QStringList keywordsOf(const QString& html) {
    // The pattern expects name before content, both in double quotes.
    static const QRegularExpression pattern(
        QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    QStringList keywords = firstCapture(html, pattern).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& keyword : keywords)
        keyword = keyword.trimmed();
    return keywords;
}

QString plainTextOf(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

// Tree and list items carry their page's file name under this role. Heading items in the tree have
// none, which reads back as an empty string.
constexpr int FileRole = Qt::UserRole;

} // namespace

HelpWindow::HelpWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder(folder) {
    setWindowTitle(WindowTitle);
    // The order matters: loadTopics fills the tree made here, fillIndex reads the loaded topics,
    // and showTopic needs the browser, and the topics for the window title.
    buildLayout();
    loadTopics();
    if (helpFound()) {
        fillIndex();
        showTopic(ContentsPage);
    } else {
        showMissing(QDir(folder).filePath(ContentsPage));
    }
    showContents();
}

void HelpWindow::buildLayout() {
    resize(780, 540);

    contentsTree = new QTreeWidget;
    contentsTree->setHeaderHidden(true);
    connect(contentsTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Selecting a heading leaves the current page in place, since it has no file.
        if (item && !item->data(0, FileRole).toString().isEmpty())
            showTopic(item->data(0, FileRole).toString());
    });

    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(new QLabel(QStringLiteral("キーワードを入力してください:")));
    indexEdit = new QLineEdit;
    indexLayout->addWidget(indexEdit);
    indexList = new QListWidget;
    indexLayout->addWidget(indexList);
    auto* showButton = new QPushButton(QStringLiteral("表示"));
    indexLayout->addWidget(showButton);
    const auto showIndexItem = [this] {
        // There is no current item when the filter matches nothing, so Enter or the button then
        // does nothing.
        if (QListWidgetItem* item = indexList->currentItem(); item && !item->isHidden())
            showTopic(item->data(FileRole).toString());
    };
    connect(indexEdit, &QLineEdit::textChanged, this, &HelpWindow::filterIndex);
    connect(indexEdit, &QLineEdit::returnPressed, this, showIndexItem);
    connect(showButton, &QPushButton::clicked, this, showIndexItem);
    connect(indexList, &QListWidget::itemClicked, this, showIndexItem);
    connect(indexList, &QListWidget::itemActivated, this, showIndexItem);

    auto* searchPage = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(new QLabel(QStringLiteral("探す言葉を入力してください:")));
    searchEdit = new QLineEdit;
    searchLayout->addWidget(searchEdit);
    auto* searchButton = new QPushButton(QStringLiteral("検索"));
    searchLayout->addWidget(searchButton);
    searchStatus = new QLabel;
    searchLayout->addWidget(searchStatus);
    searchList = new QListWidget;
    searchLayout->addWidget(searchList);
    // Opening the page comes first, because find() works on the document the browser holds. find()
    // does not fold kana width: searching "ｽﾀｰﾄ" can list a page that has "スタート", yet select
    // nothing in it.
    const auto showFound = [this](QListWidgetItem* item) {
        showTopic(item->data(FileRole).toString());
        // Point at the first word searched for, when the page holds it as typed.
        const QString firstWord = searchEdit->text().simplified().section(QLatin1Char(' '), 0, 0);
        if (!firstWord.isEmpty())
            browser->find(firstWord);
    };
    connect(searchEdit, &QLineEdit::returnPressed, this, &HelpWindow::runSearch);
    connect(searchButton, &QPushButton::clicked, this, &HelpWindow::runSearch);
    connect(searchList, &QListWidget::itemClicked, this, showFound);
    connect(searchList, &QListWidget::itemActivated, this, showFound);

    tabs = new QTabWidget;
    tabs->addTab(contentsTree, QStringLiteral("目次"));
    tabs->addTab(indexPage, QStringLiteral("索引"));
    tabs->addTab(searchPage, QStringLiteral("検索"));

    browser = new QTextBrowser;
    browser->setSearchPaths({folder});
    connect(browser, &QTextBrowser::sourceChanged, this, &HelpWindow::followPage);

    auto* splitter = new QSplitter;
    splitter->addWidget(tabs);
    splitter->addWidget(browser);
    // Extra width goes to the browser when the window grows; the starting sizes, 280 and 500, add
    // up to the window's 780.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 500});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
}

// The contents page and, in order, the pages it links to under its headings.
void HelpWindow::loadTopics() {
    const QString contentsHtml = readPage(QDir(folder).filePath(ContentsPage));
    // Returning before a topic is added is what makes helpFound() false, and the constructor then
    // shows the missing-file text.
    if (contentsHtml.isEmpty())
        return;
    const auto addTopic = [this](const QString& file, const QString& html) {
        // The text is folded once here, so that a search need not fold whole pages again.
        topics.push_back({file, titleOf(html), keywordsOf(html), fold(plainTextOf(html))});
    };
    addTopic(ContentsPage, contentsHtml);
    auto* top = new QTreeWidgetItem(contentsTree, {topics.front().title});
    top->setData(0, FileRole, ContentsPage);

    // One alternation walks headings and links in document order: group 1 is a heading, groups 2
    // and 3 are a link's file and text. Links with a "#" part, such as "play.html#top", do not
    // match and get no entry.
    static const QRegularExpression entries(
        QStringLiteral("<h2>(.*?)</h2>|<a\\s+href=\"([^\"#]+\\.html)\"[^>]*>(.*?)</a>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QTreeWidgetItem* group = nullptr;
    for (auto it = entries.globalMatch(contentsHtml); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!match.captured(1).isEmpty()) {
            group = new QTreeWidgetItem(contentsTree, {plainTextOf(match.captured(1))});
            group->setExpanded(true);
            continue;
        }
        const QString file = match.captured(2);
        // A page linked twice is one topic with two tree entries, so the index and the search do
        // not list it twice.
        if (!topicOf(file))
            addTopic(file, readPage(QDir(folder).filePath(file)));
        auto* item = new QTreeWidgetItem({plainTextOf(match.captured(3))});
        item->setData(0, FileRole, file);
        // The item is made without a parent, and the group or the tree takes ownership here. Links
        // ahead of the first heading stand at the top level.
        if (group)
            group->addChild(item);
        else
            contentsTree->addTopLevelItem(item);
    }
    contentsTree->expandAll();
}

// One line per keyword; a keyword that several topics share gets a line per topic, with the
// topic's title beside it.
void HelpWindow::fillIndex() {
    struct Entry {
        QString keyword, file, title;
    };
    std::vector<Entry> entries;
    for (const HelpTopic& topic : topics)
        for (const QString& keyword : topic.keywords)
            entries.push_back({keyword, topic.file, topic.title});
    QCollator collator{QLocale(QLocale::Japanese)};
    // The stable sort leaves keywords that compare equal in topic order, which is the contents
    // order.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        return collator.compare(a.keyword, b.keyword) < 0;
    });
    QHash<QString, int> topicsPerKeyword;
    // Counting folded forms means "スタート" in one topic and "ｽﾀｰﾄ" in another count as 2, so both
    // lines show their topic's title.
    for (const Entry& entry : entries)
        ++topicsPerKeyword[fold(entry.keyword)];
    for (const Entry& entry : entries) {
        const bool shared = topicsPerKeyword.value(fold(entry.keyword)) > 1;
        auto* item = new QListWidgetItem(
            shared ? QStringLiteral("%1（%2）").arg(entry.keyword, entry.title) : entry.keyword,
            indexList);
        item->setData(FileRole, entry.file);
    }
}

// Shows the keywords that begin with the text typed and selects the first of them.
void HelpWindow::filterIndex(const QString& text) {
    // Empty input gives an empty prefix, which each item starts with, so the whole list comes
    // back.
    const QString prefix = fold(text.trimmed());
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < indexList->count(); ++i) {
        QListWidgetItem* item = indexList->item(i);
        const bool shown = fold(item->text()).startsWith(prefix);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    // With no match this passes null and clears the current item, which showIndexItem relies on.
    indexList->setCurrentItem(first);
    if (first)
        indexList->scrollToItem(first);
}

QStringList HelpWindow::search(const QString& query) const {
    const QStringList words = fold(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList found;
    // Without this return a blank query would match each topic, as all_of is true for an empty
    // range.
    if (words.isEmpty())
        return found;
    for (const HelpTopic& topic : topics) {
        // Words match as substrings, in any order, and may be split between text and title: one
        // word in the title and another in the body is a hit.
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            return topic.foldedText.contains(word) || fold(topic.title).contains(word);
        });
        if (all)
            found << topic.file;
    }
    return found;
}

void HelpWindow::runSearch() {
    searchList->clear();
    const QStringList found = search(searchEdit->text());
    for (const QString& file : found) {
        // topicOf cannot return null here, because search() returns files taken from the same
        // topics.
        auto* item = new QListWidgetItem(topicOf(file)->title, searchList);
        item->setData(FileRole, file);
    }
    searchStatus->setText(found.isEmpty()
                              ? QStringLiteral("見つかりませんでした。")
                              : QStringLiteral("%1 件見つかりました。").arg(found.size()));
}

void HelpWindow::showContents() {
    tabs->setCurrentIndex(0);
}

void HelpWindow::showTopic(const QString& file) {
    const QString path = QDir(folder).filePath(file);
    if (!QFileInfo(path).isFile()) {
        showMissing(path);
        return;
    }
    browser->setSource(QUrl::fromLocalFile(path));
}

void HelpWindow::showMissing(const QString& path) {
    // The path is escaped because it goes into markup, where a folder named "a&b" would otherwise
    // be misread. setHtml does not emit sourceChanged, so followPage does not run and the title is
    // reset below.
    browser->setHtml(
        QStringLiteral("<h2>ヘルプファイルが見つかりません</h2>"
                       "<p>次のヘルプファイルがありません。</p>"
                       "<p><tt>%1</tt></p>"
                       "<p>Quandor を入れ直すと直ります。ゲームはこのまま続けられます。</p>")
            .arg(QDir::toNativeSeparators(path).toHtmlEscaped()));
    setWindowTitle(WindowTitle);
}

// The browser tells the new page before its source() returns it.
void HelpWindow::followPage(const QUrl& page) {
    // fileName() drops the folder and any fragment, so ".../help/play.html#top" is looked up as
    // "play.html".
    const QString file = page.fileName();
    const HelpTopic* topic = topicOf(file);
    setWindowTitle(topic ? QStringLiteral("%1 - %2").arg(WindowTitle, topic->title) : WindowTitle);
    for (QTreeWidgetItemIterator it(contentsTree); *it; ++it) {
        if ((*it)->data(0, FileRole).toString() == file) {
            // Without the blocker, selecting the item would call showTopic while the browser is
            // still changing page, and would ask for the page without the link's fragment.
            const QSignalBlocker quiet(contentsTree);
            contentsTree->setCurrentItem(*it);
            break;
        }
    }
}

// The pointer points into the topics vector, so it must not be kept across a push_back; null means
// no such topic.
const HelpTopic* HelpWindow::topicOf(const QString& file) const {
    const auto it = std::find_if(topics.begin(), topics.end(),
                                 [&](const HelpTopic& topic) { return topic.file == file; });
    return it == topics.end() ? nullptr : &*it;
}

QString helpFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help");
}

void showHelp(QWidget* mainWindow) {
    // The QPointer turns null when the window is destroyed with its parent. Until then the same
    // window is reused, with its page and search results, unless another main window asks.
    static QPointer<HelpWindow> window;
    if (!window || window->parentWidget() != mainWindow) {
        window = new HelpWindow(helpFolder(), mainWindow);
        // Beside the main window where the screen has room, else at the screen's right edge.
        if (mainWindow) {
            const QRect screen = mainWindow->screen()->availableGeometry();
            const QRect main = mainWindow->frameGeometry();
            // On a screen spanning 0 to 1919 with a help width of 780, a main window ending at 900
            // gives min(908, 1139) = 908, and one ending at 1500 gives 1139. The max() below keeps
            // the left edge visible on a screen narrower than the window.
            const int x = std::min(main.right() + 8, screen.right() - window->width());
            window->move(std::max(x, screen.left()), main.top());
        }
    }
    window->showContents();
    window->show();
    // show() alone does not bring forward a window that is already open behind others.
    window->raise();
    window->activateWindow();
}
