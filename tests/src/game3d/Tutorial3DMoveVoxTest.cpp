/*
 * Checks the grey model of the 3D tutorial, first on its own and then inside the tutorial window.
 * Tutorial3DMoveVox gives cubes of one number a common material, the one that MaterialFor returns
 * for that number. In the window a camera draws the model into a render texture that a RawImage on
 * the last page shows, and it may draw only while that page is in view. The last test switches the
 * model builder off and on to see whether the page keeps its icon.
 */
#include "tests/src/ui/MenuFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "src/game3d/Tutorial3DModel.h"
#include "src/game3d/Tutorial3DMoveVox.h"
#include "src/game3d/VoxCubeItem.h"
#include "src/ui/SettingsWindow.h"
#include "src/ui/TutorialWindow.h"
#include "src/ui/kit/PositScrollRect.h"
#include "src/ui/TutorialWindowTemplate.h"
#include "tests/src/core/CoreFixture.h"

#include <set>

#include <gtest/gtest.h>

namespace {
using Tutorial3DMoveVoxTest = CoreFixture;

// A tutorial cube as the template holds it: the number on the cube, its mesh on a child.
MeshRenderer* AddTutorialCube(GameObject& root, int number)
{
    GameObject* cube = GameObject::Create("TutorialCube");
    cube->GetTransform().SetParent(&root.GetTransform(), false);
    cube->AddComponent<VoxCubeItem>()->ColorIndex = number;
    GameObject* faces = GameObject::Create("Cube");
    faces->GetTransform().SetParent(&cube->GetTransform(), false);
    MeshRenderer* renderer = faces->AddComponent<MeshRenderer>();
    renderer->SetMesh(Mesh::CreateQuad(1.0f));
    return renderer;
}
}  // namespace

TEST_F(Tutorial3DMoveVoxTest, CubesOfANumberShareOneGreyMaterialAndLightEntriesGoAboveOne)
{
    GameObject* root = GameObject::Create("TutorialModel");
    root->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    MeshRenderer* fiveA = AddTutorialCube(*root, 5);
    MeshRenderer* fiveB = AddTutorialCube(*root, 5);
    MeshRenderer* three = AddTutorialCube(*root, 3);
    // The component is added once the cubes hang under the root, so they are there for it to
    // colour during the frames that follow.
    root->AddComponent<Tutorial3DMoveVox>();
    Platform().StepFrames(2);

    ASSERT_TRUE(fiveA->sharedMaterial());
    EXPECT_EQ(fiveA->sharedMaterial(), fiveB->sharedMaterial());
    const Color five = fiveA->sharedMaterial()->GetColor("_Color");
    EXPECT_NEAR(five.r, 0.333f, 1e-3f);
    EXPECT_NEAR(five.g, 0.333f, 1e-3f);
    EXPECT_NEAR(five.a, 1.0f, 1e-6f);
    // A channel of 1.141 shows that the light greys are stored as they are and not cut off at 1.
    EXPECT_NEAR(three->sharedMaterial()->GetColor("_Color").b, 1.141f, 1e-3f);
    // The root started at a scale of 0.5, so the component itself sets it to 1.
    EXPECT_EQ(root->GetTransform().GetLocalScale().x, 1.0f);
    // A later tutorial reuses the same material.
    EXPECT_EQ(Tutorial3DMoveVoxCube::MaterialFor(5), fiveA->sharedMaterial());
}

namespace {
// The last page's demonstration area of a tutorial window.
Transform* ModelDemo(GameObject& window)
{
    return window.GetTransform().Find("Scroll/Pages/Page5/Content/Demo");
}

// Every camera drawing into the texture the picture shows.
Camera* CameraInto(const RawImage& picture)
{
    // Inactive cameras are searched too, because the one wanted may be off while its page is away.
    // The first test in the condition keeps a camera without a target from matching a picture that
    // has no render texture. The first match is returned, or null if there is none.
    for (Camera* camera : FindObjectsOfType<Camera>(true))
        if (camera->targetTexture() && camera->targetTexture() == picture.GetTexture().renderTexture) return camera;
    return nullptr;
}

class TutorialModelPage : public MenuFixture {};
}  // namespace

