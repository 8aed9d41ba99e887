#pragma once
#include <cstdint>
#include <vector>

// Operations on grids of 16-bit cells, row-major, width cells per row. A grid
// whose length is not width x height is logged and given back unchanged.
class Helper {
public:
    // Swaps row y with row height - 1 - y, in place; returns the same grid.
    static std::vector<std::int16_t>& ReverseX(std::vector<std::int16_t>& grid, int width, int height);
    // A new grid of twice the width and height; each cell fills a 2 x 2 block.
    static std::vector<std::int16_t> Double(const std::vector<std::int16_t>& grid, int width, int height);
    // A new grid of (width + 2) x (height + 2): the input framed by zero cells.
    static std::vector<std::int16_t> Around(const std::vector<std::int16_t>& grid, int width, int height);
};
