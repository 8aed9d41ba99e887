/*
 * Mirrors, doubles and frames cell grids held in flat vectors. Each operation first has FitsGrid
 * compare the vector's length with the given sides, and after that At turns column and row into an
 * index without a bounds check of its own.
 */
#include "src/core/Helper.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace {
bool FitsGrid(const std::vector<std::int16_t>& grid, int width, int height, const char* operation)
{
    // Negative sides are ruled out before the casts, which would turn them into huge unsigned
    // numbers. Multiplying as std::size_t keeps large sides from overflowing int. An empty grid
    // fits when either side is 0.
    if (width >= 0 && height >= 0 &&
        grid.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return true;
    Log::Error(std::string("core: ") + operation + " of a grid of " + std::to_string(grid.size()) + " cells as " +
               std::to_string(width) + " x " + std::to_string(height) + " does not fit; the grid is left as it was");
    return false;
}

std::size_t At(int x, int y, int width)
{
    return static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * static_cast<std::size_t>(y);
}
}  // namespace

std::vector<std::int16_t>& Helper::ReverseX(std::vector<std::int16_t>& grid, int width, int height)
{
    if (!FitsGrid(grid, width, height, "ReverseX")) return grid;
    // Going only halfway keeps a pair from being swapped back. With height 5, rows 0 and 4 and
    // rows 1 and 3 change places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(grid.begin() + static_cast<std::ptrdiff_t>(At(0, y, width)),
                         grid.begin() + static_cast<std::ptrdiff_t>(At(0, y + 1, width)),
                         grid.begin() + static_cast<std::ptrdiff_t>(At(0, height - 1 - y, width)));
    return grid;
}

std::vector<std::int16_t> Helper::Double(const std::vector<std::int16_t>& grid, int width, int height)
{
    if (!FitsGrid(grid, width, height, "Double")) return grid;
    const int doubledWidth = width * 2;
    std::vector<std::int16_t> doubled(grid.size() * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::int16_t cell = grid[At(x, y, width)];
            // In a grid 3 wide, cell (1, 0) fills indices 2, 3, 8 and 9 of the result, whose rows
            // are 6 long.
            doubled[At(2 * x, 2 * y, doubledWidth)] = cell;
            doubled[At(2 * x + 1, 2 * y, doubledWidth)] = cell;
            doubled[At(2 * x, 2 * y + 1, doubledWidth)] = cell;
            doubled[At(2 * x + 1, 2 * y + 1, doubledWidth)] = cell;
        }
    }
    return doubled;
}

std::vector<std::int16_t> Helper::Around(const std::vector<std::int16_t>& grid, int width, int height)
{
    if (!FitsGrid(grid, width, height, "Around")) return grid;
    const int framedWidth = width + 2;
    // The vector starts out as zeros, so only the inner cells need writing: a 2 x 1 grid becomes 4
    // x 3, with its cells at indices 5 and 6. A 0 x 0 grid gives four zero cells.
    std::vector<std::int16_t> framed(static_cast<std::size_t>(framedWidth) * static_cast<std::size_t>(height + 2), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) framed[At(x + 1, y + 1, framedWidth)] = grid[At(x, y, width)];
    return framed;
}
