/*
 * Digits are held as polylines in a unit box, mapped to texels and inked wherever a sample lies
 * within half a stroke width of a segment. Digit renders a fresh image on each call, while
 * CubeNumber assembles a number from glyph images it keeps for the life of the process. That store
 * is shared by its calls without a lock, so they belong on one thread. GridCell uses no strokes
 * and sets its border texels directly.
 */
#include "tools/digits/DigitGlyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr double Pi = 3.14159265358979323846;
// Samples per texel side for the coverage.
constexpr int Supersampling = 8;

struct Point {
    double x = 0.0, y = 0.0;
};
using Polyline = std::vector<Point>;

// Points of an elliptic arc in the glyph's unit box (y up), angles in degrees.
Polyline Arc(double cx, double cy, double rx, double ry, double fromDegrees, double toDegrees, int steps = 32)
{
    Polyline points;
    // Both ends are included, which gives steps + 1 points, so a sweep from 0 to 360 ends where it
    // began and closes the outline. A falling sweep, such as 165 to -25, runs clockwise.
    for (int i = 0; i <= steps; ++i) {
        const double a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * Pi / 180.0;
        points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return points;
}

// A quadratic curve: it leaves p0 heading for control and reaches p1 coming from it. Halfway the
// weights are 0.25, 0.5 and 0.25, so control pulls the curve without lying on it.
Polyline Bezier(Point p0, Point control, Point p1, int steps = 16)
{
    Polyline points;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1.0 - t;
        points.push_back({u * u * p0.x + 2 * u * t * control.x + t * t * p1.x, u * u * p0.y + 2 * u * t * control.y + t * t * p1.y});
    }
    return points;
}

// The strokes of each digit in a unit box, drawn as lines through their centres.
std::vector<Polyline> Strokes(int digit)
{
    switch (digit) {
    case 0: return {Arc(0.5, 0.5, 0.5, 0.5, 0, 360)};
    case 1: return {{{0.18, 0.76}, {0.58, 1.0}, {0.58, 0.0}}, {{0.2, 0.0}, {0.96, 0.0}}};
    case 2: {
        Polyline top = Arc(0.5, 0.72, 0.5, 0.28, 165, -25);
        // Added to the same polyline, these points give the diagonal and the foot with no break
        // after the arc.
        top.push_back({0.0, 0.0});
        top.push_back({1.0, 0.0});
        return {top};
    }
    case 3: return {Arc(0.5, 0.75, 0.46, 0.25, 160, -90), Arc(0.5, 0.26, 0.5, 0.26, 90, -160)};
    case 4: return {{{0.72, 0.0}, {0.72, 1.0}, {0.0, 0.32}, {1.0, 0.32}}};
    case 5: {
        Polyline five{{0.92, 1.0}, {0.12, 1.0}, {0.08, 0.55}};
        // The bowl starts near (0.12, 0.54), so joining it to the point (0.08, 0.55) adds only a
        // tiny link.
        const Polyline bowl = Arc(0.5, 0.33, 0.5, 0.33, 140, -150);
        five.insert(five.end(), bowl.begin(), bowl.end());
        return {five};
    }
    case 6: return {Arc(0.5, 0.33, 0.5, 0.33, 0, 360), Bezier({0.84, 0.98}, {0.04, 0.95}, {0.0, 0.33})};
    case 7: return {{{0.0, 1.0}, {1.0, 1.0}, {0.38, 0.0}}};
    case 8: return {Arc(0.5, 0.765, 0.42, 0.235, 0, 360), Arc(0.5, 0.265, 0.5, 0.265, 0, 360)};
    default: {
        // A nine is a six turned half round.
        std::vector<Polyline> nine = Strokes(6);
        // Both axes are mirrored, which is a half turn and not a reflection: the tip of the six at
        // (0.84, 0.98) goes to (0.16, 0.02).
        for (Polyline& line : nine)
            for (Point& p : line) p = {1.0 - p.x, 1.0 - p.y};
        return nine;
    }
    }
}

// The nearest point is held between a and b, which gives strokes round ends and round joins. A
// segment of no length counts as the point a, avoiding a division by zero.
double SegmentDistance(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Draws strokes (in the unit box, mapped onto [left, right] x [bottom, top]
// in texels from the bottom-left) into an image of black ink.
RgbaImage Render(const std::vector<Polyline>& strokes, int width, int height, double left, double bottom, double right,
                 double top, double strokeWidth)
{
    // Points are mapped before distances are taken. The box is stretched unevenly, 5.2 by 9.2
    // texels for the small digits, and measuring in unit space would make strokes thicker one way
    // than the other.
    std::vector<Polyline> mapped = strokes;
    for (Polyline& line : mapped)
        for (Point& p : line) p = {left + p.x * (right - left), bottom + p.y * (top - bottom)};

    // Starting from zeros leaves the colour black, so only alpha has to be written below.
    RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 0)};
    const double half = strokeWidth / 2.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int covered = 0;
            for (int sy = 0; sy < Supersampling; ++sy) {
                for (int sx = 0; sx < Supersampling; ++sx) {
                    // Samples sit at the centres of the 8 x 8 sub-squares, with offsets from
                    // 0.0625 to 0.9375.
                    const Point p{x + (sx + 0.5) / Supersampling, y + (sy + 0.5) / Supersampling};
                    bool inside = false;
                    for (const Polyline& line : mapped) {
                        // A sample counts once however many strokes cover it, so crossings and
                        // joins come out no darker than the rest.
                        for (std::size_t i = 1; i < line.size() && !inside; ++i) inside = SegmentDistance(p, line[i - 1], line[i]) <= half;
                        if (inside) break;
                    }
                    covered += inside ? 1 : 0;
                }
            }
            // Rounds to the nearest level: 32 of 64 samples give (8160 + 32) / 64 = 128, and all
            // 64 give 255.
            const int alpha = (covered * 255 + Supersampling * Supersampling / 2) / (Supersampling * Supersampling);
            // Image files keep the top row first.
            const std::size_t at = static_cast<std::size_t>(4 * (x + width * (height - 1 - y)));
            image.rgba[at + 3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return image;
}
}  // namespace

