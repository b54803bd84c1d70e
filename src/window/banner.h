// The banner: one line of text with a drop shadow across the board, shown for a fixed time; and
// the pause label beneath the board panel. Both follow the board panel from outside it.
#pragma once

class QFont;
class QLabel;
class QString;
class QWidget;
class BoardView;
class Seam;

class Banner {
public:
    // The labels on client, the window's client area, which the board panel lies on; the banner
    // in bannerFace, the pause label in its italic.
    Banner(QWidget* client, const BoardView& board, Seam& seam, const QFont& bannerFace);

    QLabel* const lblPauseMsg;
    QLabel* const lblMessageB; // the shadow, and the plate of a text wider than the board
    QLabel* const lblMessageF;

    // Shows text, and the whole window as drawn, for ms milliseconds; the banner stays.
    void ShowBanner(const QString& text, int ms);
    void ClearBanner();
    // The pause label and the banner follow the board panel's size and visibility.
    void FollowBoard();
    // A play's banners take their full width; the editor, which shows none, leaves them none.
    void SetForPlay(bool play);

private:
    void Place(const QString& text);

    QWidget* const client;
    const BoardView& board;
    Seam& seam;
};
