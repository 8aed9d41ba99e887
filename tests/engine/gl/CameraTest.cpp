/*
 * Checks the camera's arithmetic: screen pixels, viewport fractions and world points turned into
 * each other, rays through screen points, the viewport in pixels, and the choice of the main
 * camera. Each test first makes a headless platform, whose size serves as the screen, and then
 * cameras through MakeCamera. Expected values follow from the screen's aspect and either the
 * orthographic size, which is half the view's height, or the field of view.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Compares each component by itself with an absolute tolerance.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The returned pointer belongs to its game object, so a test that removes a camera destroys the
// object.
Camera* MakeCamera(Vector3 position, Quaternion rotation, bool orthographic)
{
    GameObject* object = GameObject::Create("Camera");
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(orthographic);
    camera->SetOrthographicSize(2.0f);
    return camera;
}
}  // namespace

TEST(Camera, OrthographicRayGoesThroughTheScreenPointAlongTheView)
{
    HeadlessPlatform platform(400, 200);
    Camera* camera = MakeCamera({1, 2, -10}, Quaternion::Identity(), true);
    // Half height 2 world units over 100 pixels, half width 4 over 200.
    const Ray centre = camera->ScreenPointToRay({200, 100});
    // A ray starts on the near plane, not at the camera's position, hence the near distance added
    // to z.
    ExpectNear(centre.origin, {1, 2, -10 + camera->nearClipPlane()});
    ExpectNear(centre.direction, {0, 0, 1});
    const Ray corner = camera->ScreenPointToRay({400, 200});
    // The top right corner is 4 right and 2 up from the camera at (1, 2), which gives (5, 4).
    ExpectNear(corner.origin, {5, 4, -10 + camera->nearClipPlane()});
}

TEST(Camera, RayHonoursTheViewport)
{
    HeadlessPlatform platform(400, 200);
    Camera* camera = MakeCamera({0, 0, -10}, Quaternion::Identity(), true);
    // The lower half of the screen: 400 x 100 pixels, so half width 8 world units.
    camera->SetRect({0.0f, 0.0f, 1.0f, 0.5f});
    EXPECT_EQ(camera->pixelRect(), (PixelRect{0, 0, 400, 100}));
    ExpectNear(camera->ScreenPointToRay({200, 50}).origin, {0, 0, -10 + camera->nearClipPlane()});
    // The viewport's top right corner. Its height still spans 4 world units, now over 100 pixels,
    // so 400 pixels span 16, or 8 to each side.
    ExpectNear(camera->ScreenPointToRay({400, 100}).origin, {8, 2, -10 + camera->nearClipPlane()});
}

TEST(Camera, ViewportIsClippedToTheTarget)
{
    HeadlessPlatform platform(200, 100);
    Camera* camera = MakeCamera({}, Quaternion::Identity(), true);
    // The rectangle is in fractions of the target and is cut at its edges. In the second case x
    // runs from -100 to 100 and keeps 0 to 100, while y runs from 25 to 125 and keeps 25 to 100.
    // The last starts past the right edge, so it ends up at 200 with width 0.
    const struct { Rect rect; PixelRect pixels; } cases[] = {
        {{0.0f, 0.0f, 1.0f, 1.0f}, {0, 0, 200, 100}},
        {{-0.5f, 0.25f, 1.0f, 1.0f}, {0, 25, 100, 75}},
        {{0.5f, 0.5f, 0.25f, 0.25f}, {100, 50, 50, 25}},
        {{1.5f, 0.0f, 1.0f, 1.0f}, {200, 0, 0, 100}},
    };
    for (const auto& c : cases) {
        camera->SetRect(c.rect);
        EXPECT_EQ(camera->pixelRect(), c.pixels) << c.rect.x << ", " << c.rect.y;
    }
    camera->SetRect({0, 0, 0.5f, 1});
    // The same fractions now apply to the texture instead of the screen: half of 64 wide and all
    // of 32 high.
    camera->SetTargetTexture(std::make_shared<RenderTexture>(64, 32));
    EXPECT_EQ(camera->pixelRect(), (PixelRect{0, 0, 32, 32}));
}

TEST(Camera, WorldAndScreenPointsConvertBothWays)
{
    HeadlessPlatform platform(320, 240);
    const struct { const char* name; Vector3 position; Quaternion rotation; bool orthographic; } cases[] = {
        {"orthographic", {0, 0, -10}, Quaternion::Identity(), true},
        {"orthographic, turned", {3, -1, 2}, Quaternion::Euler(22, -35, 0), true},
        {"perspective", {0, 0, -10}, Quaternion::Identity(), false},
        {"perspective, turned", {3, -1, 2}, Quaternion::Euler(22, -35, 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera(c.position, c.rotation, c.orthographic);
        // The middle, a corner and a point on the right edge, each at another depth, since z takes
        // part in the conversion too.
        for (const Vector3 screen : {Vector3{160, 120, 5}, Vector3{0, 0, 1}, Vector3{320, 17, 30}}) {
            const Vector3 world = camera->ScreenToWorldPoint(screen);
            ExpectNear(camera->WorldToScreenPoint(world), screen, 2e-3f);
            // z is the distance in front of the camera.
            EXPECT_NEAR(Vector3::Dot(world - c.position, camera->GetTransform().Forward()), screen.z, 1e-3f);
        }
        // A ray from a screen point passes through that point's world points.
        const Ray ray = camera->ScreenPointToRay({40, 200});
        const Vector3 far = camera->ScreenToWorldPoint({40, 200, 50});
        // Measured from the ray's own origin, which lies on the near plane, and normalized because
        // the ray's direction has length 1.
        const Vector3 along = far - ray.origin;
        ExpectNear(along.Normalized(), ray.direction, 1e-3f);
        // Removes this case's camera before the next one is made.
        Object::DestroyImmediate(&camera->GetGameObject());
    }
}

TEST(Camera, PerspectiveSpreadsFollowTheFieldOfView)
{
    HeadlessPlatform platform(200, 100);
    Camera* camera = MakeCamera({}, Quaternion::Identity(), false);
    camera->SetFieldOfView(90);
    // At distance 1 a 90 degree view is 2 units high and, at aspect 2, 4 wide.
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 1}), {2, 1, 1});
    // At distance 3 the view reaches 3 up and down and 6 to each side, and (0, 0) is its lower
    // left corner.
    ExpectNear(camera->ViewportToWorldPoint({0, 0, 3}), {-6, -3, 3});
    // The way back: x 1 within -2 to 2 is 3/4 of the width, and y 0.5 within -1 to 1 is 3/4 of the
    // height.
    ExpectNear(camera->WorldToViewportPoint({1, 0.5f, 1}), {0.75f, 0.75f, 1});
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera)
{
    HeadlessPlatform platform;
    Camera* other = MakeCamera({}, Quaternion::Identity(), true);
    // An enabled camera without the tag is not enough to be the main one.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({}, Quaternion::Identity(), true);
    first->GetGameObject().SetTag("MainCamera");
    Camera* second = MakeCamera({}, Quaternion::Identity(), true);
    second->GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), first);
    // Switching off the component and, below, deactivating the whole object both take a camera out
    // of the choice.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The list leaves out the disabled and the inactive camera but needs no tag, so the untagged
    // one remains.
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
}
