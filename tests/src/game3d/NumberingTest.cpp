/*
 * Runs whole models through Loader3D and checks which cubes are built, how they are numbered and
 * where they sit. Build sends a .vox byte array through the loader, whose two callbacks fill
 * colors and cubes for the test to read. A cube's ColorIndex counts from 1, so its colour is
 * colors[ColorIndex - 1].
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/game3d/Loader3D.h"
#include "src/game3d/VoxCubeItem.h"
#include "src/game3d/VoxCubes.h"
#include "tests/src/core/CoreFixture.h"
#include "tests/src/game3d/VoxBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
// Builds a model as the 3D scene does and answers the reported colours and cubes.
class NumberingTest : public CoreFixture {
protected:
    void Build(const std::vector<std::uint8_t>& vox)
    {
        GameObject::Create("3DVox")->AddComponent<VoxCubes>();
        Loader3D loader;
        loader.Init([this](const std::vector<Color>& reported) { colors = reported; },
                    [this](const std::vector<VoxCubeItem*>& built) { cubes = built; });
        // The tests read both lists as soon as Build returns, so the callbacks must have run
        // before Load comes back.
        loader.Load(vox);
    }

    std::vector<Color> colors;
    std::vector<VoxCubeItem*> cubes;
};
}  // namespace

TEST_F(NumberingTest, ASolidBlockShowsOnlyItsOuterCubesAllOfOneNumber)
{
    Build(VoxBytes::Model(3, 3, 3, [](int, int, int) { return 7; }));
    // Of 3 x 3 x 3 = 27 cells only the middle one is enclosed on all sides, which leaves 26.
    ASSERT_EQ(cubes.size(), 26u);
    for (const VoxCubeItem* cube : cubes) EXPECT_EQ(cube->ColorIndex, 1);
    EXPECT_EQ(colors.size(), 1u);
    EXPECT_FALSE(GameObject::Find("Voxel (1, 1, 1)"));
}

TEST_F(NumberingTest, NumbersFollowThePaletteIndexOrderNotTheOrderCubesAreMet)
{
    // Index 5 comes first in build order (x = 0), index 2 second.
    Build(VoxBytes::Model(2, 1, 1, [](int x, int, int) { return x == 0 ? 5 : 2; },
                          {{10, 10, 10, 255}, {20, 20, 20, 255}, {30, 30, 30, 255}, {40, 40, 40, 255},
                           {50, 50, 50, 255}}));
    ASSERT_EQ(cubes.size(), 2u);
    EXPECT_EQ(cubes[0]->ColorIndex, 2);   // index 5
    EXPECT_EQ(cubes[1]->ColorIndex, 1);   // index 2
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0].ToColor32(), (Color32{20, 20, 20, 255}));
    EXPECT_EQ(colors[1].ToColor32(), (Color32{50, 50, 50, 255}));
}

TEST_F(NumberingTest, CubesSitAroundTheModelsCentreOneUnitApart)
{
    // A cube sits at its cell minus (size - 1) / 2 on each axis. For sizes 4, 2, 6 that takes off
    // 1.5, 0.5 and 2.5, so cell (3, 1, 5) lands on (1.5, 0.5, 2.5).
    Build(VoxBytes::Model(4, 2, 6, [](int x, int y, int z) { return (x == 0 && y == 0 && z == 0) || (x == 3 && y == 1 && z == 5) ? 1 : 0; }));
    ASSERT_EQ(cubes.size(), 2u);
    const Vector3 first = cubes[0]->GetTransform().GetLocalPosition();
    const Vector3 last = cubes[1]->GetTransform().GetLocalPosition();
    EXPECT_EQ(first, (Vector3{-1.5f, -0.5f, -2.5f}));
    EXPECT_EQ(last, (Vector3{1.5f, 0.5f, 2.5f}));
    // The name carries the cell, not the centred position.
    EXPECT_TRUE(GameObject::Find("Voxel (3, 1, 5)"));
}
