// The program's command line: quandor [--zoom N] [FILE].
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quandor {

constexpr const char* CommandLineUsage = "usage: quandor [--zoom 1|2|3] [FILE]";

struct CommandLine {
    int zoom = 1;          // the window's size, times its 640 x 424 pixels
    std::string stageFile; // the stage file that Start reads; empty for the one beside the program
    std::string error;     // what is wrong with the command line; empty when it is right
    // "--print-layout", for the checks on a real screen and left out of the usage: the program
    // prints where the window's parts lie and ends.
    bool printLayout = false;
};

// args are the arguments after the program's name, as the system passed them: a file name is
// kept byte for byte. "--zoom N" or "--zoom=N" sets the zoom; "--" ends the options, so that a
// file whose name begins with '-' can be given.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The zoom that args ask for, read before the toolkit has taken its own options out of them, so
// that the window can be built at its size: every other word is passed over. 1 when no zoom or a
// wrong one is asked for; parseCommandLine reports a wrong one once the toolkit's options are out.
int requestedZoom(const std::vector<std::string>& args);

// The value QT_SCALE_FACTOR needs for a zoom over the desktop's own factor (the variable as it
// was, or nothing when unset): the two multiplied. A desktop factor that is not a number above 0
// counts as 1.
std::string zoomedScaleFactor(const std::optional<std::string>& desktopFactor, int zoom);

} // namespace quandor
