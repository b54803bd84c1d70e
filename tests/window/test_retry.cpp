// Retry: Ctrl+R starts the stage on the board, or the one that just ended, again from its start,
// with the banners and the clock of a start and no question; it is there only where there is a
// stage to try again.
#include "support/boardtext.h"
#include "support/modalsequence.h"
#include "support/play.h"
#include "support/programstagefile.h"
#include "window/scorepanel.h"

#include <QAction>
#include <QTimer>

namespace {

// Space sends the diamond below the player down into a line of three: cleared. Left, then Space,
// breaks the block beside him instead: with a move limit of 1, a dead end.
std::string clearOrDeadEnd(int moveLimit) {
    return stage(5, 8, {1, 0}, moveLimit, boardFrom({"#", ".*", "", "..**", ".#"}));
}

const std::vector<std::string> ThreeStages(3, clearOrDeadEnd(1));

// In the editor: a stage that passes the checks before a test play.
void editPlayableStage(TfmMainQuandor& w) {
    w.ShowEditor(quandor::stageLine(
        {16, 20, {0, 0}, 5, 60, boardFrom({"", "", "", "", "", "...*.*", "", "....*"})}));
}

void pressRetry(Play& play) {
    QVERIFY(QTest::qWaitForWindowActive(&play.w));
    QTest::keyClick(&play.w, Qt::Key_R, Qt::ControlModifier);
}

// The stage as its line gives it, and the window's play is at its start.
void verifyAtStart(const TfmMainQuandor& w, const std::string& line) {
    quandor::Stage fresh;
    QVERIFY(quandor::parseStageLine(line, fresh));
    const quandor::Play& play = *w.game().play();
    QCOMPARE(play.stage().board, fresh.board);
    QCOMPARE(play.player(), fresh.player);
    QCOMPARE(play.direction(), quandor::DirDown);
    QCOMPARE(play.moveCount(), 0);
    QVERIFY(w.SolutionList().isEmpty());
    QVERIFY(w.game().playing());
    QVERIFY(w.timSecond->isActive());
    QVERIFY(!w.mnuStart->isEnabled());
    QVERIFY(w.mnuGiveUp->isEnabled());
}

} // namespace

