// Constants shared by the windows.
#pragma once

inline constexpr const char* AppTitle = "Quandor";
inline constexpr int AppVersion = 104; // the version times 100
inline constexpr const char* AppCopyright = "Copyright (C) 2026 The Quandor developers";

inline constexpr int CellSize = 24;

// Sprite indices; the player's four views equal the direction numbers.
inline constexpr int SprPlayerDown = 0;
inline constexpr int SprPlayerUp = 1;
inline constexpr int SprPlayerLeft = 2;
inline constexpr int SprPlayerRight = 3;
inline constexpr int SprBlock = 4;
inline constexpr int SprDiamond = 5;
inline constexpr int SprBreakFirst = 6;
inline constexpr int BreakFrames = 5;
