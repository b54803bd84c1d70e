// quandor-stages: looks into stage files with the game's own reader and rules, solves their
// stages and builds a stage file from its readable source.
#include "core/rules.h"
#include "core/solver.h"
#include "core/stagefile.h"
#include "core/stageline.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quandor;

constexpr const char* Usage = R"(usage: quandor-stages COMMAND FILE

commands:
  dump FILE               print the stage lines read from FILE, one per line
  check FILE              tell for every stage whether it can be played
  solve FILE [--stage N] [--max-seconds S]
                          find the fewest moves that clear every stage, or stage N only; give up
                          on a stage after S seconds
  build SOURCE OUT        write the stages of a readable stage source as the stage file OUT
  --help                  show this text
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

constexpr const char* PlayerOnOccupiedCell = "the player stands on an occupied cell";

struct Stage {
    int rows = 0, cols = 0, playerY = 0, playerX = 0, moveLimit = 0, timeLimit = 0;
    Board board{};

    bool parse(const std::string& line) {
        return parseStageLine(line, {rows, cols, playerY, playerX, moveLimit, timeLimit, board});
    }
};

// The first reason why a stage line cannot be played, or an empty text.
std::string problemOf(const std::string& line) {
    Stage stage;
    if (!stage.parse(line))
        return "the stage data has a format error";
    const auto& [rows, cols, playerY, playerX, moveLimit, timeLimit, board] = stage;
    int diamonds = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            diamonds += board[r][c] == CellDiamond;
    if (diamonds != 3)
        return std::to_string(diamonds) + " diamonds instead of 3";
    if (!playerCellFree(board, {playerX, playerY}))
        return PlayerOnOccupiedCell;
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

/* ---- solve */

std::string keysText(const std::vector<int>& keys) {
    static const char* const arrows[] = {"↓", "↑", "←", "→"};
    std::string text;
    for (const int key : keys)
        text += key == KeyHit ? " Space" : arrows[key];
    return text.front() == ' ' ? text.substr(1) : text;
}

struct SolveOptions {
    int only = 0;          // the one stage to solve, from 1; 0 for all
    double maxSeconds = 0; // 0: no limit
};

// Prints what the solver found for one stage; false when the stage cannot be cleared or played,
// or was not decided in time. A search past a second tells how far it got on standard error.
bool solveOne(std::size_t number, const std::string& line, const SolveOptions& options) {
    std::cout << "stage " << number << ": ";
    Stage stage;
    if (!stage.parse(line)) {
        std::cout << "the stage data has a format error\n";
        return false;
    }
    SolveBudget budget;
    budget.maxSeconds = options.maxSeconds;
    budget.progress = [number](int moves, std::int64_t explored) {
        std::cerr << "quandor-stages: stage " << number << ": searching within " << moves
                  << " moves, " << explored << " positions explored\n";
    };
    const auto started = std::chrono::steady_clock::now();
    const Solution solution = solveStage(stage.board, stage.rows, stage.cols,
                                         {stage.playerX, stage.playerY}, stage.moveLimit, budget);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    const auto moves = static_cast<int>(solution.hits.size());
    switch (solution.verdict) {
    case Verdict::Unplayable:
        std::cout << PlayerOnOccupiedCell << '\n';
        return false;
    case Verdict::Undecided:
        std::cout << "undecided: gave up after " << options.maxSeconds << " s; no play of "
                  << solution.searchedMoves << " moves or fewer clears it";
        break;
    case Verdict::Unsolvable:
        std::cout << "unsolvable within the limit of " << stage.moveLimit << " moves";
        break;
    case Verdict::Solved:
        if (moves == stage.moveLimit)
            std::cout << moves << " of " << stage.moveLimit << " moves (no moves to spare)";
        else
            std::cout << moves << " of " << stage.moveLimit << " moves (" << stage.moveLimit - moves
                      << " to spare)";
        break;
    }
    std::cout << ", " << solution.explored << " positions explored in " << std::fixed
              << std::setprecision(3) << took.count() << " s\n";
    std::cout.unsetf(std::ios::fixed);
    for (const auto& hit : solution.hits)
        std::cout << "  " << solutionLine(hit.player, hit.direction, hit.kind) << "  "
                  << keysText(hit.keys) << '\n';
    return solution.solved();
}

int solve(const std::string& path, const SolveOptions& options) {
    std::vector<std::string> lines;
    if (!readOrComplain(path, lines))
        return 1;
    if (lines.empty()) {
        std::cout << "no stages\n";
        return 1;
    }
    if (options.only > static_cast<int>(lines.size())) {
        std::cerr << "quandor-stages: '" << path << "' has no stage " << options.only << "\n";
        return 1;
    }
    int failures = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (options.only == 0 || static_cast<int>(i) + 1 == options.only)
            failures += !solveOne(i + 1, lines[i], options);
    return failures == 0 ? 0 : 1;
}

// The options after solve's FILE; nothing when they are wrong.
std::optional<SolveOptions> solveOptions(const std::vector<std::string>& args) {
    SolveOptions options;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 == args.size())
            return std::nullopt;
        const std::string& value = args[i + 1];
        char* end = nullptr;
        if (args[i] == "--stage" && options.only == 0) {
            const long only = std::strtol(value.c_str(), &end, 10);
            if (end == value.c_str() || *end != '\0' || only < 1 || only > 1'000'000)
                return std::nullopt;
            options.only = static_cast<int>(only);
        } else if (args[i] == "--max-seconds" && options.maxSeconds == 0) {
            options.maxSeconds = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !(options.maxSeconds > 0) ||
                options.maxSeconds > 1e9)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

/* ---- build

A stage source holds stages one after the other:

    ; a comment line
    stage "The name" moves 5 time 60
    .#..*.
    .@.*..
    ...*..

The header gives the name, the move limit and the time limit in seconds; the rows of the board
follow, drawn with '.' empty, '#' grey block, '*' diamond and '@' the player on an empty cell.
Blank lines and comments may stand between stages. */

struct SourceError {
    int lineNo;
    std::string message;
};

// Appends the line of the stage whose rows are drawn; the stage's name is only for its designer.
void appendStage(const std::vector<std::string>& rows, int moveLimit, int timeLimit, int headerNo,
                 std::vector<std::string>& lines) {
    const auto rowCount = static_cast<int>(rows.size());
    const auto colCount = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    if (rowCount < 1 || rowCount > MaxRows || colCount < 1 || colCount > MaxCols)
        throw SourceError{headerNo, "the board must have 1 to 16 rows of 1 to 20 cells"};
    constexpr std::string_view cells = ".#*"; // in the order of their values
    Board board{};
    int players = 0;
    Cell player;
    for (int r = 0; r < rowCount; ++r) {
        const int lineNo = headerNo + 1 + r;
        if (static_cast<int>(rows[r].size()) != colCount)
            throw SourceError{lineNo, "every row of a board must be as wide as the first"};
        for (int c = 0; c < colCount; ++c) {
            const char mark = rows[r][c];
            if (mark == '@') {
                ++players;
                player = {c, r};
            } else if (cells.find(mark) != std::string_view::npos) {
                board[r][c] = static_cast<int>(cells.find(mark));
            } else {
                throw SourceError{lineNo, std::string("unknown cell '") + mark + "'"};
            }
        }
    }
    if (players != 1)
        throw SourceError{headerNo, "a board needs exactly one player '@'"};
    lines.push_back(stageLine(rowCount, colCount, player.y, player.x, moveLimit, timeLimit, board));
}

std::vector<std::string> readSource(std::istream& in) {
    std::vector<std::string> lines;
    std::vector<std::string> rows;
    int moveLimit = 0, timeLimit = 0, headerNo = 0;
    std::string text;
    for (int lineNo = 1; std::getline(in, text); ++lineNo) {
        const auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == ';')
            continue;
        if (text.rfind("stage", 0) != 0) {
            if (headerNo == 0)
                throw SourceError{lineNo, "a board row before the first stage header"};
            if (headerNo + 1 + static_cast<int>(rows.size()) != lineNo)
                throw SourceError{lineNo, "the rows of a board must stand together"};
            rows.push_back(text.substr(0, text.find_last_not_of(" \t\r") + 1));
            continue;
        }
        if (headerNo != 0)
            appendStage(rows, moveLimit, timeLimit, headerNo, lines);
        std::istringstream header(text);
        std::string keyword, name, movesWord, timeWord, rest;
        header >> keyword >> std::quoted(name) >> movesWord >> moveLimit >> timeWord >> timeLimit;
        if (!header || keyword != "stage" || movesWord != "moves" || timeWord != "time" ||
            header >> rest || moveLimit < 0 || moveLimit > 999 || timeLimit < 0 || timeLimit > 999)
            throw SourceError{lineNo, "expected: stage \"NAME\" moves 0-999 time 0-999"};
        headerNo = lineNo;
        rows.clear();
    }
    if (headerNo == 0)
        throw SourceError{1, "no stages"};
    appendStage(rows, moveLimit, timeLimit, headerNo, lines);
    return lines;
}

