// The play's buttons on the score panel: Start, Pause and Give up, which copy the enabled states
// of their menu items, and the pad of arrows and the hit, which act as the keys do. The window
// connects their clicks to its handlers.
#pragma once

class QFrame;
class QToolButton;
class QWidget;

class PlayButtons {
public:
    // On the score panel's frame, the pad shown.
    explicit PlayButtons(QFrame* scorePanel);

    QWidget* const pnlButton;
    QToolButton* const btnStart;
    QToolButton* const btnPause;
    QToolButton* const btnGiveUp;
    QWidget* const pnlPlay; // the pad
    QToolButton* const btnUp;
    QToolButton* const btnLeft;
    QToolButton* const btnRight;
    QToolButton* const btnDown;
    QToolButton* const btnHit;

    void Enable(bool start, bool pause, bool giveUp);
    void ShowPad(bool shown);
};
