// Answers a modal dialog from inside its own event loop, the way a user would.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

// Schedules answer to run once the event loop spins, which first happens inside the modal
// dialog's exec(); answer gets the modal widget (nullptr if none is shown) and must end it.
inline void answerNextModal(std::function<void(QWidget* modal)> answer) {
    QTimer::singleShot(0, qApp, [answer = std::move(answer)] {
        answer(QApplication::activeModalWidget());
    });
}
