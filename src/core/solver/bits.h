// Sets of cells as bits: a word a row (bit x for column x), or a word a row and a word a column.
// Every part of the solver speaks of cells this way.
#pragma once

#include "core/board.h"

#include <array>
#include <bit>
#include <cstdint>

namespace quandor::solver {

using CellBits = std::array<std::uint32_t, MaxRows>;

inline int indexOf(Cell c, int cols) {
    return c.y * cols + c.x;
}

inline Cell cellAt(int index, int cols) {
    return {index % cols, index / cols};
}

inline void setBit(CellBits& bits, Cell c, bool on) {
    bits[c.y] = (bits[c.y] & ~(1u << c.x)) | static_cast<std::uint32_t>(on) << c.x;
}

inline bool isSet(const CellBits& bits, Cell c) {
    return (bits[c.y] >> c.x & 1) != 0;
}

// The bits from low to high of a row or a column's word; none when high is low - 1.
inline std::uint32_t bitsFrom(int low, int high) {
    return ((2u << high) - 1) & ~((1u << low) - 1);
}

// Cells a judgement of a line reads, by what a change there may do: a block on a cell crossed is
// a cell to clear, a block on a stop stops a flight.
struct Reads {
    CellBits crossed{};
    CellBits stops{};

    void add(const Reads& more, int rows) {
        for (int r = 0; r < rows; ++r) {
            crossed[static_cast<std::size_t>(r)] |= more.crossed[static_cast<std::size_t>(r)];
            stops[static_cast<std::size_t>(r)] |= more.stops[static_cast<std::size_t>(r)];
        }
    }
};

// A set of cells kept by rows and by columns, with the rows that hold any: gone through a row at a
// time, and looked up along a row or a column.
struct CellSet {
    CellBits rows{};
    std::array<std::uint32_t, MaxCols> columns{};
    std::uint32_t inRows = 0;

    void add(Cell c) {
        rows[static_cast<std::size_t>(c.y)] |= 1u << c.x;
        columns[static_cast<std::size_t>(c.x)] |= 1u << c.y;
        inRows |= 1u << c.y;
    }
    // Calls visit with each cell until it returns true.
    template <class Visit> bool any(Visit visit) const {
        for (std::uint32_t ys = inRows; ys != 0; ys &= ys - 1) {
            const int y = std::countr_zero(ys);
            for (std::uint32_t xs = rows[static_cast<std::size_t>(y)]; xs != 0; xs &= xs - 1)
                if (visit(Cell{std::countr_zero(xs), y}))
                    return true;
        }
        return false;
    }
    // The cells before c the way d goes, as bits of its column or its row.
    std::uint32_t before(Cell c, int d) const {
        switch (d) {
        case DirDown:
            return columns[static_cast<std::size_t>(c.x)] & ((1u << c.y) - 1);
        case DirUp:
            return columns[static_cast<std::size_t>(c.x)] & ~((2u << c.y) - 1);
        case DirRight:
            return rows[static_cast<std::size_t>(c.y)] & ((1u << c.x) - 1);
        default:
            return rows[static_cast<std::size_t>(c.y)] & ~((2u << c.x) - 1);
        }
    }
};

} // namespace quandor::solver
