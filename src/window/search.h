// A search by the solver on a worker thread while the window's thread goes on with its events, so
// that the window stays drawn; the user's input waits until it ends.
#pragma once

#include "core/solver.h"

class Seam;

quandor::Solution SolveOffThread(Seam& seam, const quandor::Stage& stage,
                                 const quandor::SolveBudget& budget);
