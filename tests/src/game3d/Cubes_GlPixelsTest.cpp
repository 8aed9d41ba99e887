#include "tests/engine/gl/GlTest.h"

#include "engine/core/GameObject.h"
#include "engine/io/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Renderer.h"
#include "src/game3d/Loader3D.h"
#include "src/game3d/VoxCubeItem.h"
#include "src/game3d/VoxCubes.h"
#include "tests/src/game3d/VoxBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// A model of two cubes built by the loader and drawn through the GL backend:
// the red cube at x = 0 and the blue cube at x = 2, seen from the front on the
// 64 x 64 screen, which shows three units across.
class CubesGlPixels : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (IsSkipped()) return;
        // The number pictures the build draws.
        Folders::SetPackagePath(MONDRAKE_PACKAGE_BUILD_DIR);
        Camera* camera = OrthoCamera(1.5f, Color::black);
        // The snapshot's copy of the cubes on a layer of its own, as the game keeps it: seen by the same
        // camera it would fight the faces under test for the same depth.
        const int saveLayer = LayerMask::AddLayer("TestSaveCubes");
        camera->SetCullingMask(LayerMask::Everything & ~(1 << saveLayer));
        GameObject::Create("3DVox")->AddComponent<VoxCubes>()->SetSaveLayer(saveLayer);
        Loader3D::CurrentIndex = 1;
        Loader3D loader;
        loader.Init([](const std::vector<Color>&) {}, [this](const std::vector<VoxCubeItem*>& built) { cubes = built; });
        loader.Load(VoxBytes::Model(3, 1, 1, [](int x, int, int) { return x == 0 ? 1 : x == 2 ? 2 : 0; },
                                    {{220, 40, 50, 255}, {40, 80, 210, 255}}));
    }

    void TearDown() override
    {
        GlTest::TearDown();
        Folders::ResetToDefaults();
        Loader3D::CurrentIndex = 0;
    }

    std::vector<VoxCubeItem*> cubes;
};

TEST_F(CubesGlPixels, AColouredCubeShowsItsColourAndAnUncolouredOneGreyWithItsNumber)
{
    ASSERT_EQ(cubes.size(), 2u);
    for (VoxCubeItem* cube : cubes) cube->SetTransparentColorByOffsetZ(1.0f);   // numbers fully shown
    // Number 1 is selected: its cube keeps the plain look; number 2 is coloured.
    Loader3D::CurrentIndex = 2;
    ASSERT_EQ(cubes[1]->TochCubeItem(), 1);
    // The cubes' looks reach the batch in the frame loop.
    for (int i = 0; i < 3; ++i) m_platform->Step();
    const auto screen = DrawAndReadScreen();
    // The coloured cube's front face, 43..64 pixels across: exactly blue.
    EXPECT_TRUE(Near(screen->GetPixel32(53, 32), Color32{40, 80, 210, 255}));
    EXPECT_TRUE(Near(screen->GetPixel32(61, 24), Color32{40, 80, 210, 255}));

    // The uncoloured cube's face, 0..21 across: grey, with its digit dark on it.
    int lightest = 0, darkest = 255;
    for (int x = 3; x < 18; ++x)
        for (int y = 24; y < 40; ++y) {
            const Color32 p = screen->GetPixel32(x, y);
            EXPECT_LE(std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}), 12) << x << ", " << y;
            lightest = std::max<int>(lightest, p.g);
            darkest = std::min<int>(darkest, p.g);
        }
    EXPECT_GT(lightest, 120);
    EXPECT_LT(darkest, lightest - 60);
    // Between the cubes: the background.
    EXPECT_TRUE(Near(screen->GetPixel32(32, 32), Color32{0, 0, 0, 255}));
}
