#include "core/solver/ways.h"

namespace quandor::solver {

namespace {

// claim 5: adds what a straight flight from one cell to another needs.
// mayHold: the cells where another diamond may stand beside where they stand now.
void addNeeds(const BlockBoard& board, Cell from, Cell to, const CellBits& mayHold, Needs& needs) {
    const int d = directionOf(from, to);
    const auto done = [&needs] { return needs.firstOnly && needs.clears + needs.fills > 0; };
    const auto clear = [&](Cell c) {
        if (!done() && board.holdsBlock(c) && needs.clears < static_cast<int>(needs.clear.size()))
            needs.clear[static_cast<std::size_t>(needs.clears++)] = board.indexOf(c);
    };
    const Cell behind = neighbour(from, d ^ 1);
    if (!board.onStage(behind))
        needs.possible = false;
    else
        clear(behind);
    board.eachBlockAfter(from, to, [&](int cell) {
        if (!done() && needs.clears < static_cast<int>(needs.clear.size()))
            needs.clear[static_cast<std::size_t>(needs.clears++)] = cell;
    });
    const Cell stop = neighbour(to, d);
    if (!done() && board.onStage(stop) && board.at(stop) == CellEmpty && !isSet(mayHold, stop) &&
        needs.fills < static_cast<int>(needs.fill.size())) {
        needs.fillEnd[static_cast<std::size_t>(needs.fills)] = board.indexOf(to);
        needs.fill[static_cast<std::size_t>(needs.fills++)] = board.indexOf(stop);
    }
}

// claim 5: what two flights along the row or column from one cell to another need: the cells on the
// way and the cell behind cleared, and one of the cells on either side of the end filled,
// unless one of them may stop the diamond already: off the stage, occupied, or a place for
// another diamond.
void addNeedsAlong(const BlockBoard& board, Cell from, Cell to, const CellBits& mayHold,
                   Needs& needs) {
    const int d = directionOf(from, to);
    const Cell behind = neighbour(from, d ^ 1);
    if (!board.onStage(behind))
        needs.possible = false;
    else if (board.holdsBlock(behind))
        needs.clear[static_cast<std::size_t>(needs.clears++)] = board.indexOf(behind);
    board.eachBlockAfter(from, to, [&](int cell) {
        if (needs.clears < static_cast<int>(needs.clear.size()))
            needs.clear[static_cast<std::size_t>(needs.clears++)] = cell;
    });
    const auto mayStop = [&](Cell c) {
        return !board.onStage(c) || board.at(c) != CellEmpty || isSet(mayHold, c);
    };
    const Cell beyond = neighbour(to, d);
    const Cell before = neighbour(to, d ^ 1);
    if (!mayStop(beyond) && !mayStop(before))
        needs.eitherFill = {board.indexOf(beyond), board.indexOf(before)};
}

} // namespace

void waysOf(const BlockBoard& board, Cell from, Cell to, const CellBits& mayHold, bool firstOnly,
            Ways& ways) {
    ways.flights = flightsBetween(from, to);
    ways.from = from;
    ways.to = to;
    for (Needs& needs : ways.needs) {
        needs.firstOnly = firstOnly;
        needs.possible = true;
        needs.clears = 0;
        needs.fills = 0;
        needs.eitherFill = {-1, -1};
        needs.heldCell = -1;
    }
    const auto holdBehind = [&](Cell next, Needs& needs) {
        const int d = directionOf(from, next);
        const Cell behind = neighbour(from, d ^ 1);
        if (board.onStage(behind) && board.holdsBlock(behind)) {
            needs.heldCell = board.indexOf(behind);
            needs.heldToward = d;
        }
    };
    if (ways.flights == 1) {
        addNeeds(board, from, to, mayHold, ways.needs[0]);
        holdBehind(to, ways.needs[0]);
        // The way along takes a flight more, which none to spare leaves out.
        if (!firstOnly) {
            addNeedsAlong(board, from, to, mayHold, ways.needs[1]);
            holdBehind(to, ways.needs[1]);
        }
    } else if (ways.flights == 2) {
        for (std::size_t w = 0; w < 2; ++w) {
            const Cell corner = w == 0 ? Cell{to.x, from.y} : Cell{from.x, to.y};
            addNeeds(board, from, corner, mayHold, ways.needs[w]);
            addNeeds(board, corner, to, mayHold, ways.needs[w]);
            holdBehind(corner, ways.needs[w]);
        }
    }
}

} // namespace quandor::solver