class TestRetry : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QFile::remove(programStageFile()); }

    void afterThePlayEnded_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("banner");
        QTest::newRow("given up") << "give up"
                                  << "ギブアップ!!|500";
        QTest::newRow("dead end") << "dead end"
                                  << "手詰まりです!!|500";
        QTest::newRow("time over") << "time over"
                                   << "タイムオーバーです!!|500";
    }

    // Stage 2 ended: Retry starts it again with the blank banner and its start banner, asks
    // nothing although a stage was reached, and the clock counts from the end of the banner.
    void afterThePlayEnded() {
        QFETCH(QString, ending);
        QFETCH(QString, banner);
        Play play(ThreeStages);
        play.keys({Qt::Key_Space});
        QCOMPARE(play.w.game().stageNo(), 1);
        if (ending == QLatin1String("give up")) {
            play.w.mnuGiveUpClick();
        } else if (ending == QLatin1String("dead end")) {
            play.keys({Qt::Key_Left, Qt::Key_Space});
        } else {
            play.seam.clock += 999'000; // the fixture's time limit
            play.w.timSecondTimer();
        }
        QCOMPARE(play.banners.last(), banner);
        QVERIFY(!play.w.game().playing());
        QVERIFY(play.w.mnuRetry->isEnabled());

        play.banners.clear();
        play.seam.log.clear();
        QStringList questions;
        ModalSequence answers([&questions](QWidget* modal) { questions << modal->windowTitle(); });
        pressRetry(play);
        QCOMPARE(questions, QStringList());
        QVERIFY(!play.seam.log.contains(QStringLiteral("beep")));
        QCOMPARE(play.banners, QStringList({"ステージ 2 スタート!!|1000"}));
        const qsizetype blank = play.seam.log.indexOf(QStringLiteral("wait 200"));
        QVERIFY(blank >= 0 && blank < play.seam.log.indexOf(QStringLiteral("wait 1000")));
        QCOMPARE(play.w.game().stageNo(), 1);
        QCOMPARE(play.w.game().clockStart(), play.seam.clock);
        QCOMPARE(play.w.game().elapsed(), 0);
        verifyAtStart(play.w, ThreeStages[1]);
        QVERIFY(play.w.scorePanel().lblTitle1->isVisible());
    }

    // During a play Retry throws away the moves and the time so far, with no give-up banner.
    void duringAPlay() {
        const std::string line = clearOrDeadEnd(3);
        Play play({line});
        play.keys({Qt::Key_Left, Qt::Key_Space, Qt::Key_Right}); // a break, then a step
        QCOMPARE(play.w.game().play()->moveCount(), 1);
        play.seam.clock += 5'000;
        play.w.timSecondTimer();
        QCOMPARE(play.w.game().elapsed(), 5);

        pressRetry(play);
        QCOMPARE(play.banners, QStringList({"ステージ 1 スタート!!|1000"}));
        QCOMPARE(play.w.game().clockStart(), play.seam.clock);
        QCOMPARE(play.w.game().elapsed(), 0);
        verifyAtStart(play.w, line);
    }

    // In the editor, Retry plays the test play again, during it and after it ended.
    void testPlay() {
        Play play;
        play.w.mnuStageEditClick();
        editPlayableStage(play.w);
        play.w.mnuStartClick();
        const std::string tested = play.w.game().stageList().front();
        play.banners.clear();
        play.keys({Qt::Key_Right});
        pressRetry(play);
        play.w.mnuGiveUpClick();
        QVERIFY(play.w.mnuStageEdit->isChecked());
        pressRetry(play);
        QCOMPARE(play.banners, QStringList({"テストプレイスタート!!|1000", "ギブアップ!!|500",
                                            "テストプレイスタート!!|1000"}));
        verifyAtStart(play.w, tested);
        QCOMPARE(play.w.game().stageList(), std::vector<std::string>{tested});
    }

    void enabledWhereThereIsAStage_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("hint");
        QTest::newRow("idle") << QStringList() << false << false;
        QTest::newRow("playing") << QStringList{"start"} << true << true;
        QTest::newRow("paused") << QStringList{"start", "pause"} << false << false;
        QTest::newRow("resumed") << QStringList{"start", "pause", "pause"} << true << true;
        QTest::newRow("given up") << QStringList{"start", "give up"} << true << false;
        QTest::newRow("dead end while paused")
            << QStringList{"start", "pause", "left", "space"} << true << false;
        QTest::newRow("every stage cleared")
            << QStringList{"start", "space", "space", "space"} << false << false;
        QTest::newRow("a Start that cannot read the stage file")
            << QStringList{"start", "give up", "no file", "start"} << false << false;
        QTest::newRow("into the editor")
            << QStringList{"start", "give up", "editor"} << false << false;
        QTest::newRow("test play") << QStringList{"editor", "stage", "start"} << true << true;
        QTest::newRow("editor after a test play")
            << QStringList{"editor", "stage", "start", "give up"} << true << false;
        QTest::newRow("out of the editor")
            << QStringList{"editor", "stage", "start", "give up", "editor"} << false << false;
    }

    // Retry and Hint follow the state of the play, their menu items being the only state.
    void enabledWhereThereIsAStage() {
        QFETCH(QStringList, steps);
        QFETCH(bool, retry);
        QFETCH(bool, hint);
        QVERIFY(writeProgramStageFile(ThreeStages));
        Play play;
        ModalSequence errors([](QWidget*) {}); // the unreadable stage file's message
        for (const QString& step : steps) {
            if (step == QLatin1String("start"))
                play.w.mnuStartClick();
            else if (step == QLatin1String("pause"))
                play.w.mnuPauseClick();
            else if (step == QLatin1String("give up"))
                play.w.mnuGiveUpClick();
            else if (step == QLatin1String("editor"))
                play.w.mnuStageEditClick();
            else if (step == QLatin1String("stage"))
                editPlayableStage(play.w);
            else if (step == QLatin1String("no file"))
                QVERIFY(QFile::remove(programStageFile()));
            else if (step == QLatin1String("left"))
                play.keys({Qt::Key_Left});
            else if (step == QLatin1String("space"))
                play.keys({Qt::Key_Space});
        }
        QCOMPARE(play.w.mnuRetry->isEnabled(), retry);
        QCOMPARE(play.w.mnuHint->isEnabled(), hint);
    }
};

QTEST_MAIN(TestRetry)
#include "test_retry.moc"
