// Everything the window does that takes real time goes through here, so tests can run without
// waiting and record what was shown and for how long.
#pragma once

#include "core/solver.h"

#include <QtGlobal>

class QWidget;

class Seam {
public:
    virtual ~Seam() = default;
    // Blocks the thread; input that arrives meanwhile stays queued.
    virtual void wait(int ms) = 0;
    // Milliseconds of a clock that never jumps or wraps.
    virtual qint64 nowMs() = 0;
    // Paints the widget at once, before the caller blocks.
    virtual void repaintNow(QWidget& widget) = 0;
    // Lets the window system redraw what a closed dialog uncovered, which a blocking wait right
    // after it would leave stale on a screen without a compositor. Input stays queued.
    virtual void settle() = 0;
    virtual void beep() = 0;
    // Waits ms while the window goes on painting, and stops at once at the user's key press or
    // mouse click, which reaches nothing else; false when the user stopped it. Every seam
    // watches with the window's event loop unless it says otherwise.
    virtual bool watch(int ms);
    // Searches the stage for its fewest moves; runs on whichever thread calls it, a worker's for
    // the editor's check. Every seam solves with the core's solver unless it says otherwise.
    virtual quandor::Solution solve(const quandor::Stage& stage,
                                    const quandor::SolveBudget& budget);
    // A seed for a stage made at random: a new one each time, unless a test says otherwise.
    virtual quint64 seed();
};

// The seam of the running program.
Seam& realSeam();
