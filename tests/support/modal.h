// Answers a modal dialog from inside its own event loop, the way a user would.
#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

// Schedules answer to run once the event loop spins, which first happens inside the modal
// dialog's exec(). answer gets the modal widget, active and ready for keys (nullptr if no modal
// widget is shown), and must end it.
inline void answerNextModal(std::function<void(QWidget* modal)> answer) {
    QTimer::singleShot(0, qApp, [answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !QTest::qWaitForWindowActive(modal))
            qWarning("the modal dialog did not become active");
        answer(modal);
    });
}
