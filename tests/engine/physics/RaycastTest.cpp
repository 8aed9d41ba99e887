/*
 * Casts rays into small scenes of box colliders and checks which object is hit, where, and how far
 * away; one test calls OrientedBox and IntersectRay directly. Each scene starts with a
 * HeadlessPlatform, then MakeBox or MakeQuad create the objects, and HitName turns a hit or a miss
 * into a name to compare. The colliders live in state shared through Physics, and the tests leave
 * their objects undestroyed at the end, so exact counts need a scene without leftovers. When a
 * transform moves after rays have already been cast, Step or SyncTransforms comes before the next
 * cast.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxTree.h"
#include "engine/physics/Physics.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"

namespace {
constexpr float Tolerance = 1e-4f;

GameObject* MakeBox(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}, Transform* parent = nullptr)
{
    GameObject* object = GameObject::Create(name);
    // The position set next is local to the parent: {3, 0, 0} under a parent scaled by 2 ends up 6
    // units away from it.
    if (parent) object->GetTransform().SetParent(parent, false);
    object->GetTransform().SetLocalPosition(position);
    // The size goes to the collider and not into the scale, so a test can still scale the object
    // on top of it.
    object->AddComponent<BoxCollider>()->SetSize(size);
    return object;
}

// A quad is a box without depth, facing along z.
GameObject* MakeQuad(const std::string& name, Vector3 position) { return MakeBox(name, position, {1, 1, 0}); }

// Giving a miss a name lets one comparison cover both outcomes, and a failure then prints what was
// hit instead. No object may be called "(none)".
std::string HitName(const std::optional<RaycastHit>& hit) { return hit ? hit->gameObject->GetName() : "(none)"; }

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
    EXPECT_NEAR(actual.z, expected.z, Tolerance);
}
}  // namespace

TEST(Raycast, FirstQuadAlongTheRayIsHitWithItsPointDistanceAndTag)
{
    HeadlessPlatform platform;
    MakeQuad("near", {0, 0, 1})->SetTag("Player");
    MakeQuad("middle", {0, 0, 2});
    MakeQuad("far", {0, 0, 3});

    // Off the quad's centre on purpose: the hit point must lie on the ray, not at the object's
    // position. From z = -10 to the quad at z = 1 makes 11 units.
    const auto front = Physics::Raycast({{0.25f, -0.25f, -10}, {0, 0, 1}});
    ASSERT_TRUE(front);
    EXPECT_EQ(front->gameObject->GetName(), "near");
    EXPECT_EQ(front->GetTag(), "Player");
    EXPECT_EQ(front->collider, front->gameObject->GetComponent<BoxCollider>());
    EXPECT_NEAR(front->distance, 11.0f, Tolerance);
    ExpectNear(front->point, {0.25f, -0.25f, 1});
    ExpectNear(front->normal, {0, 0, -1});

    // The same scene from behind. The quad made last now wins, so the order of creation cannot
    // decide the hit, and the normal of a quad turns to whichever side the ray comes from.
    const auto back = Physics::Raycast({{0, 0, 10}, {0, 0, -1}});
    EXPECT_EQ(HitName(back), "far");
    ASSERT_TRUE(back);
    ExpectNear(back->normal, {0, 0, 1});
}

TEST(Raycast, RaysAgainstQuadsAndBoxes)
{
    HeadlessPlatform platform;
    MakeQuad("quad", {0, 0, 5});
    GameObject* wide = MakeQuad("wide", {10, 0, 5});
    // One unit wide times 4 spans x from 8 to 12, hence the rays at 11.9 and 12.1.
    wide->GetTransform().SetLocalScale({4, 1, 1});
    GameObject* turned = MakeQuad("turned", {0, 10, 5});
    turned->GetTransform().SetLocalEulerAngles({0, 90, 0});   // now faces along x
    GameObject* offset = MakeBox("offset", {0, -10, 5});
    // The box now spans x from 1.5 to 2.5 while its object stays at 0. A ray at x = 2 meets the
    // front face at z = 4.5, and one at x = 0 passes by.
    offset->GetComponent<BoxCollider>()->SetCenter({2, 0, 0});
    MakeBox("cube", {20, 0, 5}, {2, 2, 2});

    const struct {
        const char* what;
        Ray ray;
        // The limit is inclusive: the quad 5 units away is hit with 5.0 and missed with 4.9.
        float maxDistance;
        const char* expected;
        // World units whatever the length of the direction, and ignored when a miss is expected.
        // The slanted ray runs from (-3, 0, 1) along (3, 0, 4), which is 5 long, so it reaches (0,
        // 0, 5) after 5.
        float distance;
    } cases[] = {
        {"straight on", {{0, 0, 0}, {0, 0, 1}}, Physics::Infinity, "quad", 5},
        {"just past the edge", {{0.51f, 0, 0}, {0, 0, 1}}, Physics::Infinity, "(none)", 0},
        {"on the edge", {{0.5f, 0, 0}, {0, 0, 1}}, Physics::Infinity, "quad", 5},
        {"a long direction is normalised", {{0, 0, 0}, {0, 0, 7}}, Physics::Infinity, "quad", 5},
        {"slanted", {{-3, 0, 1}, {3, 0, 4}}, Physics::Infinity, "quad", 5},
        {"too short", {{0, 0, 0}, {0, 0, 1}}, 4.9f, "(none)", 0},
        {"exactly long enough", {{0, 0, 0}, {0, 0, 1}}, 5.0f, "quad", 5},
        {"scaled quad far from its centre", {{11.9f, 0, 0}, {0, 0, 1}}, Physics::Infinity, "wide", 5},
        {"outside the scaled quad", {{12.1f, 0, 0}, {0, 0, 1}}, Physics::Infinity, "(none)", 0},
        {"turned quad edge-on", {{0.01f, 10, 0}, {0, 0, 1}}, Physics::Infinity, "(none)", 0},
        {"turned quad from its side", {{-5, 10, 5}, {1, 0, 0}}, Physics::Infinity, "turned", 5},
        {"box centre moved off the object", {{2, -10, 0}, {0, 0, 1}}, Physics::Infinity, "offset", 4.5f},
        {"where the object is, not its box", {{0, -10, 0}, {0, 0, 1}}, Physics::Infinity, "(none)", 0},
        {"box from above", {{20, 10, 5}, {0, -1, 0}}, Physics::Infinity, "cube", 9},
        {"ray pointing away", {{20, 10, 5}, {0, 1, 0}}, Physics::Infinity, "(none)", 0},
        {"zero direction", {{0, 0, 0}, {0, 0, 0}}, Physics::Infinity, "(none)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = Physics::Raycast(c.ray, c.maxDistance);
        EXPECT_EQ(HitName(hit), c.expected);
        // A miss has no distance to read; an unexpected one has already failed the comparison of
        // names.
        if (hit) {
            EXPECT_NEAR(hit->distance, c.distance, Tolerance);
        }
    }
}

// The mask holds one bit per layer. A collider whose bit is missing does not block the ray, which
// goes on to the next one behind it.
TEST(Raycast, LayerMaskSkipsToTheNextCollider)
{
    HeadlessPlatform platform;
    MakeQuad("ignored", {0, 0, 1})->SetLayer(Physics::IgnoreRaycastLayer);
    MakeQuad("ui", {0, 0, 2})->SetLayer(5);
    MakeQuad("default", {0, 0, 3});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};

    EXPECT_EQ(HitName(Physics::Raycast(ray)), "ui");   // the default mask leaves out "Ignore Raycast"
    EXPECT_EQ(HitName(Physics::Raycast(ray, Physics::Infinity, Physics::AllLayers)), "ignored");
    // "default" was given no layer, so this also shows that new objects start on layer 0.
    EXPECT_EQ(HitName(Physics::Raycast(ray, Physics::Infinity, 1 << 0)), "default");
    EXPECT_EQ(HitName(Physics::Raycast(ray, Physics::Infinity, 1 << 7)), "(none)");
}

// The quads drop out from front to back, each in a different way, so every cast must reach one
// quad further.
TEST(Raycast, InactiveDisabledAndDestroyedCollidersAreNotHit)
{
    HeadlessPlatform platform;
    GameObject* first = MakeQuad("first", {0, 0, 1});
    GameObject* second = MakeQuad("second", {0, 0, 2});
    GameObject* third = MakeQuad("third", {0, 0, 3});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};

    first->SetActive(false);
    EXPECT_EQ(HitName(Physics::Raycast(ray)), "second");
    second->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(HitName(Physics::Raycast(ray)), "third");
    Object::Destroy(third);   // gone for rays at once, though it lives until the frame ends
    EXPECT_EQ(HitName(Physics::Raycast(ray)), "(none)");

    platform.Step();
    // Only colliders that can be hit are counted: first and second still exist here, but one is
    // inactive and the other disabled.
    EXPECT_EQ(Physics::ColliderCount(), 0u);
    first->SetActive(true);
    second->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(HitName(Physics::Raycast(ray)), "first");
    // Two and not three, because the destroyed quad does not come back. Its pointer must not be
    // used after the Step above.
    EXPECT_EQ(Physics::ColliderCount(), 2u);
}

// The room's walls are 5 units from the origin, yet leaving a box does not count as hitting it.
// The first box entered from outside is the picture.
TEST(Raycast, RayStartingInsideABoxHitsWhatLiesBeyond)
{
    HeadlessPlatform platform;
    MakeBox("room", {0, 0, 0}, {10, 10, 10});
    MakeQuad("picture", {0, 0, 20});
    const auto hit = Physics::Raycast({{0, 0, 0}, {0, 0, 1}});
    EXPECT_EQ(HitName(hit), "picture");
}

TEST(Raycast, ParentTransformPlacesTurnsAndScalesChildBoxes)
{
    HeadlessPlatform platform;
    GameObject* model = GameObject::Create("model");
    model->GetTransform().SetLocalPosition({100, 0, 0});
    model->GetTransform().SetLocalEulerAngles({0, 90, 0});   // local +x now points to world -z
    model->GetTransform().SetLocalScale({2, 2, 2});
    MakeBox("cube", {3, 0, 0}, {1, 1, 1}, &model->GetTransform());

    // The cube's centre: 100 + rotate(3 * 2, 0, 0) = (100, 0, -6); it spans 2 units.
    const auto hit = Physics::Raycast({{100, 10, -6}, {0, -1, 0}});
    // Stops the test on a miss, since the hit is dereferenced next. The doubled cube's top lies at
    // y = 1, which is 9 below the ray's start.
    ASSERT_EQ(HitName(hit), "cube");
    EXPECT_NEAR(hit->distance, 9.0f, Tolerance);
    // Where the cube would be if its offset of 3 were added without the parent's turn and scale.
    EXPECT_EQ(HitName(Physics::Raycast({{103, 10, 0}, {0, -1, 0}})), "(none)");
}

TEST(Raycast, MovedCollidersAreFoundAtTheirNewPlace)
{
    HeadlessPlatform platform;
    GameObject* model = GameObject::Create("model");
    GameObject* cube = MakeBox("cube", {0, 0, 5}, {1, 1, 1}, &model->GetTransform());
    const Ray atOrigin{{0, 0, 0}, {0, 0, 1}};
    const Ray atTen{{10, 0, 0}, {0, 0, 1}};
    // Casting before the move makes sure the collider has been placed once, so what follows tests
    // an update and not a first placement.
    ASSERT_EQ(HitName(Physics::Raycast(atOrigin)), "cube");

    model->GetTransform().SetLocalPosition({10, 0, 0});   // the parent moves, not the collider's own object
    platform.Step();
    EXPECT_EQ(HitName(Physics::Raycast(atOrigin)), "(none)");
    EXPECT_EQ(HitName(Physics::Raycast(atTen)), "cube");

    // The local -10 cancels the parent's 10, which puts the cube at world x = 0 again.
    // SyncTransforms then does for the rays what Step did above, without ending the frame.
    cube->GetTransform().SetLocalPosition({-10, 0, 5});   // back over the origin, within the same frame
    Physics::SyncTransforms();
    EXPECT_EQ(HitName(Physics::Raycast(atOrigin)), "cube");

    // Four units deep around z = 5 spans 3 to 7, so the front face is now 3 away.
    cube->GetComponent<BoxCollider>()->SetSize({1, 1, 4});   // resizing counts at once
    const auto hit = Physics::Raycast(atOrigin);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.0f, Tolerance);
}

// A grid of boxes of mixed heights, some turned: every ray must find exactly
// what testing every box one by one finds, before and after the whole grid
// turns (the tree is refitted, not rebuilt, then).
TEST(Raycast, GridOfBoxesAnswersLikeTestingEveryBox)
{
    HeadlessPlatform platform;
    // A fixed seed repeats the same boxes and rays in each run with the same standard library.
    // Adding or reordering draws changes all that follow.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    constexpr int Side = 60;
    std::vector<GameObject*> objects;
    std::vector<float> heights;
    GameObject* grid = GameObject::Create("grid");
    // The boxes sit from 0 to 59 * 1.5 = 88.5 along x and z, so this puts the grid roughly around
    // the origin, where the rays start.
    grid->GetTransform().SetLocalPosition({-45, 0, -45});
    for (int x = 0; x < Side; ++x) {
        for (int z = 0; z < Side; ++z) {
            const float height = 0.5f + 3.0f * unit(random);
            // Raising the centre by half the height stands the box on y = 0, so an upright box has
            // its top at exactly its height.
            GameObject* box = MakeBox(std::to_string(x) + "," + std::to_string(z), {x * 1.5f, height * 0.5f, z * 1.5f},
                                      {1, height, 1}, &grid->GetTransform());
            if ((x + z) % 3 == 0) box->GetTransform().SetLocalEulerAngles({0, 45.0f * unit(random), 20.0f * unit(random)});
            // Both vectors are filled in the same order, so box x,z has index x * Side + z in
            // each.
            objects.push_back(box);
            heights.push_back(height);
        }
    }
    ASSERT_EQ(Physics::ColliderCount(), static_cast<std::size_t>(Side * Side));

    // Straight down onto the middle of an upright box: its own top, at its own height.
    const auto down = Physics::Raycast({{-45 + 4 * 1.5f, 50, -45 + 7 * 1.5f}, {0, -1, 0}});
    // This box is upright, as (4 + 7) % 3 is 2, so the expected distance needs no turn taken into
    // account.
    ASSERT_EQ(HitName(down), "4,7");
    EXPECT_NEAR(down->distance, 50.0f - heights[4 * Side + 7], Tolerance);

    auto compareWithEveryBox = [&](const char* when) {
        SCOPED_TRACE(when);
        // Built anew from the current matrices on each call, so the second comparison sees the
        // moved grid. The sizes must match those given to MakeBox.
        std::vector<OrientedBox> boxes;
        for (std::size_t i = 0; i < objects.size(); ++i)
            boxes.push_back(*OrientedBox::FromLocal(objects[i]->GetTransform().LocalToWorldMatrix(), {}, {1, heights[i], 1}));
        int hits = 0;
        for (int i = 0; i < 300; ++i) {
            // Starts lie inside and outside the grid's area, and directions never point upwards.
            // The generator runs on between calls, so the second comparison casts different rays.
            const Vector3 origin{-60 + 120 * unit(random), 1 + 10 * unit(random), -60 + 120 * unit(random)};
            const Vector3 direction = Vector3{unit(random) - 0.5f, -unit(random), unit(random) - 0.5f}.Normalized();
            std::string expected = "(none)";
            float nearest = std::numeric_limits<float>::infinity();
            for (std::size_t b = 0; b < boxes.size(); ++b) {
                // The nearest entry so far is passed as the limit, which shrinks as closer boxes
                // turn up. The strict comparison keeps the earlier box on a tie.
                if (auto entry = IntersectRay(boxes[b], origin, direction, nearest); entry && entry->distance < nearest) {
                    nearest = entry->distance;
                    expected = objects[b]->GetName();
                }
            }
            const auto hit = Physics::Raycast({origin, direction});
            SCOPED_TRACE("ray " + std::to_string(i));
            EXPECT_EQ(HitName(hit), expected);
            if (hit) {
                ++hits;
                EXPECT_NEAR(hit->distance, nearest, Tolerance);
            }
        }
        // Guards against an empty success, where both sides agree on "(none)" for nearly every
        // ray.
        EXPECT_GT(hits, 50);   // the rays really go through the grid
    };
    compareWithEveryBox("as built");
    // Only the parent is changed, so all 3600 boxes move through it. Without the Step below, the
    // rays could still meet the old places while the expected boxes use the new ones.
    grid->GetTransform().SetLocalEulerAngles({0, 35, 0});
    grid->GetTransform().SetLocalPosition({-40, 2, -50});
    platform.Step();
    compareWithEveryBox("after the grid turned");
}

// With extent left on one axis only there is no face to hit, so FromLocal answers with nothing
// instead of a box.
TEST(OrientedBox, FlattenedToALineItCannotBeHit)
{
    Matrix4x4 squashed = Matrix4x4::TRS({}, Quaternion::Identity(), {1, 0, 0});
    EXPECT_FALSE(OrientedBox::FromLocal(squashed, {}, {1, 1, 1}));
    // Scale zero on one axis still leaves a quad.
    Matrix4x4 flat = Matrix4x4::TRS({}, Quaternion::Identity(), {1, 1, 0});
    const auto quad = OrientedBox::FromLocal(flat, {}, {1, 1, 1});
    ASSERT_TRUE(quad);
    const auto entry = IntersectRay(*quad, {0, 0, -2}, {0, 0, 1}, Physics::Infinity);
    ASSERT_TRUE(entry);
    EXPECT_NEAR(entry->distance, 2.0f, Tolerance);
}

// The screen point goes through the camera's own viewport, not the whole screen.
TEST(Raycast, FromCamerasWithAPartialViewport)
{
    HeadlessPlatform platform;   // a 540 x 960 screen
    MakeQuad("centre", {0, 0, 0});
    // Bait for a ray that ignores the viewport: pixel 405 of 540 would be halfway from the centre
    // to the right edge of a view 2.8125 units either side, at x = 1.406.
    MakeBox("full screen would hit this", {1.4f, 0, 0}, {0.2f, 0.2f, 0});
    MakeBox("corner", {3.25f, 5.77f, 0}, {0.4f, 0.4f, 0});
    MakeBox("edge", {1.3f, 4.5f, 0}, {0.2f, 0.2f, 0});

    GameObject* flat = GameObject::Create("flat camera");
    flat->GetTransform().SetPosition({0, 0, -10});
    Camera* ortho = flat->AddComponent<Camera>();
    ortho->SetOrthographic(true);
    ortho->SetOrthographicSize(5);
    ortho->SetRect({0.5f, 0, 0.5f, 1});   // the right half: 270 x 960 pixels, 1.40625 units either side

    GameObject* deep = GameObject::Create("deep camera");
    deep->GetTransform().SetPosition({0, 0, -10});
    Camera* perspective = deep->AddComponent<Camera>();
    // The angle is vertical: half the height at 10 units is 10 * tan(30) = 5.77, and the 270 x 480
    // shape makes half the width 5.77 * 0.5625 = 3.25.
    perspective->SetFieldOfView(60);
    perspective->SetRect({0, 0, 0.5f, 0.5f});   // the bottom-left quarter: 270 x 480 pixels

    const struct {
        const char* what;
        const Camera* camera;
        // In pixels of the whole screen, counted from the bottom left. For the right half, x = 405
        // is 135 into its 270 pixels, its middle.
        Vector2 screenPoint;
        const char* expected;
        Vector3 point;
    } cases[] = {
        {"middle of the right half", ortho, {405, 480}, "centre", {0, 0, 0}},
        {"near the viewport's top right", ortho, {270 + 0.9622f * 270, 912}, "edge", {1.3f, 4.5f, 0}},
        {"middle of the quarter", perspective, {135, 240}, "centre", {0, 0, 0}},
        // 10 units out, the top-right corner of a 60 degree view is 5.77 up and 3.25 across.
        {"corner of the quarter", perspective, {269.5f, 479.5f}, "corner", {3.24f, 5.76f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = Physics::RaycastFromCamera(*c.camera, c.screenPoint);
        ASSERT_EQ(HitName(hit), c.expected);
        // Looser than Tolerance because the table's points are rounded: half a pixel inside the
        // corner is x = 3.236, listed as 3.24.
        EXPECT_NEAR(hit->point.x, c.point.x, 0.02f);
        EXPECT_NEAR(hit->point.y, c.point.y, 0.02f);
        EXPECT_NEAR(hit->point.z, c.point.z, Tolerance);
    }
}
