// Small widgets the window is made of.
#pragma once

#include <QFont>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

class QAction;
class QDialog;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QToolButton;

// Shows a lasting picture from its top-left corner, clipped to the widget. Whoever draws into
// the picture calls update() for the part that changed.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    // The picture starts black, at its lasting size; the widget starts just as large.
    PictureBox(QSize pictureSize, QWidget* parent);
    QImage& picture() { return image; }

signals:
    // A mouse button went down at (x, y) of the picture.
    void mouseDown(Qt::MouseButton button, int x, int y);
    // The left button was double-clicked at (x, y), after the mouseDown of each of its presses.
    void doubleClicked(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage image;
};

// Two arrows that step a position within a range, without a text field. Holding an arrow
// repeats the step.
class UpDown : public QWidget {
    Q_OBJECT
public:
    static constexpr int Minimum = 0;
    static constexpr int Maximum = 999;

    explicit UpDown(QWidget* parent);
    int position() const { return current; }
    // Clamped to the range; emits nothing.
    void setPosition(int value);

signals:
    // The user moved the position by one; position() already holds the new value.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect arrowRect(int step) const;
    void stepOnce();

    int current = 0;
    int heldStep = 0; // +1 while the up arrow is held, -1 for the down arrow
    QTimer repeat;
};

// Connects a checkable action whose handler owns the check mark. Qt flips the mark on every
// trigger; it is flipped back first, so the handler sees the state the user acted on.
void connectOwnedCheck(QAction* action, QObject* context, std::function<void()> handler);

// A box with its text and an OK button, waited for.
void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                 const QString& text);
// The OK and キャンセル buttons of a dialog of the program's own, accepting and rejecting it.
QDialogButtonBox* okCancelButtons(QDialog& dialog);

// ---- Building the window's parts

// The face of the family at a size in pixels.
QFont pixelFace(const char* family, int pixelSize);
// A black panel with a 2-pixel sunken edge.
QFrame* sunkenPanel(QWidget* parent, const QRect& geometry);
// Places are given from the inside of a panel's border.
QRect inside(const QFrame* panel, int left, int top, int width, int height);
// A transparent label: only its letters are drawn.
QLabel* textLabel(QWidget* parent, const QRect& geometry, const QString& text, const QFont& font,
                  const QColor& colour, Qt::Alignment alignment);
// One of the window's pictures at the screen's pixels, each of its pixels a whole block of them:
// at a zoom, Qt would otherwise scale it up smoothly, blurring its edges.
QPixmap windowPicture(const QString& name, const QWidget* shownOn);
// A raised button that never takes the focus, so arrow keys and space stay with the game.
QToolButton* toolButton(QWidget* parent, const QRect& geometry, const QString& pictureName);
