// quandor-stages: looks into stage files with the game's own reader and rules, solves their
// stages and builds a stage file from its readable source.
#include "core/difficulty.h"
#include "core/filewrite.h"
#include "core/generator.h"
#include "core/play.h"
#include "core/solver.h"
#include "core/stage.h"
#include "core/stagefile.h"
#include "core/stagehints.h"
#include "core/stageline.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using namespace quandor;

constexpr const char* Usage = R"(usage: quandor-stages COMMAND FILE

commands:
  dump FILE               print the stage lines read from FILE, one per line
  check [--solve [--max-seconds S]] FILE
                          tell for every stage whether it can be played; with --solve, also
                          whether it can be cleared within its move limit and with how many
                          moves to spare, giving up on a stage after S seconds (60) as undecided
  solve FILE [--stage N] [--max-seconds S]
                          find the fewest moves that clear every stage, or stage N only; give up
                          on a stage after S seconds
  rate FILE [--stage N] [--max-seconds S]
                          rate how hard every stage is, or stage N only, with the parts of the
                          figure; give up on a stage after S seconds
  play FILE [--stage N] KEYS...
                          play stage N (1 when not given) with the keys, from its start facing
                          down: arrows as solve prints them, or L U R D, and Space or H for a hit,
                          as separate arguments or runs such as LLUH; print each solution line and
                          whether the stage was cleared. The time limit does not apply: no clock
                          runs
  generate [--rows R] [--cols C] [--blocks B] [--fewest F] [--spare S]
           [--difficulty MIN-MAX] [--seed N] [--count K]
                          write K new stages (1 when not given) as stage source: boards of R x C
                          cells (10 x 12) with B grey blocks (20) and three diamonds, each cleared
                          in exactly F fewest moves (6) with a move limit S more (1 or 2; 1), of a
                          difficulty from MIN to MAX (any), made from the seeds N, N + 1 ... (1)
  build SOURCE OUT        write the stages of a readable stage source as the stage file OUT,
                          and their names and hints as the hint file beside it (OUT with the
                          extension .hints)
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

constexpr const char* FormatError = "the stage data has a format error";
constexpr const char* PlayerOnOccupiedCell = "the player stands on an occupied cell";

// The first reason why a stage cannot be played, in the order the editor checks its stage, or an
// empty text.
std::string problemOf(const Stage& stage) {
    const auto problem = stageProblem(stage);
    if (!problem)
        return {};
    switch (*problem) {
    case StageProblem::DiamondCount:
        return std::to_string(diamondCount(stage)) + " diamonds instead of " +
               std::to_string(StageDiamonds);
    case StageProblem::PlayerOnBlock:
        return PlayerOnOccupiedCell;
    case StageProblem::NoMoveLimit:
        return "no move limit";
    case StageProblem::DeadEndAtStart:
        return "a dead end at the start";
    case StageProblem::LinedUpAtStart:
        return "the diamonds are lined up at the start";
    case StageProblem::NoTimeLimit:
        return "no time limit";
    }
    return {};
}

std::string problemOf(const std::string& line) {
    Stage stage;
    return parseStageLine(line, stage) ? problemOf(stage) : FormatError;
}

// Tells on standard error, once a second, how far the search of stage number got.
std::function<void(int, std::int64_t)> progressOf(std::size_t number) {
    return [number](int moves, std::int64_t explored) {
        std::cerr << "quandor-stages: stage " << number << ": searching within " << moves
                  << " moves, " << explored << " positions explored\n";
    };
}

// The text of a number of seconds as given, such as 1.5 or 60.
std::string secondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

// check --solve gives up on a stage after this long unless told otherwise: a crowded stage may
// take the solver minutes and hundreds of megabytes.
constexpr double CheckSolveSeconds = 60;

struct CheckOptions {
    bool solve = false;
    double maxSeconds = CheckSolveSeconds;
};

