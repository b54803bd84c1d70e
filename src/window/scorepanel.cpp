// The score panel: its components, and the seven-segment digits drawn pixel by pixel into the
// score picture.
#include "window/scorepanel.h"

#include "window/common.h"
#include "window/widgets.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

// The digit value that lights no segment.
constexpr int BlankDigit = 10;

// Lit segments of the digits 0 to 9 and of the blank; columns are the segments 0 to 6.
constexpr std::array<std::array<unsigned char, 7>, 11> SegmentTable{{
    {1, 1, 1, 0, 1, 1, 1}, // 0
    {0, 0, 0, 0, 0, 1, 1}, // 1
    {0, 1, 1, 1, 1, 1, 0}, // 2
    {0, 0, 1, 1, 1, 1, 1}, // 3
    {1, 0, 0, 1, 0, 1, 1}, // 4
    {1, 0, 1, 1, 1, 0, 1}, // 5
    {1, 1, 1, 1, 1, 0, 1}, // 6
    {0, 0, 1, 0, 0, 1, 1}, // 7
    {1, 1, 1, 1, 1, 1, 1}, // 8
    {1, 0, 1, 1, 1, 1, 1}, // 9
    {0, 0, 0, 0, 0, 0, 0}, // blank
}};

struct Line {
    QPoint from;
    QPoint to; // not drawn
};

// Each segment is two lines, the outer one longer, so that its ends are bevelled. In drawing
// order: upper left, lower left, top, middle, bottom, upper right, lower right.
constexpr std::array<std::array<Line, 2>, 7> Segments{{
    {{{{0, 1}, {0, 8}}, {{1, 2}, {1, 7}}}},
    {{{{0, 9}, {0, 16}}, {{1, 10}, {1, 15}}}},
    {{{{1, 0}, {9, 0}}, {{2, 1}, {8, 1}}}},
    {{{{2, 7}, {8, 7}}, {{1, 8}, {9, 8}}}},
    {{{{2, 15}, {8, 15}}, {{1, 16}, {9, 16}}}},
    {{{{8, 2}, {8, 7}}, {{9, 1}, {9, 8}}}},
    {{{{8, 10}, {8, 15}}, {{9, 9}, {9, 16}}}},
}};

const QColor LitColour(0, 255, 255);
const QColor UnlitColour(128, 128, 128);

// One-pixel line from `from` towards `to`, the end point excluded; clipped to the picture.
void drawLine(QImage& picture, QPoint from, QPoint to, const QColor& colour) {
    const QPoint delta = to - from;
    const int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
    for (int i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const QPoint pixel(from.x() + static_cast<int>(std::floor(t * delta.x() + 0.5)),
                           from.y() + static_cast<int>(std::floor(t * delta.y() + 0.5)));
        if (picture.rect().contains(pixel))
            picture.setPixelColor(pixel, colour);
    }
}

const QColor CaptionColour(0, 255, 255);

QLabel* titlePicture(QWidget* panel) {
    auto* title = new QLabel(panel);
    title->setPixmap(windowPicture(QStringLiteral("title.xpm"), title));
    return title;
}

UpDown* limitControl(QFrame* panel, int top) {
    auto* control = new UpDown(panel);
    control->setGeometry(inside(panel, 94, top, 16, 22));
    control->setPosition(1);
    return control;
}

} // namespace

