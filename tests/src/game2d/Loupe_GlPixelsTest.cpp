#include "tests/src/game2d/SessionFixture.h"

#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "src/game2d/Loupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {
// The whole game drawn through the offscreen GL context: a 32 x 32 picture of
// four colours on diagonals, so every cell's neighbours look different from
// it, with the highlight of the selected colour on.
class LoupePixels : public SessionFixture {
protected:
    static constexpr int Width = 540, Height = 960;
    static constexpr int Side = 32;

    void SetUp() override
    {
        SessionFixture::SetUp();
        SdlPlatformOptions options;
        options.widthPixels = Width;
        options.heightPixels = Height;
        options.headless = true;
        m_gl = std::make_unique<SdlPlatform>(options);
        if (!m_gl->IsReady()) GTEST_SKIP() << "no GLES 3 context can be made here";
        AppData::SetLoupeEnabled(true);
        AppData::SetBulbMode(true);
        std::vector<std::string> rows;
        for (int row = 0; row < Side; ++row) {
            std::string letters;
            for (int x = 0; x < Side; ++x) letters += "RGBY"[(x + row) % 4];
            rows.push_back(letters);
        }
        AddPicture("diagonals", rows);
        StartToLibrary();
        Open("diagonals");
    }

    void TearDown() override
    {
        m_gl.reset();
        SessionFixture::TearDown();
    }

    static std::shared_ptr<Texture2D> ReadScreen()
    {
        Renderer::RenderFrame();
        auto screen = std::make_shared<Texture2D>(Width, Height);
        RenderTexture::SetActive(nullptr);
        EXPECT_TRUE(RenderTexture::ReadPixels(*screen, Rect{0, 0, Width, Height}, 0, 0));
        return screen;
    }

    static Color32 At(const Texture2D& screen, Vector2 point)
    {
        return screen.GetPixel32(static_cast<int>(std::floor(point.x)), static_cast<int>(std::floor(point.y)));
    }

