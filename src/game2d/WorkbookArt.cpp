#include "src/game2d/WorkbookArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr int IconTexels = 128;
constexpr int CornerTexels = 24;
constexpr int FrameTexels = 7;

constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color BombBody{0.16f, 0.17f, 0.22f, 1.0f};
constexpr Color BombShine{0.42f, 0.45f, 0.53f, 1.0f};
constexpr Color Spark{1.0f, 0.62f, 0.12f, 1.0f};
constexpr Color BulbGlow{1.0f, 0.80f, 0.18f, 1.0f};
constexpr Color BulbBase{0.45f, 0.48f, 0.55f, 1.0f};
constexpr Color BulbDim{0.62f, 0.65f, 0.71f, 1.0f};
constexpr Color DoneGreen{0.22f, 0.74f, 0.46f, 1.0f};

struct P {
    float x = 0.0f, y = 0.0f;
};

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Distances in the unit square (0..1 on both axes, y up); negative inside.
float CircleD(P p, P c, float r) { return Length(p.x - c.x, p.y - c.y) - r; }

float SegmentD(P p, P a, P b, float r)
{
    const float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const float lengthSquared = bx * bx + by * by;
    const float t = lengthSquared > 0.0f ? std::clamp((px * bx + py * by) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length(px - bx * t, py - by * t) - r;
}

float BoxD(P p, P c, float halfW, float halfH, float r)
{
    const float qx = std::fabs(p.x - c.x) - halfW + r;
    const float qy = std::fabs(p.y - c.y) - halfH + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A convex polygon given counter-clockwise, rounded by r.
float PolygonD(P p, const std::vector<P>& corners, float r)
{
    float d = -1e9f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const P a = corners[i], b = corners[(i + 1) % corners.size()];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float length = Length(ex, ey);
        // Outward normal of a counter-clockwise edge.
        const float nx = ey / length, ny = -ex / length;
        d = std::max(d, (p.x - a.x) * nx + (p.y - a.y) * ny);
    }
    return d - r;
}

// A square picture painted shape over shape with straight alpha.
class Raster {
public:
    explicit Raster(int side) : m_side(side), m_pixels(static_cast<std::size_t>(side * side), Color::clear) {}

    using Distance = std::function<float(P)>;

    void Paint(const Distance& distance, Color color)
    {
        const float side = static_cast<float>(m_side);
        for (int y = 0; y < m_side; ++y) {
            for (int x = 0; x < m_side; ++x) {
                const P p{(static_cast<float>(x) + 0.5f) / side, (static_cast<float>(y) + 0.5f) / side};
                const float coverage = std::clamp(0.5f - distance(p) * side, 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                Blend(m_pixels[static_cast<std::size_t>(x + m_side * y)], color, coverage);
            }
        }
    }

    // Clears what the shape covers (holes, gaps between strokes).
    void Erase(const Distance& distance)
    {
        const float side = static_cast<float>(m_side);
        for (int y = 0; y < m_side; ++y) {
            for (int x = 0; x < m_side; ++x) {
                const P p{(static_cast<float>(x) + 0.5f) / side, (static_cast<float>(y) + 0.5f) / side};
                const float coverage = std::clamp(0.5f - distance(p) * side, 0.0f, 1.0f);
                m_pixels[static_cast<std::size_t>(x + m_side * y)].a *= 1.0f - coverage;
            }
        }
    }

    std::shared_ptr<Sprite> ToSprite(const std::string& name, Vector4 border = {}) const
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
        return sprite;
    }

private:
    static void Blend(Color& destination, Color source, float coverage)
    {
        const float sa = source.a * coverage;
        const float outA = sa + destination.a * (1.0f - sa);
        if (outA <= 0.0f) return;
        const auto channel = [&](float s, float d) { return (s * sa + d * destination.a * (1.0f - sa)) / outA; };
        destination = {channel(source.r, destination.r), channel(source.g, destination.g),
                       channel(source.b, destination.b), outA};
    }

    int m_side;
    std::vector<Color> m_pixels;
};

using Maker = std::shared_ptr<Sprite> (*)();

// Each sprite is drawn the first time it is asked for and shared afterwards.
template <Maker make>
std::shared_ptr<Sprite> Once()
{
    static const std::shared_ptr<Sprite> sprite = make();
    return sprite;
}

std::shared_ptr<Sprite> MakeRoundedRect()
{
    constexpr int Side = CornerTexels * 2 + 2;
    Raster raster(Side);
    const float r = static_cast<float>(CornerTexels) / Side;
    raster.Paint([r](P p) { return BoxD(p, {0.5f, 0.5f}, 0.5f, 0.5f, r); }, White);
    const float border = static_cast<float>(CornerTexels);
    return raster.ToSprite("rounded rect", {border, border, border, border});
}

std::shared_ptr<Sprite> MakeRoundedFrame()
{
    constexpr int Side = CornerTexels * 2 + 2;
    Raster raster(Side);
    const float r = static_cast<float>(CornerTexels) / Side;
    const float t = static_cast<float>(FrameTexels) / Side;
    raster.Paint([r, t](P p) { return std::fabs(BoxD(p, {0.5f, 0.5f}, 0.5f - t / 2, 0.5f - t / 2, r - t / 2)) - t / 2; },
                 White);
    const float border = static_cast<float>(CornerTexels);
    return raster.ToSprite("rounded frame", {border, border, border, border});
}

std::shared_ptr<Sprite> MakeShadow(bool darkAtBottom, const char* name)
{
    constexpr int Side = 32;
    auto texture = std::make_shared<Texture2D>(4, Side);
    texture->name = name;
    texture->SetFilterMode(FilterMode::Bilinear);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    for (int y = 0; y < Side; ++y) {
        const float fromBottom = (static_cast<float>(y) + 0.5f) / Side;
        const float t = darkAtBottom ? 1.0f - fromBottom : fromBottom;
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color{0.0f, 0.0f, 0.0f, t * t});
    }
    texture->Apply();
    auto sprite = Sprite::Create(texture, Rect{0.0f, 0.0f, 4.0f, static_cast<float>(Side)});
    sprite->name = name;
    return sprite;
}

