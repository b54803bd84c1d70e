// Boards drawn as text in tests: '.' empty, '#' grey block, '*' diamond, '3' obstacle without
// picture. Rows start at the top-left corner; cells not drawn stay empty.
#pragma once

#include "core/board.h"

#include <initializer_list>
#include <string_view>

inline quandor::Board boardFrom(std::initializer_list<std::string_view> rows) {
    quandor::Board board{};
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            board[y][x] = c == '#' ? 1 : c == '*' ? 2 : c == '3' ? 3 : 0;
        }
        ++y;
    }
    return board;
}
