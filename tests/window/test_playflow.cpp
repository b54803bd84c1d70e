// Start, Give up, Pause and Exit: the banners and waits of a play, the state of every command
// and panel element in each state of the window, and the question for the stage number.
#include "support/boardtext.h"
#include "support/fakeseam.h"
#include "support/modalsequence.h"
#include "support/programstagefile.h"
#include "support/reach.h"
#include "support/sevensegment.h"
#include "window/banner.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/playbuttons.h"
#include "window/scorepanel.h"
#include "window/widgets.h"

#include <QAction>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <sys/stat.h>

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Notes the banner text at every wait, so that the log reads "repaint", "banner <text>",
// "wait <ms>"; a shadow that differs from the front text is noted too.
void noteBanners(FakeSeam& seam, TfmMainQuandor& w) {
    seam.onWait = [&seam, &w](int) {
        QString note = QStringLiteral("banner ") + w.banner().lblMessageF->text();
        if (w.banner().lblMessageB->text() != w.banner().lblMessageF->text())
            note += QStringLiteral(" (shadow: %1)").arg(w.banner().lblMessageB->text());
        seam.log << note;
    };
}

bool shown(const TfmMainQuandor& w, const QWidget* widget) {
    return widget->isVisibleTo(&w);
}

// The names of the state elements that are on: enabled items and buttons, check marks (with
// "✓"), shown components, the running timer and whether a play runs.
QStringList stateOf(const TfmMainQuandor& w) {
    QStringList on;
    const auto add = [&on](bool isOn, const char* name) {
        if (isOn)
            on << QString::fromUtf8(name);
    };
    add(w.game().playing(), "playing");
    add(w.mnuStageEdit->isEnabled(), "mnuStageEdit");
    add(w.mnuStageEdit->isChecked(), "mnuStageEdit✓");
    add(w.mnuStageDataOpen->isEnabled(), "mnuStageDataOpen");
    add(w.mnuStageDataSave->isEnabled(), "mnuStageDataSave");
    add(w.mnuStart->isEnabled(), "mnuStart");
    add(w.playButtons().btnStart->isEnabled(), "btnStart");
    add(w.mnuPause->isEnabled(), "mnuPause");
    add(w.playButtons().btnPause->isEnabled(), "btnPause");
    add(w.mnuPause->isChecked(), "mnuPause✓");
    add(w.mnuGiveUp->isEnabled(), "mnuGiveUp");
    add(w.playButtons().btnGiveUp->isEnabled(), "btnGiveUp");
    add(w.mnuExit->isEnabled(), "mnuExit");
    add(w.mnuSearchforHelpOn->isEnabled(), "mnuSearchforHelpOn");
    add(w.mnuAbout->isEnabled(), "mnuAbout");
    add(shown(w, w.scorePanel().lblTitle1), "lblTitle1");
    add(shown(w, w.scorePanel().lblTitle2), "lblTitle2");
    add(shown(w, w.scorePanel().lblTitle3), "lblTitle3");
    add(shown(w, w.scorePanel().updSecond), "updSecond");
    add(shown(w, w.scorePanel().updCount), "updCount");
    add(shown(w, w.playButtons().pnlPlay), "pnlPlay");
    add(shown(w, w.boardView().pnlMain), "pnlMain");
    add(w.timSecond->isActive(), "timSecond");
    return on;
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

const QStringList Idle{"mnuStageEdit",       "mnuStart", "btnStart", "mnuExit",
                       "mnuSearchforHelpOn", "mnuAbout", "pnlMain"};
const QStringList Playing{
    "playing",  "mnuPause",  "btnPause",  "mnuGiveUp", "btnGiveUp", "mnuExit", "mnuSearchforHelpOn",
    "mnuAbout", "lblTitle1", "lblTitle2", "lblTitle3", "pnlPlay",   "pnlMain", "timSecond"};
const QStringList Paused{"playing",   "mnuPause",           "btnPause", "mnuPause✓",
                         "mnuExit",   "mnuSearchforHelpOn", "mnuAbout", "lblTitle1",
                         "lblTitle2", "lblTitle3",          "pnlPlay"};

const QStringList Editor{"mnuStageEdit", "mnuStageEdit✓", "mnuStageDataOpen", "mnuStageDataSave",
                         "mnuStart",     "btnStart",      "mnuExit",          "mnuSearchforHelpOn",
                         "mnuAbout",     "lblTitle2",     "lblTitle3",        "updSecond",
                         "updCount",     "pnlPlay",       "pnlMain"};
const QStringList TestPlay{"playing",   "mnuStageEdit✓", "mnuPause",  "btnPause",
                           "mnuGiveUp", "btnGiveUp",     "mnuExit",   "mnuSearchforHelpOn",
                           "mnuAbout",  "lblTitle2",     "lblTitle3", "pnlPlay",
                           "pnlMain",   "timSecond"};
const QStringList TestPlayPaused{
    "playing", "mnuStageEdit✓",      "mnuPause", "btnPause",  "mnuPause✓",
    "mnuExit", "mnuSearchforHelpOn", "mnuAbout", "lblTitle2", "lblTitle3",
    "pnlPlay"};

// In the editor: a stage that passes the checks before a test play.
void editPlayableStage(TfmMainQuandor& w) {
    w.ShowEditor(quandor::stageLine(
        {16, 20, {0, 0}, 5, 60, boardFrom({"", "", "", "", "", "...*.*", "", "....*"})}));
}

// The pixels of the three digits at (x, y) of the score picture.
QImage scoreDigits(TfmMainQuandor& w, int x, int y) {
    return w.scorePanel()
        .imgScore->picture()
        .copy(x, y, 32, 17)
        .convertToFormat(QImage::Format_RGB32);
}

// Where a label lies relative to the board's top-left cell.
QPoint onBoard(TfmMainQuandor& w, QWidget* label) {
    return label->mapTo(&w, QPoint(0, 0)) - w.boardView().imgMain->mapTo(&w, QPoint(0, 0));
}

// Starts the first stage, pauses, and hits the block in front of the player, noting the banners
// from the hit on.
void hitWhilePaused(FakeSeam& seam, TfmMainQuandor& w) {
    w.mnuStartClick();
    w.mnuPauseClick();
    noteBanners(seam, w);
    w.FormKeyDown(Qt::Key_Space);
}

const QString Cancel = QStringLiteral("<cancel>");

} // namespace