int build(const std::string& sourcePath, const std::string& outPath) {
    std::ifstream source(sourcePath);
    if (!source) {
        std::cerr << "quandor-stages: cannot read stage source '" << sourcePath << "'\n";
        return 1;
    }
    std::vector<std::string> lines;
    try {
        lines = readSource(source);
    } catch (const SourceError& error) {
        std::cerr << sourcePath << ":" << error.lineNo << ": " << error.message << '\n';
        return 1;
    }
    switch (replaceFile(outPath, *encodeStageFile(lines))) {
    case WriteResult::Written:
        break;
    case WriteResult::NotAFile:
        std::cerr << "quandor-stages: '" << outPath << "' is not a regular file\n";
        return 1;
    case WriteResult::Failed:
        std::cerr << "quandor-stages: cannot write stage file '" << outPath << "'\n";
        return 1;
    }
    std::cout << lines.size() << " stages written to " << outPath << '\n';
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // A write beyond the file-size limit then fails and is reported, instead of ending the tool
    // before it can clean up.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << Usage;
        return 0;
    }
    if (args.empty())
        return usageError("no command given");
    const std::string& command = args[0];
    if (command == "solve") {
        const auto options = args.size() >= 2 ? solveOptions(args) : std::nullopt;
        if (!options)
            return usageError("solve takes FILE, then optionally --stage N (N from 1) and "
                              "--max-seconds S (S above 0)");
        return solve(args[1], *options);
    }
    if (command == "build") {
        if (args.size() != 3)
            return usageError("build takes exactly SOURCE and OUT");
        return build(args[1], args[2]);
    }
    if (command != "dump" && command != "check")
        return usageError("unknown command '" + command + "'");
    if (args.size() != 2)
        return usageError(command + " takes exactly one FILE");
    return command == "dump" ? dump(args[1]) : check(args[1]);
}
