/*
 * Draws antialiased shapes into a square pixel buffer and turns it into a sprite. Shapes are
 * signed distances, negative inside, in coordinates where the square's side is 1; the Sdf
 * functions build and combine them. Paint and Erase turn distance into coverage texel by texel and
 * change the buffer in call order, so an Erase cuts what was painted before it. ToSprite copies
 * the result into a texture and marks what the sliced centre allows a renderer to skip.
 */
#include "src/ui/kit/SpritePainter.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {
// How far outside a shape its colour reaches into clear texels.
constexpr float EdgeTexels = 2.0f;

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Straight-alpha "over": the source covers coverage of the texel.
void Blend(Color& destination, Color source, float coverage)
{
    const float sa = source.a * coverage;
    const float outA = sa + destination.a * (1.0f - sa);
    // Both sides are clear: there is nothing to mix, and the division below would be by zero.
    if (outA <= 0.0f) return;
    // Dividing by outA keeps colour separate from alpha: white at coverage 0.5 over a clear texel
    // stays white with alpha 0.5, while over opaque black it becomes mid grey with alpha 1.
    const auto channel = [&](float s, float d) { return (s * sa + d * destination.a * (1.0f - sa)) / outA; };
    destination = {channel(source.r, destination.r), channel(source.g, destination.g), channel(source.b, destination.b),
                   outA};
}
}  // namespace

float Sdf::Box(Vector2 p, Vector2 centre, Vector2 half, float radius)
{
    // The corner rounding lies within half, so the box does not grow with radius. Outside, the
    // positive parts give the distance to the inner box; inside, the larger negative part does. At
    // the centre of a box with half 0.4 and radius 0.1 both are -0.3, giving -0.4.
    const float qx = std::fabs(p.x - centre.x) - half.x + radius;
    const float qy = std::fabs(p.y - centre.y) - half.y + radius;
    return Length({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Sdf::Disc(Vector2 p, Vector2 centre, float radius) { return Length(p - centre) - radius; }

float Sdf::Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth)
{
    const Vector2 pa = p - a, ba = b - a;
    const float lengthSquared = Vector2::Dot(ba, ba);
    // Clamping picks the nearest point on the segment, which rounds its ends; when a equals b, t
    // is 0 and the shape is a disc.
    const float t = lengthSquared > 0.0f ? std::clamp(Vector2::Dot(pa, ba) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length(pa - ba * t) - halfWidth;
}

// The largest distance to any edge line decides, which describes a convex polygon with its corners
// in counter-clockwise order. The radius moves each edge outward but leaves the corners sharp.
float Sdf::Polygon(Vector2 p, const std::vector<Vector2>& corners, float radius)
{
    float d = -1e9f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector2 a = corners[i], b = corners[(i + 1) % corners.size()];
        const Vector2 edge = b - a;
        const float length = Length(edge);
        // The outward normal of a counter-clockwise edge.
        const Vector2 normal{edge.y / length, -edge.x / length};
        d = std::max(d, Vector2::Dot(p - a, normal));
    }
    return d - radius;
}

float Sdf::Union(float a, float b) { return std::min(a, b); }
// Negating the hole turns its inside into outside: shape -0.3 and hole -0.1 give 0.1, just
// outside.
float Sdf::Cut(float shape, float hole) { return std::max(shape, -hole); }
// Keeps a band reaching halfWidth to either side of the shape's edge, 2 * halfWidth thick in all.
float Sdf::Outline(float distance, float halfWidth) { return std::fabs(distance) - halfWidth; }

SpritePainter::SpritePainter(int sideTexels)
    : m_side(sideTexels), m_pixels(static_cast<std::size_t>(sideTexels * sideTexels), Color::clear)
{
}

float SpritePainter::TexelsOutside(const Distance& distance, int x, int y) const
{
    const float side = static_cast<float>(m_side);
    // Samples at the texel's centre; multiplying by the side turns the distance into texels, so
    // edges stay about one texel soft at any resolution.
    const Vector2 p{(static_cast<float>(x) + 0.5f) / side, (static_cast<float>(y) + 0.5f) / side};
    return distance(p) * side;
}

void SpritePainter::Paint(const Distance& distance, Color color)
{
    for (int y = 0; y < m_side; ++y) {
        for (int x = 0; x < m_side; ++x) {
            Color& texel = m_pixels[static_cast<std::size_t>(x + m_side * y)];
            const float outside = TexelsOutside(distance, x, y);
            // Coverage is 0.5 on the edge, 1 from half a texel inside and 0 from half a texel
            // outside; 0.2 texels outside gives 0.3.
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            if (coverage > 0.0f) {
                Blend(texel, color, coverage);
            } else if (texel.a <= 0.0f && outside < EdgeTexels) {
                // Filtering mixes an edge texel with its clear neighbours: clear
                // in the shape's own colour, they add no dark fringe.
                texel = Color{color.r, color.g, color.b, 0.0f};
            }
        }
    }
}

void SpritePainter::Erase(const Distance& distance)
{
    for (int y = 0; y < m_side; ++y) {
        for (int x = 0; x < m_side; ++x) {
            const float coverage = std::clamp(0.5f - TexelsOutside(distance, x, y), 0.0f, 1.0f);
            // Only alpha shrinks; the colour stays, so the cut edge also filters without a fringe.
            m_pixels[static_cast<std::size_t>(x + m_side * y)].a *= 1.0f - coverage;
        }
    }
}

std::shared_ptr<Sprite> SpritePainter::ToSprite(const std::string& name, Vector4 border) const
{
    auto texture = std::make_shared<Texture2D>(m_side, m_side);
    texture->name = name;
    texture->SetFilterMode(FilterMode::Bilinear);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetPixels(m_pixels);
    texture->Apply();
    const float side = static_cast<float>(m_side);
    auto sprite = Sprite::Create(texture, Rect{0.0f, 0.0f, side, side}, {0.5f, 0.5f}, 100.0f, border);
    sprite->name = name;
    // A solid centre lets a sliced image draw its middle without blending.
    bool solidCentre = border.x + border.z < side && border.y + border.w < side;
    // Both loops stop at the first texel that is not fully opaque. Borders that meet or overlap
    // leave no centre, and the flag is already false.
    for (int y = static_cast<int>(border.y); solidCentre && y < m_side - static_cast<int>(border.w); ++y)
        for (int x = static_cast<int>(border.x); solidCentre && x < m_side - static_cast<int>(border.z); ++x)
            solidCentre = m_pixels[static_cast<std::size_t>(x + m_side * y)].a >= 1.0f;
    sprite->SetOpaqueCentre(solidCentre);
    // One colour over the centre and the ring of texels a filtered sample at
    // its edge reads too (beyond the texture, clamping reads the edge itself).
    if (solidCentre) {
        // Side 64 with borders of 16 has its centre at 16 to 47, so 15 to 48 is checked; with no
        // border the range stays at 0 to 63.
        const int x0 = std::max(0, static_cast<int>(border.x) - 1), x1 = std::min(m_side - 1, m_side - static_cast<int>(border.z));
        const int y0 = std::max(0, static_cast<int>(border.y) - 1), y1 = std::min(m_side - 1, m_side - static_cast<int>(border.w));
        // Read back from the texture as 8-bit colour, so float differences lost in rounding do not
        // count.
        const Color32 colour = texture->GetPixel32(x0, y0);
        bool one = true;
        for (int y = y0; one && y <= y1; ++y)
            for (int x = x0; one && x <= x1; ++x) one = texture->GetPixel32(x, y) == colour;
        if (one) sprite->SetSolidCentreColour(colour);
    }
    return sprite;
}
