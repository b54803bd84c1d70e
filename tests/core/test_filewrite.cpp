// Writing a file whole or not at all: what is left where a write fails, the target's mode and its
// links kept, what is no file refused; and the write in place that puts the old bytes back.
#include "core/filewrite.h"
#include "support/filesizelimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

using namespace quandor;
namespace fs = std::filesystem;

namespace {

QByteArray contentsOf(const fs::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const fs::path& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path.string()));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

ino_t inodeOf(const fs::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

const std::string NewBytes(600, 'n');
const QByteArray OldBytes(300, 'o');

} // namespace

class TestFileWrite : public QObject {
    Q_OBJECT

private slots:
    // A new file, a file written over with its mode kept, and files reached through links: the
    // link stays a link, also one whose target is not there yet.
    void writesWhereThePathLeads() {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        QCOMPARE(writeFile((folder / "new.sdt").string(), NewBytes).status, WriteStatus::Written);
        QCOMPARE(contentsOf(folder / "new.sdt"), QByteArray::fromStdString(NewBytes));

        for (const auto mode : {fs::perms(0600), fs::perms(0640)}) {
            const fs::path old = folder / "old.sdt";
            put(old, OldBytes);
            fs::permissions(old, mode);
            QCOMPARE(writeFile(old.string(), NewBytes).status, WriteStatus::Written);
            QCOMPARE(contentsOf(old), QByteArray::fromStdString(NewBytes));
            QCOMPARE(fs::status(old).permissions(), mode);
            fs::remove(old);
        }

        fs::create_symlink("target.sdt", folder / "link.sdt");
        QCOMPARE(writeFile((folder / "link.sdt").string(), NewBytes).status, WriteStatus::Written);
        QVERIFY(fs::is_symlink(fs::symlink_status(folder / "link.sdt")));
        QCOMPARE(contentsOf(folder / "target.sdt"), QByteArray::fromStdString(NewBytes));
        put(folder / "target.sdt", OldBytes);
        QCOMPARE(writeFile((folder / "link.sdt").string(), "x").status, WriteStatus::Written);
        QVERIFY(fs::is_symlink(fs::symlink_status(folder / "link.sdt")));
        QCOMPARE(contentsOf(folder / "target.sdt"), QByteArray("x"));
        QCOMPARE(entriesIn(folder), std::size_t(3));
    }

    // A folder, a pipe: refused untouched, by either writer.
    void refusesWhatIsNoFile() {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        const fs::path pipe = folder / "pipe.sdt";
        QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
        fs::create_directory(folder / "dir.sdt");
        for (const fs::path& path : {pipe, folder / "dir.sdt"}) {
            QCOMPARE(writeFile(path.string(), NewBytes).status, WriteStatus::NotAFile);
            QCOMPARE(writeFileInPlace(path.string(), NewBytes).status, WriteStatus::NotAFile);
        }
        QVERIFY(fs::is_fifo(pipe));
        QCOMPARE(entriesIn(folder), std::size_t(2));
    }

    // A write cut short by a file-size limit: the program lives on, the file is as it was and
    // nothing is left beside it; a missing folder is told apart.
    void aFailedWriteLeavesWhatWasThere() {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        const fs::path path = folder / "stage.sdt";
        put(path, OldBytes);
        FileWrite write;
        {
            const FileSizeLimit limit(100);
            write = writeFile(path.string(), NewBytes);
        }
        QCOMPARE(write.status, WriteStatus::Failed);
        QCOMPARE(write.error, EFBIG);
        QCOMPARE(contentsOf(path), OldBytes);
        QCOMPARE(entriesIn(folder), std::size_t(1));

        write = writeFile((folder / "missing" / "stage.sdt").string(), NewBytes);
        QCOMPARE(write.status, WriteStatus::Failed);
        QCOMPARE(write.error, ENOENT);
    }

    // Several files, all or none: whichever cannot be written, each keeps what it held and nothing
    // is left beside them; the failure names its file.
    void severalFilesAllOrNone_data() {
        QTest::addColumn<rlim_t>("sizeLimit");
        QTest::addColumn<bool>("secondIsAFolder");
        QTest::addColumn<int>("status"); // -1: both written
        QTest::addColumn<int>("failed");
        QTest::newRow("both written") << RLIM_INFINITY << false << -1 << 2;
        QTest::newRow("the first too large")
            << rlim_t(100) << false << int(WriteStatus::Failed) << 0;
        QTest::newRow("the second too large")
            << rlim_t(400) << false << int(WriteStatus::Failed) << 1;
        QTest::newRow("the second a folder")
            << RLIM_INFINITY << true << int(WriteStatus::NotAFile) << 1;
    }
    void severalFilesAllOrNone() {
        QFETCH(rlim_t, sizeLimit);
        QFETCH(bool, secondIsAFolder);
        QFETCH(int, status);
        QFETCH(int, failed);
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        const fs::path first = folder / "pack.sdt";
        const fs::path second = folder / "pack.hints";
        put(first, OldBytes);
        if (secondIsAFolder)
            fs::create_directory(second);
        else
            put(second, OldBytes);
        const std::string firstBytes(200, 'f');
        FilesWrite write;
        {
            const FileSizeLimit limit(sizeLimit);
            write = writeFiles({{first.string(), firstBytes}, {second.string(), NewBytes}});
        }
        QCOMPARE(write.failed, std::size_t(failed));
        if (status < 0) {
            QCOMPARE(write.write.status, WriteStatus::Written);
            QCOMPARE(contentsOf(first), QByteArray::fromStdString(firstBytes));
            QCOMPARE(contentsOf(second), QByteArray::fromStdString(NewBytes));
        } else {
            QCOMPARE(int(write.write.status), status);
            QCOMPARE(contentsOf(first), OldBytes);
            if (secondIsAFolder)
                QVERIFY(fs::is_directory(second));
            else
                QCOMPARE(contentsOf(second), OldBytes);
        }
        QCOMPARE(entriesIn(folder), std::size_t(2));
    }

    // In place: the same file, shorter or longer; cut short, the old bytes are put back.
    void inPlaceKeepsTheFileAndPutsTheOldBytesBack() {
        QTemporaryDir dir;
        const fs::path path = fs::path(dir.path().toStdString()) / "stage.sdt";
        put(path, OldBytes);
        const ino_t inode = inodeOf(path);
        QCOMPARE(writeFileInPlace(path.string(), "short").status, WriteStatus::Written);
        QCOMPARE(contentsOf(path), QByteArray("short"));
        put(path, OldBytes);
        QCOMPARE(writeFileInPlace(path.string(), NewBytes).status, WriteStatus::Written);
        QCOMPARE(contentsOf(path), QByteArray::fromStdString(NewBytes));
        QCOMPARE(inodeOf(path), inode);

        put(path, OldBytes);
        FileWrite write;
        {
            const FileSizeLimit limit(OldBytes.size() + 10);
            write = writeFileInPlace(path.string(), NewBytes);
        }
        QCOMPARE(write.status, WriteStatus::Failed);
        QCOMPARE(write.error, EFBIG);
        QVERIFY(write.restored);
        QCOMPARE(contentsOf(path), OldBytes);
    }
};

QTEST_APPLESS_MAIN(TestFileWrite)
#include "test_filewrite.moc"