RgbaImage DigitGlyphs::Digit(int digit, bool small)
{
    const std::vector<Polyline> strokes = Strokes(std::clamp(digit, 0, 9));
    // The box is inset by more than half a stroke so that no ink is cut off: here 1.4 against
    // 0.725, for the large form 2.6 against 1.15.
    if (small) return Render(strokes, SmallWidth, SmallHeight, 1.4, 1.4, 6.6, 10.6, 1.45);
    return Render(strokes, LargeWidth, LargeHeight, 2.6, 2.6, 11.4, 17.4, 2.3);
}

RgbaImage DigitGlyphs::CubeNumber(int number, std::uint8_t ink)
{
    constexpr int n = CubeNumberPixels;
    // The clamp also keeps the number to one, two or three digits, which the size tables below
    // rely on. A larger CubeNumberMax with four digits would need another entry in each table.
    number = std::clamp(number, 1, CubeNumberMax);
    const std::string digits = std::to_string(number);
    const int count = static_cast<int>(digits.size());
    // The digits' height and width for 1, 2 and 3 digits, and the gap between them, in texels.
    constexpr int Heights[] = {40, 34, 28}, Widths[] = {26, 21, 16}, Gaps[] = {0, 4, 3};
    const int height = Heights[count - 1], width = Widths[count - 1], gap = Gaps[count - 1];
    const double stroke = height * 0.14;
    // Each glyph is drawn once per size: a glyph box with room for half a stroke round it.
    static std::map<std::pair<int, int>, RgbaImage> glyphs;
    // For one digit the stroke is 5.6, so the box is 26 + 6 + 2 = 34 wide and the margin 4, enough
    // for the 2.8 of half a stroke.
    const int boxWidth = width + static_cast<int>(std::ceil(stroke)) + 2;
    const int boxHeight = height + static_cast<int>(std::ceil(stroke)) + 2;
    const double margin = (boxWidth - width) / 2.0;
    const double marginY = (boxHeight - height) / 2.0;

    RgbaImage image{n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n * n * 4), 0)};
    const int total = count * width + (count - 1) * gap;
    // For 255 the total is 3 * 16 + 2 * 3 = 54, so the row starts at texel 5 and stands 18 above
    // the bottom.
    const int left = (n - total) / 2, bottom = (n - height) / 2;
    for (int i = 0; i < count; ++i) {
        const int digit = digits[static_cast<std::size_t>(i)] - '0';
        // The count is in the key because it sets the size. The ink is not, since only alpha is
        // taken from a stored glyph and both inks can share it.
        auto [place, made] = glyphs.try_emplace({digit, count});
        if (made)
            place->second = Render(Strokes(digit), boxWidth, boxHeight, margin, marginY, margin + width, marginY + height,
                                   stroke);
        const RgbaImage& glyph = place->second;
        // Glyph texel (gx, gy) from the top lands at (x0 + gx, y0 + gy) from the top.
        const int x0 = left + i * (width + gap) - static_cast<int>(margin);
        const int y0 = n - bottom - height - static_cast<int>(marginY);
        for (int gy = 0; gy < glyph.height; ++gy) {
            for (int gx = 0; gx < glyph.width; ++gx) {
                const int x = x0 + gx, y = y0 + gy;
                if (x < 0 || y < 0 || x >= n || y >= n) continue;
                const std::uint8_t alpha = glyph.rgba[static_cast<std::size_t>(4 * (gx + glyph.width * gy) + 3)];
                const std::size_t at = static_cast<std::size_t>(4 * (x + n * y));
                // Boxes of neighbouring digits overlap: with three digits they are 22 wide but
                // only 19 apart. Keeping the higher alpha stops the clear margin of one from
                // wiping out the ink of another.
                if (alpha <= image.rgba[at + 3]) continue;
                image.rgba[at] = image.rgba[at + 1] = image.rgba[at + 2] = ink;
                image.rgba[at + 3] = alpha;
            }
        }
    }
    return image;
}

RgbaImage DigitGlyphs::GridCell()
{
    constexpr int n = GridCellPixels;
    RgbaImage image{n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n * n * 4), 0)};
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Only the outermost ring is drawn, one texel thick; the inside stays fully
            // transparent.
            if (x != 0 && y != 0 && x != n - 1 && y != n - 1) continue;
            const std::size_t at = static_cast<std::size_t>(4 * (x + n * y));
            image.rgba[at] = image.rgba[at + 1] = image.rgba[at + 2] = 110;
            image.rgba[at + 3] = 150;
        }
    }
    return image;
}