TEST_F(TutorialModelPage, TheThreeDTutorialShowsTheGreyModelItsCameraDraws)
{
    WriteCatalogue(2);
    Start();
    Settings().Tutorial3DButtonClick();
    Step(20);
    TutorialWindow* tutorial = nullptr;
    // The search also returns inactive windows, so the one on screen is picked by its active
    // state.
    for (TutorialWindow* window : FindObjectsOfType<TutorialWindow>(true))
        if (window->GetGameObject().IsActiveInHierarchy()) tutorial = window;
    ASSERT_NE(tutorial, nullptr);
    Transform* demo = ModelDemo(tutorial->GetGameObject());
    ASSERT_NE(demo, nullptr);
    EXPECT_TRUE(demo->GetGameObject().GetComponentsInChildren<Image>(true).empty()) << "the icon is still there";
    const std::vector<RawImage*> pictures = demo->GetGameObject().GetComponentsInChildren<RawImage>(true);
    ASSERT_EQ(pictures.size(), 1u);
    Camera* camera = CameraInto(*pictures.front());
    ASSERT_NE(camera, nullptr);
    // The model's page is the last one: its camera draws only while that page is on screen.
    EXPECT_FALSE(camera->IsActiveAndEnabled()) << "drawn on the first page";
    tutorial->GetScroll()->SetIndex(tutorial->PageCount() - 1);
    Step(2);
    EXPECT_TRUE(camera->IsActiveAndEnabled());

    const std::vector<VoxCubeItem*> cubes = FindObjectsOfType<VoxCubeItem>();
    ASSERT_FALSE(cubes.empty());
    std::set<int> numbers;
    for (VoxCubeItem* cube : cubes) {
        // The range check here and the count of six different numbers after the loop together
        // prove that each number from 1 to 6 occurs in the model.
        ASSERT_GE(cube->ColorIndex, 1);
        ASSERT_LE(cube->ColorIndex, 6);
        numbers.insert(cube->ColorIndex);
        MeshRenderer* renderer = cube->GetGameObject().GetComponentInChildren<MeshRenderer>(true);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->sharedMaterial(), Tutorial3DMoveVoxCube::MaterialFor(cube->ColorIndex));
        // The mask has one bit per layer: a cube on layer 8 needs bit 1 << 8 = 256 to be set, or
        // the picture would lack it.
        EXPECT_NE(camera->cullingMask() & (1 << renderer->GetGameObject().GetLayer()), 0) << "a cube the camera skips";
    }
    EXPECT_EQ(numbers.size(), 6u);
    tutorial->GetScroll()->SetIndex(0);
    Step(2);
    EXPECT_FALSE(camera->IsActiveAndEnabled()) << "drawn with its page away";
    tutorial->GetScroll()->SetIndex(tutorial->PageCount() - 1);
    Step(2);
    // The camera has to be drawing at this point, or the check after closing would pass without
    // closing having done anything.
    ASSERT_TRUE(camera->IsActiveAndEnabled());
    // Closed, the model stops drawing.
    tutorial->CloseButtonClick();
    Step(30);
    EXPECT_FALSE(camera->IsActiveAndEnabled());
}

TEST_F(Tutorial3DMoveVoxTest, WithoutTheModelBuilderTheLastPageKeepsItsIcon)
{
    // BuildModel is a static hook that other windows use as well, so its value is kept here and
    // put back after the loop.
    const auto kept = TutorialWindowTemplate::BuildModel;
    for (const bool withModel : {false, true}) {
        SCOPED_TRACE(withModel ? "with the model" : "without it");
        TutorialWindowTemplate::BuildModel = withModel ? Tutorial3DModel::Build : nullptr;
        GameObject* window = GameObject::Create("tutorial");
        TutorialWindowTemplate::Build(*window);
        Platform().StepFrames(2);
        Transform* demo = ModelDemo(*window);
        ASSERT_NE(demo, nullptr);
        // The page shows one or the other: with the builder there is one RawImage and no Image,
        // without it the Image stays and there is no RawImage.
        EXPECT_EQ(demo->GetGameObject().GetComponentsInChildren<RawImage>(true).size(), withModel ? 1u : 0u);
        EXPECT_EQ(demo->GetGameObject().GetComponentsInChildren<Image>(true).empty(), withModel);
        // The window goes at once, so the next pass starts without the one built before it.
        Object::DestroyImmediate(window);
    }
    TutorialWindowTemplate::BuildModel = kept;
}