std::shared_ptr<Sprite> MakeShadowAbove() { return MakeShadow(true, "shadow above"); }
std::shared_ptr<Sprite> MakeShadowBelow() { return MakeShadow(false, "shadow below"); }

std::shared_ptr<Sprite> MakeCircle()
{
    Raster raster(IconTexels);
    raster.Paint([](P p) { return CircleD(p, {0.5f, 0.5f}, 0.49f); }, White);
    return raster.ToSprite("circle");
}

std::shared_ptr<Sprite> MakeRing()
{
    Raster raster(IconTexels);
    raster.Paint([](P p) { return std::fabs(CircleD(p, {0.5f, 0.5f}, 0.455f)) - 0.035f; }, White);
    return raster.ToSprite("ring");
}

std::shared_ptr<Sprite> MakeBackIcon()
{
    Raster raster(IconTexels);
    raster.Paint([](P p) {
        return std::min(SegmentD(p, {0.60f, 0.20f}, {0.32f, 0.50f}, 0.055f),
                        SegmentD(p, {0.32f, 0.50f}, {0.60f, 0.80f}, 0.055f));
    }, White);
    return raster.ToSprite("back icon");
}

std::shared_ptr<Sprite> MakeReplayIcon()
{
    Raster raster(IconTexels);
    // A ring open at the top right with an arrow head, around a play triangle.
    raster.Paint([](P p) {
        const float ring = std::fabs(CircleD(p, {0.5f, 0.5f}, 0.36f)) - 0.045f;
        return ring;
    }, White);
    raster.Erase([](P p) { return PolygonD(p, {{0.5f, 0.5f}, {1.0f, 0.62f}, {1.0f, 1.0f}, {0.70f, 1.0f}}, 0.0f); });
    raster.Paint([](P p) { return PolygonD(p, {{0.66f, 0.76f}, {0.97f, 0.79f}, {0.80f, 1.02f}}, 0.01f); }, White);
    raster.Paint([](P p) { return PolygonD(p, {{0.42f, 0.33f}, {0.69f, 0.50f}, {0.42f, 0.67f}}, 0.025f); }, White);
    return raster.ToSprite("replay icon");
}

