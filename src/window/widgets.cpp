#include "window/widgets.h"

#include <QAction>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <utility>

// ---- PictureBox

PictureBox::PictureBox(QSize pictureSize, QWidget* parent)
    : QWidget(parent), image(pictureSize, QImage::Format_RGB32) {
    image.fill(Qt::black);
    resize(pictureSize);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), image, event->rect());
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit mouseDown(event->button(), at.x(), at.y());
}

// The second press of a double click is a press like the first, and then a double click.
void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(event->position().toPoint().x(), event->position().toPoint().y());
}

// ---- UpDown

namespace {

constexpr int FirstRepeatMs = 400;
constexpr int RepeatMs = 100;

} // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    connect(&repeat, &QTimer::timeout, this, [this] {
        repeat.setInterval(RepeatMs);
        stepOnce();
    });
}

void UpDown::setPosition(int value) {
    current = std::clamp(value, Minimum, Maximum);
}

// The up arrow is the upper half, the down arrow the lower half.
QRect UpDown::arrowRect(int step) const {
    const int half = height() / 2;
    return step > 0 ? QRect(0, 0, width(), half) : QRect(0, half, width(), height() - half);
}

void UpDown::stepOnce() {
    const int before = current;
    setPosition(current + heldStep);
    if (current != before)
        emit clicked();
}

void UpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const int step : {1, -1}) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = arrowRect(step);
        option.state |= heldStep == step ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        option.rect = option.rect.adjusted(3, 2, -3, -2);
        style()->drawPrimitive(step > 0 ? QStyle::PE_IndicatorArrowUp
                                        : QStyle::PE_IndicatorArrowDown,
                               &option, &painter, this);
    }
}

void UpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    heldStep = arrowRect(1).contains(event->position().toPoint()) ? 1 : -1;
    stepOnce();
    repeat.start(FirstRepeatMs);
    update();
}

void UpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    heldStep = 0;
    repeat.stop();
    update();
}

// ---- Actions

void connectOwnedCheck(QAction* action, QObject* context, std::function<void()> handler) {
    QObject::connect(action, &QAction::triggered, context,
                     [action, handler = std::move(handler)](bool checked) {
                         action->setChecked(!checked);
                         handler();
                     });
}