class TestPlayFlow : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(writeProgramStageFile({emptyStage(16, 20, 12, 30), emptyStage(16, 20, 10, 40),
                                       emptyStage(16, 20, 8, 50), emptyStage(16, 20, 6, 60)}));
    }
    void cleanup() { QFile::remove(programStageFile()); }

    void stageFileLiesBesideTheProgram() {
        FakeSeam seam;
        TfmMainQuandor w(seam);
        QCOMPARE(QFile::decodeName(w.StageFilePath().c_str()), programStageFile());
    }

    // A stage file handed over (on the command line, or by a later start) is read from the next
    // Start on, its stages from the first; a play that runs meanwhile goes on with its own stages.
    void handedStageFileIsPlayedFromTheNextStart() {
        QTemporaryDir dir;
        const std::string own =
            QFile::encodeName(dir.filePath(QStringLiteral("own.sdt"))).toStdString();
        {
            const auto bytes = quandor::encodeStageFile({emptyStage(5, 8, 7, 77)});
            QFile file(QString::fromStdString(own));
            QVERIFY(file.open(QIODevice::WriteOnly) &&
                    file.write(bytes->data(), qint64(bytes->size())));
        }
        FakeSeam seam;
        TfmMainQuandor w(seam);
        reachStage(w, 2, false); // two stages of the program's file cleared, the third on
        w.HandStageFile(own);
        QVERIFY(w.game().playing()); // the play goes on
        QCOMPARE(w.game().play()->stage().timeLimit, 999);
        QCOMPARE(w.NextStageFile(), own);
        QCOMPARE(QFile::decodeName(w.StageFilePath().c_str()), programStageFile());
        w.mnuGiveUpClick();

        w.mnuStartClick(); // asks no stage number: nothing of the new file has been reached
        QCOMPARE(w.StageFilePath(), own);
        QCOMPARE(w.game().reachedStageNo(), 0);
        QCOMPARE(w.game().stageNo(), 0);
        QCOMPARE(w.game().play()->stage().timeLimit, 77);
        QCOMPARE(w.game().stageList().size(), std::size_t(1));
        w.mnuGiveUpClick();
        w.mnuStartClick(); // and goes on reading it
        QCOMPARE(w.game().play()->stage().timeLimit, 77);
    }

    // A handed file that cannot be read, a named pipe among them, does not stay the stage file:
    // after its message, the file played before is Start's again, with the stages reached in it.
    void unreadableHandedFileGivesWayToTheOneBefore() {
        QTemporaryDir dir;
        const std::string pipe =
            QFile::encodeName(dir.filePath(QStringLiteral("pipe.sdt"))).toStdString();
        QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
        FakeSeam seam;
        TfmMainQuandor w(seam);
        reachStage(w, 2);
        w.HandStageFile(pipe);
        QStringList boxes;
        {
            const ModalSequence answers([&boxes](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                boxes << box->text();
                box->accept();
            });
            w.mnuStartClick();
        }
        QCOMPARE(boxes, QStringList({"ステージデータを読み込む事が出来ません。"}));
        QCOMPARE(QFile::decodeName(w.StageFilePath().c_str()), programStageFile());
        QCOMPARE(w.game().reachedStageNo(), 2);
    }

    void windowStartsIdle() {
        FakeSeam seam;
        TfmMainQuandor w(seam);
        QCOMPARE(sorted(stateOf(w)), sorted(Idle));
        QCOMPARE(w.banner().lblMessageF->width(), 450);
        QCOMPARE(w.banner().lblMessageB->width(), 450);
        QCOMPARE(w.windowTitle(), QStringLiteral("Quandor"));
        QVERIFY(!seam.log.contains(QStringLiteral("wait 500"))); // no give-up banner
    }

    // The first stage of the file starts at once with its banner, the clock after the banner.
    void firstStageHasNoBlankBanner() {
        FakeSeam seam;
        TfmMainQuandor w(seam);
        noteBanners(seam, w);
        seam.log.clear();
        w.mnuStartClick();
        QCOMPARE(seam.log, QStringList({"repaint", "banner ステージ 1 スタート!!", "wait 1000"}));
        QCOMPARE(w.game().stageNo(), 0);
        QCOMPARE(w.banner().lblMessageF->text(), QString());
        QCOMPARE(w.banner().lblMessageB->text(), QString());
        QCOMPARE(w.game().clockStart(), seam.clock);
        QCOMPARE(sorted(stateOf(w)), sorted(Playing));
    }

    // A later stage chosen at Start is announced like any stage but the first, and the score
    // panel shows its number, the zeroed counters and its limits.
    void chosenStageStartsWithBlankBanner() {
        FakeSeam seam;
        TfmMainQuandor w(seam);
        reachStage(w, 3);
        noteBanners(seam, w);
        seam.log.clear();
        ModalSequence answers([](QWidget* modal) {
            auto* dialog = qobject_cast<QInputDialog*>(modal);
            QVERIFY(dialog);
            dialog->setTextValue(QStringLiteral("3"));
            dialog->accept();
        });
        w.mnuStartClick();
        QCOMPARE(seam.log, QStringList({"beep", "repaint", "banner ", "wait 200", "repaint",
                                        "banner ステージ 3 スタート!!", "wait 1000"}));
        QCOMPARE(w.game().stageNo(), 2);
        using sevensegment::Blank;
        using sevensegment::digitsArea;
        QCOMPARE(scoreDigits(w, 110, 8), digitsArea({Blank, Blank, 3}));
        QCOMPARE(scoreDigits(w, 66, 30), digitsArea({Blank, Blank, 0}));
        QCOMPARE(scoreDigits(w, 110, 30), digitsArea({Blank, 5, 0}));
        QCOMPARE(scoreDigits(w, 66, 52), digitsArea({Blank, Blank, 0}));
        QCOMPARE(scoreDigits(w, 110, 52), digitsArea({Blank, Blank, 8}));
    }

    void giveUp_data() {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QStringList>("banners");
        QTest::newRow("during a play")
            << true << QStringList({"repaint", "banner ギブアップ!!", "wait 500"});
        QTest::newRow("while idle") << false << QStringList();
    }

    // Give up shows its banner only when the user ends a running play, and always returns to
    // the idle window with an empty full-size board.
    void giveUp() {
        QFETCH(bool, playing);
        QFETCH(QStringList, banners);
        FakeSeam seam;
        TfmMainQuandor w(seam);
        noteBanners(seam, w);
        if (playing)
            w.mnuStartClick();
        seam.log.clear();
        w.mnuGiveUpClick();
        QCOMPARE(seam.log, banners);
        QCOMPARE(sorted(stateOf(w)), sorted(Idle));
        QCOMPARE(w.banner().lblMessageF->text(), QString());
        QCOMPARE(w.banner().lblMessageB->text(), QString());
        QCOMPARE(w.stbPanel0->text(), QString());
        QCOMPARE(w.boardView().pnlMain->size(), QSize(484, 388));
    }

    void states_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<int>("bannerWidth");
        QTest::newRow("idle") << QStringList() << Idle << 450;
        QTest::newRow("playing") << QStringList{"start"} << Playing << 450;
        QTest::newRow("paused") << QStringList{"start", "pause"} << Paused << 450;
        QTest::newRow("resumed") << QStringList{"start", "pause", "pause"} << Playing << 450;
        QTest::newRow("editor") << QStringList{"editor"} << Editor << 0;
        QTest::newRow("test play") << QStringList{"editor", "stage", "start"} << TestPlay << 450;
        QTest::newRow("test play paused")
            << QStringList{"editor", "stage", "start", "pause"} << TestPlayPaused << 450;
        QTest::newRow("editor after a test play")
            << QStringList{"editor", "stage", "start", "give up"} << Editor << 0;
        QTest::newRow("idle after the editor") << QStringList{"editor", "editor"} << Idle << 0;
    }

    void states() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, on);
        QFETCH(int, bannerWidth);
        FakeSeam seam;
        TfmMainQuandor w(seam);
        for (const QString& step : steps) {
            if (step == QLatin1String("start"))
                w.mnuStartClick();
            else if (step == QLatin1String("pause"))
                w.mnuPauseClick();
            else if (step == QLatin1String("give up"))
                w.mnuGiveUpClick();
            else if (step == QLatin1String("editor"))
                w.mnuStageEditClick();
            else if (step == QLatin1String("stage"))
                editPlayableStage(w);
        }
        QCOMPARE(sorted(stateOf(w)), sorted(on));
        QCOMPARE(w.banner().lblMessageF->width(), bannerWidth);
        QCOMPARE(w.banner().lblMessageB->width(), bannerWidth);
    }

    // A test play has a banner of its own, no blank banner and no stage number.
    void testPlayStartsWithItsOwnBanner() {
        FakeSeam seam;
        TfmMainQuandor w(seam);
        w.mnuStageEditClick();
        editPlayableStage(w);
        noteBanners(seam, w);
        seam.log.clear();
        w.mnuStartClick();
        QCOMPARE(seam.log, QStringList({"repaint", "banner テストプレイスタート!!", "wait 1000"}));
        QImage black(32, 17, QImage::Format_RGB32);
        black.fill(Qt::black);
        QCOMPARE(scoreDigits(w, 110, 8), black);
    }

    // A stage file that cannot be read ends Start after its message, leaving "ＳＴＡＧＥ" shown.
    void unreadableFileLeavesStageLabel() {
        QVERIFY(QFile::remove(programStageFile()));
        FakeSeam seam;
        TfmMainQuandor w(seam);
        QStringList boxes;
        ModalSequence answers([&boxes](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        });
        seam.log.clear();
        w.mnuStartClick();
        QCOMPARE(boxes, QStringList({"エラー|ステージデータを読み込む事が出来ません。"}));
        QCOMPARE(seam.log, QStringList());
        QCOMPARE(sorted(stateOf(w)), sorted(Idle + QStringList{"lblTitle1"}));
    }

    void unparsableStage_data() {
        using Stages = std::vector<std::string>;
        QTest::addColumn<Stages>("stages");
        QTest::addColumn<int>("reached");
        QTest::addColumn<QString>("entry");
        QTest::newRow("empty file") << Stages{} << 0 << QString();
        QTest::newRow("number past the end")
            << Stages(2, emptyStage(16, 20, 10, 30)) << 3 << QStringLiteral("4");
        // Stepping off would leave a block behind that nobody can see.
        QTest::newRow("the player on a block")
            << Stages{quandor::stageLine({16, 20, {1, 1}, 10, 30, boardFrom({"", ".#"})})} << 0
            << QString();
    }

    // A stage that does not parse ends the play at once, through Give up but without its
    // banner.
    void unparsableStage() {
        QFETCH(std::vector<std::string>, stages);
        QFETCH(int, reached);
        QFETCH(QString, entry);
        QVERIFY(writeProgramStageFile(stages));
        FakeSeam seam;
        TfmMainQuandor w(seam);
        reachStage(w, reached);
        seam.log.clear();
        QStringList boxes;
        ModalSequence answers([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QInputDialog*>(modal)) {
                dialog->setTextValue(entry);
                dialog->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                box->accept();
            }
        });
        w.mnuStartClick();
        QCOMPARE(boxes, QStringList({"エラー|ステージデータの形式に誤りがあります。"}));
        QVERIFY(!seam.log.contains(QStringLiteral("repaint")));
        QCOMPARE(sorted(stateOf(w)), sorted(Idle));
    }

    // A hit made while paused that ends the play leaves the check mark and the hidden board;
    // the next Start shows the board, and Pause then resumes.
    void pauseMarkSurvivesPlayEndedWhilePaused() {
        // One move allowed, and the block below the player only flies: a dead end.
        QVERIFY(writeProgramStageFile(
            {quandor::stageLine({5, 8, {0, 0}, 1, 30, boardFrom({"", "#"})})}));
        FakeSeam seam;
        TfmMainQuandor w(seam);
        hitWhilePaused(seam, w);
        QVERIFY(seam.log.contains(QStringLiteral("banner 手詰まりです!!")));
        QVERIFY(!seam.log.contains(QStringLiteral("banner ギブアップ!!")));
        QStringList expected = Idle;
        expected.removeOne(QStringLiteral("pnlMain"));
        QCOMPARE(sorted(stateOf(w)), sorted(expected + QStringList{"mnuPause✓"}));
        QVERIFY(shown(w, w.banner().lblPauseMsg));

        w.mnuStartClick();
        QVERIFY(shown(w, w.boardView().pnlMain));
        QVERIFY(!shown(w, w.banner().lblPauseMsg)); // beside the small board now shown
        QVERIFY(w.mnuPause->isChecked());
        w.mnuPauseClick();
        QCOMPARE(sorted(stateOf(w)), sorted(Playing));
    }

    // A stage cleared by a hit made while paused starts the next one with the board shown, the
    // check mark still set and Give up still unavailable.
    void stageClearedWhilePausedStartsTheNext() {
        // The hit sends the diamond below the player down onto the block: three in row 3.
        const auto board = boardFrom({"", ".*", "", "..**", ".#"});
        QVERIFY(writeProgramStageFile(
            {quandor::stageLine({5, 8, {1, 0}, 1, 30, board}), emptyStage(16, 20, 10, 30)}));
        FakeSeam seam;
        TfmMainQuandor w(seam);
        hitWhilePaused(seam, w);
        QVERIFY(seam.log.contains(QStringLiteral("banner ステージ 2 スタート!!")));
        QCOMPARE(w.game().stageNo(), 1);
        QStringList expected = Paused;
        expected << QStringLiteral("pnlMain") << QStringLiteral("timSecond");
        QCOMPARE(sorted(stateOf(w)), sorted(expected));
    }

    void stageQuestion_data() {
        QTest::addColumn<int>("reached");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("startedStageNo"); // -1: no play
        QTest::newRow("wrong entries, then 4")
            << 3 << QStringList({"0", "5", "x1", "4 ", "", "4"})
            << QStringLiteral("ステージ番号を入力して下さい(1～4)") << 3;
        QTest::newRow("cancel") << 3 << QStringList({Cancel})
                                << QStringLiteral("ステージ番号を入力して下さい(1～4)") << -1;
        QTest::newRow("wrong entry, then cancel")
            << 1 << QStringList({"3", Cancel})
            << QStringLiteral("ステージ番号を入力して下さい(1～2)") << -1;
        QTest::newRow("range follows the stage reached")
            << 1 << QStringList({"+2"}) << QStringLiteral("ステージ番号を入力して下さい(1～2)")
            << 1;
    }

    // Every showing beeps first and shows the last entry, selected; a wrong entry only brings
    // the question back, and Cancel changes nothing.
    void stageQuestion() {
        QFETCH(int, reached);
        QFETCH(QStringList, entries);
        QFETCH(QString, prompt);
        QFETCH(int, startedStageNo);
        FakeSeam seam;
        TfmMainQuandor w(seam);
        reachStage(w, reached);
        const std::vector<std::string> untouched = w.game().stageList();
        seam.log.clear();

        // One line per showing: beeps so far, caption, prompt, buttons, length limit, whether
        // the text is selected, and the text.
        QStringList showings;
        ModalSequence answers([&](QWidget* modal) {
            auto* dialog = qobject_cast<QInputDialog*>(modal);
            if (!dialog)
                return;
            const auto* edit = dialog->findChild<QLineEdit*>();
            showings << QStringList{QString::number(seam.log.count(QStringLiteral("beep"))),
                                    dialog->windowTitle(),
                                    dialog->labelText(),
                                    dialog->okButtonText(),
                                    dialog->cancelButtonText(),
                                    QString::number(edit->maxLength()),
                                    edit->selectedText() == edit->text() ? "selected" : "",
                                    dialog->textValue()}
                            .join(QLatin1Char('|'));
            const QString entry = entries.value(showings.size() - 1, Cancel);
            if (entry == Cancel) {
                dialog->reject();
            } else {
                dialog->setTextValue(entry);
                dialog->accept();
            }
        });
        w.mnuStartClick();

        QStringList expected;
        for (int i = 0; i < entries.size(); ++i)
            expected << QStringLiteral("%1|ステージの選択|%2|OK|キャンセル|255|selected|%3")
                            .arg(i + 1)
                            .arg(prompt, i == 0 ? QStringLiteral("1") : entries[i - 1]);
        QCOMPARE(showings, expected);
        QCOMPARE(seam.log.count(QStringLiteral("beep")), entries.size());
        if (startedStageNo < 0) {
            QCOMPARE(sorted(stateOf(w)), sorted(Idle));
            QCOMPARE(w.game().stageList(), untouched);
        } else {
            QVERIFY(w.game().playing());
            QCOMPARE(w.game().stageNo(), startedStageNo);
        }
    }

    void bannerAndPauseLabelOnSmallBoards_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<bool>("fixedPlace");
        QTest::addColumn<bool>("pauseLabelInPlay");
        QTest::newRow("full board") << 16 << 20 << true << true;
        QTest::newRow("12 x 20: the board shows the fixed place") << 12 << 20 << true << true;
        QTest::newRow("16 x 19: the text fits at the fixed place") << 16 << 19 << true << false;
        QTest::newRow("5 x 20: too low") << 5 << 20 << false << false;
        QTest::newRow("5 x 7: too narrow") << 5 << 7 << false << false;
        QTest::newRow("1 x 1") << 1 << 1 << false << false;
    }

    // The banner crosses rows 6 and 7 wherever the board shows the whole text there. Elsewhere it
    // is centred on the cells shown, and a text wider than the board lies whole on a black plate
    // that reaches past the board. The pause label beside a small board shows only while the
    // board is hidden.
    void bannerAndPauseLabelOnSmallBoards() {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(bool, fixedPlace);
        QFETCH(bool, pauseLabelInPlay);
        QVERIFY(writeProgramStageFile({emptyStage(rows, cols, 10, 30)}));
        FakeSeam seam;
        TfmMainQuandor w(seam);
        const QRect board(0, 0, cols * CellSize, rows * CellSize);
        QList<bool> pauseLabel;
        // Where each banner with a text lies, and whether it has its plate, checked as it shows.
        const auto placedWell = [&] {
            const QRect front(onBoard(w, w.banner().lblMessageF), w.banner().lblMessageF->size());
            const int textWidth = w.banner().lblMessageF->fontMetrics().horizontalAdvance(
                w.banner().lblMessageF->text());
            QCOMPARE(QRect(onBoard(w, w.banner().lblMessageB), w.banner().lblMessageB->size()),
                     front.translated(1, 1));
            QCOMPARE(w.banner().lblMessageB->autoFillBackground(), textWidth > board.width());
            if (fixedPlace) {
                QCOMPARE(front, QRect(13, 167, 450, 24));
                return;
            }
            QVERIFY(front.width() > textWidth);
            QCOMPARE(front.top(), (board.height() - 24) / 2);
            // Centred on the board, unless that would put it past the window's left edge.
            const int onWindow = w.banner().lblMessageF->mapTo(w.client, QPoint(0, 0)).x();
            QVERIFY(onWindow == 0 || qAbs(front.center().x() - board.center().x()) <= 1);
            QVERIFY(w.client->rect().contains(w.banner().lblMessageF->geometry()));
        };
        QStringList texts;
        seam.onWait = [&](int) {
            texts << w.banner().lblMessageF->text();
            pauseLabel << shown(w, w.banner().lblPauseMsg);
            placedWell();
        };
        w.mnuStartClick();
        QCOMPARE(texts, QStringList({"ステージ 1 スタート!!"}));
        QCOMPARE(pauseLabel, QList<bool>({pauseLabelInPlay}));
        QCOMPARE(shown(w, w.banner().lblPauseMsg), pauseLabelInPlay);
        QVERIFY(!w.banner()
                     .lblMessageB->autoFillBackground()); // no empty plate once the banner is gone
        w.mnuPauseClick();
        QVERIFY(shown(w, w.banner().lblPauseMsg));
        QVERIFY(!shown(w, w.banner().lblMessageF)); // the banner goes with the board
        w.mnuPauseClick();
        QCOMPARE(shown(w, w.banner().lblPauseMsg), pauseLabelInPlay);
        QVERIFY(shown(w, w.banner().lblMessageF));
        w.mnuGiveUpClick(); // its banner, still on the stage's board
        QCOMPARE(texts.last(), QStringLiteral("ギブアップ!!"));
        QVERIFY(shown(w, w.banner().lblPauseMsg)); // beneath the full board again
    }

    void exitDuringPlayClosesAtOnce() {
        FakeSeam seam;
        TfmMainQuandor w(seam);
        w.show();
        w.mnuStartClick();
        w.mnuExitClick();
        QVERIFY(!w.isVisible());
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestPlayFlow)
#include "test_playflow.moc"