// What the solver says of a playable stage's own move limit; empty when it can be cleared. The
// search tells how far it got only on a terminal, where someone waits for it, and between result
// lines, which are written whole once it has ended.
std::string limitProblemOf(std::size_t number, const std::string& line, const CheckOptions& options,
                           std::string& verdict) {
    Stage stage;
    parseStageLine(line, stage);
    SolveBudget budget;
    budget.maxSeconds = options.maxSeconds;
    if (isatty(STDERR_FILENO))
        budget.progress = progressOf(number);
    const Solution solution = solveStage(stage, budget);
    if (solution.verdict == Verdict::Undecided)
        return "undecided: gave up after " + secondsText(options.maxSeconds) + " s; no play of " +
               std::to_string(solution.searchedMoves) + " moves or fewer clears it";
    if (solution.verdict != Verdict::Solved)
        return "cannot be cleared within its move limit of " + std::to_string(stage.moveLimit);
    const int spare = stage.moveLimit - static_cast<int>(solution.hits.size());
    verdict = ", cleared in " + std::to_string(solution.hits.size()) + " of " +
              std::to_string(stage.moveLimit) + " moves (" +
              (spare == 0 ? "no moves" : std::to_string(spare)) + " to spare)";
    return {};
}

int check(const std::string& path, const CheckOptions& options) {
    std::vector<std::string> lines;
    if (!readOrComplain(path, lines))
        return 1;
    if (lines.empty()) {
        std::cout << "no stages\n";
        return 1;
    }
    int failures = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string verdict;
        std::string problem = problemOf(lines[i]);
        if (problem.empty() && options.solve)
            problem = limitProblemOf(i + 1, lines[i], options, verdict);
        std::cout << "stage " << i + 1 << ": " << (problem.empty() ? "ok" + verdict : problem)
                  << '\n';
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

// Prints what the solver found for one stage, after its number; false when the stage cannot be
// cleared, was not decided in time, or is one that check refuses, which is named in check's words:
// the solver would call a stage lined up at the start cleared in no move, which no play does. A
// search past a second tells how far it got on standard error.
bool solveOne(std::size_t number, const Stage& stage, const SolveOptions& options) {
    if (const std::string problem = problemOf(stage); !problem.empty()) {
        std::cout << problem << '\n';
        return false;
    }
    SolveBudget budget;
    budget.maxSeconds = options.maxSeconds;
    budget.progress = progressOf(number);
    const auto started = std::chrono::steady_clock::now();
    const Solution solution = solveStage(stage, budget);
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

// Reads the stages of the file at path; false, having said why, when there are none or stage only
// (from 1; 0 for every stage) is not among them.
bool readStages(const std::string& path, int only, std::vector<std::string>& lines) {
    if (!readOrComplain(path, lines))
        return false;
    if (lines.empty()) {
        std::cout << "no stages\n";
        return false;
    }
    if (only > static_cast<int>(lines.size())) {
        std::cerr << "quandor-stages: '" << path << "' has no stage " << only << "\n";
        return false;
    }
    return true;
}

// Runs one (the stage's number from 1, the stage) on every stage of the file at path, or on stage
// only, each on a line that begins with its number; a stage whose line does not parse fails. The
// exit status: 1 when a stage failed.
int forEachStage(const std::string& path, int only,
                 const std::function<bool(std::size_t, const Stage&)>& one) {
    std::vector<std::string> lines;
    if (!readStages(path, only, lines))
        return 1;
    int failures = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (only != 0 && static_cast<int>(i) + 1 != only)
            continue;
        std::cout << "stage " << i + 1 << ": ";
        Stage stage;
        if (!parseStageLine(lines[i], stage)) {
            std::cout << FormatError << '\n';
            ++failures;
            continue;
        }
        failures += !one(i + 1, stage);
    }
    return failures == 0 ? 0 : 1;
}

int solve(const std::string& path, const SolveOptions& options) {
    return forEachStage(path, options.only, [&options](std::size_t number, const Stage& stage) {
        return solveOne(number, stage, options);
    });
}

// A stage number from 1; nothing when the text is not one.
std::optional<int> stageNumber(const std::string& text) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || number < 1 || number > 1'000'000)
        return std::nullopt;
    return static_cast<int>(number);
}

// A number of seconds above 0; nothing when the text is not one.
std::optional<double> secondsOf(const std::string& text) {
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !(seconds > 0) || seconds > 1e9)
        return std::nullopt;
    return seconds;
}

