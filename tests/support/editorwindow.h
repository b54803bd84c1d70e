// The window with the editor switched on, and a user answering the dialogs it opens.
#pragma once

#include "core/stageline.h"
#include "support/fakeseam.h"
#include "support/modalsequence.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/scorepanel.h"
#include "window/widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <string>

// Runs action and answers every modal dialog it opens, in order, as a user would: a file dialog
// by typing file (cancelled when file is empty, or when the dialog does not take the name), a
// message box with OK, or else with its button captioned choice. Returns each message box as
// "caption|text". The check's progress dialog is only hidden, which does not stop the search.
inline QStringList answering(const std::function<void()>& action, const QString& file = {},
                             const QString& choice = {}) {
    QStringList boxes;
    const ModalSequence answer([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->windowTitle() + '|' + box->text();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            for (QAbstractButton* button : box->buttons())
                if (!choice.isEmpty() && button->text() == choice)
                    button->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !file.isEmpty()) {
            // Typed into the focused name box, which drops the file the dialog had selected.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setFocus();
            name->setText(file);
            static_cast<QDialog*>(dialog)->accept(); // public there, QFileDialog's own runs
        }
    });
    action();
    return boxes;
}

// The window as the program starts it, shown, with the editor switched on through its menu item.
struct Editor {
    FakeSeam seam;
    TfmMainQuandor w{seam};

    Editor() {
        w.show();
        w.mnuStageEdit->trigger();
    }

    // Puts a stage into the editor the way Open does.
    void show(const std::string& line) { w.ShowEditor(line); }

    // A 16 x 20 stage with the player at the top-left corner, as if edited: shown even where the
    // player stands on a block, once the message of such a stage is answered.
    void put(const quandor::Board& board, int moveLimit = 0, int timeLimit = 0) {
        answering([&] {
            show(quandor::stageLine(
                {quandor::MaxRows, quandor::MaxCols, {0, 0}, moveLimit, timeLimit, board}));
        });
    }

    const quandor::Stage& stage() const { return w.stageEditor().stage(); }

    // Save's glance at the stage searches as long as it takes, so that a slow build or a loaded
    // machine does not leave it undecided.
    void solverUnhurried() {
        seam.onSolve = [](const quandor::Stage& stage, const quandor::SolveBudget& budget) {
            quandor::SolveBudget unhurried = budget;
            unhurried.maxSeconds = 0;
            return quandor::solveStage(stage, unhurried);
        };
    }

    // Save's glance at the stage finds out nothing in its time.
    void solverUndecided() {
        seam.onSolve = [](const quandor::Stage&, const quandor::SolveBudget&) {
            quandor::Solution solution;
            solution.verdict = quandor::Verdict::Undecided;
            return solution;
        };
    }

    void click(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(w.boardView().imgMain, button, {},
                          QPoint(column * CellSize + 11, row * CellSize + 13));
    }

    void keys(Qt::Key key, int times) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&w, key);
    }

    QImage cellPicture(int column, int row) const {
        return w.boardView().imgMain->picture().copy(column * CellSize, row * CellSize, CellSize,
                                                     CellSize);
    }

    // A cell drawn as value on its own, in the bottom-right corner of the picture.
    QImage drawnAlone(int value) {
        constexpr int column = quandor::MaxCols - 1;
        constexpr int row = quandor::MaxRows - 1;
        if (value == quandor::CellEmpty)
            w.boardView().EraseTile(column, row);
        else
            w.boardView().DrawTile(column, row,
                                   value == quandor::CellBlock ? SprBlock : SprDiamond);
        return cellPicture(column, row);
    }

    // True when the score picture shows n at (x, y): drawing it there again changes nothing.
    bool showsNumber(int x, int y, int n) {
        const QImage before = w.scorePanel().imgScore->picture().copy();
        w.scorePanel().DrawNumber(x, y, n);
        return w.scorePanel().imgScore->picture() == before;
    }
};
