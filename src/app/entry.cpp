#include "app/singleinstance.h"
#include "window/appicon.h"
#include "window/common.h"
#include "window/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    // A second copy opens no window: it shows the running one and ends.
    SingleInstance instance(QString::fromUtf8(AppTitle));
    if (!instance.acquire()) {
        instance.activateRunningCopy();
        return 0;
    }

    app.setWindowIcon(appIcon());
    InstallQtTranslations(); // the program runs without it, with Qt's own texts in English
    TfmMainQuandor window;
    instance.showOnRequest(window);
    window.show();
    return app.exec();
}
