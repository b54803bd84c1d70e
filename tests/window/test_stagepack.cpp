// Packs in the editor: a stage opened by its number, saved back in its place, inserted and
// appended, deleted; a three-stage pack made from nothing and played.
#include "core/stagefile.h"
#include "core/stageline.h"
#include "core/stagepack.h"
#include "support/boardtext.h"
#include "support/editorwindow.h"
#include "support/programstagefile.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <utility>

namespace {

using Lines = std::vector<std::string>;

// Three diamonds, none on the border, none in line; with the given move limit each stage differs.
std::string stageWith(int moveLimit, int rows = 16, int cols = 20) {
    return quandor::stageLine(
        {rows, cols, {0, 0}, moveLimit, 60, boardFrom({"", "..*", "", "....*", "", "", "...*"})});
}

Lines readPack(const QString& path) {
    Lines lines;
    if (!quandor::readStageFile(path.toStdString(), lines))
        return {};
    // The file's lines carry the record's unused cells; the stage's own line is their start.
    for (std::string& line : lines) {
        quandor::Stage stage;
        quandor::parseStageLine(line, stage);
        line = quandor::stageLine(stage);
    }
    return lines;
}

bool writePack(const QString& path, const Lines& lines) {
    const auto bytes = quandor::encodeStageFile(lines);
    QFile file(path);
    return bytes && file.open(QIODevice::WriteOnly) &&
           file.write(bytes->data(), static_cast<qint64>(bytes->size())) ==
               static_cast<qint64>(bytes->size());
}

// What the user saw and did in the dialogs of one command.
struct Answers {
    explicit Answers(QString file = {}, int row = 0, QString choice = {})
        : file(std::move(file)), row(row), choice(std::move(choice)) {}
    QString file;      // typed into a file dialog
    int row = 0;       // chosen in the stage chooser
    QString choice;    // the button clicked in a message box without OK
    QStringList rows;  // the chooser's rows, as it showed them
    QStringList boxes; // "caption|text"
};

void run(const std::function<void()>& command, Answers& a) {
    const ModalSequence answer([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            a.boxes << box->windowTitle() + '|' + box->text();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == a.choice)
                    button->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(a.file);
            static_cast<QDialog*>(dialog)->accept();
        } else if (auto* list = modal->findChild<QListWidget*>()) {
            for (int row = 0; row < list->count(); ++row)
                a.rows << list->item(row)->text();
            list->setCurrentRow(a.row);
            static_cast<QDialog*>(modal)->accept();
        }
    });
    command();
}

} // namespace

class TestStagePack : public QObject {
    Q_OBJECT

private slots:
    void openAnyStageAndSaveItBackInItsPlace();
    void insertAndAppend_data();
    void insertAndAppend();
    void aFullPackTakesNoMoreStages();
    void deleteAStage_data();
    void deleteAStage();
    void aPackChangedMeanwhileIsWrittenOverOnlyIfTheUserAgrees_data();
    void aPackChangedMeanwhileIsWrittenOverOnlyIfTheUserAgrees();
    void editsKeepStagesTheGameCannotPlayAndTheBytesAfterThem();
    void aThreeStagePackMadeFromNothingPlays();
};

void TestStagePack::openAnyStageAndSaveItBackInItsPlace() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.sdt"));
    QVERIFY(
        writePack(path, {stageWith(11), stageWith(12, 10, 12), "1620" + std::string(330, '9')}));
    Editor e;
    e.solverUndecided();
    QVERIFY(!e.w.mnuPackReplace->isEnabled());

    Answers open(path, 1);
    run([&] { e.w.mnuPackOpenClick(); }, open);
    QCOMPARE(open.rows,
             (QStringList{QStringLiteral("ステージ 1　16×20ﾏｽ　制限手数 11　制限時間 60"),
                          QStringLiteral("ステージ 2　10×12ﾏｽ　制限手数 12　制限時間 60"),
                          QStringLiteral("ステージ 3　形式に誤りがあります")}));
    QVERIFY(open.boxes.isEmpty());
    QCOMPARE(e.stage().moveLimit, 12);
    QCOMPARE(e.stage().cols, 12);
    QVERIFY(e.w.mnuPackReplace->isEnabled());

    e.w.SetLimit(quandor::EditKind::MoveLimit, 20);
    Answers none;
    run([&] { e.w.mnuPackReplaceClick(); }, none);
    QVERIFY(none.boxes.isEmpty());
    const Lines after = readPack(path);
    QCOMPARE(after.size(), std::size_t{3});
    QCOMPARE(after[0], stageWith(11));
    QCOMPARE(after[1], stageWith(20, 10, 12));
    // The edited stage as it was written.
    QCOMPARE(quandor::stageLine(e.stage()), stageWith(20, 10, 12));

    // Switching the editor off and on forgets the pack.
    e.w.mnuStageEdit->trigger();
    e.w.mnuStageEdit->trigger();
    QVERIFY(!e.w.mnuPackReplace->isEnabled());
}

