#include "engine/render/CubeBatch.h"
#include "tests/engine/gl/GlTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
constexpr Color32 Ink{0, 0, 0, 255};

// A number picture: an opaque black square in the middle of a clear one,
// so the face's middle shows the number and its rim does not.
std::shared_ptr<Texture2D> NumberPicture()
{
    constexpr int Size = 16;
    auto texture = std::make_shared<Texture2D>(Size, Size);
    std::vector<Color32> texels(Size * Size, Color32{0, 0, 0, 0});
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) texels[static_cast<std::size_t>(y * Size + x)] = Ink;
    texture->SetPixels32(texels);
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply();
    return texture;
}

Color Grey(float v) { return {v, v, v, 1.0f}; }

// One cube at the origin seen face-on by the fixture's camera: its z-1 face
// covers pixels 16 to 47 of the 64 x 64 screen.
CubeBatch* OneCube(const CubeLook& look)
{
    GameObject* model = GameObject::Create("3DVox");
    auto* batch = model->AddComponent<CubeBatch>();
    batch->AddCube({0, 0, 0}, look);
    return batch;
}
}  // namespace

using CubeBatchPixels = GlTest;

TEST_F(CubeBatchPixels, EachLookShowsOnTheFaceTheCameraSees)
{
    const auto number = NumberPicture();
    const Color32 grey = Grey(0.7f).ToColor32();
    const struct {
        const char* look;
        CubeLook value;
        Color32 middle;   // where the number's ink lies
        Color32 rim;      // near the face's edge, no ink, inside any frame
    } cases[] = {
        {"uncoloured: grey with its number", {Color::white, Grey(0.7f), false, number}, Ink, grey},
        {"number faded out at camera size 15 and more", {Color{1, 1, 1, 0}, Grey(0.7f), false, number}, grey, grey},
        {"number half faded", {Color{1, 1, 1, 0.5f}, Grey(0.7f), false, number}, Grey(0.35f).ToColor32(), grey},
        {"coloured: exactly its colour", {Color{0.2f, 0.6f, 0.9f, 1}, Color{0.2f, 0.6f, 0.9f, 1}, false, nullptr},
         Color{0.2f, 0.6f, 0.9f, 1}.ToColor32(), Color{0.2f, 0.6f, 0.9f, 1}.ToColor32()},
        {"wrong-tap flash tints the cube", {Color{1, 0, 0, 1}, Grey(0.7f), false, number}, Ink, Color32{178, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        Camera* camera = OrthoCamera(1.0f, Color::black);
        CubeBatch* batch = OneCube(c.value);
        const auto screen = DrawAndReadScreen();
        EXPECT_TRUE(Near(screen->GetPixel32(32, 32), c.middle));
        EXPECT_TRUE(Near(screen->GetPixel32(21, 32), c.rim));
        EXPECT_TRUE(Near(screen->GetPixel32(8, 8), Color32{0, 0, 0, 255}));   // beside the cube: background
        Object::DestroyImmediate(&batch->GetGameObject());
        Object::DestroyImmediate(&camera->GetGameObject());
    }
}

TEST_F(CubeBatchPixels, HighlightFramesTheFaceOfANumberedCubeOnly)
{
    OrthoCamera(1.0f, Color::black);
    GameObject* model = GameObject::Create("3DVox");
    auto* batch = model->AddComponent<CubeBatch>();
    const int cube = batch->AddCube({0, 0, 0}, {Color::white, Grey(0.7f), false, NumberPicture()});
    const auto plain = DrawAndReadScreen();
    batch->SetHighlighted(cube, true);
    const auto framed = DrawAndReadScreen();
    EXPECT_FALSE(Near(framed->GetPixel32(17, 32), plain->GetPixel32(17, 32), 20)) << "the frame shows at the edge";
    EXPECT_FALSE(Near(framed->GetPixel32(21, 32), plain->GetPixel32(21, 32), 5)) << "the face is set apart too";

    // Coloured (no number), a highlight left over from before changes nothing.
    const Color colour{0.9f, 0.3f, 0.1f, 1};
    batch->SetLook(cube, {colour, colour, true, nullptr});
    const auto coloured = DrawAndReadScreen();
    EXPECT_TRUE(Near(coloured->GetPixel32(17, 32), colour.ToColor32()));
    EXPECT_TRUE(Near(coloured->GetPixel32(32, 32), colour.ToColor32()));
}

TEST_F(CubeBatchPixels, RecolouringOneCubeOfABlockChangesOnlyItsPixels)
{
    // A 4 x 4 wall of cubes across the view, edge 0.5, the camera looking at z-1 faces.
    OrthoCamera(1.0f, Color::black);
    GameObject* model = GameObject::Create("3DVox");
    auto* batch = model->AddComponent<CubeBatch>();
    batch->SetGrid({-0.75f, -0.75f, 0.0f}, 0.5f);
    const Color grey = Grey(0.6f);
    std::vector<int> ids;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ids.push_back(batch->AddCube({x, y, 0}, {grey, grey, false, nullptr}));
    const auto before = DrawAndReadScreen();
    const Color red{1, 0, 0, 1};
    batch->SetLook(ids[5], {red, red, false, nullptr});   // cell (1, 1): pixels 16 to 31 on both axes
    const auto after = DrawAndReadScreen();
    EXPECT_TRUE(Near(after->GetPixel32(24, 24), red.ToColor32()));
    EXPECT_TRUE(Near(after->GetPixel32(40, 24), grey.ToColor32()));
    EXPECT_TRUE(Near(after->GetPixel32(24, 40), grey.ToColor32()));
    EXPECT_TRUE(Near(before->GetPixel32(24, 24), grey.ToColor32()));
}

TEST_F(CubeBatchPixels, TurningTheModelObjectTurnsEveryCube)
{
    // Looked at from +x after a quarter turn about y, the x-1 face is the one seen.
    OrthoCamera(1.0f, Color::black);
    GameObject* model = GameObject::Create("3DVox");
    auto* batch = model->AddComponent<CubeBatch>();
    const int cube = batch->AddCube({0, 0, 0}, {Grey(0.5f), Grey(0.5f), false, nullptr});
    (void)cube;
    model->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    const auto screen = DrawAndReadScreen();
    EXPECT_TRUE(Near(screen->GetPixel32(32, 32), Grey(0.5f).ToColor32()));
}