    static bool Near(Color32 a, Color32 b, int tolerance = 6)
    {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    // A point inside cell (x, y) in the picture's world, at fractions of the cell from its bottom-left.
    Vector3 WorldPoint(int x, int y, float fx, float fy)
    {
        const float w = static_cast<float>(Engine().GetWidth()), h = static_cast<float>(Engine().GetHeight());
        const Vector3 scale = Engine().GetGrayRenderer()->GetTransform().GetLossyScale();
        return {((static_cast<float>(x) + fx) / w * 2.0f - 1.0f) * scale.x, ((static_cast<float>(y) + fy) / h * 2.0f - 1.0f) * scale.y, 0.0f};
    }

    Vector2 OnPicture(Vector3 world)
    {
        const Vector3 screen = Session().GetCameraManager()->GetCamera()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // Where the loupe shows a world point: its camera's square view stretched over the loupe's image.
    // Empty when the point lies outside that view.
    std::optional<Vector2> InLoupe(const Loupe& loupe, Vector3 world)
    {
        const Camera& camera = *loupe.GetLoupeCamera();
        const Vector3 eye = camera.GetTransform().GetPosition();
        const float side = 2.0f * camera.orthographicSize();
        const float u = (world.x - eye.x) / side + 0.5f, v = (world.y - eye.y) / side + 0.5f;
        if (u < 0.02f || u > 0.98f || v < 0.02f || v > 0.98f) return std::nullopt;
        const auto corners = loupe.GetLoupeRect()->GetWorldCorners();
        return Vector2{corners[0].x + u * (corners[2].x - corners[0].x), corners[0].y + v * (corners[2].y - corners[0].y)};
    }

    std::unique_ptr<SdlPlatform> m_gl;
};
}  // namespace

TEST_F(LoupePixels, ShowsTheCellsAroundTheFingerEnlargedWithEveryLayerInItsPlace)
{
    const std::shared_ptr<Texture2D> before = ReadScreen();

    // Press and hold still on a cell of the selected colour (1, yellow): brush
    // mode starts and the loupe comes up over the finger.
    const auto letter = [](int x, int y) { return "RGBY"[(x + (Side - 1 - y)) % 4]; };
    const int fingerX = 16, fingerY = 12;
    ASSERT_EQ(letter(fingerX, fingerY), 'Y');
    const Vector2 finger = OnPicture(WorldPoint(fingerX, fingerY, 0.5f, 0.5f));
    Platform().Touch(0, TouchPhase::Began, finger);
    Step();
    for (int i = 0; i < 10; ++i) {
        Clock::Advance(std::chrono::milliseconds(33));
        Step();
    }
    Loupe* loupe = FindObjectOfType<Loupe>(true);
    ASSERT_NE(loupe, nullptr);
    ASSERT_TRUE(loupe->GetGameObject().IsActiveInHierarchy());
    const std::shared_ptr<Texture2D> with = ReadScreen();

    // The image is drawn one camera texel a screen pixel.
    const auto corners = loupe->GetLoupeRect()->GetWorldCorners();
    EXPECT_EQ(loupe->GetLoupeCamera()->targetTexture()->width(), std::lround(corners[2].x - corners[0].x));
    EXPECT_EQ(loupe->GetLoupeCamera()->targetTexture()->height(), std::lround(corners[2].y - corners[0].y));

    // Enlarged: a cell takes more pixels in the loupe than on the picture.
    const Vector2 a = *InLoupe(*loupe, WorldPoint(fingerX, fingerY, 0.0f, 0.5f));
    const Vector2 b = *InLoupe(*loupe, WorldPoint(fingerX + 1, fingerY, 0.0f, 0.5f));
    EXPECT_GT(b.x - a.x, OnPicture(WorldPoint(fingerX + 1, fingerY, 0, 0)).x - OnPicture(WorldPoint(fingerX, fingerY, 0, 0)).x);

    // The point under the finger sits in the loupe's middle.
    const Vector2 middle{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    const Vector2 fingerInLoupe = *InLoupe(*loupe, WorldPoint(fingerX, fingerY, 0.5f, 0.5f));
    EXPECT_NEAR(fingerInLoupe.x, middle.x, 0.5f);
    EXPECT_NEAR(fingerInLoupe.y, middle.y, 0.5f);

    // Every cell the loupe shows whole looks in it, corner by corner (clear of
    // the outline and the digit), as it looked on the picture: the highlight
    // on exactly its cells, and nothing of the picture under the loupe showing through.
    constexpr std::pair<float, float> Corners[] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    int cellsCompared = 0, highlightedCompared = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            bool whole = true;
            for (const auto& [fx, fy] : Corners) whole = whole && InLoupe(*loupe, WorldPoint(x, y, fx, fy)).has_value();
            if (!whole) continue;
            ++cellsCompared;
            if (letter(x, y) == 'Y') ++highlightedCompared;
            for (const auto& [fx, fy] : Corners) {
                const Color32 seen = At(*with, *InLoupe(*loupe, WorldPoint(x, y, fx, fy)));
                const Color32 expected = At(*before, OnPicture(WorldPoint(x, y, fx, fy)));
                EXPECT_TRUE(Near(seen, expected)) << "cell " << x << "," << y << " at " << fx << "," << fy << ": "
                                                  << int(seen.r) << " " << int(seen.g) << " " << int(seen.b) << " instead of "
                                                  << int(expected.r) << " " << int(expected.g) << " " << int(expected.b);
            }
        }
    }
    EXPECT_GE(cellsCompared, 4);
    EXPECT_GE(highlightedCompared, 1);
    // The highlight was on: a cell of the selected colour looked unlike one of another.
    EXPECT_FALSE(Near(At(*before, OnPicture(WorldPoint(3, Side - 1, 0.25f, 0.25f))), At(*before, OnPicture(WorldPoint(0, Side - 1, 0.25f, 0.25f))), 20));
}
