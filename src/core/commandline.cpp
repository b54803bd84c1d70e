/*
 * Reads the argument words into a zoom and a stage file, and writes the scale factor text for a
 * zoom. Two passes go over the words: one looks only at zoom options and falls back to 1, the
 * other judges each word and stops at the first error. Both read an option's value through zoomOf,
 * which moves the caller's index past a separate value.
 */
#include "core/commandline.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace quandor {

namespace {

constexpr std::string_view ZoomOption = "--zoom";

// The character after the name must be '=' or missing, so "--zoomed" ends as an unknown option.
bool isZoomOption(std::string_view arg) {
    return arg.starts_with(ZoomOption) &&
           (arg.size() == ZoomOption.size() || arg[ZoomOption.size()] == '=');
}

// The zoom of the option at args[i], "--zoom=N" or "--zoom N" (moving i to N); nothing when N is
// missing or not 1, 2 or 3.
std::optional<int> zoomOf(const std::vector<std::string>& args, std::size_t& i) {
    // Stays empty, and so fails the test below, for "--zoom" as the last word and for "--zoom=".
    std::string_view value;
    if (args[i].size() > ZoomOption.size())
        value = std::string_view(args[i]).substr(ZoomOption.size() + 1);
    else if (i + 1 < args.size())
        value = args[++i];
    if (value == "1" || value == "2" || value == "3")
        return value.front() - '0';
    return std::nullopt;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    bool files = false; // after "--" every argument is a file
    for (std::size_t i = 0; i < args.size() && result.error.empty(); ++i) {
        const std::string_view arg = args[i];
        if (!files && arg == "--") {
            files = true;
        } else if (!files && arg == "--print-layout") {
            result.printLayout = true;
        } else if (!files && isZoomOption(arg)) {
            if (const auto zoom = zoomOf(args, i))
                result.zoom = *zoom;
            else
                result.error = "--zoom takes 1, 2 or 3";
        } else if (!files && arg.size() > 1 && arg.front() == '-') {
            // A lone "-" is too short to get here and counts as a file name.
            result.error = "unknown option '" + std::string(arg) + "'";
        } else if (arg.empty()) {
            // An empty stageFile means that none was given yet, which the next test relies on.
            result.error = "an empty file name";
        } else if (!result.stageFile.empty()) {
            result.error = "only one stage file can be played";
        } else {
            result.stageFile = arg;
        }
    }
    if (!result.error.empty()) // a wrong command line asks for nothing
        return {.zoom = 1, .stageFile = {}, .error = result.error, .printLayout = false};
    return result;
}

int requestedZoom(const std::vector<std::string>& args) {
    int zoom = 1;
    // The last zoom option decides: "--zoom 3 --zoom 9" gives 1.
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i)
        if (isZoomOption(args[i]))
            zoom = zoomOf(args, i).value_or(1);
    return zoom;
}

std::string zoomedScaleFactor(const std::optional<std::string>& desktopFactor, int zoom) {
    double factor = 1;
    if (desktopFactor) {
        const char* end = desktopFactor->data() + desktopFactor->size();
        double given = 0;
        // The whole text must be the number, so "1.5x" is refused; "inf" and "nan" do parse, hence
        // the test for finite.
        const auto [stop, error] = std::from_chars(desktopFactor->data(), end, given);
        if (error == std::errc() && stop == end && std::isfinite(given) && given > 0)
            factor = given;
    }
    char text[32];
    const auto [stop, error] = std::to_chars(text, text + sizeof text, factor * zoom);
    return error == std::errc() ? std::string(text, stop) : std::to_string(zoom);
}

} // namespace quandor
