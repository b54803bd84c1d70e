// The board as the line bound reads it: which cells hold a block that is not a diamond, a bit a
// cell by row and by column, kept up to date with every hit the search makes and takes back.
#pragma once

#include "core/solver/bits.h"
#include "core/solver/lines.h"

#include <array>
#include <cstdint>

namespace quandor::solver {

class BlockBoard {
public:
    BlockBoard(const Board& board, int rows, int cols) : board_(board), rows_(rows), cols_(cols) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                refresh({x, y});
    }

    // Takes note of a cell the search changed on the board.
    void refresh(Cell c) {
        const auto block = static_cast<std::uint32_t>(at(c) != CellEmpty && at(c) != CellDiamond);
        std::uint32_t& row = blocks_[static_cast<std::size_t>(c.y)];
        row = (row & ~(1u << c.x)) | block << c.x;
        std::uint32_t& column = blocks_[static_cast<std::size_t>(MaxRows + c.x)];
        column = (column & ~(1u << c.y)) | block << c.y;
    }

    // Whether every cell is as the board holds it.
    bool agrees() const {
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < cols_; ++x)
                if (holdsBlock({x, y}) != (at({x, y}) != CellEmpty && at({x, y}) != CellDiamond) ||
                    (blocks_[static_cast<std::size_t>(MaxRows + x)] >> y & 1) !=
                        (blocks_[static_cast<std::size_t>(y)] >> x & 1))
                    return false;
        return true;
    }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int at(Cell c) const { return board_[c.y][c.x]; }
    bool onStage(Cell c) const { return insideStage(c, rows_, cols_); }
    int indexOf(Cell c) const { return c.y * cols_ + c.x; }
    Cell cellAt(int index) const { return solver::cellAt(index, cols_); }

    bool holdsBlock(Cell c) const {
        return (blocks_[static_cast<std::size_t>(c.y)] >> c.x & 1) != 0;
    }
    // holdsBlock, taking note of the cell read.
    bool holdsBlockRead(Cell c, CellBits& read) const {
        setBit(read, c, true);
        return holdsBlock(c);
    }
    // The blocks of a row, or of the column MaxRows less.
    std::uint32_t word(std::uint32_t rowOrColumn) const { return blocks_[rowOrColumn]; }

    int blockedOn(const Line& line) const {
        return holdsBlock(line[0]) + holdsBlock(line[1]) + holdsBlock(line[2]);
    }

    // Calls visit with the index of each block on the cells after from up to to, which share a
    // row or a column.
    template <class Visit> void eachBlockAfter(Cell from, Cell to, Visit visit) const {
        if (from.y == to.y) {
            const std::uint32_t on =
                from.x < to.x ? bitsFrom(from.x + 1, to.x) : bitsFrom(to.x, from.x - 1);
            for (std::uint32_t bits = blocks_[static_cast<std::size_t>(to.y)] & on; bits != 0;
                 bits &= bits - 1)
                visit(to.y * cols_ + std::countr_zero(bits));
        } else {
            const std::uint32_t on =
                from.y < to.y ? bitsFrom(from.y + 1, to.y) : bitsFrom(to.y, from.y - 1);
            for (std::uint32_t bits = blocks_[static_cast<std::size_t>(MaxRows + to.x)] & on;
                 bits != 0; bits &= bits - 1)
                visit(std::countr_zero(bits) * cols_ + to.x);
        }
    }

    // Marks the neighbours of a cell on the stage.
    void addAround(CellBits& bits, Cell c) const {
        for (int d = 0; d < 4; ++d)
            if (const Cell side = neighbour(c, d); onStage(side))
                setBit(bits, side, true);
    }

    // Whether a block hit on one cell may fly to another: along their row or column, the player
    // standing on the stage behind it.
    bool mayFly(int from, int to) const {
        const Cell a = cellAt(from);
        const Cell b = cellAt(to);
        if (a == b || (a.x != b.x && a.y != b.y))
            return false;
        return onStage(neighbour(a, directionOf(b, a)));
    }

private:
    const Board& board_;
    int rows_;
    int cols_;
    // A bit a cell by row, then by column (MaxRows + the column).
    std::array<std::uint32_t, MaxRows + MaxCols> blocks_{};
};

} // namespace quandor::solver
