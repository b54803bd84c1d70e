// Consistency checks of the solver's own bookkeeping, built in only with the CMake option
// QUANDOR_SOLVER_CHECKS (tests under sanitizers turn it on); otherwise they cost nothing.
#pragma once

#ifdef QUANDOR_SOLVER_CHECKS
#include <cstdio>
#include <cstdlib>

// Stops the program, naming the check, when cond is false.
#define SOLVER_CHECK(cond)                                                                         \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: solver check failed: %s\n", __FILE__, __LINE__, #cond);   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
#define SOLVER_CHECKS_ON 1
#else
#define SOLVER_CHECK(cond) ((void)0)
#define SOLVER_CHECKS_ON 0
#endif
