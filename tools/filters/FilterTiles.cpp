/*
 * Recipe lines become named numbers, and each recipe is then painted into a square RGBA tile.
 * Parse and Draw consult the same table of patterns, so one entry there makes a kind both accepted
 * and drawable. A pattern is a stateless function from a position and a recipe to a straight-alpha
 * colour, and Draw averages 16 such samples per texel. Patterns fetch their settings by name with
 * their own defaults, so a misspelt name is accepted and has no effect.
 */
#include "tools/filters/FilterTiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr int Supersampling = 4;
// Parse refuses a side outside this range, while Draw clamps to it.
constexpr int MinSide = 8, MaxSide = 512;

// Straight alpha, with a default of fully transparent; patterns count on that default where
// nothing is drawn.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// A texel's look at (u, v) in the tile, both 0..1, v up.
using Pattern = std::function<Rgba(double u, double v, const FilterTiles::Recipe&)>;

double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
// Eases from 0 at edge0 to 1 at edge1 with no kink at either end; halfway gives 0.5. The edges
// must differ, since their gap is the divisor.
double Smooth(double edge0, double edge1, double x)
{
    const double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// Positive shade lightens, negative darkens, by that much alpha.
Rgba Shade(double amount)
{
    return amount >= 0.0 ? Rgba{1, 1, 1, Clamp01(amount)} : Rgba{0, 0, 0, Clamp01(-amount)};
}

// a drawn over b (straight alpha).
Rgba Over(Rgba a, Rgba b)
{
    const double alpha = a.a + b.a * (1.0 - a.a);
    // With both layers clear there is no colour to recover, and the division in mix would be by
    // zero.
    if (alpha <= 0.0) return {};
    auto mix = [&](double ca, double cb) { return (ca * a.a + cb * b.a * (1.0 - a.a)) / alpha; };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), alpha};
}

// Light from the top left and the viewer.
double Lit(double nx, double ny, double nz)
{
    // This vector is already about one unit long (0.997), so only the normal is divided by its
    // length. Callers may therefore pass normals of any length and get roughly -1 to 1.
    const double lx = -0.5, ly = 0.6, lz = 0.62;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    return length > 0.0 ? (nx * lx + ny * ly + nz * lz) / length : 0.0;
}

Rgba Canvas(double u, double v, const FilterTiles::Recipe& recipe)
{
    // A whole number of threads makes them end exactly at the tile's edge. An even number also
    // keeps the alternation going into the next tile.
    const double threads = std::max(1.0, std::round(recipe.Value("threads", 4)));
    const double depth = recipe.Value("depth", 0.22);
    const int i = static_cast<int>(std::floor(u * threads)), j = static_cast<int>(std::floor(v * threads));
    const double fu = u * threads - i, fv = v * threads - j;
    // Over and under in turn: the thread on top is bright in its middle.
    const bool horizontalOnTop = ((i + j) % 2) == 0;
    const double across = horizontalOnTop ? std::sin(Pi * fv) : std::sin(Pi * fu);
    // With depth 0.22 the middle of a thread gets 0.22 * 0.3 * 1.6, about 0.11 of white, and its
    // sides about 0.25 of black.
    return Shade(depth * (across - 0.7) * 1.6);
}

Rgba Mosaic(double u, double v, const FilterTiles::Recipe& recipe)
{
    // Halved because the neighbouring tile brings the other half of the joint: 0.09 becomes 0.045
    // on each side.
    const double grout = recipe.Value("grout", 0.09) / 2.0;
    const double bevel = recipe.Value("bevel", 0.12);
    const double edge = std::min({u, v, 1.0 - u, 1.0 - v});
    const Rgba groutColour{0.86, 0.85, 0.82, 0.95};
    if (edge < grout) return groutColour;
    Rgba look = Shade(0.10 * (u - v));   // a faint sheen across the stone
    // Full where the stone meets the grout and gone at the bevel's inner end, so the lit or dark
    // edge fades into the flat face.
    const double inBevel = 1.0 - Smooth(grout, grout + bevel, edge);
    if (inBevel > 0.0) {
        // Nearer the top or left edge than the bottom or right one: lit.
        const double towardsLight = std::min(u, 1.0 - v) <= std::min(1.0 - u, v) ? 1.0 : -1.0;
        look = Over(Shade(0.38 * towardsLight * inBevel), look);
    }
    // A band 0.02 wide softens the step from grout to stone.
    const double outer = 1.0 - Smooth(grout, grout + 0.02, edge);
    return Over(Rgba{groutColour.r, groutColour.g, groutColour.b, groutColour.a * outer}, look);
}

