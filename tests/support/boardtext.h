// Boards drawn as text in tests, read by the core's own reader: '.' empty, '#' grey block,
// '*' diamond, '3' obstacle without picture, '@' the player on an empty cell. Rows start at the
// top-left corner and may be of any width; cells not drawn stay empty.
#pragma once

#include "core/stage.h"

#include <initializer_list>
#include <string_view>

inline quandor::Board boardFrom(std::initializer_list<std::string_view> rows) {
    return quandor::readBoardDrawing(rows).stage.board;
}