// The options after solve's FILE; nothing when they are wrong.
std::optional<SolveOptions> solveOptions(const std::vector<std::string>& args) {
    SolveOptions options;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 == args.size())
            return std::nullopt;
        const std::string& value = args[i + 1];
        if (args[i] == "--stage" && options.only == 0) {
            const auto only = stageNumber(value);
            if (!only)
                return std::nullopt;
            options.only = *only;
        } else if (args[i] == "--max-seconds" && options.maxSeconds == 0) {
            const auto seconds = secondsOf(value);
            if (!seconds)
                return std::nullopt;
            options.maxSeconds = *seconds;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// check's options and its FILE, in any order; nothing when they are wrong.
std::optional<std::pair<CheckOptions, std::string>>
checkOptions(const std::vector<std::string>& args) {
    CheckOptions options;
    std::optional<std::string> path;
    bool timed = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--solve" && !options.solve) {
            options.solve = true;
        } else if (args[i] == "--max-seconds" && !timed && i + 1 < args.size()) {
            const auto seconds = secondsOf(args[++i]);
            if (!seconds)
                return std::nullopt;
            options.maxSeconds = *seconds;
            timed = true;
        } else if (!path && args[i].rfind("--", 0) != 0) {
            path = args[i];
        } else {
            return std::nullopt;
        }
    }
    if (!path || (timed && !options.solve))
        return std::nullopt;
    return std::pair(options, *path);
}

/* ---- rate */

// Prints one stage's difficulty and its parts, after its number; false when it cannot be rated.
bool rateOne(const Stage& stage, double maxSeconds) {
    SolveBudget budget;
    budget.maxSeconds = maxSeconds;
    const Rating rating = rateStage(stage, budget);
    switch (rating.verdict) {
    case Verdict::Unplayable:
        std::cout << PlayerOnOccupiedCell << '\n';
        return false;
    case Verdict::Undecided:
        std::cout << "undecided: gave up after " << maxSeconds << " s\n";
        return false;
    case Verdict::Unsolvable:
        std::cout << "cannot be cleared within its move limit of " << stage.moveLimit << '\n';
        return false;
    case Verdict::Solved:
        break;
    }
    const Difficulty& d = rating.difficulty;
    std::cout << std::fixed << std::setprecision(1) << "difficulty " << d.figure << ": fewest "
              << d.fewest << " moves, " << d.spare << " to spare, " << d.fewestPlays
              << " fewest plays (" << d.fewestBits << " bits), " << d.traps << " traps among "
              << d.firstMoves << " first moves\n";
    std::cout.unsetf(std::ios::fixed);
    return true;
}

int rate(const std::string& path, const SolveOptions& options) {
    return forEachStage(path, options.only, [&options](std::size_t, const Stage& stage) {
        return rateOne(stage, options.maxSeconds);
    });
}

/* ---- play */

struct PlayOptions {
    int number = 1; // the stage to play, from 1
    std::vector<int> keys;
};

// The arguments after play's FILE, the keys each a run of key names; nothing when they are wrong.
std::optional<PlayOptions> playOptions(const std::vector<std::string>& args) {
    static const std::pair<std::string_view, int> names[] = {
        {"←", DirLeft}, {"↑", DirUp},    {"→", DirRight}, {"↓", DirDown},    {"L", DirLeft},
        {"U", DirUp},   {"R", DirRight}, {"D", DirDown},  {"Space", KeyHit}, {"H", KeyHit},
    };
    PlayOptions options;
    std::size_t first = 2;
    if (args.size() > 2 && args[2] == "--stage") {
        const auto number = args.size() > 3 ? stageNumber(args[3]) : std::nullopt;
        if (!number)
            return std::nullopt;
        options.number = *number;
        first = 4;
    }
    for (std::size_t i = first; i < args.size(); ++i) {
        for (std::string_view rest = args[i]; !rest.empty();) {
            const auto* name =
                std::find_if(std::begin(names), std::end(names),
                             [rest](const auto& n) { return rest.starts_with(n.first); });
            if (name == std::end(names))
                return std::nullopt;
            options.keys.push_back(name->second);
            rest.remove_prefix(name->first.size());
        }
    }
    return options;
}