void TestStagePack::insertAndAppend_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<Lines>("after");
    QTest::newRow("before the first") << 0 << Lines{stageWith(5), stageWith(1), stageWith(2)};
    QTest::newRow("before the second") << 1 << Lines{stageWith(1), stageWith(5), stageWith(2)};
    QTest::newRow("appended") << 2 << Lines{stageWith(1), stageWith(2), stageWith(5)};
}

void TestStagePack::insertAndAppend() {
    QFETCH(int, row);
    QFETCH(Lines, after);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.sdt"));
    QVERIFY(writePack(path, {stageWith(1), stageWith(2)}));
    Editor e;
    e.solverUndecided();
    e.show(stageWith(5));
    Answers insert(path, row);
    run([&] { e.w.mnuPackInsertClick(); }, insert);
    QCOMPARE(insert.rows.size(), 3);
    QCOMPARE(insert.rows.last(), QStringLiteral("（最後に追加）"));
    QCOMPARE(readPack(path), after);
    // The inserted stage is the one saved back in its place from now on.
    e.w.SetLimit(quandor::EditKind::MoveLimit, 9);
    Answers none;
    run([&] { e.w.mnuPackReplaceClick(); }, none);
    after[static_cast<std::size_t>(row)] = stageWith(9);
    QCOMPARE(readPack(path), after);
}

// Refused before the stage is chosen, and the pack stays as it was: one stage more would make a
// file that the game, the editor and the tool all refuse.
void TestStagePack::aFullPackTakesNoMoreStages() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.sdt"));
    const Lines full(quandor::MaxPackStages, stageWith(1));
    QVERIFY(writePack(path, full));
    Editor e;
    e.solverUndecided();
    e.show(stageWith(5));
    Answers insert(path, 0);
    run([&] { e.w.mnuPackInsertClick(); }, insert);
    QCOMPARE(insert.rows, QStringList());
    QCOMPARE(insert.boxes,
             QStringList{QStringLiteral("エラー|ステージパックに入るのは4096ステージまで"
                                        "なので、これ以上追加出来ません。")});
    QCOMPARE(QFileInfo(path).size(), qint64(quandor::MaxStageFileSize));
}

void TestStagePack::deleteAStage_data() {
    QTest::addColumn<Lines>("pack");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<Lines>("after");

    const Lines two{stageWith(1), stageWith(2)};
    const QString confirm = QStringLiteral("確認|ステージ 1 を削除しますか？");
    QTest::newRow("deleted") << two << 0 << "削除する" << QStringList{confirm}
                             << Lines{stageWith(2)};
    QTest::newRow("kept") << two << 0 << "やめる" << QStringList{confirm} << two;
    QTest::newRow("the only stage")
        << Lines{stageWith(1)} << 0 << "削除する"
        << QStringList{QStringLiteral("警告|ステージが１つしかないので削除出来ません。")}
        << Lines{stageWith(1)};
}

void TestStagePack::deleteAStage() {
    QFETCH(Lines, pack);
    QFETCH(int, row);
    QFETCH(QString, choice);
    QFETCH(QStringList, boxes);
    QFETCH(Lines, after);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.sdt"));
    QVERIFY(writePack(path, pack));
    Editor e;
    Answers erase(path, row, choice);
    run([&] { e.w.mnuPackDeleteClick(); }, erase);
    QCOMPARE(erase.boxes, boxes);
    QCOMPARE(readPack(path), after);
}

void TestStagePack::aPackChangedMeanwhileIsWrittenOverOnlyIfTheUserAgrees_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<Lines>("after");

    const Lines changed{stageWith(7), stageWith(1), stageWith(2), stageWith(3)};
    for (const char* choice : {"上書きする", "やめる"}) {
        const bool over = QString::fromUtf8(choice) == QStringLiteral("上書きする");
        QTest::addRow("saved back in its place, %s", choice)
            << "replace" << choice
            << (over ? Lines{stageWith(20), stageWith(1), stageWith(2), stageWith(3)} : changed);
        QTest::addRow("inserted, %s", choice)
            << "insert" << choice
            << (over ? Lines{stageWith(5), stageWith(1), stageWith(2), stageWith(3)} : changed);
        QTest::addRow("deleted, %s", choice)
            << "delete" << choice << (over ? Lines{stageWith(2), stageWith(3)} : changed);
    }
}

