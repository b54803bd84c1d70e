// Constants shared by the windows.
#pragma once

#include "core/board.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

inline constexpr const char* AppTitle = "Quandor";
inline constexpr int AppVersion = 104; // the version times 100
inline constexpr const char* AppCopyright = "Copyright (C) 2026 The Quandor developers";

// The window's Japanese Gothic faces, proportional and fixed; the window registers stand-ins for
// machines without the IPA fonts.
inline constexpr const char* ProportionalFace = "IPAPGothic";
inline constexpr const char* FixedFace = "IPAGothic";

inline constexpr int CellSize = 24;

// A stage line or a stage that cannot be read as a stage, wherever it is met.
inline const QString FormatErrorText = QStringLiteral("ステージデータの形式に誤りがあります。");
// A stage file that cannot be read.
inline const QString ReadErrorText = QStringLiteral("ステージデータを読み込む事が出来ません。");

// Sprite indices; the player's four views equal the direction numbers.
inline constexpr int SprPlayerDown = 0;
inline constexpr int SprPlayerUp = 1;
inline constexpr int SprPlayerLeft = 2;
inline constexpr int SprPlayerRight = 3;
inline constexpr int SprBlock = 4;
inline constexpr int SprDiamond = 5;
inline constexpr int SprBreakFirst = 6;
inline constexpr int BreakFrames = 5;

// The sprite that shows a cell's value; none for an empty cell and for an obstacle without
// picture.
inline constexpr std::optional<int> cellSprite(int value) {
    if (value == quandor::CellBlock)
        return SprBlock;
    if (value == quandor::CellDiamond)
        return SprDiamond;
    return std::nullopt;
}

// A number of the score panel: three digits, each this far from the one before, 17 pixels high.
inline constexpr int DigitPitch = 11;
inline constexpr QSize NumberSize(3 * DigitPitch, 17);

// Where the score panel shows its numbers (the left end of each) and its slashes.
inline constexpr QPoint StageNoPos(110, 8);
inline constexpr QPoint ElapsedPos(66, 30);
inline constexpr QPoint TimeSlashPos(99, 30);
inline constexpr QPoint TimeLimitPos(110, 30);
inline constexpr QPoint MoveCountPos(66, 52);
inline constexpr QPoint MoveSlashPos(99, 52);
inline constexpr QPoint MoveLimitPos(110, 52);

// How long each banner stays in view, in milliseconds.
inline constexpr int BlankBannerMs = 200; // between two stages
inline constexpr int StartBannerMs = 1000;
inline constexpr int GiveUpBannerMs = 500;
inline constexpr int TimeOverBannerMs = 500;
inline constexpr int DeadEndBannerMs = 500;
inline constexpr int StageClearedBannerMs = 700;
inline constexpr int AllClearedBannerMs = 1500;

// What the solver may spend on the hint's next hit and on a solution to watch, in seconds. The
// pack's stages are solved from any position well within it; the user should not wait much
// longer when a stage is too hard to search.
inline constexpr double HintSolveSeconds = 3;
