// The program's help window: the pages of the help folder with a contents list, a keyword index
// and a full-text search beside them. The folder's index.html is the contents page; the pages it
// links to are the topics, and each topic names its index keywords in <meta name="keywords">.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QUrl;

struct HelpTopic {
    QString file; // the page's name within the help folder
    QString title;
    QStringList keywords;
    QString foldedText; // the page's plain text, folded for searching
};

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(const QString& folder, QWidget* parent = nullptr);

    bool helpFound() const { return !topics.empty(); }
    void showContents(); // brings the contents list to the front
    void showTopic(const QString& file);
    QStringList search(const QString& query) const; // the files that hold every word of query

    // Components are public so that tests can drive the window.
    QTabWidget* tabs = nullptr;
    QTreeWidget* contentsTree = nullptr;
    QLineEdit* indexEdit = nullptr;
    QListWidget* indexList = nullptr;
    QLineEdit* searchEdit = nullptr;
    QListWidget* searchList = nullptr;
    QLabel* searchStatus = nullptr;
    QTextBrowser* browser = nullptr;

private:
    void buildLayout();
    void loadTopics();
    void fillIndex();
    void filterIndex(const QString& text);
    void runSearch();
    void showMissing(const QString& path);
    void followPage(const QUrl& page); // another page shows: the title and the contents follow
    const HelpTopic* topicOf(const QString& file) const;

    QString folder;
    std::vector<HelpTopic> topics; // the contents page first, then in contents order
};

// The help folder: "help" beside the program file.
QString helpFolder();

// Opens the help window on its contents, beside the main window, or raises it when it is open.
// The window is not modal: the game goes on behind it.
void showHelp(QWidget* mainWindow);
