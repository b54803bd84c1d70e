// The floor for the program's start-up: a bare Qt main window of the same size with the same
// Japanese texts and faces, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quandor"));
    QFont small(QStringLiteral("IPAPGothic"));
    // Sizes in pixels, unlike points, do not change with the screen's DPI, so the text keeps
    // fitting the fixed geometry below.
    small.setPixelSize(12);
    window.setFont(small);
    auto* client = new QWidget(&window);
    // The fixed client area decides the window's size; the menu bar and status bar add their
    // height to it.
    client->setFixedSize(640, 406);
    window.setCentralWidget(client);
    QFont large = small;
    large.setPixelSize(24);
    auto* pause = new QLabel(QStringLiteral("Ｐａｕｓｅ!!"), client);
    pause->setFont(large);
    pause->setGeometry(13, 167, 450, 24);
    // No layout manages the labels, so each is placed by hand, 22 pixels below the last: tops at
    // 40, 62, 84 and 106.
    int top = 40;
    for (const char* text : {"ＳＴＡＧＥ", "制限時間", "制限手数", "飛ばす・壊す"}) {
        auto* label = new QLabel(QString::fromUtf8(text), client);
        label->setGeometry(490, top, 140, 18);
        top += 22;
    }
    // The texts arrive as plain pointers, which QStringLiteral cannot take, so they are converted
    // at run time.
    const auto menu = [&window](const char* title, std::initializer_list<const char*> items) {
        QMenu* added = window.menuBar()->addMenu(QString::fromUtf8(title));
        for (const char* item : items)
            added->addAction(QString::fromUtf8(item));
    };
    menu("ﾌｧｲﾙ(&F)",
         {"ｽﾃｰｼﾞｴﾃﾞｨﾀ(&E)", "ｽﾃｰｼﾞﾃﾞｰﾀを開く(&O)...", "ｽﾃｰｼﾞﾃﾞｰﾀの保存(&S)...", "終了(&X)"});
    menu("ｹﾞｰﾑ(&G)", {"ｽﾀｰﾄ(&S)", "ﾎﾟｰｽﾞ(&P)", "ｷﾞﾌﾞｱｯﾌﾟ(&O)"});
    menu("ﾍﾙﾌﾟ(&H)", {"ﾄﾋﾟｯｸの検索(&T)", "ﾊﾞｰｼﾞｮﾝ情報(&A)..."});
    window.statusBar()->showMessage(QStringLiteral("X=1,Y=1"));
    window.show();
    return app.exec();
}
