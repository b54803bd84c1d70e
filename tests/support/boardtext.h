// Boards drawn as text in tests, read by the core's own reader: '.' empty, '#' grey block,
// '*' diamond, '3' obstacle without picture, '@' the player on an empty cell. Rows start at the
// top-left corner and may be of any width; cells not drawn stay empty.
#pragma once

#include "core/stage.h"

#include <QStringList>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

inline quandor::Board boardFrom(std::initializer_list<std::string_view> rows) {
    return quandor::readBoardDrawing(rows).stage.board;
}

// A stage as drawn, as wide as its first row, with its limits.
inline quandor::Stage stageFrom(const QStringList& rows, int moveLimit, int timeLimit = 60) {
    std::vector<std::string> texts;
    for (const QString& row : rows)
        texts.push_back(row.toStdString());
    quandor::Stage stage = quandor::readBoardDrawing({texts.begin(), texts.end()}).stage;
    stage.moveLimit = moveLimit;
    stage.timeLimit = timeLimit;
    return stage;
}