std::shared_ptr<Sprite> MakeSingleBrushIcon()
{
    Raster raster(IconTexels);
    // One tap, one cell: a dot in a cell outline.
    raster.Paint([](P p) { return std::fabs(BoxD(p, {0.5f, 0.5f}, 0.33f, 0.33f, 0.08f)) - 0.035f; }, White);
    raster.Paint([](P p) { return CircleD(p, {0.5f, 0.5f}, 0.14f); }, White);
    return raster.ToSprite("single brush icon");
}

std::shared_ptr<Sprite> MakeStrokeBrushIcon()
{
    Raster raster(IconTexels);
    // A stroke across several cells.
    raster.Paint([](P p) {
        float d = SegmentD(p, {0.16f, 0.30f}, {0.38f, 0.62f}, 0.075f);
        d = std::min(d, SegmentD(p, {0.38f, 0.62f}, {0.58f, 0.38f}, 0.075f));
        d = std::min(d, SegmentD(p, {0.58f, 0.38f}, {0.84f, 0.72f}, 0.075f));
        return d;
    }, White);
    return raster.ToSprite("stroke brush icon");
}

std::shared_ptr<Sprite> MakeLassoIcon()
{
    Raster raster(IconTexels);
    // A rope loop, flattened, with its end hanging down.
    raster.Paint([](P p) {
        const float dx = (p.x - 0.52f) / 0.34f, dy = (p.y - 0.60f) / 0.22f;
        const float loop = std::fabs((Length(dx, dy) - 1.0f) * 0.25f) - 0.04f;
        const float tail = std::min(SegmentD(p, {0.30f, 0.45f}, {0.26f, 0.28f}, 0.04f),
                                    SegmentD(p, {0.26f, 0.28f}, {0.36f, 0.12f}, 0.04f));
        return std::min(loop, tail);
    }, White);
    return raster.ToSprite("lasso icon");
}

std::shared_ptr<Sprite> MakeBombIcon()
{
    Raster raster(IconTexels);
    raster.Paint([](P p) { return CircleD(p, {0.45f, 0.42f}, 0.30f); }, BombBody);
    raster.Paint([](P p) { return BoxD(p, {0.62f, 0.66f}, 0.09f, 0.07f, 0.02f); }, BombBody);
    raster.Paint([](P p) { return CircleD(p, {0.36f, 0.52f}, 0.07f); }, BombShine);
    raster.Paint([](P p) { return SegmentD(p, {0.66f, 0.72f}, {0.76f, 0.84f}, 0.025f); }, BombShine);
    raster.Paint([](P p) {
        const P c{0.80f, 0.88f};
        float d = CircleD(p, c, 0.05f);
        for (int i = 0; i < 4; ++i) {
            const float angle = static_cast<float>(i) * 0.7854f;
            const float dx = std::cos(angle) * 0.11f, dy = std::sin(angle) * 0.11f;
            d = std::min(d, SegmentD(p, {c.x - dx, c.y - dy}, {c.x + dx, c.y + dy}, 0.018f));
        }
        return d;
    }, Spark);
    return raster.ToSprite("bomb icon");
}

void PaintBulb(Raster& raster, Color glass, Color base, bool lit)
{
    if (lit) {
        raster.Paint([](P p) {
            float d = 1e9f;
            for (int i = 0; i < 5; ++i) {
                const float angle = 0.35f + static_cast<float>(i) * 0.6f;
                const float dx = std::cos(angle), dy = std::sin(angle);
                d = std::min(d, SegmentD(p, {0.5f + dx * 0.33f, 0.60f + dy * 0.33f},
                                         {0.5f + dx * 0.43f, 0.60f + dy * 0.43f}, 0.022f));
            }
            return d;
        }, glass);
    }
    raster.Paint([](P p) {
        const float bulb = CircleD(p, {0.5f, 0.60f}, 0.24f);
        const float neck = PolygonD(p, {{0.42f, 0.31f}, {0.58f, 0.31f}, {0.62f, 0.40f}, {0.38f, 0.40f}}, 0.0f);
        return std::min(bulb, neck);
    }, glass);
    raster.Paint([](P p) {
        return std::min(BoxD(p, {0.5f, 0.265f}, 0.085f, 0.035f, 0.02f), BoxD(p, {0.5f, 0.19f}, 0.065f, 0.03f, 0.02f));
    }, base);
}

