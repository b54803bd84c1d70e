// How long a test waits before it calls a step hung. A slow build (under a sanitizer, on a loaded
// machine) stretches it by the factor in QUANDOR_TEST_TIME_SCALE.
#pragma once

#include <chrono>
#include <cstdlib>

inline std::chrono::milliseconds hangTimeout(std::chrono::seconds base) {
    const char* text = std::getenv("QUANDOR_TEST_TIME_SCALE");
    char* end = nullptr;
    const double scale = text ? std::strtod(text, &end) : 1;
    const bool valid = !text || (end != text && *end == '\0' && scale >= 1 && scale <= 100);
    return std::chrono::duration_cast<std::chrono::milliseconds>(base * (valid ? scale : 1));
}
