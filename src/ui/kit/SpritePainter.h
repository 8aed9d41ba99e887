#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

class Sprite;

// Signed distances for shapes drawn in code: negative inside, in the units of
// the point given (the painter's unit square, or any space a caller scales to it).
namespace Sdf {
float Box(Vector2 p, Vector2 centre, Vector2 half, float radius);
float Disc(Vector2 p, Vector2 centre, float radius);
float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth);
// A convex polygon given counter-clockwise, rounded by radius.
float Polygon(Vector2 p, const std::vector<Vector2>& corners, float radius);
float Union(float a, float b);
float Cut(float shape, float hole);
// The band of halfWidth either side of a shape's edge.
float Outline(float distance, float halfWidth);
}  // namespace Sdf

// A square picture painted shape over shape from distance fields in the unit
// square (0..1 on both axes, y up), antialiased over one texel, then handed
// out as a sprite. Shapes meant to be tinted are painted white.
class SpritePainter {
public:
    using Distance = std::function<float(Vector2)>;

    explicit SpritePainter(int sideTexels);

    void Paint(const Distance& distance, Color color);
    // Clears what the shape covers (holes, gaps between strokes).
    void Erase(const Distance& distance);
    // border: nine-slice border in texels (left, bottom, right, top).
    std::shared_ptr<Sprite> ToSprite(const std::string& name, Vector4 border = {}) const;

private:
    // The signed distance of a texel's centre from the shape, in texels.
    float TexelsOutside(const Distance& distance, int x, int y) const;

    int m_side;
    std::vector<Color> m_pixels;
};