ScorePanel::ScorePanel(QWidget* parent, const QFont& captionFace)
    : pnlScore(sunkenPanel(parent, {487, 0, 153, 387})), imgTitle(titlePicture(pnlScore)),
      imgScore(new PictureBox(QSize(144, 105), pnlScore)),
      lblTitle2(textLabel(pnlScore, inside(pnlScore, 1, 62, 64, 18), QStringLiteral("制限時間"),
                          captionFace, CaptionColour, Qt::AlignLeft)),
      lblTitle3(textLabel(pnlScore, inside(pnlScore, 1, 84, 64, 18), QStringLiteral("制限手数"),
                          captionFace, CaptionColour, Qt::AlignLeft)),
      lblTitle1(textLabel(pnlScore, inside(pnlScore, 1, 39, 80, 18), QStringLiteral("ＳＴＡＧＥ"),
                          captionFace, CaptionColour, Qt::AlignLeft)),
      updSecond(limitControl(pnlScore, 60)), updCount(limitControl(pnlScore, 82)) {
    imgTitle->setGeometry(QRect(inside(pnlScore, 2, 2, 0, 0).topLeft(), imgTitle->sizeHint()));
    imgScore->setGeometry(inside(pnlScore, 2, 31, 144, 105));
}

void ScorePanel::ShowFigures(const Figures& figures) {
    if (figures.stageNo)
        DrawNumber(StageNoPos, *figures.stageNo);
    ShowElapsed(figures.elapsed);
    DrawSlash(TimeSlashPos);
    DrawNumber(TimeLimitPos, figures.timeLimit);
    ShowMoveCount(figures.moveCount);
    DrawSlash(MoveSlashPos);
    DrawNumber(MoveLimitPos, figures.moveLimit);
}

// ---- The captions and controls of each state

void ScorePanel::ShowAtRest() {
    for (QWidget* widget :
         std::initializer_list<QWidget*>{lblTitle1, lblTitle2, lblTitle3, updSecond, updCount})
        widget->hide();
}

void ScorePanel::ShowLimitCaptions(bool controls) {
    lblTitle2->show();
    lblTitle3->show();
    updSecond->setVisible(controls);
    updCount->setVisible(controls);
}

void ScorePanel::ShowStageCaption(bool shown) {
    lblTitle1->setVisible(shown);
}

void ScorePanel::ShowLimit(quandor::EditKind kind, int value) {
    const bool time = kind == quandor::EditKind::TimeLimit;
    (time ? updSecond : updCount)->setPosition(value);
    DrawNumber(time ? TimeLimitPos : MoveLimitPos, value);
}

std::optional<quandor::EditKind> ScorePanel::LimitAt(int x, int y) const {
    for (const auto kind : {quandor::EditKind::TimeLimit, quandor::EditKind::MoveLimit})
        if (QRect(kind == quandor::EditKind::TimeLimit ? TimeLimitPos : MoveLimitPos, NumberSize)
                .contains(x, y))
            return kind;
    return std::nullopt;
}

// ---- The score picture

void ScorePanel::Clear() {
    imgScore->picture().fill(Qt::black);
    imgScore->update();
}

void ScorePanel::DrawDigit(int x, int y, int digit) {
    QImage& picture = imgScore->picture();
    const QPoint origin(x, y);
    // Whatever the caller passes, the table is never read outside its rows.
    const auto row =
        static_cast<std::size_t>(digit >= 0 && digit < BlankDigit ? digit : BlankDigit);
    for (std::size_t i = 0; i < Segments.size(); ++i) {
        const QColor& colour = SegmentTable[row][i] ? LitColour : UnlitColour;
        for (const Line& line : Segments[i])
            drawLine(picture, origin + line.from, origin + line.to, colour);
    }
    imgScore->update();
}

void ScorePanel::DrawSlash(int x, int y) {
    QImage& picture = imgScore->picture();
    drawLine(picture, {x + 9, y}, {x + 1, y + 16}, LitColour);
    drawLine(picture, {x + 9, y + 1}, {x + 1, y + 17}, LitColour);
    imgScore->update();
}

void ScorePanel::DrawNumber(int x, int y, int number) {
    const QString text = QString::number(number);
    // Positions without a digit of their own stay blank rather than showing a leading zero; a
    // minus sign is no digit either.
    for (int position = 0; position < 3; ++position) {
        const auto index = text.size() - 3 + position;
        const int digit = index >= 0 ? text[index].digitValue() : BlankDigit;
        DrawDigit(x + position * DigitPitch, y, digit);
    }
}
