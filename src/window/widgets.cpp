/*
 * Turns mouse input into signals for two hand-made widgets, a picture surface and a pair of
 * stepping arrows, and builds the panels, labels, buttons and message boxes around them. A press
 * on an arrow and each tick of its repeat timer go through the same step, which works from the
 * direction held at that moment. The builders give each new widget or button box a Qt parent,
 * which owns and deletes it, so callers hold plain pointers.
 */
#include "window/widgets.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <algorithm>
#include <utility>

// ---- PictureBox

PictureBox::PictureBox(QSize pictureSize, QWidget* parent)
    : QWidget(parent), image(pictureSize, QImage::Format_RGB32) {
    // A new QImage holds uninitialised memory, so without this the first paint could show stray
    // pixels.
    image.fill(Qt::black);
    resize(pictureSize);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The same rectangle serves as source and target, so widget and picture coordinates match and
    // mouse positions need no conversion.
    painter.drawImage(event->rect().topLeft(), image, event->rect());
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit mouseDown(event->button(), at.x(), at.y());
}

// The second press of a double click is a press like the first, and then a double click.
void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends this event in place of the second press, so without the call quick clicking would
    // lose every other mouseDown.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(event->position().toPoint().x(), event->position().toPoint().y());
}

// ---- UpDown

namespace {

// The longer first wait keeps a short click to one step. An arrow held for 650 ms steps at 0, 400,
// 500 and 600 ms.
constexpr int FirstRepeatMs = 400;
constexpr int RepeatMs = 100;

} // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    connect(&repeat, &QTimer::timeout, this, [this] {
        // The first timeout comes after the long wait; from here on the timer runs at the short
        // interval.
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
    // The lower half takes the odd pixel: a height of 25 gives 12 and 13, leaving no gap.
    return step > 0 ? QRect(0, 0, width(), half) : QRect(0, half, width(), height() - half);
}

void UpDown::stepOnce() {
    // At an end of the range the clamp undoes the step, so holding the up arrow at 999 emits
    // nothing.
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
        // At rest heldStep is 0, which matches neither arrow, so both are drawn raised.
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
    // Set before stepOnce(), which reads it.
    heldStep = arrowRect(1).contains(event->position().toPoint()) ? 1 : -1;
    stepOnce();
    // Also puts back the long first wait, since an earlier hold may have left the interval at
    // RepeatMs.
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
    // Uses triggered, not toggled: setChecked() emits only the latter, so flipping the mark back
    // doesn't call this handler again.
    QObject::connect(action, &QAction::triggered, context,
                     [action, handler = std::move(handler)](bool checked) {
                         action->setChecked(!checked);
                         handler();
                     });
}

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                 const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

QDialogButtonBox* okCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// ---- Building the window's parts

QFont pixelFace(const char* family, int pixelSize) {
    QFont font(QString::fromLatin1(family));
    // A size in pixels, unlike one in points, doesn't vary with the screen's dots per inch.
    font.setPixelSize(pixelSize);
    return font;
}

namespace {

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

QFrame* sunkenPanel(QWidget* parent, const QRect& geometry) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    panel->setGeometry(geometry);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::black);
    panel->setPalette(palette);
    // Without this a child widget leaves its background to its parent, and the black would not
    // show.
    panel->setAutoFillBackground(true);
    return panel;
}

QRect inside(const QFrame* panel, int left, int top, int width, int height) {
    // With a 2-pixel border, left 10 and top 5 become 12 and 7; the size stays as given.
    const int border = panel->frameWidth();
    return {left + border, top + border, width, height};
}

QLabel* textLabel(QWidget* parent, const QRect& geometry, const QString& text, const QFont& font,
                  const QColor& colour, Qt::Alignment alignment) {
    auto* result = new QLabel(text, parent);
    result->setGeometry(geometry);
    result->setFont(font);
    // The vertical place is fixed here, so callers pass only a horizontal alignment.
    result->setAlignment(alignment | Qt::AlignTop);
    setTextColour(result, colour);
    return result;
}

QPixmap windowPicture(const QString& name, const QWidget* shownOn) {
    QPixmap pixmap(QStringLiteral(":/pictures/") + name);
    // Read once: a picture already made doesn't follow the widget to a screen with another ratio.
    const qreal ratio = shownOn->devicePixelRatioF();
    if (ratio != 1) {
        pixmap =
            pixmap.scaled(pixmap.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // Keeps the size on screen: at ratio 2 a 16×16 picture becomes 32×32 pixels, still shown
        // as 16×16.
        pixmap.setDevicePixelRatio(ratio);
    }
    return pixmap;
}

QToolButton* toolButton(QWidget* parent, const QRect& geometry, const QString& pictureName) {
    auto* button = new QToolButton(parent);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    if (!pictureName.isEmpty()) {
        const QPixmap pixmap = windowPicture(pictureName, parent);
        button->setIcon(QIcon(pixmap)); // Qt greys the picture while the button is disabled
        // Icon sizes are in device-independent pixels, so the enlarged pixmap's raw size would be
        // too big at a zoom.
        button->setIconSize(pixmap.deviceIndependentSize().toSize());
    }
    return button;
}
