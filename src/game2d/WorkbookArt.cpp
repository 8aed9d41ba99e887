/*
 * Draws the workbook's icons and shadows in code and keeps one shared sprite of each. Icons are
 * sets of shapes given as signed distances, painted or erased in order on a SpritePainter; the
 * shadows are written texel by texel. The makers stand in one table, and a sprite's place in the
 * results is its maker's place in that table. The first accessor call fetches the whole set,
 * either finished by DrawAhead's background thread or drawn then on parallel threads. DrawAhead
 * helps only when it is called before that first access.
 */
#include "src/game2d/WorkbookArt.h"

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "src/ui/kit/SpritePainter.h"
#include "src/ui/kit/Theme.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <cmath>
#include <utility>

namespace {
// Shapes are given in fractions of the side with y upwards, so this sets only the sharpness: a
// half-width of 0.055 covers about 7 of 128 texels.
constexpr int IconTexels = 128;

constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color BombBody{0.16f, 0.17f, 0.22f, 1.0f};
constexpr Color BombShine{0.42f, 0.45f, 0.53f, 1.0f};
constexpr Color Spark{1.0f, 0.62f, 0.12f, 1.0f};
constexpr Color BulbGlow{1.0f, 0.80f, 0.18f, 1.0f};
constexpr Color BulbBase = Theme::SoftInk;
constexpr Color BulbDim = Theme::QuietInk;
constexpr Color DoneGreen = Theme::Success;

using Maker = std::shared_ptr<Sprite> (*)();

std::shared_ptr<Sprite> MakeShadow(bool darkAtBottom, const char* name)
{
    constexpr int Side = 32;
    auto texture = std::make_shared<Texture2D>(4, Side);
    texture->name = name;
    texture->SetFilterMode(FilterMode::Bilinear);
    // Clamping keeps bilinear sampling at the clear edge from mixing in the dark edge opposite.
    texture->SetWrapMode(TextureWrapMode::Clamp);
    for (int y = 0; y < Side; ++y) {
        // Taken at the texel's centre. With the dark side at the bottom, row 0 has t = 1 - 0.5 /
        // 32 = 0.984 and alpha 0.969, while row 16 has t = 0.484 and alpha 0.235: squaring makes
        // the shadow fade fast near its dark edge.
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

std::shared_ptr<Sprite> MakeBackIcon()
{
    SpritePainter painter(IconTexels);
    painter.Paint([](Vector2 p) {
        // Distances are negative inside a shape, so the smaller of two is their union; the strokes
        // share an end point and join without a gap.
        return std::min(Sdf::Segment(p, {0.60f, 0.20f}, {0.32f, 0.50f}, 0.055f),
                        Sdf::Segment(p, {0.32f, 0.50f}, {0.60f, 0.80f}, 0.055f));
    }, White);
    return painter.ToSprite("back icon");
}

std::shared_ptr<Sprite> MakeReplayIcon()
{
    SpritePainter painter(IconTexels);
    // A ring open at the top right with an arrow head, around a play triangle.
    painter.Paint([](Vector2 p) {
        // The absolute value turns the disc into a line along its edge and the subtraction gives
        // it width: painted from radius 0.315 to 0.405.
        const float ring = std::fabs(Sdf::Disc(p, {0.5f, 0.5f}, 0.36f)) - 0.045f;
        return ring;
    }, White);
    // Erased before the arrow head and the triangle are painted, since the wedge starts at the
    // centre and would cut into both.
    painter.Erase([](Vector2 p) { return Sdf::Polygon(p, {{0.5f, 0.5f}, {1.0f, 0.62f}, {1.0f, 1.0f}, {0.70f, 1.0f}}, 0.0f); });
    painter.Paint([](Vector2 p) { return Sdf::Polygon(p, {{0.66f, 0.76f}, {0.97f, 0.79f}, {0.80f, 1.02f}}, 0.01f); }, White);
    painter.Paint([](Vector2 p) { return Sdf::Polygon(p, {{0.42f, 0.33f}, {0.69f, 0.50f}, {0.42f, 0.67f}}, 0.025f); }, White);
    return painter.ToSprite("replay icon");
}

std::shared_ptr<Sprite> MakeSingleBrushIcon()
{
    SpritePainter painter(IconTexels);
    // One tap, one cell: a dot in a cell outline.
    painter.Paint([](Vector2 p) { return std::fabs(Sdf::Box(p, {0.5f, 0.5f}, {0.33f, 0.33f}, 0.08f)) - 0.035f; }, White);
    painter.Paint([](Vector2 p) { return Sdf::Disc(p, {0.5f, 0.5f}, 0.14f); }, White);
    return painter.ToSprite("single brush icon");
}

std::shared_ptr<Sprite> MakeStrokeBrushIcon()
{
    SpritePainter painter(IconTexels);
    // A stroke across several cells.
    painter.Paint([](Vector2 p) {
        float d = Sdf::Segment(p, {0.16f, 0.30f}, {0.38f, 0.62f}, 0.075f);
        d = std::min(d, Sdf::Segment(p, {0.38f, 0.62f}, {0.58f, 0.38f}, 0.075f));
        d = std::min(d, Sdf::Segment(p, {0.58f, 0.38f}, {0.84f, 0.72f}, 0.075f));
        return d;
    }, White);
    return painter.ToSprite("stroke brush icon");
}

std::shared_ptr<Sprite> MakeLassoIcon()
{
    SpritePainter painter(IconTexels);
    // A rope loop, flattened, with its end hanging down.
    painter.Paint([](Vector2 p) {
        const float dx = (p.x - 0.52f) / 0.34f, dy = (p.y - 0.60f) / 0.22f;
        // Measured in units of the ellipse's half-axes, the loop is a circle of radius 1. The
        // factor 0.25 lies between the half-axes 0.22 and 0.34 and brings the distance roughly
        // back to picture units. The line reaches 0.04 / 0.25 = 0.16 to each side in scaled units,
        // so about 0.054 at the sides and 0.035 at top and bottom.
        const float loop = std::fabs((Vector2{dx, dy}.Magnitude() - 1.0f) * 0.25f) - 0.04f;
        const float tail = std::min(Sdf::Segment(p, {0.30f, 0.45f}, {0.26f, 0.28f}, 0.04f),
                                    Sdf::Segment(p, {0.26f, 0.28f}, {0.36f, 0.12f}, 0.04f));
        return std::min(loop, tail);
    }, White);
    return painter.ToSprite("lasso icon");
}

std::shared_ptr<Sprite> MakeBombIcon()
{
    SpritePainter painter(IconTexels);
    painter.Paint([](Vector2 p) { return Sdf::Disc(p, {0.45f, 0.42f}, 0.30f); }, BombBody);
    painter.Paint([](Vector2 p) { return Sdf::Box(p, {0.62f, 0.66f}, {0.09f, 0.07f}, 0.02f); }, BombBody);
    painter.Paint([](Vector2 p) { return Sdf::Disc(p, {0.36f, 0.52f}, 0.07f); }, BombShine);
    painter.Paint([](Vector2 p) { return Sdf::Segment(p, {0.66f, 0.72f}, {0.76f, 0.84f}, 0.025f); }, BombShine);
    painter.Paint([](Vector2 p) {
        const Vector2 c{0.80f, 0.88f};
        float d = Sdf::Disc(p, c, 0.05f);
        for (int i = 0; i < 4; ++i) {
            // Steps of 45 degrees; each line runs through the centre to both sides, so four lines
            // make eight rays.
            const float angle = static_cast<float>(i) * 0.7854f;
            const float dx = std::cos(angle) * 0.11f, dy = std::sin(angle) * 0.11f;
            d = std::min(d, Sdf::Segment(p, {c.x - dx, c.y - dy}, {c.x + dx, c.y + dy}, 0.018f));
        }
        return d;
    }, Spark);
    return painter.ToSprite("bomb icon");
}

void PaintBulb(SpritePainter& painter, Color glass, Color base, bool lit)
{
    if (lit) {
        painter.Paint([](Vector2 p) {
            float d = 1e9f;
            for (int i = 0; i < 5; ++i) {
                // Runs from 0.35 to 2.75 radians, about 20 to 158 degrees, so the rays fan out
                // over the top and leave the base free.
                const float angle = 0.35f + static_cast<float>(i) * 0.6f;
                const float dx = std::cos(angle), dy = std::sin(angle);
                d = std::min(d, Sdf::Segment(p, {0.5f + dx * 0.33f, 0.60f + dy * 0.33f},
                                         {0.5f + dx * 0.43f, 0.60f + dy * 0.43f}, 0.022f));
            }
            return d;
        }, glass);
    }
    painter.Paint([](Vector2 p) {
        const float bulb = Sdf::Disc(p, {0.5f, 0.60f}, 0.24f);
        const float neck = Sdf::Polygon(p, {{0.42f, 0.31f}, {0.58f, 0.31f}, {0.62f, 0.40f}, {0.38f, 0.40f}}, 0.0f);
        return std::min(bulb, neck);
    }, glass);
    painter.Paint([](Vector2 p) {
        return std::min(Sdf::Box(p, {0.5f, 0.265f}, {0.085f, 0.035f}, 0.02f), Sdf::Box(p, {0.5f, 0.19f}, {0.065f, 0.03f}, 0.02f));
    }, base);
}

std::shared_ptr<Sprite> MakeBulbOnIcon()
{
    SpritePainter painter(IconTexels);
    PaintBulb(painter, BulbGlow, BulbBase, true);
    return painter.ToSprite("bulb on icon");
}

std::shared_ptr<Sprite> MakeBulbOffIcon()
{
    SpritePainter painter(IconTexels);
    PaintBulb(painter, BulbDim, BulbBase, false);
    return painter.ToSprite("bulb off icon");
}

float TickD(Vector2 p, float scale, Vector2 centre)
{
    const auto at = [&](float x, float y) { return Vector2{centre.x + (x - 0.5f) * scale, centre.y + (y - 0.5f) * scale}; };
    return std::min(Sdf::Segment(p, at(0.24f, 0.50f), at(0.42f, 0.31f), 0.065f * scale),
                    Sdf::Segment(p, at(0.42f, 0.31f), at(0.77f, 0.70f), 0.065f * scale));
}

std::shared_ptr<Sprite> MakeCheckIcon()
{
    SpritePainter painter(IconTexels);
    painter.Paint([](Vector2 p) { return TickD(p, 1.0f, {0.5f, 0.5f}); }, White);
    return painter.ToSprite("check icon");
}

std::shared_ptr<Sprite> MakeCloseIcon()
{
    SpritePainter painter(IconTexels);
    painter.Paint([](Vector2 p) {
        return std::min(Sdf::Segment(p, {0.30f, 0.30f}, {0.70f, 0.70f}, 0.05f),
                        Sdf::Segment(p, {0.30f, 0.70f}, {0.70f, 0.30f}, 0.05f));
    }, White);
    return painter.ToSprite("close icon");
}

// A tray open at the top with an arrow rising out of it.
std::shared_ptr<Sprite> MakeShareIcon()
{
    SpritePainter painter(IconTexels);
    painter.Paint([](Vector2 p) {
        const float tray = std::min({Sdf::Segment(p, {0.24f, 0.22f}, {0.76f, 0.22f}, 0.05f),
                                     Sdf::Segment(p, {0.24f, 0.22f}, {0.24f, 0.50f}, 0.05f),
                                     Sdf::Segment(p, {0.76f, 0.22f}, {0.76f, 0.50f}, 0.05f)});
        const float arrow = std::min({Sdf::Segment(p, {0.50f, 0.36f}, {0.50f, 0.80f}, 0.05f),
                                      Sdf::Segment(p, {0.50f, 0.80f}, {0.34f, 0.64f}, 0.05f),
                                      Sdf::Segment(p, {0.50f, 0.80f}, {0.66f, 0.64f}, 0.05f)});
        return std::min(tray, arrow);
    }, White);
    return painter.ToSprite("share icon");
}

std::shared_ptr<Sprite> MakeDoneBadge()
{
    SpritePainter painter(IconTexels * 2);
    painter.Paint([](Vector2 p) { return Sdf::Disc(p, {0.5f, 0.5f}, 0.48f); }, Color{DoneGreen.r, DoneGreen.g, DoneGreen.b, 0.18f});
    painter.Paint([](Vector2 p) { return Sdf::Disc(p, {0.5f, 0.5f}, 0.38f); }, DoneGreen);
    painter.Paint([](Vector2 p) { return TickD(p, 0.62f, {0.5f, 0.5f}); }, White);
    return painter.ToSprite("done badge");
}
// Sprites and futures are indexed in this order. A new maker needs both an entry and a higher
// count; a count above the number of entries would leave null function pointers to be called.
constexpr std::array<Maker, 14> Makers{MakeShadowAbove, MakeShadowBelow, MakeBackIcon,   MakeReplayIcon, MakeSingleBrushIcon,
                                       MakeStrokeBrushIcon, MakeLassoIcon, MakeBombIcon,  MakeBulbOnIcon, MakeBulbOffIcon,
                                       MakeCheckIcon,   MakeCloseIcon,   MakeShareIcon, MakeDoneBadge};

using Sprites = std::array<std::shared_ptr<Sprite>, Makers.size()>;

// Used on the game's thread only.
std::future<Sprites>& DrawnAhead()
{
    static std::future<Sprites> drawing;
    return drawing;
}

// Set by whichever comes first, DrawAhead or the first access, and never cleared. It is a plain
// bool without a lock, which holds only while one thread uses it.
bool& DrawingStarted()
{
    static bool started = false;
    return started;
}

// All of them are drawn the first time any is asked for (the game window shows
// most at once), each on a thread of its own, unless they were drawn ahead,
// and shared afterwards. Drawing one touches nothing but its own painter and texture.
const Sprites& AllDrawn()
{
    static const Sprites drawn = [] {
        DrawingStarted() = true;
        // Drawn ahead unless that thread found no time yet: then they are drawn at once, as without it.
        if (DrawnAhead().valid() && DrawnAhead().wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            return DrawnAhead().get();
        std::array<std::future<std::shared_ptr<Sprite>>, Makers.size()> drawing;
        // The explicit launch policy matters: with the default one the library may put the work
        // off until get, and the icons would then be drawn one after another.
        for (std::size_t i = 0; i < Makers.size(); ++i) drawing[i] = std::async(std::launch::async, Makers[i]);
        Sprites sprites;
        for (std::size_t i = 0; i < Makers.size(); ++i) sprites[i] = drawing[i].get();
        return sprites;
    }();
    return drawn;
}

// The maker is a template argument and finds its own place, so accessors need no index to keep in
// step with the table: MakeBackIcon gives 2. A maker not listed would give 14, one past the end.
template <Maker make>
std::shared_ptr<Sprite> Drawn()
{
    return AllDrawn()[static_cast<std::size_t>(std::find(Makers.begin(), Makers.end(), make) - Makers.begin())];
}
}  // namespace

std::shared_ptr<Sprite> WorkbookArt::ShadowAbove() { return Drawn<MakeShadowAbove>(); }
std::shared_ptr<Sprite> WorkbookArt::ShadowBelow() { return Drawn<MakeShadowBelow>(); }
std::shared_ptr<Sprite> WorkbookArt::BackIcon() { return Drawn<MakeBackIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::ReplayIcon() { return Drawn<MakeReplayIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::SingleBrushIcon() { return Drawn<MakeSingleBrushIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::StrokeBrushIcon() { return Drawn<MakeStrokeBrushIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::LassoIcon() { return Drawn<MakeLassoIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::BombIcon() { return Drawn<MakeBombIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::BulbOnIcon() { return Drawn<MakeBulbOnIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::BulbOffIcon() { return Drawn<MakeBulbOffIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::CheckIcon() { return Drawn<MakeCheckIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::CloseIcon() { return Drawn<MakeCloseIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::ShareIcon() { return Drawn<MakeShareIcon>(); }
std::shared_ptr<Sprite> WorkbookArt::DoneBadge() { return Drawn<MakeDoneBadge>(); }

void WorkbookArt::DrawAhead()
{
    // The exchange returns the old value, so only the first call goes on; a call after the sprites
    // were first asked for finds the flag set as well.
    if (std::exchange(DrawingStarted(), true)) return;
    DrawnAhead() = std::async(std::launch::async, [] {
        // Only on time nobody else wants: the library's frames and the driver's threads go first.
        const sched_param idle{};
        // Set from inside, as the new thread is the one to slow down. The result is not checked:
        // if the system refuses, drawing goes on at the priority it started with.
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
        Sprites sprites;
        // One after another, to take up no more than one thread.
        for (std::size_t i = 0; i < Makers.size(); ++i) sprites[i] = Makers[i]();
        return sprites;
    });
}
