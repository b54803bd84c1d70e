/*
 * Builds each line once, from its left or top cell, by trying every cell with the two directions
 * right and down.
 */
#include "core/solver/lines.h"

namespace quandor::solver {

std::vector<Line> possibleLines(int rows, int cols) {
    std::vector<Line> lines;
    // A corner counts twice, so it alone rules a line out.
    const auto contacts = [&](Cell c) {
        return (c.y == 0 || c.y == rows - 1) + (c.x == 0 || c.x == cols - 1);
    };
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            for (const int d : {DirRight, DirDown}) {
                const Line line{Cell{x, y}, neighbour({x, y}, d),
                                neighbour(neighbour({x, y}, d), d)};
                // The far cell being inside implies the middle one is too.
                if (insideStage(line[2], rows, cols) &&
                    contacts(line[0]) + contacts(line[1]) + contacts(line[2]) <= 1)
                    lines.push_back(line);
            }
        }
    }
    return lines;
}

} // namespace quandor::solver
