#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "src/game3d/Tutorial3DMoveVox.h"
#include "src/game3d/VoxCubeItem.h"
#include "tests/src/core/CoreFixture.h"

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
    root->AddComponent<Tutorial3DMoveVox>();
    Platform().StepFrames(2);

    ASSERT_TRUE(fiveA->sharedMaterial());
    EXPECT_EQ(fiveA->sharedMaterial(), fiveB->sharedMaterial());
    const Color five = fiveA->sharedMaterial()->GetColor("_Color");
    EXPECT_NEAR(five.r, 0.333f, 1e-3f);
    EXPECT_NEAR(five.g, 0.333f, 1e-3f);
    EXPECT_NEAR(five.a, 1.0f, 1e-6f);
    EXPECT_NEAR(three->sharedMaterial()->GetColor("_Color").b, 1.141f, 1e-3f);
    EXPECT_EQ(root->GetTransform().GetLocalScale().x, 1.0f);
    // A later tutorial reuses the same material.
    EXPECT_EQ(Tutorial3DMoveVoxCube::MaterialFor(5), fiveA->sharedMaterial());
}
