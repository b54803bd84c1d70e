// Answers every modal dialog that opens while it lives, one after another, the way a user would:
// for a question asked again and again, or a box that follows a dialog.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

class ModalSequence {
public:
    // answer gets each newly shown modal widget once and ends it (accept, reject); a dialog it
    // leaves open, for instance after a failed check, is rejected so that the test goes on.
    explicit ModalSequence(std::function<void(QWidget* modal)> answer) : answer(std::move(answer)) {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            QWidget* modal = dialogToAnswer();
            if (!modal || modal == answered)
                return;
            answered = modal;
            this->answer(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
                dialog->reject();
        });
        poll.start(5);
    }

private:
    // The active modal dialog, or else the solver's progress dialog, which holds the window's
    // input without being modal.
    static QWidget* dialogToAnswer() {
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal->isVisible() ? modal : nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(window) && window->isVisible())
                return window;
        return nullptr;
    }

    std::function<void(QWidget*)> answer;
    QPointer<QWidget> answered; // cleared when that dialog is destroyed
    QTimer poll;
};
