// A seam that never waits: it logs every wait, watch, repaint, settle and beep in order and moves
// its own clock.
#pragma once

#include "window/seam.h"

#include <QStringList>
#include <functional>

class FakeSeam final : public Seam {
public:
    QStringList log;  // "wait 1000", "watch 300", "repaint", "settle", "beep", in order
    qint64 clock = 0; // what nowMs() answers; wait() moves it on
    std::function<void(int ms)> onWait; // runs before a wait is logged, e.g. to note the banner
    // Answers watch(): false stops it as the user's key would; unset, nothing stops it.
    std::function<bool(int ms)> onWatch;
    // Answers solve() in place of the solver, on the thread that calls it; unset, the solver runs.
    std::function<quandor::Solution(const quandor::Stage&, const quandor::SolveBudget&)> onSolve;

    void wait(int ms) override {
        if (onWait)
            onWait(ms);
        log << QStringLiteral("wait %1").arg(ms);
        clock += ms;
    }
    qint64 nowMs() override { return clock; }
    void repaintNow(QWidget&) override { log << QStringLiteral("repaint"); }
    void settle() override { log << QStringLiteral("settle"); }
    void beep() override { log << QStringLiteral("beep"); }
    bool watch(int ms) override {
        log << QStringLiteral("watch %1").arg(ms);
        const bool on = !onWatch || onWatch(ms);
        clock += ms;
        return on;
    }
    quandor::Solution solve(const quandor::Stage& stage,
                            const quandor::SolveBudget& budget) override {
        return onSolve ? onSolve(stage, budget) : Seam::solve(stage, budget);
    }
    // The seeds of stages made at random: 1, 2, 3 ... so that a test makes the same ones each run.
    quint64 nextSeed = 1;
    quint64 seed() override { return nextSeed++; }
};