// The squared length is the divisor, so a and b must differ, as they do for the two fixed
// diagonals of the stitch.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

Rgba CrossStitch(double u, double v, const FilterTiles::Recipe& recipe)
{
    const double width = recipe.Value("width", 0.13);
    const double fabric = recipe.Value("fabric", 0.86);
    const double under = SegmentDistance(u, v, 0.16, 0.84, 0.84, 0.16);
    const double over = SegmentDistance(u, v, 0.16, 0.16, 0.84, 0.84);
    // The sines are zero along the tile's edges, so the weave meets its repeat without a seam.
    const Rgba cloth = Over(Shade(-0.12 * std::pow(std::sin(Pi * u * 2) * std::sin(Pi * v * 2), 2.0)),
                            Rgba{0.97, 0.96, 0.91, fabric});
    auto thread = [width](double distance) {
        const double t = Clamp01(distance / width);
        // Round in section, with a twist of light along it.
        return Shade(0.30 * std::cos(t * Pi / 2.0) - 0.22 * t * t);
    };
    Rgba look = cloth;
    const double underCover = 1.0 - Smooth(width * 0.85, width, under);
    if (underCover > 0.0) {
        Rgba t = thread(under);
        // The cloth's alpha is taken away where the thread covers it. Only the thread's faint
        // shading then remains, and whatever lies under the tile shows through as the thread's
        // colour.
        look = Over(Rgba{t.r, t.g, t.b, t.a}, Rgba{look.r, look.g, look.b, look.a * (1.0 - underCover)});
    }
    const double overCover = 1.0 - Smooth(width * 0.85, width, over);
    if (overCover > 0.0) {
        Rgba t = thread(over);
        // Done last, so at the crossing this thread also removes the one drawn before it.
        look = Over(Rgba{t.r, t.g, t.b, t.a}, Rgba{look.r, look.g, look.b, look.a * (1.0 - overCover)});
    }
    return look;
}

Rgba Beads(double u, double v, const FilterTiles::Recipe& recipe)
{
    const double radius = recipe.Value("radius", 0.45);
    const double hole = recipe.Value("hole", 0.09);
    // Scaled so that the bead's edge lies at d = 1; with the height z below, (x, y, z) is then the
    // normal of a unit sphere.
    const double x = (u - 0.5) / radius, y = (v - 0.5) / radius;
    const double d = std::hypot(x, y);
    const Rgba gap{0.08, 0.08, 0.10, 0.72};
    if (d >= 1.0) return gap;
    const double z = std::sqrt(1.0 - d * d);
    Rgba look = Shade((Lit(x, y, z) - 0.55) * 0.9);
    // A glint where the light is mirrored.
    const double glint = std::pow(Clamp01(Lit(x, y, z)), 24.0);
    look = Over(Rgba{1, 1, 1, 0.75 * glint}, look);
    // Measured in tile units and not in bead radii, so changing the radius leaves the hole's size
    // alone.
    const double h = std::hypot(u - 0.5, v - 0.5);
    if (h < hole) look = Over(Rgba{0.05, 0.05, 0.06, 0.6 * (1.0 - Smooth(hole * 0.7, hole, h))}, look);
    // The last 6% of the radius fades towards the gap's colour, softening the bead's outline.
    const double rim = Smooth(0.94, 1.0, d);
    return Over(Rgba{gap.r, gap.g, gap.b, gap.a * rim}, look);
}

