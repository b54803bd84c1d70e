// Which lines a hit may bring within reach, and which it leaves as they were.
#include "core/solver/nearlines.h"

#include "core/solver/checks.h"

#include <algorithm>

namespace quandor::solver {

// claim 10: every hit is a move, so a line out of reach within moves + 1 before a hit is out of
// reach within moves after it; only the lines in reach with one move more than a hit leaves (the
// near lines) are judged after it. claim 11: judging a line reads only the cells readCells
// names, and a hit brings a line nearer only by emptying a cell crossed or filling a stop.

// Before a grey hit that changes the two cells, as the board stands: works out what the
// near lines read, and the cells that may bring those out of reach within reach, where the
// hit may need them.
void NearLines::prepare(Before& before, const std::vector<Cell>& diamonds, int moves, Cell target,
                        Cell landing) const {
    for (Near& near : before.near) {
        if (!near.readsKnown) {
            near.reads = bound_.readCells(near.entry, diamonds, moves);
            near.readsKnown = true;
        }
        if (!near.inReach && near.nearer(target, landing))
            knowNearing(near, diamonds, moves);
    }
}

// For a position with a line in reach within moves: the cells whose emptying (crossed) or
// filling (stops) may bring such a line within reach within moves - 1 (see nearingCells).
// False when no line asks for any, as when one is in reach within moves - 1 already.
bool NearLines::closingCells(const Before& before, const std::vector<Cell>& diamonds, int moves,
                             Reads& cells) const {
    cells = {};
    bool any = false;
    for (const Near& near : before.near) {
        if (!near.inReach || bound_.lineInReach(near.entry, diamonds, moves - 1))
            continue;
        Near closer{near.entry, false};
        knowNearing(closer, diamonds, moves - 1);
        any = true;
        cells.add(closer.nearing, bound_.board().rows());
    }
    return any;
}

// Whether the near lines are known and none is in reach within moves.
bool NearLines::outOfReach(const Before& before) {
    return before.known && std::none_of(before.near.begin(), before.near.end(),
                                        [](const Near& near) { return near.inReach; });
}

// claim 12. For a position out of reach: the cells whose emptying (crossed) or filling (stops) may
// bring a near line within reach within moves. A grey hit that empties none of the one and
// lands on none of the other keeps every line out of reach (reachableAfter). Nor does a line
// that no play of moves + 1 making a grey hit makes need any. False when no line does.
bool NearLines::nearingCells(Before& before, const std::vector<Cell>& diamonds, int moves,
                             Reads& cells) const {
    cells = {};
    bool any = false;
    for (Near& near : before.near) {
        if (!bound_.lineInReach(near.entry, diamonds, moves + 1, 1))
            continue;
        any = true;
        knowNearing(near, diamonds, moves);
        cells.add(near.nearing, bound_.board().rows());
        cells.add(near.routeNearing, bound_.board().rows());
    }
    return any;
}

// The near lines of a position with moves + 1 left, out of its shortlist for them.
void NearLines::before(const LineBound::Shortlist& list, const std::vector<Cell>& diamonds,
                       int moves, Before& before) const {
    before.near.clear();
    const Settings& settings = bound_.settings();
    before.known = !list.always && settings.lineBound && settings.nearLines;
    before.siblings.forget();
    before.shared = nullptr;
    if (!before.known)
        return;
    // A line in reach within moves is in reach within one more, and most lines are in
    // neither: one judgement each.
    for (const std::uint32_t entry : list.entries)
        if (bound_.lineInReach(entry, diamonds, moves + 1))
            before.near.push_back(nearLine(entry, diamonds, moves));
}

// The near lines of a position reached by a hit from one whose near lines are known: only
// those can be near here. moves: as for before(). For a grey hit, target and landing are the
// cells it changed.
void NearLines::inherit(Before& parent, const std::vector<Cell>& diamonds, int moves,
                        bool diamondsMoved, Cell target, Cell landing, Before& before) const {
    before.near.clear();
    before.known = true;
    before.siblings.forget();
    before.shared =
        diamondsMoved || !bound_.settings().siblingVerdicts ? nullptr : &parent.siblings;
    const bool unchanged = bound_.settings().unchangedLines;
    before.hitTarget = target;
    before.hitLanding = landing;
    for (const Near& near : parent.near) {
        const std::uint32_t entry =
            diamondsMoved ? bound_.entryOf(near.entry, diamonds) : near.entry;
        // claim 10: a line out of reach within moves + 2 before the hit is out of reach within
        // moves + 1 after it; claim 11: nor does a hit that changed nothing it reads change it.
        const bool stillNear =
            diamondsMoved || !unchanged      ? bound_.lineInReach(entry, diamonds, moves + 1)
            : !near.changed(target, landing) ? near.inReach
                                             : (near.inReach || near.nearer(target, landing)) &&
                                                   bound_.lineInReach(entry, diamonds, moves + 1);
        if (stillNear)
            before.near.push_back(nearLine(entry, diamonds, moves));
    }
}

// Whether some line may be made within moves after a grey hit; the near lines are known.
bool NearLines::reachableAfter(Before& before, const std::vector<Cell>& diamonds, int moves,
                               Cell target, Cell landing) const {
    const Settings& settings = bound_.settings();
    // claim 11: a line in reach whose cells the hit left is in reach still.
    for (const Near& near : before.near) {
        if (settings.unchangedLines && near.inReach && !near.changed(target, landing))
            return true;
    }
    for (Near& near : before.near) {
        if (settings.unchangedLines &&
            !(near.inReach ? near.changed(target, landing) : near.nearer(target, landing)))
            continue;
        const Line& line = bound_.lineOf(near.entry);
        const BlockBoard& board = bound_.board();
        const bool offLine = std::find(line.begin(), line.end(), target) == line.end();
        const bool noStop = landing == target || !isSet(near.reads.stops, landing);
        const bool alike =
            offLine && noStop && (landing == target || !isSet(near.reads.crossed, landing));
        // Landing on a cell crossed, and on no stop, keeps a line out of reach.
        bool inReach = false;
        if (settings.judgedTargets && offLine && noStop && isSet(near.judged, target) &&
            (alike || !isSet(near.judgedInReach, target))) {
            // claim 13
            inReach = isSet(near.judgedInReach, target);
            // A verdict reused never rules out a line that a judgement made afresh keeps.
            SOLVER_CHECK(inReach || !bound_.lineInReach(near.entry, diamonds, moves));
        } else {
            bool routed = false;
            inReach = inReachAfter(
                before, near.entry, diamonds, moves,
                static_cast<std::uint32_t>(board.indexOf(target) << 9 | board.indexOf(landing)),
                routed);
            if (alike && !routed) {
                setBit(near.judged, target, true);
                setBit(near.judgedInReach, target, inReach);
            }
        }
        if (inReach)
            return true;
    }
    return false;
}

// The diamonds as they stand after the hit. hit: the target's cell << 9 | the landing's for a
// grey hit; for a diamond's, MovedDiamond, as the diamonds before and after it tell what it
// changed (claim 14).
bool NearLines::inReachAfter(const Before& before, std::uint32_t entry,
                             const std::vector<Cell>& diamonds, int moves, std::uint32_t hit,
                             bool& routed) const {
    if (before.shared == nullptr || diamonds.size() != 3)
        return bound_.lineInReach(entry, diamonds, moves, 0, &routed);
    std::uint64_t key = entry & 0xffff;
    for (const Cell c : diamonds)
        key = key << 9 | static_cast<std::uint64_t>(bound_.board().indexOf(c));
    key = key << 18 | hit;
    if (const auto known = before.shared->find(key, before.hitTarget, before.hitLanding)) {
        routed = known->routed;
        SOLVER_CHECK(known->inReach || !bound_.lineInReach(entry, diamonds, moves));
        return known->inReach;
    }
    CellBits reads{};
    const bool inReach = bound_.lineInReach(entry, diamonds, moves, 0, &routed, &reads);
    const CellBits& layoutReads = bound_.layoutReads(entry & 0xffff, diamonds);
    for (int y = 0; y < bound_.board().rows(); ++y)
        reads[static_cast<std::size_t>(y)] |= layoutReads[static_cast<std::size_t>(y)];
    if (!isSet(reads, before.hitTarget) && !isSet(reads, before.hitLanding))
        before.shared->keep(key, {inReach, routed}, reads);
    return inReach;
}

// Whether some line may be made within moves after a diamond's hit, the diamonds as they
// stand after it; the near lines are known.
bool NearLines::reachableMoved(const Before& before, const std::vector<Cell>& diamonds,
                               int moves) const {
    return std::any_of(before.near.begin(), before.near.end(), [&](const Near& near) {
        bool routed = false;
        return inReachAfter(before, bound_.entryOf(near.entry, diamonds), diamonds, moves,
                            MovedDiamond, routed);
    });
}

NearLines::Near NearLines::nearLine(std::uint32_t entry, const std::vector<Cell>& diamonds,
                                    int moves) const {
    Near near{entry, false};
    near.inReach = bound_.lineInReach(entry, diamonds, moves, 0, nullptr, &near.routeReads,
                                      &near.routeNearing);
    return near;
}

void NearLines::knowNearing(Near& near, const std::vector<Cell>& diamonds, int moves) const {
    if (near.nearingKnown)
        return;
    near.nearingKnown = true;
    bound_.nearingCells(near.entry, diamonds, moves, near.nearing);
}

} // namespace quandor::solver
