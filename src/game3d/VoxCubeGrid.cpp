/*
 * Keeps a model's filled cells twice: as one bit per cell for a quick test, and as a sorted list
 * of cell indices whose positions are the cube numbers. Reset sizes both, Add fills them, and
 * FirstCube clips a line to the grid's box, walks it cell by cell testing bits, and searches the
 * list only once a filled cell is met. Adding cubes out of cell order would break that search.
 */
#include "src/game3d/VoxCubeGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

void VoxCubeGrid::Reset(int sizeX, int sizeY, int sizeZ, float cellSize)
{
    m_sizeX = std::max(0, sizeX);
    m_sizeY = std::max(0, sizeY);
    m_sizeZ = std::max(0, sizeZ);
    m_cellSize = cellSize > 0.0f ? cellSize : 1.0f;
    const std::size_t cells = static_cast<std::size_t>(m_sizeX) * static_cast<std::size_t>(m_sizeY) * static_cast<std::size_t>(m_sizeZ);
    // Rounded up to whole 64-bit words: 65 cells need two.
    m_occupied.assign((cells + 63) / 64, 0);
    m_cellOfCube.clear();
}

void VoxCubeGrid::Add(int x, int y, int z)
{
    // A cube outside the grid is dropped and takes no number, so the cubes after it count on
    // without a gap.
    if (x < 0 || y < 0 || z < 0 || x >= m_sizeX || y >= m_sizeY || z >= m_sizeZ) return;
    const std::size_t cell = CellIndex(x, y, z);
    m_occupied[cell / 64] |= std::uint64_t{1} << (cell % 64);
    m_cellOfCube.push_back(static_cast<std::uint32_t>(cell));
}

bool VoxCubeGrid::HasCube(int x, int y, int z) const
{
    if (x < 0 || y < 0 || z < 0 || x >= m_sizeX || y >= m_sizeY || z >= m_sizeZ) return false;
    const std::size_t cell = CellIndex(x, y, z);
    return (m_occupied[cell / 64] >> (cell % 64)) & 1u;
}

std::optional<std::uint32_t> VoxCubeGrid::FirstCube(Vector3 origin, Vector3 direction) const
{
    if (m_cellOfCube.empty()) return std::nullopt;
    const float size[3] = {static_cast<float>(m_sizeX), static_cast<float>(m_sizeY), static_cast<float>(m_sizeZ)};
    // In cell units, with the grid's corner at 0.
    const float o[3] = {origin.x / m_cellSize + size[0] * 0.5f, origin.y / m_cellSize + size[1] * 0.5f,
                        origin.z / m_cellSize + size[2] * 0.5f};
    const float d[3] = {direction.x, direction.y, direction.z};
    if (d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f) return std::nullopt;
    if (!std::isfinite(o[0]) || !std::isfinite(o[1]) || !std::isfinite(o[2]) || !std::isfinite(d[0]) ||
        !std::isfinite(d[1]) || !std::isfinite(d[2]))
        return std::nullopt;

    // Where the line enters and leaves the grid's box.
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0f) {
            // Parallel to this pair of sides, the line never crosses them: it is either between
            // them all along or misses the box, and dividing by zero is avoided.
            if (o[axis] < 0.0f || o[axis] >= size[axis]) return std::nullopt;
            continue;
        }
        // With a side of 4, o = -2 and d = 1, the line is inside from t = 2 to t = 6. A negative d
        // meets the far side first, hence the swap.
        float t0 = (0.0f - o[axis]) / d[axis];
        float t1 = (size[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave) return std::nullopt;

    // Cell by cell from the entry (Amanatides and Woo's walk).
    const float start[3] = {o[0] + d[0] * enter, o[1] + d[1] * enter, o[2] + d[2] * enter};
    int cell[3], step[3];
    float next[3], delta[3];
    for (int axis = 0; axis < 3; ++axis) {
        const int last = static_cast<int>(size[axis]) - 1;
        // A line entering through the far side starts at exactly 4.0 on a side of 4, which floors
        // to cell 4; the clamp brings it back to 3, and also absorbs rounding.
        cell[axis] = std::clamp(static_cast<int>(std::floor(start[axis])), 0, last);
        if (d[axis] > 0.0f) {
            step[axis] = 1;
            delta[axis] = 1.0f / d[axis];
            // The t at which the line leaves this cell on this axis. From 0.25 with d = 0.5 that
            // is (1 - 0.25) / 0.5 = 1.5 past the entry, then every 2 after that.
            next[axis] = enter + (static_cast<float>(cell[axis] + 1) - start[axis]) / d[axis];
        } else if (d[axis] < 0.0f) {
            step[axis] = -1;
            delta[axis] = -1.0f / d[axis];
            next[axis] = enter + (static_cast<float>(cell[axis]) - start[axis]) / d[axis];
        } else {
            step[axis] = 0;
            delta[axis] = std::numeric_limits<float>::infinity();
            next[axis] = std::numeric_limits<float>::infinity();
        }
    }
    // A line crosses at most the sum of the sides in cells.
    const int maxSteps = m_sizeX + m_sizeY + m_sizeZ + 3;
    for (int taken = 0; taken < maxSteps; ++taken) {
        if (HasCube(cell[0], cell[1], cell[2])) {
            const auto cellIndex = static_cast<std::uint32_t>(CellIndex(cell[0], cell[1], cell[2]));
            // The position in the sorted list is the cube's number.
            const auto found = std::lower_bound(m_cellOfCube.begin(), m_cellOfCube.end(), cellIndex);
            if (found != m_cellOfCube.end() && *found == cellIndex)
                return static_cast<std::uint32_t>(found - m_cellOfCube.begin());
        }
        // The boundary reached soonest decides the step; a tie goes to the later axis. An axis the
        // line doesn't move along stays at infinity and is never picked, as at least one other is
        // finite.
        const int axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
        if (next[axis] > leave) break;
        cell[axis] += step[axis];
        if (cell[axis] < 0 || cell[axis] >= static_cast<int>(size[axis])) break;
        next[axis] += delta[axis];
    }
    return std::nullopt;
}
