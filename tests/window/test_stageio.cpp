// The window's files as the system sees them: nothing written but the stage files the user saves,
// the stage file beside a program whose folder name is not UTF-8, and saving where the user may
// not write.
#include "core/stagefile.h"
#include "core/stageline.h"
#include "support/fakeseam.h"
#include "support/modalsequence.h"
#include "window/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The child modes of this program: start and end; open and cancel both file dialogs and end;
// print the window's stage file path; save the stage below to a path, agreeing to write it in
// place when asked, and print the question asked as "caption|text" on a line of its own, then
// "saved" or the error box as "caption|text".
const char StartAndExit[] = "--start-and-exit";
const char UseDialogs[] = "--use-dialogs";
const char PrintStagePath[] = "--print-stage-path";
const char SaveTo[] = "--save-to";
const char* const ChildModes[] = {StartAndExit, UseDialogs, PrintStagePath, SaveTo};

const std::string Stage = quandor::stageLine({16, 20, {3, 2}, 5, 60, quandor::Board{}});

// Root may write anywhere, so the checks of permissions run as this user when the test is root.
constexpr uid_t Nobody = 65534;

uid_t childUser() {
    return geteuid() == 0 ? Nobody : geteuid();
}

// What a child run gave: whether it ran and ended well, and its output.
struct ChildRun {
    bool endedWell = false;
    QByteArray output;
    QByteArray errors;
};

// Runs a copy of this program in a child mode, as childUser().
ChildRun
runChild(const QString& program, const QStringList& args,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setChildProcessModifier([] {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0))
            _exit(111);
    });
    child.start(program, args);
    ChildRun run;
    run.endedWell = child.waitForFinished(30000) && child.exitStatus() == QProcess::NormalExit &&
                    child.exitCode() == 0;
    run.output = child.readAllStandardOutput();
    run.errors = child.errorString().toUtf8() + ": " + child.readAllStandardError();
    return run;
}

