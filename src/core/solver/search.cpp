// The search loop: depth first within one move more at a time, each position's hits found a row
// of cells at a time, judged by the line bound and searched on.
#include "core/solver/search.h"

#include "core/solver/caches.h"
#include "core/solver/checks.h"
#include "core/solver/hits.h"
#include "core/solver/linebound.h"
#include "core/solver/nearlines.h"
#include "core/solver/positions.h"
#include "core/solver/region.h"
#include "core/solver/solution.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <unordered_map>

namespace quandor::solver {

namespace {

/* ---- The search

Depth first within a number of moves, one move more at a time, so that the first play found is
one of the fewest moves. A position is not expanded when its diamonds are too far from a line for
the moves left, nor when it was searched before with as many moves left, nor when a grey hit that
the position before ruled out leads there after the one it took (cutBefore). docs/solver.md
gives the argument. */

class Search {
public:
    Search(const Stage& stage, const SolveBudget& budget, const Settings& settings,
           Solution& solution)
        : settings_(settings), stage_(stage), rows_(stage.rows), cols_(stage.cols),
          moveLimit_(stage.moveLimit), budget_(budget), solution_(solution),
          bound_(board_, rows_, cols_, settings_), near_(bound_), start_(stage.board),
          seen_(settings.positionWords), started_(std::chrono::steady_clock::now()),
          befores_(static_cast<std::size_t>(moveLimit_) + 1,
                   NearLines::Before(settings.siblingSlots)),
          pending_(static_cast<std::size_t>(moveLimit_) + 1) {
        const int rows = rows_, cols = cols_;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (board_[r][c] == CellDiamond)
                    diamonds_.push_back({c, r}); // in the order of their cells
        rootEmpty_ = emptyCells(board_, rows, cols);
        rootRegion_ = regionOf(rootEmpty_, rows, stage.player);
        rootKey_ = {static_cast<std::uint32_t>(regionName(rootRegion_, cols))};
    }

    // The fewest moves, or a proof that none within the limit clear the stage, or Undecided
    // when the budget ran out first.
    void run(const Stage& start) {
        for (int moves = 1; moves <= moveLimit_; ++moves) {
            moves_ = moves;
            cut_ = false;
            path_.clear();
            Key key = rootKey_;
            // claim 9: no position is searched from which no line is in reach.
            const Outcome outcome =
                !settings_.lineBound ||
                        bound_.reachable(shortlist(moves, scratch_), diamonds_, moves)
                    ? expand(key, rootRegion_, rootEmpty_, 0, {}, {}, nullptr)
                    : (cut_ = true, Outcome::Open);
            if (outcome == Outcome::Stopped) {
                solution_.verdict = Verdict::Undecided;
                return;
            }
            if (outcome == Outcome::Found) {
                solution_.verdict = Verdict::Solved;
                solution_.hits = playHits(start, path_);
                return;
            }
            solution_.searchedMoves = moves;
            if (!cut_)
                return; // claim 3: nothing was left unsearched, so more moves find nothing new
        }
    }

private:
    using Key = KeyTable::Key;
    enum class Outcome { Open, Found, Stopped };

    bool outOfBudget() {
        if (budget_.cancel != nullptr && budget_.cancel->load(std::memory_order_relaxed))
            return true;
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started_;
        if (budget_.progress && spent.count() >= nextProgress_) {
            nextProgress_ = spent.count() + 1.0;
            budget_.progress(moves_, solution_.explored);
        }
        return budget_.maxSeconds > 0 && spent.count() >= budget_.maxSeconds;
    }

