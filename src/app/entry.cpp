#include "app/main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TfmMainQuandor window;
    window.show();
    return app.exec();
}
