/*
 * Draws a voxel model as a square icon by casting parallel rays, in a space where one cell is one
 * unit and the grid runs from 0 to its size on each axis. RenderModelIcon takes the view axes from
 * CameraView, measures the occupied cells along them to get scale and middle, and sends 16 rays a
 * pixel through Trace. Hits add palette colour shaded by the face they met; misses only lower the
 * pixel's alpha.
 */
#include "tools/content/ModelIcon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {
constexpr int SamplesPerSide = 4;   // 4 x 4 rays a pixel smooth the cube edges
// The share of the icon's side that the model's longer extent fills: of 256 pixels about 225,
// leaving some 15 on each side.
constexpr double FillFraction = 0.88;
constexpr double PitchDegrees = 22.0;
constexpr double YawDegrees = -35.0;
constexpr double Pi = 3.14159265358979323846;

struct Vec {
    double x = 0.0, y = 0.0, z = 0.0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The camera basis of a y-up, left-handed world for Euler angles (pitch, yaw, 0).
struct View {
    Vec forward, right, up;
};

View CameraView()
{
    const double pitch = PitchDegrees * Pi / 180.0, yaw = YawDegrees * Pi / 180.0;
    View view;
    // The three vectors are unit length and at right angles, so a Dot with one of them is a
    // distance in cells. A negative y in forward looks down; y = 0 in right keeps the horizon
    // level.
    view.forward = {std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
    view.up = {std::sin(pitch) * std::sin(yaw), std::cos(pitch), std::sin(pitch) * std::cos(yaw)};
    view.right = {std::cos(yaw), 0.0, -std::sin(yaw)};
    return view;
}

// Index 0 means the ray met nothing, as 0 marks an empty cell.
struct Hit {
    std::uint8_t index = 0;
    int axis = 0;   // 0 x, 1 y, 2 z: the face the ray entered through
};

// Walks the grid cell by cell along the ray (a 3D DDA) and stops at the first voxel.
Hit Trace(const VoxModel& model, Vec origin, Vec direction)
{
    const double size[3] = {double(model.sizeX), double(model.sizeY), double(model.sizeZ)};
    const double o[3] = {origin.x, origin.y, origin.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    // The ray is inside the grid from its latest entry to its earliest exit over the three axes.
    // Starting enter at 0 ignores anything behind the origin.
    double enter = 0.0, leave = std::numeric_limits<double>::max();
    int enterAxis = 0;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, and otherwise they set no limit. This also avoids dividing by nearly zero.
        if (std::abs(d[a]) < 1e-12) {
            if (o[a] < 0.0 || o[a] > size[a]) return {};
            continue;
        }
        double t0 = (0.0 - o[a]) / d[a], t1 = (size[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) { enter = t0; enterAxis = a; }
        leave = std::min(leave, t1);
    }
    if (enter >= leave) return {};

    int cell[3], step[3];
    double next[3], delta[3];
    for (int a = 0; a < 3; ++a) {
        // A tiny step past the entry face puts the point inside a cell instead of on its wall; the
        // clamp catches what rounding still leaves outside.
        const double p = o[a] + d[a] * (enter + 1e-9);
        cell[a] = std::clamp(int(std::floor(p)), 0, int(size[a]) - 1);
        step[a] = d[a] > 0.0 ? 1 : -1;
        // The ray length that crosses one cell on this axis: a direction part of 0.5 needs 2. A
        // parallel axis gets the largest double, so its wall is never the nearest.
        delta[a] = std::abs(d[a]) < 1e-12 ? std::numeric_limits<double>::max() : std::abs(1.0 / d[a]);
        // The first wall ahead: from cell 3 it is at 4 going up and at 3 going down. next holds
        // the distance to it from the ray's origin.
        const double boundary = d[a] > 0.0 ? cell[a] + 1.0 : cell[a];
        next[a] = std::abs(d[a]) < 1e-12 ? std::numeric_limits<double>::max() : (boundary - o[a]) / d[a];
    }
    int axis = enterAxis;
    while (true) {
        const std::uint8_t index = model.At(cell[0], cell[1], cell[2]);
        if (index != 0) return {index, axis};
        // Crosses the nearest wall; on a tie the later axis wins. That axis is also the face
        // through which the next cell is entered.
        axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
        cell[axis] += step[axis];
        if (cell[axis] < 0 || cell[axis] >= int(size[axis])) return {};
        next[axis] += delta[axis];
    }
}
}  // namespace

RgbaImage RenderModelIcon(const VoxModel& model, int sidePixels)
{
    RgbaImage image;
    image.width = sidePixels;
    image.height = sidePixels;
    image.rgba.assign(std::size_t(sidePixels) * sidePixels * 4, 0);
    const View view = CameraView();
    const Vec centre{model.sizeX * 0.5, model.sizeY * 0.5, model.sizeZ * 0.5};

    // Fit the projected bounding box of the occupied cells into the icon.
    double minU = 1e9, maxU = -1e9, minV = 1e9, maxV = -1e9;
    for (int z = 0; z < model.sizeZ; ++z)
        for (int y = 0; y < model.sizeY; ++y)
            for (int x = 0; x < model.sizeX; ++x) {
                if (model.At(x, y, z) == 0) continue;
                for (int corner = 0; corner < 8; ++corner) {
                    // The three bits of corner choose the cell's corner: 5 is binary 101, so x +
                    // 1, y, z + 1.
                    const Vec p{x + double(corner & 1), y + double((corner >> 1) & 1), z + double((corner >> 2) & 1)};
                    const Vec relative = p + centre * -1.0;
                    const double u = Dot(relative, view.right), v = Dot(relative, view.up);
                    minU = std::min(minU, u); maxU = std::max(maxU, u);
                    minV = std::min(minV, v); maxV = std::max(maxV, v);
                }
            }
    if (minU > maxU) {
        // Only the colour is set; alpha keeps its 0 from assign, so an empty model gives a fully
        // transparent icon.
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
        return image;
    }
    // The larger extent sets one scale for both directions, so the model is not stretched.
    const double span = std::max(maxU - minU, maxV - minV);
    const double unitsPerPixel = span / (sidePixels * FillFraction);
    const double midU = (minU + maxU) * 0.5, midV = (minV + maxV) * 0.5;
    // Half the grid's diagonal is never longer than half the sum of its sides, so rays starting
    // this far back begin in front of the whole grid.
    const double distance = double(model.sizeX + model.sizeY + model.sizeZ) * 2.0;

    // Light falls from above and a little from the camera's left, so the three
    // visible faces of a cube read as three clear shades.
    const std::array<double, 3> faceLight = {0.70, 1.0, 0.84};
    for (int py = 0; py < sidePixels; ++py)
        for (int px = 0; px < sidePixels; ++px) {
            double r = 0.0, g = 0.0, b = 0.0, coverage = 0.0;
            for (int sy = 0; sy < SamplesPerSide; ++sy)
                for (int sx = 0; sx < SamplesPerSide; ++sx) {
                    // Rays go through the middles of a 4 x 4 split, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel.
                    const double u = midU + ((px + (sx + 0.5) / SamplesPerSide) - sidePixels * 0.5) * unitsPerPixel;
                    // Subtracted because rows count downwards while v grows upwards.
                    const double v = midV - ((py + (sy + 0.5) / SamplesPerSide) - sidePixels * 0.5) * unitsPerPixel;
                    const Vec origin = centre + view.right * u + view.up * v + view.forward * -distance;
                    const Hit hit = Trace(model, origin, view.forward);
                    if (hit.index == 0) continue;
                    // The palette has no slot for the empty index, so index 1 is entry 0.
                    const RecipeColour colour = model.palette[std::size_t(hit.index) - 1];
                    const double light = faceLight[std::size_t(hit.axis)];
                    r += colour.r * light;
                    g += colour.g * light;
                    b += colour.b * light;
                    coverage += 1.0;
                }
            const double samples = SamplesPerSide * SamplesPerSide;
            std::uint8_t* out = &image.rgba[(std::size_t(px) + std::size_t(sidePixels) * py) * 4];
            // Empty pixels are transparent white, so bilinear filtering never shows a dark fringe.
            if (coverage == 0.0) {
                out[0] = out[1] = out[2] = 255;
                continue;
            }
            // Divided by the hits, not by all samples, so an edge pixel keeps its full colour and
            // alpha alone carries the coverage: 4 hits of 16 give alpha 64.
            out[0] = std::uint8_t(std::lround(r / coverage));
            out[1] = std::uint8_t(std::lround(g / coverage));
            out[2] = std::uint8_t(std::lround(b / coverage));
            out[3] = std::uint8_t(std::lround(255.0 * coverage / samples));
        }
    return image;
}
