// Small widgets the window is made of.
#pragma once

#include <QWidget>

// Shows a lasting picture from its top-left corner, clipped to the widget.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QSize pictureSize, QWidget* parent);
    QImage& picture();
};

// Two arrows that step a position within a range, without a text field.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent);
    int position() const;
    void setPosition(int value);
signals:
    void clicked();
};