// Plays stage number (from 1) of lines from its start with the keys, as the game would, up to the
// end of the play: a dead end, or the clear (where the game would go on to the next stage). True
// when the stage is cleared.
bool playOne(int number, const std::vector<std::string>& lines, const std::vector<int>& keys) {
    const auto index = static_cast<std::size_t>(number - 1);
    PlayStart begun = Play::start(index < lines.size() ? lines[index] : std::string());
    auto* play = std::get_if<Play>(&begun);
    if (!play) {
        std::cout << "stage " << number << ": "
                  << (std::get<StartFailure>(begun) == StartFailure::FormatError
                          ? FormatError
                          : PlayerOnOccupiedCell)
                  << '\n';
        return false;
    }
    Outcome outcome = Outcome::PlayOn;
    std::size_t pressed = 0;
    for (; pressed < keys.size() && outcome == Outcome::PlayOn; ++pressed) {
        if (keys[pressed] != KeyHit) {
            play->press(keys[pressed]);
            continue;
        }
        const HitResult hit = play->hit();
        if (!hit.solutionLine.empty())
            std::cout << hit.solutionLine << '\n';
        outcome = hit.outcome;
    }
    switch (outcome) {
    case Outcome::Cleared:
        std::cout << "cleared in " << play->moveCount() << " moves\n";
        break;
    case Outcome::DeadEnd:
        std::cout << "dead end after " << play->moveCount() << " moves\n";
        break;
    case Outcome::PlayOn:
        std::cout << "not cleared, " << play->moveCount() << " moves\n";
        break;
    }
    if (pressed < keys.size())
        std::cout << keys.size() - pressed << " keys after the end of the play ignored\n";
    return outcome == Outcome::Cleared;
}

/* ---- build

A stage source holds stages one after the other:

    ; a comment line
    stage "The name" moves 5 time 60
    .#..*.
    .@.*..
    ...*..

The header gives the name, the move limit and the time limit in seconds; the rows of the board
follow, drawn as the core reads boards: '.' empty, '#' grey block, '*' diamond, '3' an obstacle
the game does not draw, '@' the player on an empty cell. Blank lines and comments may stand
between stages; the comment lines right above a header, with no blank line between, are the
stage's hint. */

struct SourceError {
    int lineNo;
    std::string message;
};

struct Source {
    std::vector<std::string> lines;
    std::vector<StageHint> hints;
};

// Appends the line of the stage whose rows are drawn.
void appendStage(const std::vector<std::string>& rows, int moveLimit, int timeLimit, int headerNo,
                 std::vector<std::string>& lines) {
    BoardDrawing drawing = readBoardDrawing({rows.begin(), rows.end()});
    Stage& stage = drawing.stage;
    if (stage.rows < 1 || stage.rows > MaxRows || stage.cols < 1 || stage.cols > MaxCols)
        throw SourceError{headerNo, "the board must have 1 to 16 rows of 1 to 20 cells"};
    // The first mistake from the top: a row of the wrong width, or else an unknown mark.
    const auto uneven = std::find_if(rows.begin(), rows.end(), [&stage](const std::string& row) {
        return static_cast<int>(row.size()) != stage.cols;
    });
    const auto unevenRow = static_cast<int>(uneven - rows.begin());
    if (uneven != rows.end() && (!drawing.unknown || unevenRow <= drawing.unknown->y))
        throw SourceError{headerNo + 1 + unevenRow,
                          "every row of a board must be as wide as the first"};
    if (drawing.unknown) {
        const Cell at = *drawing.unknown;
        throw SourceError{headerNo + 1 + at.y,
                          std::string("unknown cell '") +
                              rows[static_cast<std::size_t>(at.y)][static_cast<std::size_t>(at.x)] +
                              "'"};
    }
    if (drawing.players != 1)
        throw SourceError{headerNo, "a board needs exactly one player '@'"};
    stage.moveLimit = moveLimit;
    stage.timeLimit = timeLimit;
    lines.push_back(stageLine(stage));
}

Source readSource(std::istream& in) {
    Source source;
    std::vector<std::string> rows;
    int moveLimit = 0, timeLimit = 0, headerNo = 0;
    std::string text, comment; // comment: the comment lines since the last other line
    for (int lineNo = 1; std::getline(in, text); ++lineNo) {
        const auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos) {
            comment.clear();
            continue;
        }
        if (text[first] == ';') {
            const auto from = text.find_first_not_of(" \t", first + 1);
            const auto to = text.find_last_not_of(" \t\r");
            if (from != std::string::npos && from <= to)
                comment += (comment.empty() ? "" : " ") + text.substr(from, to - from + 1);
            continue;
        }
        if (text.rfind("stage", 0) != 0) {
            if (headerNo == 0)
                throw SourceError{lineNo, "a board row before the first stage header"};
            if (headerNo + 1 + static_cast<int>(rows.size()) != lineNo)
                throw SourceError{lineNo, "the rows of a board must stand together"};
            rows.push_back(text.substr(0, text.find_last_not_of(" \t\r") + 1));
            comment.clear();
            continue;
        }
        if (headerNo != 0)
            appendStage(rows, moveLimit, timeLimit, headerNo, source.lines);
        std::istringstream header(text);
        std::string keyword, name, movesWord, timeWord, rest;
        header >> keyword >> std::quoted(name) >> movesWord >> moveLimit >> timeWord >> timeLimit;
        if (!header || keyword != "stage" || movesWord != "moves" || timeWord != "time" ||
            header >> rest || moveLimit < 0 || moveLimit > 999 || timeLimit < 0 || timeLimit > 999)
            throw SourceError{lineNo, "expected: stage \"NAME\" moves 0-999 time 0-999"};
        source.hints.push_back({name, comment});
        comment.clear();
        headerNo = lineNo;
        rows.clear();
    }
    if (headerNo == 0)
        throw SourceError{1, "no stages"};
    appendStage(rows, moveLimit, timeLimit, headerNo, source.lines);
    return source;
}