// Another program puts a stage first while the pack is open in the editor: stage 1 is now
// another. Before writing, the editor tells the user and writes over the change only if asked to.
void TestStagePack::aPackChangedMeanwhileIsWrittenOverOnlyIfTheUserAgrees() {
    QFETCH(QString, command);
    QFETCH(QString, choice);
    QFETCH(Lines, after);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.sdt"));
    QVERIFY(writePack(path, {stageWith(1), stageWith(2), stageWith(3)}));
    const auto changeIt = [&] {
        QVERIFY(writePack(path, {stageWith(7), stageWith(1), stageWith(2), stageWith(3)}));
    };
    Editor e;
    e.solverUndecided();
    e.show(stageWith(5));
    if (command == "replace") {
        Answers open(path, 0);
        run([&] { e.w.mnuPackOpenClick(); }, open);
        e.w.SetLimit(quandor::EditKind::MoveLimit, 20);
        changeIt();
    }

    QStringList boxes;
    const ModalSequence answer([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->windowTitle() + '|' + box->text();
            // The delete is confirmed; the question is what the row is about.
            const QString answer = box->text().endsWith(QStringLiteral("削除しますか？"))
                                       ? QStringLiteral("削除する")
                                       : choice;
            for (QAbstractButton* button : box->buttons())
                if (button->text() == answer)
                    button->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            static_cast<QDialog*>(dialog)->accept();
        } else if (auto* list = modal->findChild<QListWidget*>()) {
            changeIt();
            list->setCurrentRow(0);
            static_cast<QDialog*>(modal)->accept();
        }
    });
    if (command == "replace")
        e.w.mnuPackReplaceClick();
    else if (command == "insert")
        e.w.mnuPackInsertClick();
    else
        e.w.mnuPackDeleteClick();

    const QString changedBox =
        QStringLiteral(
            "確認|このファイルは、読み込んだ後に変更されています。\n%1\n上書きしますか？")
            .arg(path);
    QStringList expected{changedBox};
    if (command == "delete")
        expected.prepend(QStringLiteral("確認|ステージ 1 を削除しますか？"));
    QCOMPARE(boxes, expected);
    QCOMPARE(readPack(path), after);
}

// A stage with a move limit of 1000, which the game cannot play, and bytes after the last whole
// record: an edit of another stage keeps both as they were.
void TestStagePack::editsKeepStagesTheGameCannotPlayAndTheBytesAfterThem() {
    const auto recordOf = [](const std::string& line) {
        const auto record = quandor::lineToRecord(line);
        return std::string(record->begin(), record->end());
    };
    std::string unplayable = recordOf(stageWith(2));
    unplayable[4] = 0x03;
    unplayable[5] = static_cast<char>(0xE8);
    const std::string tail(44, 'T');
    const std::string bytes = recordOf(stageWith(1)) + unplayable + recordOf(stageWith(3)) + tail;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.sdt"));
    const auto contents = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) &&
                file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()));
    }
    Editor e;
    e.solverUndecided();
    e.show(stageWith(5));

    Answers insert(path, 0);
    run([&] { e.w.mnuPackInsertClick(); }, insert);
    QCOMPARE(insert.rows.value(1), QStringLiteral("ステージ 2　形式に誤りがあります"));
    QVERIFY(insert.boxes.isEmpty());
    QVERIFY(contents() == recordOf(stageWith(5)) + bytes);

    Answers erase(path, 3, QStringLiteral("削除する"));
    run([&] { e.w.mnuPackDeleteClick(); }, erase);
    QVERIFY(contents() == recordOf(stageWith(5)) + recordOf(stageWith(1)) + unplayable + tail);
}

// Three stages built in the editor and each appended to a new file; Start then plays them in
// order from the program's own stage file.
void TestStagePack::aThreeStagePackMadeFromNothingPlays() {
    const QString path = programStageFile();
    QFile::remove(path);
    Editor e;
    e.solverUndecided();
    for (const int limit : {3, 4, 5}) {
        e.show(stageWith(limit));
        Answers append(path, limit - 3);
        run([&] { e.w.mnuPackInsertClick(); }, append);
        QCOMPARE(append.rows.size(), limit - 2);
    }
    QCOMPARE(readPack(path), (Lines{stageWith(3), stageWith(4), stageWith(5)}));

    e.w.mnuStageEdit->trigger();
    e.w.mnuStartClick();
    QVERIFY(e.w.game().playing());
    QCOMPARE(e.w.game().stageList().size(), std::size_t{3});
    QCOMPARE(e.w.game().play()->stage().moveLimit, 3);
    e.w.mnuGiveUpClick();
    QFile::remove(path);
}

QTEST_MAIN(TestStagePack)
#include "test_stagepack.moc"