    // Keeps the diamonds in the order of their cells, so that one shortlist serves wherever
    // they stand alike.
    void moveDiamond(Cell from, Cell to) {
        *std::find(diamonds_.begin(), diamonds_.end(), from) = to;
        std::sort(diamonds_.begin(), diamonds_.end(),
                  [](Cell a, Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    }

    // The shortlist for the diamonds as they stand, kept for when they stand there again; in
    // spare when too many are kept.
    LineBound::Shortlist& shortlist(int moves, LineBound::Shortlist& spare) {
        if (diamonds_.size() != 3 || moves > 11) {
            bound_.shortlist(diamonds_, moves, spare);
            return spare;
        }
        std::uint32_t key = static_cast<std::uint32_t>(moves);
        for (const Cell c : diamonds_)
            key = key << 9 | static_cast<std::uint32_t>(c.y * cols_ + c.x);
        const auto known = shortlists_.find(key);
        if (known != shortlists_.end())
            return known->second;
        if (keptEntries_ >= settings_.shortlistEntries) {
            bound_.shortlist(diamonds_, moves, spare);
            return spare;
        }
        LineBound::Shortlist& list = shortlists_[key];
        bound_.shortlist(diamonds_, moves, list);
        keptEntries_ += list.entries.size() + 8; // and about the map's own share
        return list;
    }

    // Searches the position reached after made moves for a play that clears the stage within
    // moves_. key, region and empty describe the position and are the board as board_ holds it.
    // first and second: the cells the last hit changed.
    Outcome expand(const Key& key, const CellBits& region, const CellBits& empty, int made,
                   Cell first, Cell second, const Hit* last) {
        ++solution_.explored;
        if (outOfBudget())
            return Outcome::Stopped;
        const int movesLeft = moves_ - made - 1; // after the next move
        // Only the lines in reach from here with the moves left now can be in reach after a hit.
        NearLines::Before& before = befores_[static_cast<std::size_t>(made)];
        if (made > 0 && befores_[static_cast<std::size_t>(made - 1)].known)
            near_.inherit(befores_[static_cast<std::size_t>(made - 1)], diamonds_, movesLeft,
                          board_[second.y][second.x] == CellDiamond, first, second, before);
        else
            near_.before(shortlist(movesLeft + 1, scratch_), diamonds_, movesLeft, before);
        Key after;
        // Only cells beside a block are worth standing on: the hits are found a row of cells at
        // a time, diamonds first, for a play of the fewest moves ends with one and is found
        // sooner that way.
        const std::uint32_t stage = (1u << cols_) - 1;
        CellBits diamonds{};
        for (const Cell c : diamonds_)
            setBit(diamonds, c, true);
        CellBits greys{};
        for (int y = 0; y < rows_; ++y)
            greys[y] = stage & ~empty[y] & ~diamonds[y];
        // The grey blocks worth hitting each way: none when no move is left after, and only those
        // that may bring a line within reach (hittable) when none is in reach yet. The others are
        // hits the bound cuts, so they leave some play unsearched.
        std::array<CellBits, 4> greyTargets{};
        greyTargets.fill(greys);
        if (movesLeft == 0) {
            greyTargets = {};
        } else if (Reads nearing; settings_.greyTargets && NearLines::outOfReach(before)) {
            // claim 12
            greyTargets = near_.nearingCells(before, diamonds_, movesLeft, nearing)
                              ? hittable(stage_, greys, empty, nearing)
                              : std::array<CellBits, 4>{};
        }
        // The cells of the region facing a block that way.
        const auto facing = [&](const CellBits& blocks, int y, int d) -> std::uint32_t {
            if (d == DirDown)
                return y + 1 < rows_ ? blocks[y + 1] : 0;
            if (d == DirUp)
                return y > 0 ? blocks[y - 1] : 0;
            return d == DirLeft ? blocks[y] << 1 & stage : blocks[y] >> 1;
        };
        // With moves to spare, the grey hits that may bring a line nearer go before the others:
        // a play is found sooner that way.
        std::array<CellBits, 4> closer{};
        if (Reads closing; movesLeft > 0 && !NearLines::outOfReach(before) &&
                           near_.closingCells(before, diamonds_, movesLeft, closing))
            closer = hittable(stage_, greys, empty, closing);
        // Diamonds' hits are searched on at once. The grey hits are all judged first, so that the
        // positions after them know every hit cut here, and then each searched on (cutBefore).
        std::array<CellBits, 4> done{};
        std::vector<Hit>& pending = pending_[static_cast<std::size_t>(made)];
        pending.clear();
        for (const int pass : {0, 1, 2}) {
            const bool diamondHits = pass == 0;
            const CellBits& blocks = diamondHits ? diamonds : greys;
            for (int y = 0; y < rows_; ++y) {
                for (int d = 0; d < 4; ++d) {
                    const std::uint32_t worth =
                        diamondHits ? ~0u : facing(greyTargets[static_cast<std::size_t>(d)], y, d);
                    const std::uint32_t early =
                        diamondHits ? 0 : facing(closer[static_cast<std::size_t>(d)], y, d) & worth;
                    const std::uint32_t standing =
                        region[y] & facing(blocks, y, d) & (pass == 1 ? early : ~early);
                    if (!diamondHits)
                        done[static_cast<std::size_t>(d)][static_cast<std::size_t>(y)] |=
                            standing & ~worth;
                    for (std::uint32_t bits = standing; (bits &= cut_ ? worth : ~0u) != 0;
                         bits &= bits - 1) {
                        const Cell player{std::countr_zero(bits), y};
                        const bool skipped = (worth >> player.x & 1) == 0;
                        const HitPlan plan = planHit(stage_, player, d);
                        if (!plan.changesBoard()) // claim 2: no move
                            continue;
                        if (skipped) {
                            cut_ = true;
                            continue;
                        }
                        const Hit hit{&region, &empty, player, plan, plan.flightCell(plan.distance),
                                      &done};
                        if (last != nullptr && settings_.commutingHits &&
                            cutBefore(*last, hit, rows_, cols_)) {
                            cut_ = true;
                        } else if (diamondHits) {
                            after = key;
                            const Outcome outcome = tryHit(hit, after, made, movesLeft, before);
                            if (outcome != Outcome::Open)
                                return outcome;
                        } else if (greyInReach(hit, movesLeft, before)) {
                            pending.push_back(hit);
                            continue;
                        } else {
                            cut_ = true;
                        }
                        setBit(done[static_cast<std::size_t>(d)], player, true);
                    }
                }
            }
        }
        for (const Hit& hit : pending) {
            after = key;
            const Outcome outcome = searchGrey(hit, after, made, movesLeft);
            if (outcome != Outcome::Open)
                return outcome;
            setBit(done[static_cast<std::size_t>(hit.plan.direction)], hit.player, true);
        }
        return Outcome::Open;
    }

    // Makes a hit on the board and in the bound; gives the value its target held.
    int makeHit(const HitPlan& plan, Cell landing) {
        const int value = board_[plan.target.y][plan.target.x];
        applyHit(board_, plan);
        bound_.refresh(plan.target);
        bound_.refresh(landing);
        return value;
    }

    void takeBackHit(const HitPlan& plan, Cell landing, int value) {
        board_[landing.y][landing.x] = CellEmpty;
        board_[plan.target.y][plan.target.x] = value;
        bound_.refresh(landing);
        bound_.refresh(plan.target);
        SOLVER_CHECK(bound_.board().agrees());
    }

    std::uint16_t hitCode(Cell player, int direction) const {
        return static_cast<std::uint16_t>((player.y * cols_ + player.x) * 4 + direction);
    }

    // Makes a diamond's hit, searches on from there and takes it back.
    Outcome tryHit(const Hit& hit, Key& after, int made, int movesLeft, NearLines::Before& before) {
        makeHit(hit.plan, hit.landing);
        moveDiamond(hit.plan.target, hit.landing);
        Outcome outcome = Outcome::Open;
        bool won = false;
        // A line made is in reach with no move left, so a position out of reach is neither
        // cleared nor searched on, and needs no board check.
        const bool inReach =
            !settings_.lineBound ||
            (!before.known ? bound_.reachable(shortlist(movesLeft, scratch_), diamonds_, movesLeft)
                           : near_.reachableMoved(before, diamonds_, movesLeft));
        if (!inReach) {
            cut_ = true;
        } else if (checkBoard(stage_, made + 1, won)) { // claim 2: a dead end goes no further
            path_.push_back(hitCode(hit.player, hit.plan.direction));
            if (won)
                return Outcome::Found; // the board stays as the play left it
            outcome = movesLeft > 0 ? searchOn(hit, after, made, movesLeft, nullptr)
                                    : (cut_ = true, Outcome::Open);
            if (outcome != Outcome::Found)
                path_.pop_back();
        }
        if (outcome == Outcome::Found)
            return outcome;
        moveDiamond(hit.landing, hit.plan.target);
        takeBackHit(hit.plan, hit.landing, CellDiamond);
        return outcome;
    }

    // Whether some line may be made within the moves left after a grey hit. It leaves the
    // diamonds where they are, so a board check could only tell that the moves are used up.
    bool greyInReach(const Hit& hit, int movesLeft, NearLines::Before& before) {
        if (movesLeft == 0)
            return false;
        if (!settings_.lineBound)
            return true;
        if (before.known)
            near_.prepare(before, diamonds_, movesLeft, hit.plan.target, hit.landing);
        const int value = makeHit(hit.plan, hit.landing);
        const bool inReach =
            !before.known
                ? bound_.reachable(shortlist(movesLeft, scratch_), diamonds_, movesLeft)
                : near_.reachableAfter(before, diamonds_, movesLeft, hit.plan.target, hit.landing);
        takeBackHit(hit.plan, hit.landing, value);
        return inReach;
    }

    // Makes a grey hit found in reach, searches on from there and takes it back.
    Outcome searchGrey(const Hit& hit, Key& after, int made, int movesLeft) {
        const int value = makeHit(hit.plan, hit.landing);
        path_.push_back(hitCode(hit.player, hit.plan.direction));
        const Outcome outcome = searchOn(hit, after, made, movesLeft, &hit);
        if (outcome == Outcome::Found)
            return outcome; // the board stays as the play left it
        path_.pop_back();
        takeBackHit(hit.plan, hit.landing, value);
        return outcome;
    }

    // last: the hit itself when it is grey, else null.
    Outcome searchOn(const Hit& hit, Key& after, int made, int movesLeft, const Hit* last) {
        const HitPlan& plan = hit.plan;
        const Cell landing = hit.landing;
        CellBits afterEmpty = *hit.empty;
        for (const Cell changed : {plan.target, landing}) {
            const int value = board_[changed.y][changed.x];
            packCell(after, changed, value, start_, cols_);
            setBit(afterEmpty, changed, value == CellEmpty);
        }
        // claim 2: the position is the board and the player's region.
        const CellBits afterRegion =
            regionAfter(*hit.region, afterEmpty, rows_, cols_, hit.player, plan.target, landing);
        packRegion(after, regionName(afterRegion, cols_));
        const int known = seen_.shortOf(after);
        if (known >= movesLeft) { // claim 3
            cut_ |= known != Transpositions::Never;
            return Outcome::Open;
        }
        const bool cutAbove = cut_;
        cut_ = false;
        const Outcome outcome =
            expand(after, afterRegion, afterEmpty, made + 1, plan.target, landing, last);
        if (outcome == Outcome::Open)
            seen_.remember(after, cut_ ? std::min(movesLeft, Transpositions::Never - 1)
                                       : Transpositions::Never);
        cut_ |= cutAbove;
        return outcome;
    }

    const Settings settings_;
    Stage stage_; // its board as the search stands
    Board& board_ = stage_.board;
    const int rows_;
    const int cols_;
    const int moveLimit_;
    const SolveBudget& budget_;
    Solution& solution_;
    LineBound bound_;
    NearLines near_;
    const Board start_;
    Transpositions seen_;
    std::chrono::steady_clock::time_point started_;
    double nextProgress_ = 1.0;
    std::vector<Cell> diamonds_;
    // Shortlists by the diamonds' cells and the moves.
    std::unordered_map<std::uint32_t, LineBound::Shortlist> shortlists_;
    std::size_t keptEntries_ = 0;
    // The near lines at each depth; sized once, as the depths above hold on to theirs.
    std::vector<NearLines::Before> befores_;
    std::vector<std::vector<Hit>> pending_; // the grey hits found in reach at each depth
    LineBound::Shortlist scratch_;          // for a shortlist not kept, used at once
    Key rootKey_;
    CellBits rootEmpty_{};
    CellBits rootRegion_{};
    int moves_ = 0;                   // the moves searched within
    bool cut_ = false;                // whether the moves searched within left some play unsearched
    std::vector<std::uint16_t> path_; // the hits made: cell index * 4 + direction
};

} // namespace

void search(const Stage& stage, const SolveBudget& budget, const Settings& settings,
            Solution& solution) {
    Search(stage, budget, settings, solution).run(stage);
}

} // namespace quandor::solver