// Tells why the file at path, a stage file or a hint file, could not be written.
void complainOfWrite(const std::string& path, const FileWrite& write, const char* what) {
    switch (write.status) {
    case WriteStatus::Written:
        return;
    case WriteStatus::NotAFile:
        std::cerr << "quandor-stages: '" << path << "' is not a regular file\n";
        return;
    case WriteStatus::NoNewFileInFolder:
        std::cerr << "quandor-stages: cannot write " << what << " '" << path
                  << "' safely: its folder takes no new file\n";
        return;
    case WriteStatus::Failed:
        std::cerr << "quandor-stages: cannot write " << what << " '" << path << "'\n";
        return;
    }
}

int build(const std::string& sourcePath, const std::string& outPath) {
    std::ifstream in(sourcePath);
    if (!in) {
        std::cerr << "quandor-stages: cannot read stage source '" << sourcePath << "'\n";
        return 1;
    }
    Source source;
    try {
        source = readSource(in);
    } catch (const SourceError& error) {
        std::cerr << sourcePath << ":" << error.lineNo << ": " << error.message << '\n';
        return 1;
    }
    // Every line comes from a board within the limits, so this holds unless the source reader
    // and the stage line disagree; refused all the same rather than written wrong.
    const auto bytes = encodeStageFile(source.lines);
    if (!bytes) {
        std::cerr << "quandor-stages: the stages of '" << sourcePath
                  << "' do not fit a stage file\n";
        return 1;
    }
    // Beside the file that OUT names, through any link: where the game that reads it looks.
    const std::string hintPath = hintFilePath(linkTarget(outPath));
    const std::string hints = encodeHints(source.hints);
    // Both or neither, so that no stage file stands with another's hints.
    const FilesWrite write = writeFiles({{outPath, *bytes}, {hintPath, hints}});
    if (write.write.status != WriteStatus::Written) {
        if (write.failed == 0)
            complainOfWrite(outPath, write.write, "stage file");
        else
            complainOfWrite(hintPath, write.write, "hint file");
        if (write.mixed)
            std::cerr << "quandor-stages: the stage file '" << outPath
                      << "' is new, but its hint file is not\n";
        return 1;
    }
    std::cout << source.lines.size() << " stages written to " << outPath
              << ", their names and hints to " << hintPath << '\n';
    return 0;
}

/* ---- generate */

struct GenerateOptions {
    StageRequest request;
    int count = 1;
};

// A whole number from lowest to highest; nothing when the text is not one.
std::optional<long long> wholeNumber(const std::string& text, long long lowest, long long highest) {
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno != 0 || number < lowest || number > highest)
        return std::nullopt;
    return number;
}

// "MIN-MAX", two figures of 0 or more, MIN not above MAX.
bool readRange(const std::string& text, StageRequest& request) {
    char* end = nullptr;
    request.minDifficulty = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '-')
        return false;
    const char* max = end + 1;
    request.maxDifficulty = std::strtod(max, &end);
    return end != max && *end == '\0' && request.minDifficulty >= 0 &&
           request.minDifficulty <= request.maxDifficulty && request.maxDifficulty < 1e9;
}

