#include "core/generator.h"

#include "core/solver.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quandor {

namespace {

// SplitMix64: tiny, fast, and the same numbers from the same seed on every platform, which the
// standard library's distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }

    // 0 to n - 1, each as likely: draws above the last whole multiple of n are drawn again.
    int below(int n) {
        const auto range = static_cast<std::uint64_t>(n);
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
        std::uint64_t draw = next();
        while (draw >= limit)
            draw = next();
        return static_cast<int>(draw % range);
    }

private:
    std::uint64_t state_;
};

struct Cancelled {};

// Boards tried before a request is given up, and boards tried without getting any nearer before
// the climb starts again from a new board.
constexpr int MostBoardsTried = 6000;
constexpr int RestartAfter = 150;

class Generator {
public:
    Generator(const StageRequest& request, const std::atomic<bool>* cancel)
        : request_(request), cancel_(cancel), random_(request.seed) {}

    std::optional<GeneratedStage> run() {
        for (int tried = 0; tried < MostBoardsTried; ++tried) {
            if (cancel_ && cancel_->load())
                throw Cancelled{};
            if (fewest_ < 0 || stalled_ > RestartAfter) {
                startAgain();
                continue;
            }
            if (auto made = tryCandidate(mutated()))
                return made;
        }
        return std::nullopt;
    }

private:
    // A board of the size asked with the player, the diamonds and the grey blocks on cells drawn
    // at random. One that cannot be played is dropped at once, so that the next try draws again.
    void startAgain() {
        const int cells = request_.rows * request_.cols;
        std::vector<int> order(static_cast<std::size_t>(cells));
        for (int i = 0; i < cells; ++i)
            order[static_cast<std::size_t>(i)] = i;
        const int drawn = 4 + request_.greyBlocks;
        for (int i = 0; i < drawn; ++i)
            std::swap(order[static_cast<std::size_t>(i)],
                      order[static_cast<std::size_t>(i + random_.below(cells - i))]);
        current_ = Stage{};
        current_.rows = request_.rows;
        current_.cols = request_.cols;
        current_.moveLimit = request_.fewest;
        current_.timeLimit = 1; // the stage made gets its own limits: finished()
        current_.board = Board{};
        current_.player = cellOf(order[0]);
        for (int i = 1; i < drawn; ++i) {
            const Cell c = cellOf(order[static_cast<std::size_t>(i)]);
            current_.board[c.y][c.x] = i < 4 ? CellDiamond : CellBlock;
        }
        fewest_ = stageProblem(current_) ? -1 : fewestOf(current_);
        distance_ = std::numeric_limits<double>::infinity();
        stalled_ = 0;
    }

    Cell cellOf(int index) const { return {index % request_.cols, index / request_.cols}; }

    // The current board with one thing moved to an empty cell drawn at random: a grey block, a
    // diamond or the player.
    Stage mutated() {
        Stage next = current_;
        std::vector<Cell> empty;
        std::vector<Cell> blocks;
        std::vector<Cell> diamonds;
        for (int r = 0; r < next.rows; ++r)
            for (int c = 0; c < next.cols; ++c) {
                const Cell cell{c, r};
                const int value = next.at(cell);
                if (value == CellEmpty && cell != next.player)
                    empty.push_back(cell);
                else if (value == CellBlock)
                    blocks.push_back(cell);
                else if (value == CellDiamond)
                    diamonds.push_back(cell);
            }
        if (empty.empty())
            return next;
        const Cell to =
            empty[static_cast<std::size_t>(random_.below(static_cast<int>(empty.size())))];
        const int kind = random_.below(10);
        if (kind >= 8) {
            next.player = to;
            return next;
        }
        const std::vector<Cell>& from = kind < 5 && !blocks.empty() ? blocks : diamonds;
        const Cell moved =
            from[static_cast<std::size_t>(random_.below(static_cast<int>(from.size())))];
        next.board[to.y][to.x] = next.at(moved);
        next.board[moved.y][moved.x] = CellEmpty;
        return next;
    }

