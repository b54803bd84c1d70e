// What the solver offers its own tests beyond core/solver.h: its caches' sizes and its cuts, each
// of which may be turned off alone, and the line bound of a position on its own. With every cut
// and cache turned off the search still finds the fewest moves, only slower; the tests compare.
#pragma once

#include "core/solver.h"

#include <cstddef>

namespace quandor::solver {

struct Settings {
    // The most each cache keeps, in 32-bit words or entries; past that it forgets all (or keeps
    // nothing more, for positions). 0 keeps nothing, so every answer is worked out again.
    std::size_t positionWords = std::size_t{24} << 20;   // positions searched, about 100 MB
    std::size_t judgementWords = std::size_t{8} << 20;   // lines judged, about 32 MB
    std::size_t judgementRoutes = std::size_t{1} << 19;  // the routes they rest on, about 16 MB
    std::size_t nearingWords = std::size_t{4} << 20;     // lines' nearing cells, about 32 MB
    std::size_t shortlistEntries = std::size_t{8} << 20; // shortlists by diamonds, about 32 MB
    std::size_t siblingSlots = 4096;                     // a power of two, or 0
    std::size_t layoutSlots = std::size_t{1} << 14;      // a power of two, at least 1

    // The cuts (docs/solver.md names the claim of each).
    bool lineBound = true;       // positions out of reach of a line are not searched (claim 9)
    bool routes = true;          // a count that asks for a route holds only with one (claim 8)
    bool nearLines = true;       // after a hit only the lines near before are judged (claim 10)
    bool unchangedLines = true;  // a line whose cells a hit left is judged as before (claim 11)
    bool greyTargets = true;     // out of reach, only the grey hits on nearing cells (claim 12)
    bool judgedTargets = true;   // grey hits judged alike by their target (claim 13)
    bool siblingVerdicts = true; // verdicts shared by sibling positions (claim 14)
    bool commutingHits = true;   // a hit ruled out before is not tried after one it commutes with
                                 // (claim 15)
};

// solveStage, with the settings given.
Solution solveStage(const Stage& stage, const SolveBudget& budget, const Settings& settings);

// The fewest moves that the line bound allows for a line to be made from the stage's board, up
// to most + 1 (more than most).
int lineBoundOf(const Stage& stage, int most);

} // namespace quandor::solver