Rgba Bricks(double u, double v, const FilterTiles::Recipe& recipe)
{
    const double stud = recipe.Value("stud", 0.27);
    const double bevel = recipe.Value("bevel", 0.08);
    // Left clear, so the flat part of the block shows the cell's own colour unchanged.
    Rgba look;
    const double edge = std::min({u, v, 1.0 - u, 1.0 - v});
    if (edge < bevel) {
        // The block's edge: lit on the top and left, shaded on the bottom and right.
        const bool litSide = (v > 1.0 - bevel && v - (1.0 - bevel) >= u - (1.0 - bevel)) || (u < bevel && u <= v);
        look = Shade(litSide ? 0.30 : -0.34);
        if (edge < 0.012) look = Shade(-0.5);
    }
    // The stud's drop shadow, then the stud: a flat top with a lit rim.
    const double sd = std::hypot(u - 0.5 - 0.04, v - 0.5 + 0.04);
    if (sd < stud) look = Over(Rgba{0, 0, 0, 0.28 * (1.0 - Smooth(stud * 0.8, stud, sd))}, look);
    const double d = std::hypot(u - 0.5, v - 0.5);
    // The stud replaces the look instead of being laid over it, so the shadow shows only where it
    // sticks out from under the stud.
    if (d < stud) {
        const double top = stud * 0.78;
        if (d > top) {
            // Here d is greater than top and so above zero, which the division needs.
            const double nx = (u - 0.5) / d, ny = (v - 0.5) / d;
            look = Shade((Lit(nx, ny, 0.4) - 0.2) * 0.7);
        } else {
            look = Shade(0.08);
        }
    }
    return look;
}

Rgba Knit(double u, double v, const FilterTiles::Recipe& recipe)
{
    const double depth = recipe.Value("depth", 0.38);
    // Two slanted loops make one V stitch.
    auto loop = [](double u0, double v0, double cx, double angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        // Turns the point into the loop's own axes. The result is the distance, 1 at the loop's
        // edge, and the position across the yarn, which places light and ridges.
        const double x = (u0 - cx) * c - (v0 - 0.5) * s, y = (u0 - cx) * s + (v0 - 0.5) * c;
        return std::make_pair(std::hypot(x / 0.21, y / 0.52), x / 0.21);
    };
    const auto [dl, xl] = loop(u, v, 0.29, -0.45);
    const auto [dr, xr] = loop(u, v, 0.71, 0.45);
    // Where the loops overlap, the one whose centre line is relatively nearer is on top.
    const bool left = dl < dr;
    const double d = left ? dl : dr, x = left ? xl : xr;
    if (d >= 1.0) return Shade(-depth * 1.4);
    const double z = std::sqrt(std::max(0.0, 1.0 - d * d));
    // Ridges along the yarn.
    const double ply = 0.06 * std::sin((v * 3.0 + x * 0.4) * 2.0 * Pi);
    return Shade((Lit(x, 0.3, z) - 0.5) * depth * 1.5 + ply - 0.4 * depth * Smooth(0.8, 1.0, d));
}

Rgba StainedGlass(double u, double v, const FilterTiles::Recipe& recipe)
{
    const double lead = recipe.Value("lead", 0.08) / 2.0;
    const double edge = std::min({u, v, 1.0 - u, 1.0 - v});
    if (edge < lead) {
        // The lead came: dark, round in section.
        const double t = edge / lead;
        return Over(Shade(0.25 * std::sin(Pi * t) - 0.05), Rgba{0.09, 0.09, 0.11, 0.96});
    }
    // Glass: brighter at the middle, a streak of light across it.
    const double middle = 1.0 - std::hypot(u - 0.5, v - 0.5) * 1.6;
    // The streak follows the line u + v = 1.15, a falling diagonal just above the centre.
    const double streak = std::exp(-std::pow((u + v - 1.15) / 0.09, 2.0));
    return Over(Rgba{1, 1, 1, 0.28 * streak}, Shade(0.16 * middle - 0.06));
}