ino_t inodeOf(const QString& path) {
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int childMain(int argc, char* argv[]) {
    FakeSeam seam;
    TfmMainQuandor w(seam);
    w.show();
    if (qstrcmp(argv[1], StartAndExit) == 0)
        return 0;
    if (qstrcmp(argv[1], UseDialogs) == 0) {
        const ModalSequence cancel([](QWidget* modal) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        w.mnuStageEdit->trigger();
        w.mnuStageDataOpenClick();
        w.SaveDialog().exec();
        return 0;
    }
    if (qstrcmp(argv[1], PrintStagePath) == 0) {
        const std::string path = w.StageFilePath();
        std::fwrite(path.data(), 1, path.size(), stdout);
        return 0;
    }
    if (argc != 3)
        return 2;
    QString question;
    QString box;
    const ModalSequence answer([&](QWidget* modal) {
        auto* message = qobject_cast<QMessageBox*>(modal);
        if (!message)
            return;
        const QString text = message->windowTitle() + '|' + message->text();
        for (QAbstractButton* button : message->buttons()) {
            if (button->text() == QStringLiteral("書き換える")) {
                question = text + '\n';
                button->click();
                return;
            }
        }
        box = text;
    });
    const bool saved = w.SaveStageFile(QString::fromLocal8Bit(argv[2]), {Stage});
    std::fputs(qPrintable(question + (saved ? QStringLiteral("saved") : box)), stdout);
    return 0;
}

} // namespace

class TestStageIo : public QObject {
    Q_OBJECT

    // The children's user may not reach this program where it was built (in root's home, mode
    // 0700): they run a copy in a folder open to all.
    QTemporaryDir programFolder;
    QString childProgram;

private slots:
    void initTestCase() {
        const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::ExeOther;
        childProgram = programFolder.filePath(QStringLiteral("test_stageio"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), childProgram));
        QVERIFY(QFile::setPermissions(programFolder.path(), open));
        QVERIFY(QFile::setPermissions(childProgram, open));
    }

    void fileDialogsAreBuiltWhenFirstUsed() {
        FakeSeam seam;
        TfmMainQuandor w(seam);
        QVERIFY(w.findChildren<QFileDialog*>().isEmpty());
        const QFileDialog* built = &w.OpenDialog();
        QCOMPARE(built, w.dlgOpen);
        QCOMPARE(w.findChildren<QFileDialog*>().size(), 1);
    }

    // The list names the stage files' type, which a system without the package does not know.
    void fileDialogsNameTheStageFilesType() {
        QTemporaryDir dir;
        const QString stages = dir.filePath(QStringLiteral("mine.SDT"));
        {
            QFile file(stages);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(256, '\0')) == 256);
        }
        FakeSeam seam;
        TfmMainQuandor w(seam);
        for (QFileDialog* dialog : {&w.OpenDialog(), &w.SaveDialog()}) {
            dialog->setDirectory(dir.path());
            auto* model = dialog->findChild<QFileSystemModel*>();
            QVERIFY(model);
            QTRY_COMPARE(model->type(model->index(stages)),
                         QStringLiteral("Quandor ステージデータ"));
        }
    }

    // A run keeps nothing: with a home folder of its own, it leaves that folder empty, also after
    // the file dialogs have been shown.
    void aRunWritesNothing_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("start and exit") << StartAndExit;
        QTest::newRow("open and cancel both file dialogs") << UseDialogs;
    }
    void aRunWritesNothing() {
        QFETCH(QString, mode);
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.remove(QString::fromLatin1(variable));
        if (geteuid() == 0)
            QCOMPARE(chown(QFile::encodeName(home.path()).constData(), Nobody, gid_t(-1)), 0);

        const ChildRun run = runChild(childProgram, {mode}, environment);
        QVERIFY2(run.endedWell, run.errors.constData());

        QStringList written;
        QDirIterator entries(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            written << entries.next();
        QCOMPARE(written, QStringList());
    }

    // Start reads the file beside the program, also when the folder's name has bytes that are
    // not UTF-8: a copy of this program there, started through a link, names that folder.
    void stageFileLiesBesideAProgramInAFolderOfAnyName() {
        QTemporaryDir dir;
        const fs::path root = fs::canonical(dir.path().toStdString());
        const fs::path folder = root / "st\xff\xfe";
        fs::create_directory(folder);
        const fs::path program = folder / "quandor";
        fs::copy_file(QCoreApplication::applicationFilePath().toStdString(), program);
        fs::create_symlink(program, root / "link");
        fs::permissions(root,
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        // QTemporaryDir cannot name the folder to remove it.
        const auto removeFolder = qScopeGuard([&folder] { fs::remove_all(folder); });

        const ChildRun run =
            runChild(QString::fromStdString((root / "link").string()), {PrintStagePath});
        QVERIFY2(run.endedWell, run.errors.constData());
        QCOMPARE(run.output, QByteArray::fromStdString((folder / "quandor.sdt").string()));
    }

    // Over a file the user may write: by a new file renamed over it where the folder takes one,
    // in place where it does not once the user agrees, and not at all where the file itself is
    // closed to the user.
    void saveWherever_data() {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<QString>("outcome"); // "replaced", "in place", or the error box
        QTest::newRow("folder takes a new file") << true << true << "replaced";
        QTest::newRow("read-only folder") << false << true << "in place";
        QTest::newRow("read-only folder and file")
            << false << false
            << QStringLiteral("エラー|ステージデータを保存する事が出来ません。\n%1\n"
                              "書き込む権限がありません。");
    }
    void saveWherever() {
        QFETCH(bool, folderWritable);
        QFETCH(bool, fileWritable);
        QFETCH(QString, outcome);

        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("stages"));
        const QString path = folder + QStringLiteral("/stage.sdt");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray previous(512, 'U');
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(previous) == previous.size());
        }
        for (const QString& entry : {dir.path(), folder, path})
            QCOMPARE(chown(QFile::encodeName(entry).constData(), childUser(), gid_t(-1)), 0);
        QFile::Permissions folderMode = QFile::ReadOwner | QFile::ExeOwner;
        QFile::Permissions fileMode = QFile::ReadOwner;
        if (folderWritable)
            folderMode |= QFile::WriteOwner;
        if (fileWritable)
            fileMode |= QFile::WriteOwner;
        QVERIFY(QFile::setPermissions(folder, folderMode));
        QVERIFY(QFile::setPermissions(path, fileMode));
        // So that the folder can be removed when the test is not run by root.
        const auto reopen = qScopeGuard([&folder] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        const ino_t inode = inodeOf(path);

        const ChildRun run = runChild(childProgram, {SaveTo, path});
        QVERIFY2(run.endedWell, run.errors.constData());
        const QString answer = QString::fromUtf8(run.output);

        const QByteArray expected = QByteArray::fromStdString(*quandor::encodeStageFile({Stage}));
        const QString asked = QStringLiteral("確認|このフォルダには新しいファイルを作れないので、"
                                             "安全に保存する事が出来ません。\n%1\nファイルを直接"
                                             "書き換えますか？\n")
                                  .arg(path);
        if (outcome == "replaced" || outcome == "in place") {
            QCOMPARE(answer, (outcome == "in place" ? asked : QString()) + QStringLiteral("saved"));
            QCOMPARE(contentsOf(path), expected);
            QCOMPARE(inodeOf(path) == inode, outcome == "in place");
        } else {
            QCOMPARE(answer, outcome.arg(path));
            QCOMPARE(contentsOf(path), previous);
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"stage.sdt"});
    }

    // A pipe or a device chosen as the file to save stays what it is.
    void saveOverWhatIsNoFile() {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe.sdt"));
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        FakeSeam seam;
        TfmMainQuandor w(seam);
        QString box;
        const ModalSequence answer([&box](QWidget* modal) {
            if (auto* message = qobject_cast<QMessageBox*>(modal)) {
                box = message->text();
                message->accept();
            }
        });
        QVERIFY(!w.SaveStageFile(pipe, {Stage}));
        QCOMPARE(box, QStringLiteral("ステージデータを保存する事が出来ません。\n%1\n"
                                     "通常のファイルではありません。")
                          .arg(pipe));
        struct stat status {};
        QCOMPARE(stat(QFile::encodeName(pipe).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                 QStringList{"pipe.sdt"});
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc >= 2 && std::any_of(std::begin(ChildModes), std::end(ChildModes),
                                 [&](const char* mode) { return qstrcmp(argv[1], mode) == 0; }))
        return childMain(argc, argv);
    TestStageIo test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_stageio.moc"
