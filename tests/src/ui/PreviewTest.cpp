/*
 * Checks the small pieces that show a picture on its way: the enlarged preview's flight, two
 * waiting indicators, a colour ring, and the greyed drawing of unfinished works, with the text
 * table at the end. Most of it steps a platform with frames of chosen length and compares sizes,
 * angles and colours with values worked out by hand. The shader tests open a real graphics context
 * instead, draw into a 64-pixel screen and read the pixels back. There the shader's result is held
 * against a formula and against the grey picture made from the texels directly.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/BigPreview.h"
#include "src/ui/ImageWaiter.h"
#include "src/ui/ImageWaiterNew.h"
#include "src/ui/LoadingBar.h"
#include "src/ui/WorkDrawing.h"
#include "tests/src/ui/UiFixture.h"

namespace {
class Preview : public UiFixture {
protected:
    struct Flight {
        BigPreview* preview = nullptr;
        RectTransform* tile = nullptr;
        RectTransform* content = nullptr;
    };

    // A 200-unit tile low on a screen of one-pixel units, and the preview over the whole canvas.
    Flight MakeFlight()
    {
        MakeScreen(540, 960, false);
        Flight flight;
        flight.tile = MakeRect(Root(), "Tile", {200.0f, 200.0f}, {-120.0f, -250.0f});
        RectTransform* holder = RectTransform::Create("BigPreview", &Root());
        // Anchored to all four corners with no size of its own, the holder covers the canvas
        // whatever its size.
        holder->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        holder->SetSizeDelta({});
        flight.preview = holder->GetGameObject().AddComponent<BigPreview>();
        flight.content = RectTransform::Create("Content", holder);
        // Tied to the top middle of the canvas. With the same pivot after landing, an anchored
        // position of (0, 0) means that the picture's top edge is at the top of the screen.
        flight.content->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        RectTransform* image = RectTransform::Create("Image", flight.content);
        RawImage* picture = image->GetGameObject().AddComponent<RawImage>();
        RectTransform* filter = RectTransform::Create("Filter", flight.content);
        RawImage* overlay = filter->GetGameObject().AddComponent<RawImage>();
        flight.preview->SetParts({.content = flight.content, .image = picture, .filterImage = overlay});
        // Left inactive, so that it is Init that has to bring the preview up.
        holder->GetGameObject().SetActive(false);
        return flight;
    }

    static Vector2 Size(const RectTransform& rect)
    {
        const Rect r = rect.GetRect();
        return {r.width, r.height};
    }
};
}  // namespace

TEST_F(Preview, FlightStartsOverTheTileAndLandsAtTwiceItsSizeAfterPointTwoSeconds)
{
    Flight flight = MakeFlight();
    flight.preview->Init(flight.tile, std::make_shared<Texture2D>(4, 4), nullptr);
    ASSERT_TRUE(flight.preview->IsShown());
    // At once it covers the tile exactly.
    const auto tileCorners = flight.tile->GetWorldCorners();
    const auto startCorners = flight.content->GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(startCorners[i].x, tileCorners[i].x, 0.01f);
        EXPECT_NEAR(startCorners[i].y, tileCorners[i].y, 0.01f);
    }
    const Vector2 start = flight.content->GetAnchoredPosition();
    // Frames of 0.03 s: six frames move it a share each, the seventh lands it.
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        Platform().Step(0.03);
        // The flight lasts 0.2 s and is linear: after the first frame the share is 0.15, so the
        // picture is 230 units wide and has 85 % of its way left. After six frames the share is
        // 0.9.
        const float share = 0.03f * static_cast<float>(frame) / 0.2f;
        EXPECT_NEAR(Size(*flight.content).x, 200.0f + 200.0f * share, 0.05f);
        EXPECT_NEAR(flight.content->GetAnchoredPosition().x, start.x * (1.0f - share), 0.05f);
        EXPECT_NEAR(flight.content->GetAnchoredPosition().y, start.y * (1.0f - share), 0.05f);
    }
    // The seventh frame reaches 0.21 s. The end values are then exact, with no overshoot, hence
    // the comparison without a tolerance.
    Platform().Step(0.03);
    EXPECT_EQ(flight.content->GetAnchoredPosition(), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(Size(*flight.content), (Vector2{400.0f, 400.0f}));
    EXPECT_EQ(flight.content->GetPivot(), (Vector2{0.5f, 1.0f}));
}

TEST_F(Preview, OnSlowFramesTheFlightAdvancesOnlyAFiftiethOfASecondAFrame)
{
    Flight flight = MakeFlight();
    flight.preview->Init(flight.tile, nullptr, nullptr);
    // 0.2 s frames count as 0.05 s each: four moving frames, the fifth lands.
    for (int frame = 1; frame <= 4; ++frame) {
        // However long the frame, it counts for 0.05 s, a quarter of the flight, so a stall while
        // a picture loads cannot skip the movement. The fourth frame already gives the full 400
        // units; the fifth finishes the flight.
        Platform().Step(0.2);
        EXPECT_NEAR(Size(*flight.content).x, 200.0f + 200.0f * 0.25f * static_cast<float>(frame), 0.05f) << frame;
    }
    Platform().Step(0.2);
    EXPECT_EQ(Size(*flight.content), (Vector2{400.0f, 400.0f}));
    // A new Init starts over from the tile; Close hides at once.
    flight.preview->Init(flight.tile, nullptr, nullptr);
    // The preview had landed at 400 units; starting again must take its size from the tile and not
    // from where it was left.
    EXPECT_EQ(Size(*flight.content), (Vector2{200.0f, 200.0f}));
    flight.preview->Close();
    EXPECT_FALSE(flight.preview->IsShown());
}

TEST_F(Preview, WaiterDotsPulseASixthOfTheHalfPeriodApart)
{
    RectTransform* row = MakeRect(Root(), "Waiter", {300.0f, 100.0f});
    ImageWaiter* waiter = row->GetGameObject().AddComponent<ImageWaiter>();
    std::vector<Transform*> dots;
    for (int i = 0; i < 3; ++i) {
        dots.push_back(MakeRect(*row, "Dot", {30.0f, 30.0f}));
        waiter->m_indicators.emplace_back(dots.back());
    }
    // One frame brings the timer to 0.5. The expected scales fit 0.3 + 0.7 x t, with t a sixth
    // lower for each further dot: 0.5 gives 0.65, 0.3333 gives 0.5333 and 0.1667 gives 0.4167.
    waiter->m_timer = 0.5f - 0.1f;
    Platform().Step(0.1);
    const float expected[] = {0.65f, 0.5333f, 0.4167f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(dots[static_cast<std::size_t>(i)]->GetLocalScale().x, expected[i], 1e-3f) << i;
        EXPECT_NEAR(dots[static_cast<std::size_t>(i)]->GetLocalScale().y, expected[i], 1e-3f) << i;
    }
    // Past twice the half-period the pulse starts over.
    waiter->m_timer = 1.95f;
    Platform().Step(0.1);
    // 1.95 + 0.1 passes 2, and the timer goes back to exactly zero; the 0.05 left over is dropped.
    EXPECT_FLOAT_EQ(waiter->m_timer, 0.0f);
}

TEST_F(Preview, TurningWaiterSlowsOverTheLastQuarterTurnAndJumpsAhead)
{
    RectTransform* holder = MakeRect(Root(), "Waiter", {100.0f, 100.0f});
    ImageWaiterNew* waiter = holder->GetGameObject().AddComponent<ImageWaiterNew>();
    RectTransform* image = MakeRect(*holder, "Image", {100.0f, 100.0f});
    waiter->m_image = image;
    // The angle counts down. A frame of 0.1 s is cut to 0.05 s, so it turns by 270 x 0.05 = 13.5
    // degrees.
    waiter->m_angle = 200.0f;
    Platform().Step(0.1);   // 0.05 s worth at 270 degrees a second
    EXPECT_NEAR(waiter->m_angle, 200.0f - 13.5f, 1e-3f);
    // In the last quarter the speed is three times the angle left: 180 degrees a second at 60, so
    // 7.2 in this frame. At 90 degrees the rule gives 270, the full speed, so the two join without
    // a jump.
    waiter->m_angle = 60.0f;
    Platform().Step(0.04);   // 3 x 60 x 0.04
    EXPECT_NEAR(waiter->m_angle, 60.0f - 7.2f, 1e-3f);
    // Slowing in proportion to the angle would never quite reach zero. Near the end a whole turn
    // is added, which looks the same on the screen: 8 becomes 368, then 270 x 0.04 = 10.8 is taken
    // off.
    waiter->m_angle = 8.0f;
    Platform().Step(0.04);   // a whole turn ahead first, then at full speed again
    EXPECT_NEAR(waiter->m_angle, 368.0f - 10.8f, 1e-3f);
}

TEST_F(Preview, LoadingBarColoursTravelRoundOneStepAPeriod)
{
    const Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1};
    RectTransform* ring = MakeRect(Root(), "Bar", {100.0f, 100.0f});
    // Kept inactive while the images and colours are filled in, so that the bar first becomes
    // active with complete lists.
    ring->GetGameObject().SetActive(false);
    LoadingBar* bar = ring->GetGameObject().AddComponent<LoadingBar>();
    std::vector<Image*> images;
    for (int i = 0; i < 3; ++i) {
        images.push_back(MakeRect(*ring, "Dot", {10.0f, 10.0f})->GetGameObject().AddComponent<Image>());
        bar->m_images.emplace_back(images.back());
    }
    bar->m_colors = {a, b, c};
    bar->m_deltaTime = 1.0f;
    ring->GetGameObject().SetActive(true);
    Platform().Step(0.25);
    auto shows = [&](Color x, Color y, Color z) {
        return images[0]->GetColor() == x && images[1]->GetColor() == y && images[2]->GetColor() == z;
    };
    EXPECT_TRUE(shows(a, b, c));
    // The first period goes from a, b, c to b, c, a. From then on each period moves the last
    // image's colour to the front: b, c, a becomes a, b, c, then c, a, b.
    const struct { Color x, y, z; } after[] = {{b, c, a}, {a, b, c}, {c, a, b}, {b, c, a}};
    for (const auto& step : after) {
        // Four frames of 0.25 s make up one period of m_deltaTime.
        Platform().StepFrames(4, 0.25);
        EXPECT_TRUE(shows(step.x, step.y, step.z));
    }
    // It turns once a second at most 0.05 s worth a frame.
    const float before = ring->GetLocalEulerAngles().z;
    Platform().Step(0.02);
    // A full turn a second gives 360 x 0.02 = 7.2 degrees. Adding 720 before the remainder keeps
    // the difference positive, even when the angle wraps at 360 or is reported with the other
    // sign.
    EXPECT_NEAR(std::fmod(ring->GetLocalEulerAngles().z - before + 720.0f, 360.0f), 7.2f, 0.05f);
}

TEST_F(Preview, LoadingBarWithListsOfDifferentLengthsSaysSoOnceAndOnlyTurns)
{
    RectTransform* ring = MakeRect(Root(), "Bar", {100.0f, 100.0f});
    ring->GetGameObject().SetActive(false);
    LoadingBar* bar = ring->GetGameObject().AddComponent<LoadingBar>();
    Image* only = MakeRect(*ring, "Dot", {10.0f, 10.0f})->GetGameObject().AddComponent<Image>();
    only->SetColor(Color::white);
    for (int i = 0; i < 3; ++i) bar->m_images.emplace_back(only);
    bar->m_colors = {Color::red, Color::green};
    // Set up before the ring is switched on, so that a message written on activation is caught as
    // well.
    LogCapture log;
    ring->GetGameObject().SetActive(true);
    Platform().StepFrames(40, 0.25);
    // Switching the ring off and on must not repeat the message, hence the count of one after two
    // activations.
    ring->GetGameObject().SetActive(false);
    ring->GetGameObject().SetActive(true);
    Platform().StepFrames(10, 0.25);
    EXPECT_EQ(log.Count("LoadingBar: wrong parameters! Images.Count != Colors.Count"), 1);
    EXPECT_EQ(only->GetColor(), Color::white);
}

// The grey-texture shader drawn for real: a 2 x 1 picture (red, blue) with a
// progress picture that has coloured the left cell green.
class GreyTextureShader : public ::testing::Test {
protected:
    static constexpr int Side = 64;
    void SetUp() override
    {
        SdlPlatformOptions options;
        options.widthPixels = Side;
        options.heightPixels = Side;
        options.headless = true;
        m_platform = std::make_unique<SdlPlatform>(options);
        // Machines without a usable graphics context skip these tests instead of failing them.
        if (!m_platform->IsReady()) GTEST_SKIP() << "no GLES 3 context can be made here";
        GameObject* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>()->RefreshScreenSize();
        RectTransform* full = RectTransform::Create("Work", &canvasObject->GetTransform());
        // The image fills the whole screen, so a picture of two texels gives a left and a right
        // half of 32 pixels each.
        full->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        full->SetSizeDelta({});
        m_image = full->GetGameObject().AddComponent<RawImage>();
        m_material = WorkDrawing::NewGreyMaterial();
        m_image->SetMaterial(m_material);
        m_image->SetTexture(Picture({{255, 0, 0, 255}, {0, 0, 255, 255}}));
    }
    void TearDown() override { m_platform.reset(); }

    static std::shared_ptr<Texture2D> Picture(std::vector<Color32> texels)
    {
        auto texture = std::make_shared<Texture2D>(static_cast<int>(texels.size()), 1);
        // Point sampling gives each cell one flat colour; smooth sampling would mix the two around
        // the middle.
        texture->SetFilterMode(FilterMode::Point);
        texture->SetPixels32(texels);
        texture->Apply();
        return texture;
    }

    std::shared_ptr<Texture2D> Draw()
    {
        Renderer::RenderFrame();
        auto screen = std::make_shared<Texture2D>(Side, Side);
        // No active render texture means that the screen itself is read, which is where the frame
        // was just drawn.
        RenderTexture::SetActive(nullptr);
        EXPECT_TRUE(RenderTexture::ReadPixels(*screen, Rect{0, 0, Side, Side}, 0, 0));
        return screen;
    }

    // Three levels of tolerance per channel leave room for rounding on the graphics chip. Alpha is
    // not compared.
    static bool Near(Color32 actual, Color32 expected)
    {
        auto close = [](int x, int y) { return std::abs(x - y) <= 3; };
        return close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b);
    }

    std::unique_ptr<SdlPlatform> m_platform;
    RawImage* m_image = nullptr;
    std::shared_ptr<Material> m_material;
};

TEST_F(GreyTextureShader, UncolouredCellsAreLightGreyAndColouredOnesShowTheProgress)
{
    // Light grey: the cell's luminance taken 55 % of the way to white.
    const auto grey = [](float r, float g, float b) {
        const float l = 0.299f * r + 0.587f * g + 0.114f * b;
        // Pure red has a luminance of 0.299, so 0.299 + 0.701 x 0.55 = 0.68455, which is level
        // 175. Pure blue gives 0.114 + 0.886 x 0.55 = 0.6013, level 153.
        const auto v = static_cast<std::uint8_t>(std::lround((l + (1.0f - l) * 0.55f) * 255.0f));
        return Color32{v, v, v, 255};
    };
    auto screen = Draw();
    // Sampled in the middle of each half, well away from the edge between the cells.
    EXPECT_TRUE(Near(screen->GetPixel32(Side / 4, Side / 2), grey(1, 0, 0)));
    EXPECT_TRUE(Near(screen->GetPixel32(3 * Side / 4, Side / 2), grey(0, 0, 1)));

    // The right cell of the progress picture has alpha 0, which means not coloured yet, so the
    // shader has to keep it grey there.
    m_material->SetTexture(WorkDrawing::ProgressTextureName, Picture({{0, 255, 0, 255}, {0, 0, 0, 0}}));
    screen = Draw();
    EXPECT_TRUE(Near(screen->GetPixel32(Side / 4, Side / 2), (Color32{0, 255, 0, 255})));
    EXPECT_TRUE(Near(screen->GetPixel32(3 * Side / 4, Side / 2), grey(0, 0, 1)));

    // A finished work: every cell in its colour.
    m_material->SetTexture(WorkDrawing::ProgressTextureName, Picture({{255, 0, 0, 255}, {0, 0, 255, 255}}));
    screen = Draw();
    EXPECT_TRUE(Near(screen->GetPixel32(Side / 4, Side / 2), (Color32{255, 0, 0, 255})));
    EXPECT_TRUE(Near(screen->GetPixel32(3 * Side / 4, Side / 2), (Color32{0, 0, 255, 255})));
}

TEST_F(GreyTextureShader, AnOpaquePictureDrawsTheSamePixelsWithoutBlending)
{
    // Drawing without blending is right only for a picture with no see-through texel, so this is
    // established first.
    ASSERT_TRUE(WorkDrawing::HasOnlyOpaqueTexels(*m_image->GetTexture().texture));
    for (const bool withProgress : {false, true}) {
        SCOPED_TRACE(withProgress);
        m_material->SetTexture(WorkDrawing::ProgressTextureName,
                               withProgress ? Picture({{0, 255, 0, 255}, {0, 0, 0, 0}}) : nullptr);
        m_image->SetOpaqueTexels(false);
        const auto blended = Draw();
        m_image->SetOpaqueTexels(true);
        const auto opaque = Draw();
        // Every seventh pixel is enough for two flat cells: ten positions each way, a hundred
        // points in all.
        for (int y = 0; y < Side; y += 7)
            for (int x = 0; x < Side; x += 7) EXPECT_TRUE(Near(opaque->GetPixel32(x, y), blended->GetPixel32(x, y))) << x << ", " << y;
    }
}

TEST_F(GreyTextureShader, APicturesGreyTextureDrawsTheShadersPixelsWithThePlainShader)
{
    // Every texel one screen pixel, of 256 colours: the pure ones, greys and a spread of the rest.
    std::vector<Color32> texels;
    // 256 texels in four rows of 64. The lowest three bits of the first eight switch red, green
    // and blue, which gives the eight pure colours. Greys follow in steps of four, from 32 to 252.
    for (int i = 0; i < Side * 4; ++i) {
        const auto c = static_cast<std::uint8_t>(i);
        // The products wrap at 256 in the cast, which scatters the remaining colours: at 64, red
        // is 64 x 37 = 2,368, or 64 after wrapping. Each fifth of them also gets an alpha below
        // 255, so see-through texels are compared too.
        const Color32 colour = i < 8   ? Color32{std::uint8_t(i & 1 ? 255 : 0), std::uint8_t(i & 2 ? 255 : 0), std::uint8_t(i & 4 ? 255 : 0), 255}
                               : i < 64 ? Color32{std::uint8_t(c * 4), std::uint8_t(c * 4), std::uint8_t(c * 4), 255}
                                        : Color32{std::uint8_t(c * 37), std::uint8_t(c * 91 + 7), std::uint8_t(c * 13 + 101), std::uint8_t(i % 5 ? 255 : c)};
        texels.push_back(colour);
    }
    auto picture = std::make_shared<Texture2D>(Side, 4);
    picture->SetFilterMode(FilterMode::Point);
    picture->SetPixels32(texels);
    picture->Apply();
    m_image->SetTexture(picture);
    m_image->GetTransform().SetLocalScale({1.0f, 4.0f / Side, 1.0f});   // four screen rows, one a texel row
    const auto shader = Draw();
    const std::shared_ptr<Texture2D> grey = WorkDrawing::GreyPicture(*picture);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->filterMode(), FilterMode::Point);
    // With no material the image uses the plain shader, so any grey now comes from the texture.
    // The shader's own picture had to be drawn before this switch.
    m_image->SetMaterial(nullptr);
    m_image->SetTexture(grey);
    const auto plain = Draw();
    int differing = 0;
    // Collects the different colours seen, packed into one number each. Two blank screens would
    // also agree pixel for pixel, so a spread of more than a hundred shades shows that the picture
    // was really drawn.
    std::set<std::uint32_t> shades;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const Color32 pixel = shader->GetPixel32(x, y);
            if (plain->GetPixel32(x, y) != pixel) ++differing;
            shades.insert(std::uint32_t(pixel.r) << 16 | std::uint32_t(pixel.g) << 8 | pixel.b);
        }
    // No tolerance here: an image may change from one way of drawing to the other without any
    // visible step.
    EXPECT_EQ(differing, 0);
    EXPECT_GT(shades.size(), 100u) << "the picture's rows are on the screen";
}

TEST(WorkDrawingPictures, APictureIsOpaqueOnlyWhenEveryTexelIsAndItCanBeRead)
{
    struct Case {
        const char* what;
        std::vector<Color32> texels;
        bool unreadable;
        bool opaque;
    };
    const Case cases[] = {
        {"every texel opaque", {{10, 20, 30, 255}, {255, 255, 255, 255}}, false, true},
        {"one see-through cell", {{10, 20, 30, 255}, {255, 255, 255, 254}}, false, false},
        {"an empty cell", {{0, 0, 0, 0}, {255, 255, 255, 255}}, false, false},
        {"no CPU copy left", {{10, 20, 30, 255}, {255, 255, 255, 255}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D picture(static_cast<int>(c.texels.size()), 1);
        picture.SetPixels32(c.texels);
        // Without a copy in memory the texels cannot be looked at, so the answer is no, although
        // they are opaque.
        if (c.unreadable) picture.MakeNoLongerReadable();
        EXPECT_EQ(WorkDrawing::HasOnlyOpaqueTexels(picture), c.opaque);
    }
    // A picture too large to read in a frame stays blended.
    Texture2D large(1025, 1024);
    large.SetPixels32(std::vector<Color32>(1025u * 1024u, Color32{1, 2, 3, 255}));
    EXPECT_FALSE(WorkDrawing::HasOnlyOpaqueTexels(large));
}

TEST(WorkDrawingPictures, EachTexelIsGreyedByItsOwnColourWhereItsNeighbourDiffersInOneChannel)
{
    // Runs of one colour, then neighbours apart in red, green, blue or alpha alone.
    const std::vector<Color32> texels = {{200, 40, 90, 255}, {200, 40, 90, 255}, {201, 40, 90, 255}, {201, 250, 90, 255},
                                         {201, 250, 0, 255}, {201, 250, 0, 10},  {0, 0, 0, 10},      {0, 0, 0, 255},
                                         {0, 0, 255, 255},   {0, 0, 255, 255}};
    Texture2D picture(static_cast<int>(texels.size()), 1);
    picture.SetPixels32(texels);
    const std::shared_ptr<Texture2D> grey = WorkDrawing::GreyPicture(picture);
    ASSERT_TRUE(grey);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        SCOPED_TRACE(i);
        // A picture of a single texel has no neighbour to take a result from, so it gives the grey
        // that belongs to the colour itself. Reusing the result of the texel before, when just one
        // channel differs, would show up against it.
        Texture2D one(1, 1);
        one.SetPixels32(std::vector<Color32>{texels[i]});
        const std::shared_ptr<Texture2D> alone = WorkDrawing::GreyPicture(one);
        ASSERT_TRUE(alone);
        EXPECT_EQ(grey->GetPixel32(static_cast<int>(i), 0), alone->GetPixel32(0, 0));
    }
    // Texels 2 and 3 differ in green alone, 40 against 250, which is about 0.587 x 210 x 0.45 = 55
    // grey levels. If all greys came out alike, the comparisons above would prove little.
    EXPECT_NE(grey->GetPixel32(2, 0), grey->GetPixel32(3, 0)) << "the texels' levels differ";
}

#include "src/ui/LockitInfo.h"

TEST(LockitInfoTable, AnswersTheLanguagesTextThenEnglishThenTheKey)
{
    HeadlessPlatform platform;
    LockitInfo* table = GameObject::Create("Lockit")->AddComponent<LockitInfo>();
    // Listening starts before Init, because the complaints about bad rows are written while the
    // table is being filled.
    LogCapture log;
    table->Init({{{"key", "hello"}, {"id", "1"}, {"English", "Hello"}, {"German", "Hallo"}},
                 {{"key", "only_german"}, {"German", "Nur"}},
                 {{"key", "blank"}, {"English", "Hi"}, {"German", ""}},
                 {{"key", "odd"}, {"Klingon", "Qapla"}},
                 {{"English", "no key"}}});
    // An empty text counts as missing, so "blank" in German falls back to the English "Hi".
    // "only_german" has no English text either, so French gets the key itself. "odd" has just a
    // column for an unknown language, which is logged and yields no text.
    const struct { const char* key; DeviceLanguage language; const char* text; } cases[] = {
        {"hello", DeviceLanguage::German, "Hallo"},   {"hello", DeviceLanguage::French, "Hello"},
        {"only_german", DeviceLanguage::French, "only_german"}, {"blank", DeviceLanguage::German, "Hi"},
        {"missing", DeviceLanguage::English, "missing"}, {"odd", DeviceLanguage::English, "odd"},
    };
    for (const auto& c : cases) EXPECT_EQ(table->GetString(c.key, c.language), c.text) << c.key;
    EXPECT_TRUE(log.Contains("\"Klingon\""));
    // A row without a key cannot be looked up; it is reported, and the other rows still answer as
    // expected.
    EXPECT_TRUE(log.Contains("without a \"key\""));
}
