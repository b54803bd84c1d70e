// Plays and games built through their own starts, for the core's tests.
#pragma once

#include "core/game.h"
#include "core/play.h"
#include "core/stageline.h"

#include <QTest>
#include <variant>
#include <vector>

// The play of a stage that can be played.
inline quandor::Play playOf(const quandor::Stage& stage) {
    quandor::PlayStart begun = quandor::Play::start(stage);
    if (!std::holds_alternative<quandor::Play>(begun))
        qFatal("the stage cannot be played");
    return std::get<quandor::Play>(std::move(begun));
}

// A play of the stages begun by Start at stage number, its clock started at 0.
inline quandor::Game gamePlaying(const std::vector<quandor::Stage>& stages, int number = 1) {
    std::vector<std::string> lines;
    for (const quandor::Stage& stage : stages)
        lines.push_back(quandor::stageLine(stage));
    quandor::Game game;
    if (!game.start(lines, number).started())
        qFatal("the stage cannot be played");
    game.startClock(0);
    return game;
}
