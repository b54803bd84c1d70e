// A stage no play clears, on which the solver's search would run for ages: each diamond is walled
// in by obstacles two deep, which never break and have no room to fly, so no line is ever made,
// and the grey blocks give the search more plays than it can end.
#pragma once

#include "support/boardtext.h"

namespace endlesssearch {

inline quandor::Board board() {
    return boardFrom({"#........#.##.......", ".33333..............", ".33333..............",
                      ".33*33......#.33333.", ".33333........33333.", ".33333.......#33*33.",
                      "#....##.......33333.", "..............33333.", ".#..#...33333#.....#",
                      "..#.....33333.......", "..#.....33*33..#...#", "#..#....33333.......",
                      ".....#..33333.......", "....................", "....#...............",
                      ".....#.............."});
}

constexpr int Rows = 16;
constexpr int Cols = 20;
constexpr quandor::Cell Player{3, 8};
constexpr int MoveLimit = 40;

} // namespace endlesssearch
