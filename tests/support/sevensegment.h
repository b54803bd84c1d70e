// The score panel's seven-segment digits as they must look, pixel for pixel, written out from
// their description so that the checks do not lean on the drawing code.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <array>

namespace sevensegment {

inline const QColor Lit(0, 255, 255);
inline const QColor Unlit(128, 128, 128);
inline constexpr int Blank = 10;

// Lit segments of 0 to 9 and of the blank, segments 0 to 6.
inline constexpr std::array<std::array<int, 7>, 11> Lights{{
    {1, 1, 1, 0, 1, 1, 1},
    {0, 0, 0, 0, 0, 1, 1},
    {0, 1, 1, 1, 1, 1, 0},
    {0, 0, 1, 1, 1, 1, 1},
    {1, 0, 0, 1, 0, 1, 1},
    {1, 0, 1, 1, 1, 0, 1},
    {1, 1, 1, 1, 1, 0, 1},
    {0, 0, 1, 0, 0, 1, 1},
    {1, 1, 1, 1, 1, 1, 1},
    {1, 0, 1, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0},
}};

// A straight run of pixels, both ends included.
struct Run {
    bool vertical;
    int at;   // the column of a vertical run, the row of a horizontal one
    int from; // first row or column
    int to;   // last row or column
};

// Each segment's two runs, relative to the digit's origin.
inline constexpr std::array<std::array<Run, 2>, 7> Pixels{{
    {{{true, 0, 1, 7}, {true, 1, 2, 6}}},     // upper left
    {{{true, 0, 9, 15}, {true, 1, 10, 14}}},  // lower left
    {{{false, 0, 1, 8}, {false, 1, 2, 7}}},   // top
    {{{false, 7, 2, 7}, {false, 8, 1, 8}}},   // middle
    {{{false, 15, 2, 7}, {false, 16, 1, 8}}}, // bottom
    {{{true, 8, 2, 6}, {true, 9, 1, 7}}},     // upper right
    {{{true, 8, 10, 14}, {true, 9, 9, 15}}},  // lower right
}};

inline void paintDigit(QImage& image, int x, int y, int digit) {
    for (std::size_t segment = 0; segment < Pixels.size(); ++segment)
        for (const Run& run : Pixels[segment])
            for (int i = run.from; i <= run.to; ++i)
                image.setPixelColor(run.vertical ? x + run.at : x + i,
                                    run.vertical ? y + i : y + run.at,
                                    Lights[static_cast<std::size_t>(digit)][segment] ? Lit : Unlit);
}

// Three digit values, Blank for a blank position.
using Digits = std::array<int, 3>;

// The digits at x, x + 11, x + 22.
inline void paintDigits(QImage& image, int x, int y, Digits digits) {
    for (int i = 0; i < 3; ++i)
        paintDigit(image, x + 11 * i, y, digits[static_cast<std::size_t>(i)]);
}

// The 32 x 17 area of three digits at (x, y) as it must look.
inline QImage digitsArea(Digits digits) {
    QImage image(32, 17, QImage::Format_RGB32);
    image.fill(Qt::black);
    paintDigits(image, 0, 0, digits);
    return image;
}

} // namespace sevensegment
