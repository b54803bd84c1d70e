#include "app/singleinstance.h"
#include "core/commandline.h"
#include "window/appicon.h"
#include "window/common.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The desktop's own scale factor, as the program found it: a zoom multiplies it, and a restart
// starts from it again.
std::optional<std::string> desktopScaleFactor() {
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    return factor ? std::optional<std::string>(factor) : std::nullopt;
}

// A relative name means the folder the program was started in, which the running copy that it
// may be handed to knows nothing of.
std::string absoluteStageFile(const std::string& stageFile) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(stageFile, error);
    return error ? stageFile : absolute.string();
}

struct Restart {
    int zoom = 0; // 0: the program ends instead
    std::string stageFile;
};

int run(int argc, char* argv[], Restart& restart) {
    QApplication app(argc, argv);
    // Qt has taken its own options out of argv: whatever is left is the program's.
    const quandor::CommandLine commandLine =
        quandor::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "quandor: %s\n%s\n", commandLine.error.c_str(),
                     quandor::CommandLineUsage);
        return 2;
    }
    const std::string stageFile =
        commandLine.stageFile.empty() ? std::string() : absoluteStageFile(commandLine.stageFile);

    if (commandLine.printLayout) {
        std::fputs(TfmMainQuandor().LayoutTable().toUtf8().constData(), stdout);
        return 0;
    }

    // A second copy opens no window: it shows the running one, hands it the stage file, and ends.
    SingleInstance instance(QString::fromUtf8(AppTitle));
    if (!instance.acquire()) {
        instance.activateRunningCopy(stageFile);
        return 0;
    }

    app.setWindowIcon(appIcon());
    InstallQtTranslations(); // the program runs without it, with Qt's own texts in English
    TfmMainQuandor window;
    window.ShowZoom(commandLine.zoom);
    if (!stageFile.empty())
        window.HandStageFile(stageFile);
    instance.showOnRequest(window,
                           [&window](const std::string& path) { window.HandStageFile(path); });
    QObject::connect(&window, &TfmMainQuandor::zoomChosen, &window, [&](int zoom) {
        restart = {zoom, window.NextStageFile()};
        QCoreApplication::quit();
    });
    window.show();
    return app.exec(); // the lock and the socket go with instance, before any restart
}

// Starts the program anew in this process, with the desktop's own scale factor back in place.
[[noreturn]] void restartProgram(const char* programName, const Restart& restart,
                                 const std::optional<std::string>& desktopFactor) {
    if (desktopFactor)
        setenv("QT_SCALE_FACTOR", desktopFactor->c_str(), 1);
    else
        unsetenv("QT_SCALE_FACTOR");
    const std::string zoom = std::to_string(restart.zoom);
    std::vector<const char*> args = {programName, "--zoom", zoom.c_str()};
    if (!restart.stageFile.empty()) {
        args.push_back("--");
        args.push_back(restart.stageFile.c_str());
    }
    args.push_back(nullptr);
    execv("/proc/self/exe", const_cast<char* const*>(args.data()));
    std::fprintf(stderr, "quandor: cannot start again: %s\n", std::strerror(errno));
    std::exit(1);
}

} // namespace

int main(int argc, char* argv[]) {
    // Qt reads its scale factor when the application is built, so the zoom is set before.
    const std::optional<std::string> desktopFactor = desktopScaleFactor();
    const int zoom = quandor::requestedZoom(std::vector<std::string>(argv + 1, argv + argc));
    if (zoom != 1)
        setenv("QT_SCALE_FACTOR", quandor::zoomedScaleFactor(desktopFactor, zoom).c_str(), 1);

    Restart restart;
    const int result = run(argc, argv, restart);
    if (restart.zoom != 0)
        restartProgram(argv[0], restart, desktopFactor);
    return result;
}
