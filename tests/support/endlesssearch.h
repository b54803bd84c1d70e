// A stage no play clears, on which the solver's search would run for ages: each diamond is walled
// in by obstacles two deep, which never break and have no room to fly, so no line is ever made,
// and the grey blocks give the search more plays than it can end.
#pragma once

#include "core/stage.h"

namespace endlesssearch {

constexpr int MoveLimit = 40;

inline quandor::Stage stage() {
    quandor::Stage stage =
        quandor::readBoardDrawing(
            {"#........#.##.......", ".33333..............", ".33333..............",
             ".33*33......#.33333.", ".33333........33333.", ".33333.......#33*33.",
             "#....##.......33333.", "..............33333.", ".#.@#...33333#.....#",
             "..#.....33333.......", "..#.....33*33..#...#", "#..#....33333.......",
             ".....#..33333.......", "....................", "....#...............",
             ".....#.............."})
            .stage;
    stage.moveLimit = MoveLimit;
    stage.timeLimit = 60;
    return stage;
}

} // namespace endlesssearch