const std::map<std::string, Pattern, std::less<>>& Patterns()
{
    // Built once, on first use. The transparent comparison lets a string_view be looked up without
    // making a string.
    static const std::map<std::string, Pattern, std::less<>> patterns = {
        {"canvas", Canvas}, {"mosaic", Mosaic}, {"cross_stitch", CrossStitch}, {"beads", Beads},
        {"bricks", Bricks}, {"knit", Knit},     {"stained_glass", StainedGlass}};
    return patterns;
}
}  // namespace

// The fallback belongs to the asking pattern: an unset "depth" is 0.22 for canvas but 0.38 for
// knit.
double FilterTiles::Recipe::Value(const std::string& name, double fallback) const
{
    const auto found = values.find(name);
    return found == values.end() ? fallback : found->second;
}

bool FilterTiles::IsKnownKind(std::string_view kind) { return Patterns().count(kind) > 0; }

// Stops at the first bad line and gives up the recipes already read. Text without any recipe is no
// fault and gives an empty list.
std::optional<std::vector<FilterTiles::Recipe>> FilterTiles::Parse(std::string_view text, std::string& error)
{
    std::vector<Recipe> recipes;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Recipe recipe;
        if (!(words >> recipe.key)) continue;   // blank or comment
        const std::string where = "line " + std::to_string(number) + " (" + recipe.key + ")";
        // A side such as "64px" reads as 64 here and leaves "px", which the loop over the pairs
        // then refuses.
        if (!(words >> recipe.kind >> recipe.side)) {
            error = where + " needs a kind and a side";
            return std::nullopt;
        }
        if (!IsKnownKind(recipe.kind)) {
            error = where + " names an unknown kind \"" + recipe.kind + "\"";
            return std::nullopt;
        }
        if (recipe.side < MinSide || recipe.side > MaxSide) {
            error = where + " has a side outside " + std::to_string(MinSide) + ".." + std::to_string(MaxSide);
            return std::nullopt;
        }
        std::string pair;
        while (words >> pair) {
            const std::size_t equals = pair.find('=');
            char* end = nullptr;
            const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
            const double parsed = std::strtod(value.c_str(), &end);
            // The whole value must be used up, so "0.1x" is refused, as are "nan", "inf" and
            // numbers too large for a double.
            if (equals == std::string::npos || value.empty() || *end != '\0' || !std::isfinite(parsed)) {
                error = where + " has \"" + pair + "\", not name=number";
                return std::nullopt;
            }
            // A name given twice on a line keeps its last value.
            recipe.values[pair.substr(0, equals)] = parsed;
        }
        recipes.push_back(std::move(recipe));
    }
    return recipes;
}

std::optional<RgbaImage> FilterTiles::Draw(const Recipe& recipe)
{
    const auto found = Patterns().find(recipe.kind);
    if (found == Patterns().end()) return std::nullopt;
    const Pattern& pattern = found->second;
    // A recipe need not come from Parse, so the side is limited here as well.
    const int side = std::clamp(recipe.side, MinSide, MaxSide);
    RgbaImage image{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side * side) * 4)};
    for (int row = 0; row < side; ++row) {
        for (int x = 0; x < side; ++x) {
            // Premultiplied sums, so a texel half over grout and half over glass blends right.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Supersampling; ++sy)
                for (int sx = 0; sx < Supersampling; ++sx) {
                    const double u = (x + (sx + 0.5) / Supersampling) / side;
                    const double v = 1.0 - (row + (sy + 0.5) / Supersampling) / side;   // rows run top first
                    const Rgba c = pattern(u, v, recipe);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            const double samples = Supersampling * Supersampling;
            const std::size_t at = static_cast<std::size_t>(x + side * row) * 4;
            auto byte = [](double value) { return static_cast<std::uint8_t>(std::lround(Clamp01(value) * 255.0)); };
            // Colour is divided by the summed alpha and not by the sample count. A texel half
            // opaque white and half clear stays white at alpha 128 instead of turning grey.
            image.rgba[at + 0] = byte(a > 0 ? r / a : 0);
            image.rgba[at + 1] = byte(a > 0 ? g / a : 0);
            image.rgba[at + 2] = byte(a > 0 ? b / a : 0);
            image.rgba[at + 3] = byte(a / samples);
        }
    }
    return image;
}
