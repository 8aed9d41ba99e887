/*
 * Checks which objects, cameras and quads the Renderer passes to its backend, in what order and in
 * how many batches, with a NullBackend that records each frame. A test builds a scene with the
 * fixture's helpers, runs frames through the platform's Step, then compares the backend's record
 * with the expected one; only the test of material instances needs no frame. An object's x
 * position serves as its identity in that record, so quads in one scene get different x values.
 * The record covers the latest frame, so it has to be read before the next Step.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
// The null backend, drawing in every frame's Draw phase; no GPU needed.
class DrawOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<NullBackend>();
        // The raw pointer is taken before the move, because the move leaves the unique_ptr empty.
        // The Renderer owns the backend from then on and m_backend only observes it.
        m_backend = backend.get();
        Renderer::SetBackend(std::move(backend));
    }
    // gtest calls this before it destroys the fixture's members, so the backend is withdrawn while
    // m_platform still exists. m_backend must not be used afterwards.
    void TearDown() override { Renderer::SetBackend(nullptr); }

    static Camera* MakeCamera(std::string name, float depth = 0.0f)
    {
        GameObject* object = GameObject::Create(std::move(name));
        // Ten units back along z and not turned, the camera looks towards larger z. A quad at z 4
        // is therefore 14 units away and one at z -2 only 8.
        object->GetTransform().SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetDepth(depth);
        return camera;
    }

    static MeshRenderer* MakeQuad(std::string name, Vector3 position, std::shared_ptr<Material> material)
    {
        GameObject* object = GameObject::Create(std::move(name));
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(s_quad);
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    // Each call makes a separate material. Tests that want quads to share one call this once and
    // pass the same pointer to several quads.
    static std::shared_ptr<Material> MaterialWithQueue(int queue)
    {
        auto material = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
        material->SetRenderQueue(queue);
        return material;
    }

    // Names of the objects drawn this frame, in order (found by their positions' x).
    std::vector<float> DrawnX() const
    {
        std::vector<float> xs;
        // Rounding to three decimals lets exact comparison work after a rotation: -0.9999999
        // becomes -1.
        for (const NullBackend::Drawn& d : m_backend->DrawnThisFrame())
            xs.push_back(std::round(d.position.x * 1000.0f) / 1000.0f);
        return xs;
    }

    HeadlessPlatform m_platform{100, 100};
    NullBackend* m_backend = nullptr;
    // One mesh for all quads, since drawing in one batch needs the same mesh as well as alike
    // materials. It is created before SetUp installs a backend.
    static inline std::shared_ptr<Mesh> s_quad = Mesh::CreateQuad();
};
}  // namespace

TEST_F(DrawOrder, OpaqueFirstThenTransparentFarToNear)
{
    MakeCamera("Camera");
    auto opaque = MaterialWithQueue(Material::GeometryQueue);
    auto transparent = MaterialWithQueue(Material::TransparentQueue);
    // x tells them apart; z is the depth the transparent ones sort by.
    MakeQuad("near see-through", {1, 0, -2}, transparent);
    MakeQuad("solid", {2, 0, -5}, opaque);
    MakeQuad("far see-through", {3, 0, 4}, transparent);
    MakeQuad("middle see-through", {4, 0, 0}, transparent);
    m_platform.Step();

    // The solid quad comes first although the one at z 4 is farther off. The others follow by
    // falling distance from the camera: 14 (x 3), 10 (x 4), 8 (x 1).
    EXPECT_EQ(DrawnX(), (std::vector<float>{2, 3, 4, 1}));
}

TEST_F(DrawOrder, EqualDepthsGoBySortingOrderThenCreation)
{
    MakeCamera("Camera");
    auto transparent = MaterialWithQueue(Material::TransparentQueue);
    MakeQuad("picture", {1, 0, 0}, transparent);
    MakeQuad("grid", {2, 0, 0}, transparent);
    MakeQuad("highlight", {3, 0, 0}, transparent)->SetSortingOrder(-1);
    MakeQuad("numbers", {4, 0, -0.5f}, transparent);
    m_platform.Step();

    // Three quads are 10 units away and "numbers" is 9.5, so it comes last. Among the three, the
    // sorting order of -1 puts "highlight" first, and the other two keep the order they were
    // created in.
    EXPECT_EQ(DrawnX(), (std::vector<float>{3, 1, 2, 4}));
}

TEST_F(DrawOrder, CameraDrawsOnlyTheLayersOfItsMask)
{
    const int water = LayerMask::NameToLayer("Water");
    Camera* camera = MakeCamera("Camera");
    camera->SetCullingMask(LayerMask::Everything & ~LayerMask::GetMask({"Water"}));
    auto material = MaterialWithQueue(Material::GeometryQueue);
    MakeQuad("seen", {1, 0, 0}, material);
    MakeQuad("hidden", {2, 0, 0}, material)->GetGameObject().SetLayer(water);
    // This quad and the next stay on a layer the first mask includes, so only their being inactive
    // or disabled can keep them out.
    MakeQuad("inactive", {3, 0, 0}, material)->GetGameObject().SetActive(false);
    MakeQuad("disabled", {4, 0, 0}, material)->SetEnabled(false);
    m_platform.Step();
    EXPECT_EQ(DrawnX(), (std::vector<float>{1}));

    // Nothing but the mask changes here, so the same scene must now give the one quad the first
    // frame left out.
    camera->SetCullingMask(LayerMask::GetMask({"Water"}));
    m_platform.Step();
    EXPECT_EQ(DrawnX(), (std::vector<float>{2}));
}

TEST_F(DrawOrder, CamerasDrawByDepthWithTargetTexturesFirst)
{
    Camera* top = MakeCamera("top", 5);
    Camera* bottom = MakeCamera("bottom", -1);
    // Its depth is the highest of all, which would put it last on the screen. The target texture
    // moves it to the front, so cameras drawn later can show what it drew.
    Camera* offscreen = MakeCamera("offscreen", 10);
    offscreen->SetTargetTexture(std::make_shared<RenderTexture>(8, 8));
    Camera* off = MakeCamera("off", 0);
    // With depth 0 it would fall between bottom and top; a disabled camera must leave no pass
    // there.
    off->SetEnabled(false);
    top->SetBackgroundColor(Color::red);
    bottom->SetBackgroundColor(Color::green);
    offscreen->SetBackgroundColor(Color::blue);
    m_platform.Step();

    const auto& passes = m_backend->PassesThisFrame();
    ASSERT_EQ(passes.size(), 4u);   // three cameras and the overlay
    EXPECT_EQ(passes[0].background, Color::blue);
    EXPECT_EQ(passes[0].target, offscreen->targetTexture().get());
    EXPECT_EQ(passes[1].background, Color::green);
    EXPECT_EQ(passes[2].background, Color::red);
    EXPECT_TRUE(passes[3].isOverlay);
    // The overlay has a pass of its own but is not counted as a camera: four passes, three
    // cameras.
    EXPECT_EQ(Renderer::LastFrameStats().cameras, 3);
}

TEST_F(DrawOrder, ObjectsSharingMeshAndAlikeMaterialsDrawInOneBatch)
{
    MakeCamera("Camera");
    auto shared = MaterialWithQueue(Material::GeometryQueue);
    // Every cube has its own copy of the material with its own colour, as the
    // voxel cubes do; colour is an instanced value, so they still batch.
    for (int i = 0; i < 1000; ++i) {
        MeshRenderer* cube = MakeQuad("cube", {static_cast<float>(i), 0, 0}, shared);
        // material() gives the cube its own instance, so the colours run from 0 to 0.999 in red
        // without touching the shared material.
        cube->material()->SetColor(Color{i / 1000.0f, 0, 0, 1});
    }
    // A value the shader does not take per instance splits the draw.
    MeshRenderer* odd = MakeQuad("odd", {-1, 0, 0}, shared);
    odd->material()->SetTextureScale("_MainTex", {2, 2});
    m_platform.Step();

    // The 1000 cubes make one batch and the odd quad the other; the instances still add up to 1000
    // + 1.
    EXPECT_EQ(m_backend->BatchesThisFrame(), 2);
    EXPECT_EQ(Renderer::LastFrameStats().instances, 1001);
}

TEST_F(DrawOrder, DestroyedRenderersAreNotDrawnAgain)
{
    MakeCamera("Camera");
    auto material = MaterialWithQueue(Material::GeometryQueue);
    MeshRenderer* doomed = MakeQuad("doomed", {1, 0, 0}, material);
    MakeQuad("kept", {2, 0, 0}, material);
    // This frame gets both quads drawn once, so the next one proves that a renderer already in use
    // is dropped.
    m_platform.Step();
    EXPECT_EQ(DrawnX().size(), 2u);
    Object::Destroy(&doomed->GetGameObject());
    m_platform.Step();
    EXPECT_EQ(DrawnX(), (std::vector<float>{2}));
}

TEST_F(DrawOrder, QuadsOutsideADrawerAreDroppedAndInsideAreDrawn)
{
    MakeCamera("Camera");
    QuietLog log;
    // Outside a drawer the call returns false and logs a message. The quad is not kept for later
    // either: the count after the Step is 1, the overlay drawer's own.
    EXPECT_FALSE(Renderer::DrawQuad(Renderer::RectQuad({0, 0, 10, 10})));
    EXPECT_TRUE(log.Contains("outside a drawer"));

    int cameraDrawerCalls = 0;
    const int overlay = Renderer::AddOverlayDrawer([] { Renderer::DrawQuad(Renderer::RectQuad({0, 0, 10, 10})); });
    // The lambda holds a reference to a local counter, so the drawer has to be removed before the
    // test returns.
    const int perCamera = Renderer::AddCameraDrawer([&](const Camera& camera) {
        ++cameraDrawerCalls;
        EXPECT_EQ(Renderer::CurrentCamera(), &camera);
    });
    m_platform.Step();
    Renderer::RemoveOverlayDrawer(overlay);
    Renderer::RemoveCameraDrawer(perCamera);

    EXPECT_EQ(m_backend->QuadsThisFrame(), 1);
    EXPECT_EQ(cameraDrawerCalls, 1);
}

TEST_F(DrawOrder, MaterialInstanceChangesOnlyItsOwnObject)
{
    auto shared = MaterialWithQueue(Material::GeometryQueue);
    shared->SetColor(Color::white);
    MeshRenderer* first = MakeQuad("first", {}, shared);
    MeshRenderer* second = MakeQuad("second", {}, shared);
    // The first call to material() replaces the renderer's shared material with a copy of its own.
    // That is why sharedMaterial() on this renderer returns the red copy below, while the second
    // renderer still holds the original pointer.
    first->material()->SetColor(Color::red);
    first->material()->SetFloat("_Alpha", 0.5f);   // the same instance the second time

    EXPECT_EQ(first->sharedMaterial()->color(), Color::red);
    EXPECT_EQ(first->sharedMaterial()->GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(second->sharedMaterial(), shared);
    EXPECT_EQ(shared->color(), Color::white);
    EXPECT_FALSE(shared->HasProperty("_Alpha"));
}

// The renderer keeps its sorted lists while nothing changes; each kind of
// change must still show in the very next frame.
TEST_F(DrawOrder, ASteadySceneDrawsAsBeforeAndEveryChangeShowsInTheNextFrame)
{
    // The raw pointers do not own their objects; a change may destroy one of them, so after it
    // only the model and the camera are used.
    struct Scene {
        Camera* camera;
        GameObject* model;
        MeshRenderer* a;   // x 1 under the model
        MeshRenderer* b;   // x 2 under the model
        std::shared_ptr<Material> transparent;
    };
    // Each case applies one change to a fresh scene and gives the order and batch count expected
    // in the next frame.
    const struct {
        const char* change;
        std::function<void(Scene&)> apply;
        // {0, 0} is a marker, not a position: both quads are drawn, in either order, because they
        // fall into two opaque batches.
        std::vector<float> drawnX;
        int batches;
    } cases[] = {
        {"nothing", [](Scene&) {}, {1, 2}, 1},
        {"a child moves", [](Scene& s) { s.a->GetTransform().SetLocalPosition({5, 0, 0}); }, {5, 2}, 1},
        {"the parent moves", [](Scene& s) { s.model->GetTransform().SetPosition({10, 0, 0}); }, {11, 12}, 1},
        {"the parent turns", [](Scene& s) { s.model->GetTransform().SetRotation(Quaternion::Euler(0, 0, 180)); },
         {-1, -2}, 1},
        {"the parent grows", [](Scene& s) { s.model->GetTransform().SetLocalScale({3, 3, 3}); }, {3, 6}, 1},
        {"a child leaves a moved parent",
         [](Scene& s) {
             // Passing false keeps b's local x of 2 instead of its world x of 12. Under the
             // camera, which is at x 0, that gives 2, while a follows the model to 10 + 1 = 11.
             s.model->GetTransform().SetPosition({10, 0, 0});
             s.b->GetTransform().SetParent(&s.camera->GetTransform(), false);
         },
         {11, 2}, 1},
        {"an object is deactivated", [](Scene& s) { s.b->GetGameObject().SetActive(false); }, {1}, 1},
        {"the parent is deactivated", [](Scene& s) { s.model->SetActive(false); }, {}, 0},
        {"a renderer is disabled", [](Scene& s) { s.b->SetEnabled(false); }, {1}, 1},
        {"an object goes to a layer the camera leaves out",
         [](Scene& s) {
             s.camera->SetCullingMask(~(1 << 5));
             s.b->GetGameObject().SetLayer(5);
         },
         {1}, 1},
        {"an object is destroyed", [](Scene& s) { Object::Destroy(&s.b->GetGameObject()); }, {1}, 1},
        {"a renderer takes a see-through material", [](Scene& s) { s.a->SetSharedMaterial(s.transparent); }, {2, 1}, 2},
        {"a material's queue changes",
         [](Scene& s) { s.a->material()->SetRenderQueue(Material::TransparentQueue); }, {2, 1}, 2},
        {"a sorting order changes", [](Scene& s) { s.b->SetSortingOrder(-1); }, {2, 1}, 1},
        {"a block gains a value no instance takes", [](Scene& s) { s.a->PropertyBlock().SetFloat("_Edge", 1.0f); },
         {0, 0}, 2},
        {"a block value no instance takes changes in place",
         [](Scene& s) { s.a->PropertyBlock().SetFloat("_Cutoff", 0.7f); }, {0, 0}, 2},
        {"a block is replaced whole",
         [](Scene& s) {
             // The assignment replaces the block's contents without calling a setter on it. The
             // new _Cutoff of 0.9 differs from b's 0.5, so the two quads can no longer share a
             // batch.
             MaterialPropertyBlock other;
             other.SetFloat("_Cutoff", 0.9f);
             s.a->PropertyBlock() = other;
         },
         {0, 0}, 2},
        {"an instanced block value changes in place",
         [](Scene& s) { s.a->PropertyBlock().SetColor("_Color", Color::red); }, {1, 2}, 1},
        {"a mesh is replaced by none", [](Scene& s) { s.a->SetMesh(nullptr); }, {2}, 1},
    };
    // Shared by all the cases, so none may change it directly. The case that alters the queue goes
    // through material(), which changes a's own copy.
    auto opaque = MaterialWithQueue(Material::GeometryQueue);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Scene scene;
        scene.camera = MakeCamera("Camera");
        scene.model = GameObject::Create("model");
        scene.a = MakeQuad("a", {1, 0, 0}, opaque);
        scene.b = MakeQuad("b", {2, 0, 0}, opaque);
        scene.a->GetTransform().SetParent(&scene.model->GetTransform());
        scene.b->GetTransform().SetParent(&scene.model->GetTransform());
        scene.transparent = MaterialWithQueue(Material::TransparentQueue);
        // Both blocks start out equal, so the quads make one batch. _Color is taken per instance
        // and may differ within it; a different _Cutoff splits it.
        for (MeshRenderer* renderer : {scene.a, scene.b}) {
            renderer->PropertyBlock().SetColor("_Color", Color::white);
            renderer->PropertyBlock().SetFloat("_Cutoff", 0.5f);
        }
        // The first frame builds the sorted lists and the second draws from them unchanged, so the
        // change meets lists that are already kept.
        m_platform.Step();
        m_platform.Step();
        ASSERT_EQ(DrawnX(), (std::vector<float>{1, 2}));
        c.apply(scene);
        m_platform.Step();
        if (c.drawnX == std::vector<float>{0, 0}) {
            std::vector<float> drawn = DrawnX();
            std::sort(drawn.begin(), drawn.end());
            EXPECT_EQ(drawn, (std::vector<float>{1, 2}));
        } else {
            EXPECT_EQ(DrawnX(), c.drawnX);
        }
        EXPECT_EQ(m_backend->BatchesThisFrame(), c.batches);
        m_platform.Step();   // and it stays so while nothing changes again
        EXPECT_EQ(m_backend->BatchesThisFrame(), c.batches);
        // Destroyed at once, so that the next case starts with an empty scene. Children go with
        // their parent: a and b with the model, or b with the camera where it was moved there.
        Object::DestroyImmediate(scene.model);
        Object::DestroyImmediate(&scene.camera->GetGameObject());
    }
}

TEST_F(DrawOrder, SeeThroughObjectsSortAgainWhenTheCameraTurnsRound)
{
    Camera* camera = MakeCamera("Camera");
    auto transparent = MaterialWithQueue(Material::TransparentQueue);
    MakeQuad("near", {1, 0, 0}, transparent);
    MakeQuad("far", {2, 0, 5}, transparent);
    m_platform.Step();
    m_platform.Step();
    EXPECT_EQ(DrawnX(), (std::vector<float>{2, 1}));
    // Only the camera changes. From z 20, looking back, the quad at z 0 is 20 units away and the
    // one at z 5 only 15, so the order is reversed.
    camera->GetTransform().SetPosition({0, 0, 20});
    camera->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    m_platform.Step();
    EXPECT_EQ(DrawnX(), (std::vector<float>{1, 2}));
}

TEST_F(DrawOrder, AMeshEditedInPlaceIsDrawnAsItIsNow)
{
    MakeCamera("Camera");
    MeshRenderer* renderer = MakeQuad("quad", {1, 0, 0}, MaterialWithQueue(Material::GeometryQueue));
    // A mesh of its own, because an edit to s_quad would carry over to every other quad and test.
    auto mesh = Mesh::CreateQuad();
    renderer->SetMesh(mesh);
    m_platform.Step();
    m_platform.Step();
    EXPECT_EQ(m_backend->DrawnThisFrame().size(), 1u);
    // SetMesh is not called again, so the renderer has to notice the edit from the mesh itself.
    // Each submesh is drawn separately, which turns one drawn entry into two.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2}, 1);
    m_platform.Step();
    EXPECT_EQ(m_backend->DrawnThisFrame().size(), 2u);
}
