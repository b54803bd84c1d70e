// quandor-stages: looks into stage files with the game's own reader and rules.
#include "game/rules.h"
#include "stage/stagefile.h"
#include "stage/stageline.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace quandor;

constexpr const char* Usage = R"(usage: quandor-stages COMMAND FILE

commands:
  dump FILE    print the stage lines read from FILE, one per line
  check FILE   tell for every stage whether it can be played
  --help       show this text
)";

int usageError(const std::string& message) {
    std::cerr << "quandor-stages: " << message << "\n" << Usage;
    return 2;
}

bool readOrComplain(const std::string& path, std::vector<std::string>& lines) {
    if (readStageFile(path, lines))
        return true;
    std::cerr << "quandor-stages: cannot read stage file '" << path << "'\n";
    return false;
}

int dump(const std::string& path) {
    std::vector<std::string> lines;
    if (!readOrComplain(path, lines))
        return 1;
    for (const auto& line : lines)
        std::cout << line << '\n';
    return 0;
}

// The first reason why a stage line cannot be played, or an empty text.
std::string problemOf(const std::string& line) {
    int rows = 0, cols = 0, playerY = 0, playerX = 0, moveLimit = 0, timeLimit = 0;
    Board board{};
    if (!parseStageLine(line, {rows, cols, playerY, playerX, moveLimit, timeLimit, board}))
        return "the stage data has a format error";
    int diamonds = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            diamonds += board[r][c] == CellDiamond;
    if (diamonds != 3)
        return std::to_string(diamonds) + " diamonds instead of 3";
    if (board[playerY][playerX] != CellEmpty)
        return "the player stands on an occupied cell";
    bool won = false;
    if (!checkBoard(board, rows, cols, 0, moveLimit, won))
        return "a dead end at the start";
    if (won)
        return "the diamonds are lined up at the start";
    if (timeLimit == 0)
        return "no time limit";
    return {};
}

int check(const std::string& path) {
    std::vector<std::string> lines;
    if (!readOrComplain(path, lines))
        return 1;
    if (lines.empty()) {
        std::cout << "no stages\n";
        return 1;
    }
    int failures = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string problem = problemOf(lines[i]);
        std::cout << "stage " << i + 1 << ": " << (problem.empty() ? "ok" : problem) << '\n';
        failures += !problem.empty();
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << Usage;
        return 0;
    }
    if (args.empty())
        return usageError("no command given");
    const std::string& command = args[0];
    if (command != "dump" && command != "check")
        return usageError("unknown command '" + command + "'");
    if (args.size() != 2)
        return usageError(command + " takes exactly one FILE");
    return command == "dump" ? dump(args[1]) : check(args[1]);
}