// The options after generate; nothing when they are wrong or ask for what cannot be.
std::optional<GenerateOptions> generateOptions(const std::vector<std::string>& args) {
    GenerateOptions options;
    StageRequest& request = options.request;
    const std::pair<const char*, int*> counts[] = {
        {"--rows", &request.rows},         {"--cols", &request.cols},
        {"--blocks", &request.greyBlocks}, {"--fewest", &request.fewest},
        {"--spare", &request.spare},       {"--count", &options.count},
    };
    std::vector<std::string> seen;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (i + 1 == args.size() || std::find(seen.begin(), seen.end(), name) != seen.end())
            return std::nullopt;
        seen.push_back(name);
        const std::string& value = args[i + 1];
        const auto* count = std::find_if(std::begin(counts), std::end(counts),
                                         [&name](const auto& c) { return name == c.first; });
        if (count != std::end(counts)) {
            const auto number = wholeNumber(value, 0, 1000);
            if (!number)
                return std::nullopt;
            *count->second = static_cast<int>(*number);
        } else if (name == "--seed") {
            const auto seed = wholeNumber(value, 0, std::numeric_limits<long long>::max());
            if (!seed)
                return std::nullopt;
            request.seed = static_cast<std::uint64_t>(*seed);
        } else if (name != "--difficulty" || !readRange(value, request)) {
            return std::nullopt;
        }
    }
    if (options.count < 1 || !validRequest(request))
        return std::nullopt;
    return options;
}

// Writes the stage as build reads it: a line with the command that makes it again (and its
// difficulty when it was rated), a blank line so that the line is no hint, the header and the rows.
void writeSourceStage(const GeneratedStage& made, const StageRequest& request) {
    std::cout << "; quandor-stages generate --rows " << request.rows << " --cols " << request.cols
              << " --blocks " << request.greyBlocks << " --fewest " << request.fewest << " --spare "
              << request.spare;
    if (request.narrowed())
        std::cout << " --difficulty " << request.minDifficulty << '-' << request.maxDifficulty;
    std::cout << " --seed " << request.seed;
    if (made.difficulty)
        std::cout << ": difficulty " << std::fixed << std::setprecision(1)
                  << made.difficulty->figure;
    std::cout.unsetf(std::ios::fixed);
    const Stage& stage = made.stage;
    std::cout << "\n\nstage " << std::quoted("自動生成 " + std::to_string(request.seed))
              << " moves " << stage.moveLimit << " time " << stage.timeLimit << '\n';
    for (const std::string& row : drawBoard(stage))
        std::cout << row << '\n';
}

int generate(const GenerateOptions& options) {
    int failures = 0;
    for (int i = 0; i < options.count; ++i) {
        StageRequest request = options.request;
        request.seed += static_cast<std::uint64_t>(i);
        const auto made = generateStage(request);
        if (!made) {
            std::cerr << "quandor-stages: no stage from seed " << request.seed
                      << " met the request\n";
            ++failures;
            continue;
        }
        if (i > 0)
            std::cout << '\n';
        writeSourceStage(*made, request);
    }
    return failures == 0 ? 0 : 1;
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
    if (command == "rate") {
        const auto options = args.size() >= 2 ? solveOptions(args) : std::nullopt;
        if (!options)
            return usageError("rate takes FILE, then optionally --stage N (N from 1) and "
                              "--max-seconds S (S above 0)");
        return rate(args[1], *options);
    }
    if (command == "play") {
        const auto options = args.size() >= 2 ? playOptions(args) : std::nullopt;
        if (!options)
            return usageError("play takes FILE, then optionally --stage N (N from 1), then keys: "
                              "← ↑ → ↓, L U R D, Space or H");
        std::vector<std::string> lines;
        if (!readStages(args[1], options->number, lines))
            return 1;
        return playOne(options->number, lines, options->keys) ? 0 : 1;
    }
    if (command == "generate") {
        const auto options = generateOptions(args);
        if (!options)
            return usageError("generate takes --rows 3-16, --cols 3-20, --blocks B (at most the "
                              "cells less 4), --fewest 1-" +
                              std::to_string(MostFewestAsked) +
                              ", --spare 1-2, --difficulty MIN-MAX, --seed N and --count K, each "
                              "at most once");
        return generate(*options);
    }
    if (command == "build") {
        if (args.size() != 3)
            return usageError("build takes exactly SOURCE and OUT");
        return build(args[1], args[2]);
    }
    if (command == "check") {
        const auto options = checkOptions(args);
        if (!options)
            return usageError("check takes exactly one FILE, and optionally --solve, then "
                              "--max-seconds S (S above 0)");
        return check(options->second, options->first);
    }
    if (command != "dump")
        return usageError("unknown command '" + command + "'");
    if (args.size() != 2)
        return usageError("dump takes exactly one FILE");
    return dump(args[1]);
}
