// The score panel: the title, the seven-segment figures of the stage, the time and the moves, the
// captions beside them and, in the editor, the limits' up-down controls.
#pragma once

#include "core/editor.h"
#include "window/common.h"

#include <QPoint>
#include <optional>

class QFont;
class QFrame;
class QLabel;
class QWidget;
class PictureBox;
class UpDown;

class ScorePanel {
public:
    // The panel on parent, its captions in captionFace; everything in it shown.
    ScorePanel(QWidget* parent, const QFont& captionFace);

    QFrame* const pnlScore;
    QLabel* const imgTitle;
    PictureBox* const imgScore; // shows the score picture
    QLabel* const lblTitle2;    // "制限時間"
    QLabel* const lblTitle3;    // "制限手数"
    QLabel* const lblTitle1;    // "ＳＴＡＧＥ"
    UpDown* const updSecond;
    UpDown* const updCount;

    // The score picture goes black.
    void Clear();
    void DrawDigit(int x, int y, int digit);
    void DrawSlash(int x, int y);
    void DrawNumber(int x, int y, int number);
    void DrawNumber(QPoint at, int number) { DrawNumber(at.x(), at.y(), number); }
    void DrawSlash(QPoint at) { DrawSlash(at.x(), at.y()); }

    // The figures of a play: the stage's number (none in a test play), and the time and the
    // moves, each beside its limit; then the time and the moves as they go.
    struct Figures {
        std::optional<int> stageNo;
        int elapsed = 0;
        int timeLimit = 0;
        int moveCount = 0;
        int moveLimit = 0;
    };
    void ShowFigures(const Figures& figures);
    void ShowElapsed(int seconds) { DrawNumber(ElapsedPos, seconds); }
    void ShowMoveCount(int moves) { DrawNumber(MoveCountPos, moves); }

    // The captions and controls of each state: none at rest; the limits' captions in a play and
    // in the editor, which adds their controls; the stage's caption once a stage play begins.
    void ShowAtRest();
    void ShowLimitCaptions(bool controls);
    void ShowStageCaption(bool shown);
    // A limit of the edited stage: its figure and its control's position. A control clamps a
    // limit beyond its range, while the figure shows the limit itself.
    void ShowLimit(quandor::EditKind kind, int value);
    // The limit whose figure lies at (x, y) of the score picture, if any.
    std::optional<quandor::EditKind> LimitAt(int x, int y) const;
};
