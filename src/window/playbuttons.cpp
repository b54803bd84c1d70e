// The play's buttons, at their places on the score panel.
#include "window/playbuttons.h"

#include "window/widgets.h"

#include <QFrame>
#include <QToolButton>

namespace {

// Builds two panels on the score panel, one for the command buttons and one for the pad, and
// switches them afterwards: the commands button by button, the pad as a whole.
QWidget* buttonPanel(QWidget* scorePanel, const QRect& place) {
    auto* panel = new QWidget(scorePanel);
    panel->setGeometry(place);
    return panel;
}

// Hands back the button it was given, so that the hint can be set inside the constructor's
// initializer list, where the const pointers get their only value.
QToolButton* hinted(QToolButton* button, const QString& hint) {
    button->setToolTip(hint);
    return button;
}

QToolButton* captioned(QToolButton* button, const QString& caption) {
    button->setText(caption);
    return button;
}

} // namespace

// Members are initialized in the order the class declares them, so each panel must stay declared
// before the buttons placed on it. The panels meet without overlap: the pad starts at 161 and is
// 190 high, ending at 351 where the command strip begins.
PlayButtons::PlayButtons(QFrame* scorePanel)
    : pnlButton(buttonPanel(scorePanel, inside(scorePanel, 0, 351, 149, 32))),
      btnStart(hinted(toolButton(pnlButton, {6, 7, 83, 22}, QStringLiteral("start.xpm")),
                      QStringLiteral("ｽﾀｰﾄ"))),
      btnPause(hinted(toolButton(pnlButton, {89, 7, 28, 22}, QStringLiteral("pause.xpm")),
                      QStringLiteral("ﾎﾟｰｽﾞ"))),
      btnGiveUp(hinted(toolButton(pnlButton, {117, 7, 28, 22}, QStringLiteral("stop.xpm")),
                       QStringLiteral("ｷﾞﾌﾞｱｯﾌﾟ"))),
      pnlPlay(buttonPanel(scorePanel, inside(scorePanel, 0, 161, 149, 190))),
      btnUp(toolButton(pnlPlay, {64, 1, 26, 26}, QStringLiteral("up.xpm"))),
      btnLeft(toolButton(pnlPlay, {39, 26, 26, 26}, QStringLiteral("left.xpm"))),
      btnRight(toolButton(pnlPlay, {89, 26, 26, 26}, QStringLiteral("right.xpm"))),
      btnDown(toolButton(pnlPlay, {64, 51, 26, 26}, QStringLiteral("down.xpm"))),
      btnHit(captioned(toolButton(pnlPlay, {31, 89, 92, 24}, QString()),
                       QStringLiteral("飛ばす・壊す"))) {}

void PlayButtons::Enable(bool start, bool pause, bool giveUp) {
    btnStart->setEnabled(start);
    btnPause->setEnabled(pause);
    btnGiveUp->setEnabled(giveUp);
}

// Switches only the panel; the arrows and the hit button disappear and return with it.
void PlayButtons::ShowPad(bool shown) {
    pnlPlay->setVisible(shown);
}