    // A candidate is taken when it needs as many moves as the current board or more, up to the
    // fewest asked; at the fewest asked, when its difficulty is nearer the range. The stage made,
    // once one is in the range.
    std::optional<GeneratedStage> tryCandidate(const Stage& candidate) {
        ++stalled_;
        if (stageProblem(candidate))
            return std::nullopt;
        const int fewest = fewestOf(candidate);
        if (fewest < fewest_)
            return std::nullopt;
        if (fewest < request_.fewest) {
            if (fewest > fewest_)
                stalled_ = 0;
            current_ = candidate;
            fewest_ = fewest;
            return std::nullopt;
        }
        GeneratedStage made{finished(candidate), std::nullopt};
        if (!request_.narrowed())
            return made;
        const Rating rating = rateStage(made.stage, budget());
        if (rating.verdict == Verdict::Undecided)
            throw Cancelled{};
        made.difficulty = rating.difficulty;
        const double figure = rating.difficulty.figure;
        const double distance =
            std::max({0.0, request_.minDifficulty - figure, figure - request_.maxDifficulty});
        if (distance == 0)
            return made;
        if (fewest_ < request_.fewest || distance < distance_) {
            stalled_ = 0;
            current_ = candidate;
            fewest_ = fewest;
            distance_ = distance;
        }
        return std::nullopt;
    }

    // The candidate with its own limits: the spare moves asked, and the time fitted to it.
    Stage finished(const Stage& candidate) const {
        Stage stage = candidate;
        stage.moveLimit = request_.fewest + request_.spare;
        stage.timeLimit = fittedTimeLimit(stage);
        return stage;
    }

    // The fewest moves that clear the board, or -1 when it takes more than the fewest asked.
    int fewestOf(const Stage& stage) const {
        Stage searched = stage;
        searched.moveLimit = request_.fewest;
        const Solution solution = solveStage(searched, budget());
        if (solution.verdict == Verdict::Undecided)
            throw Cancelled{};
        return solution.solved() ? static_cast<int>(solution.hits.size()) : -1;
    }

    SolveBudget budget() const {
        SolveBudget budget;
        budget.cancel = cancel_;
        return budget;
    }

    const StageRequest& request_;
    const std::atomic<bool>* cancel_;
    Random random_;
    Stage current_;
    int fewest_ = -1;                                           // of the current board
    double distance_ = std::numeric_limits<double>::infinity(); // from the range, at the fewest
    int stalled_ = 0;                                           // boards tried since nearer
};

} // namespace

bool validRequest(const StageRequest& request) {
    return request.rows >= 3 && request.rows <= MaxRows && request.cols >= 3 &&
           request.cols <= MaxCols && request.greyBlocks >= 0 &&
           request.greyBlocks <= request.rows * request.cols - 4 && request.fewest >= 1 &&
           request.fewest <= MostFewestAsked && (request.spare == 1 || request.spare == 2) &&
           request.minDifficulty <= request.maxDifficulty;
}

int fittedTimeLimit(const Stage& stage) {
    const int seconds = 30 * stage.moveLimit + (stage.rows * stage.cols + 3) / 4;
    return std::min((seconds + 9) / 10 * 10, 999);
}

std::optional<GeneratedStage> generateStage(const StageRequest& request,
                                            const std::atomic<bool>* cancel) {
    if (!validRequest(request))
        return std::nullopt;
    try {
        return Generator(request, cancel).run();
    } catch (const Cancelled&) {
        return std::nullopt;
    }
}

std::optional<GeneratedStage> generateFromSeeds(StageRequest request, int tries,
                                                const std::atomic<bool>* cancel,
                                                const std::function<void(int)>& seedTried) {
    for (int tried = 1; tried <= tries; ++tried, ++request.seed) {
        if (seedTried)
            seedTried(tried);
        if (auto made = generateStage(request, cancel))
            return made;
        if (cancel && cancel->load())
            break;
    }
    return std::nullopt;
}

} // namespace quandor
