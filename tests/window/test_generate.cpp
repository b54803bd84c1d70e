// Stages made by the generator in the window: the game's random stage at a level chosen in its
// dialog, played through the usual banners to its own clear; and the editor's generator, whose
// stage is one edit to undo.
#include "core/randomstage.h"
#include "core/solver.h"
#include "support/editorwindow.h"
#include "support/modal.h"
#include "support/play.h"
#include "window/scorepanel.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QSpinBox>
#include <QtTest>

namespace {

// Answers the level dialog with that level; cancels it when level is empty.
void chooseLevel(const QString& level) {
    answerNextModal([level](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("ﾗﾝﾀﾞﾑｽﾃｰｼﾞ"));
        QCOMPARE(dialog->comboBoxItems(),
                 (QStringList{QStringLiteral("やさしい"), QStringLiteral("ふつう"),
                              QStringLiteral("むずかしい")}));
        if (level.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setTextValue(level);
        dialog->accept();
    });
}

// Answers the generator's dialog: its spin boxes in order (rows, columns, blocks, fewest, spare)
// and its two difficulty bounds; then answers the next dialog, if any, with then.
void askFor(const QList<int>& values, double lowest = 0, double highest = 0,
            const std::function<void(QWidget*)>& then = {}) {
    answerNextModal([values, lowest, highest, then](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("ｽﾃｰｼﾞの自動生成"));
        const QList<QSpinBox*> boxes = dialog->findChildren<QSpinBox*>();
        const QList<QDoubleSpinBox*> bounds = dialog->findChildren<QDoubleSpinBox*>();
        QCOMPARE(boxes.size(), values.size());
        QCOMPARE(bounds.size(), 2);
        for (int i = 0; i < values.size(); ++i)
            boxes[i]->setValue(values[i]);
        bounds[0]->setValue(lowest);
        bounds[1]->setValue(highest);
        dialog->accept();
        if (then)
            answerNextModal(then);
    });
}

// The key for a press of a solution: the directions down, up, left, right, then the hit.
Qt::Key keyOf(int press) {
    static_assert(quandor::DirDown == 0 && quandor::DirRight == 3 && quandor::KeyHit == 4);
    constexpr Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right,
                                Qt::Key_Space};
    return keys[press];
}

} // namespace

class TestGenerate : public QObject {
    Q_OBJECT

private slots:
    // The easy level: the stage the core makes from the seam's seed, announced without a number,
    // no ＳＴＡＧＥ caption; cleared with the solver's keys, it says so, shows the solution list
    // (two moves to spare) and ends the play with nothing reached.
    void randomStagePlayedToItsClear() {
        Play play;
        QVERIFY(play.w.mnuRandomStage->isEnabled());
        chooseLevel(QStringLiteral("やさしい"));
        play.w.mnuRandomStageClick();
        const auto made = quandor::makeRandomStage(quandor::RandomLevel::Easy, 1);
        QVERIFY(made && play.w.game().play());
        QCOMPARE(play.w.game().play()->stage(), *made);
        QCOMPARE(play.banners, QStringList{"ランダムステージスタート!!|1000"});
        QVERIFY(play.w.game().randomPlay());
        QVERIFY(!play.w.scorePanel().lblTitle1->isVisible());
        QVERIFY(!play.w.mnuRandomStage->isEnabled());
        QVERIFY(!play.w.mnuStart->isEnabled());

        const quandor::Solution solution = quandor::solveStage(*made);
        QCOMPARE(solution.hits.size(), std::size_t{2});
        bool listShown = false;
        answerNextModal([&listShown](QWidget* modal) {
            listShown = modal && modal->windowTitle() == QStringLiteral("解答リスト");
            if (modal)
                modal->close();
        });
        for (const quandor::SolutionHit& hit : solution.hits)
            for (int key : hit.keys)
                play.keys({keyOf(key)});
        QVERIFY(listShown);
        QCOMPARE(play.banners.last(), QStringLiteral("ステージクリア!!|700"));
        QCOMPARE(play.w.game().mode(), quandor::Mode::Idle);
        QCOMPARE(play.w.game().reachedStageNo(), 0);
        QVERIFY(play.w.mnuRandomStage->isEnabled());
    }

    // Cancelled, nothing starts; the level dialog is not offered in the editor.
    void randomStageCancelledOrRefused() {
        Play play;
        chooseLevel(QString());
        play.w.mnuRandomStageClick();
        QVERIFY(!play.w.game().play());
        QVERIFY(play.banners.isEmpty());

        Editor editor;
        QVERIFY(!editor.w.mnuRandomStage->isEnabled());
        editor.w.mnuRandomStageClick();
        QCOMPARE(editor.w.game().mode(), quandor::Mode::Editor);
    }

    // The stage asked for fills the editor as one edit: undo brings back the blank stage.
    void editorGeneratorFillsTheBoard() {
        Editor editor;
        QVERIFY(editor.w.mnuGenerateStage->isEnabled());
        const quandor::Stage blank = editor.w.stageEditor().stage();
        askFor({6, 7, 5, 2, 1});
        editor.w.mnuGenerateStageClick();
        const quandor::Stage& made = editor.w.stageEditor().stage();
        QCOMPARE(made.rows, 6);
        QCOMPARE(made.cols, 7);
        QCOMPARE(made.moveLimit, 3);
        QCOMPARE(quandor::stageProblem(made), std::nullopt);
        quandor::Stage within = made;
        within.moveLimit = 1;
        QVERIFY(!quandor::solveStage(within).solved());
        QCOMPARE(quandor::solveStage(made).hits.size(), std::size_t{2});
        QVERIFY(editor.w.stageEditor().unsaved());
        editor.w.mnuUndoClick();
        QCOMPARE(editor.w.stageEditor().stage(), blank);
        QVERIFY(!editor.w.stageEditor().canUndo());
    }

    // A lower bound above the upper one is refused with a warning, and the stage stays.
    void editorGeneratorRefusesAnEmptyRange() {
        Editor editor;
        const quandor::Stage blank = editor.w.stageEditor().stage();
        QString box;
        askFor({6, 7, 5, 2, 1}, 9, 4, [&box](QWidget* modal) {
            auto* message = qobject_cast<QMessageBox*>(modal);
            QVERIFY(message);
            box = message->windowTitle() + '|' + message->text();
            message->accept();
        });
        editor.w.mnuGenerateStageClick();
        QCOMPARE(box, QStringLiteral("警告|難易度の下限が上限を超えています。"));
        QCOMPARE(editor.w.stageEditor().stage(), blank);
    }
};

QTEST_MAIN(TestGenerate)
#include "test_generate.moc"