std::shared_ptr<Sprite> MakeBulbOnIcon()
{
    Raster raster(IconTexels);
    PaintBulb(raster, BulbGlow, BulbBase, true);
    return raster.ToSprite("bulb on icon");
}

std::shared_ptr<Sprite> MakeBulbOffIcon()
{
    Raster raster(IconTexels);
    PaintBulb(raster, BulbDim, BulbBase, false);
    return raster.ToSprite("bulb off icon");
}

float TickD(P p, float scale, P centre)
{
    const auto at = [&](float x, float y) { return P{centre.x + (x - 0.5f) * scale, centre.y + (y - 0.5f) * scale}; };
    return std::min(SegmentD(p, at(0.24f, 0.50f), at(0.42f, 0.31f), 0.065f * scale),
                    SegmentD(p, at(0.42f, 0.31f), at(0.77f, 0.70f), 0.065f * scale));
}

std::shared_ptr<Sprite> MakeCheckIcon()
{
    Raster raster(IconTexels);
    raster.Paint([](P p) { return TickD(p, 1.0f, {0.5f, 0.5f}); }, White);
    return raster.ToSprite("check icon");
}

std::shared_ptr<Sprite> MakeCloseIcon()
{
    Raster raster(IconTexels);
    raster.Paint([](P p) {
        return std::min(SegmentD(p, {0.30f, 0.30f}, {0.70f, 0.70f}, 0.05f),
                        SegmentD(p, {0.30f, 0.70f}, {0.70f, 0.30f}, 0.05f));
    }, White);
    return raster.ToSprite("close icon");
}

std::shared_ptr<Sprite> MakeDoneBadge()
{
    Raster raster(IconTexels * 2);
    raster.Paint([](P p) { return CircleD(p, {0.5f, 0.5f}, 0.48f); }, Color{DoneGreen.r, DoneGreen.g, DoneGreen.b, 0.18f});
    raster.Paint([](P p) { return CircleD(p, {0.5f, 0.5f}, 0.38f); }, DoneGreen);
    raster.Paint([](P p) { return TickD(p, 0.62f, {0.5f, 0.5f}); }, White);
    return raster.ToSprite("done badge");
}
}  // namespace

std::shared_ptr<Sprite> WorkbookArt::RoundedRect() { return Once<MakeRoundedRect>(); }
std::shared_ptr<Sprite> WorkbookArt::RoundedFrame() { return Once<MakeRoundedFrame>(); }
std::shared_ptr<Sprite> WorkbookArt::ShadowAbove() { return Once<MakeShadowAbove>(); }
std::shared_ptr<Sprite> WorkbookArt::ShadowBelow() { return Once<MakeShadowBelow>(); }
std::shared_ptr<Sprite> WorkbookArt::Circle() { return Once<MakeCircle>(); }
std::shared_ptr<Sprite> WorkbookArt::Ring() { return Once<MakeRing>(); }
std::shared_ptr<Sprite> WorkbookArt::BackIcon() { return Once<MakeBackIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::ReplayIcon() { return Once<MakeReplayIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::SingleBrushIcon() { return Once<MakeSingleBrushIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::StrokeBrushIcon() { return Once<MakeStrokeBrushIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::LassoIcon() { return Once<MakeLassoIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::BombIcon() { return Once<MakeBombIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::BulbOnIcon() { return Once<MakeBulbOnIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::BulbOffIcon() { return Once<MakeBulbOffIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::CheckIcon() { return Once<MakeCheckIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::CloseIcon() { return Once<MakeCloseIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::DoneBadge() { return Once<MakeDoneBadge>(); }
