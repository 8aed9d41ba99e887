#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestRig.h"

namespace {
bool SameBits(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

const GraphicVisit* VisitOf(const std::vector<GraphicVisit>& visits, const Graphic* graphic)
{
    for (const GraphicVisit& visit : visits)
        if (visit.graphic == graphic) return &visit;
    return nullptr;
}
}  // namespace

// A graphic's matrix is its parent's times its own pose, to the last bit,
// whatever the pose: the walk's shortcut for children that only move must
// give what the full product gives, signed zeros and all.
TEST(CanvasWalker, EveryGraphicsMatrixIsItsParentsTimesItsPoseBitForBit)
{
    UiRig rig;
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        Vector3 parentPosition;
        Quaternion parentRotation;
        Vector3 parentScale;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    } cases[] = {
        {"moved only", {10.25f, -3.5f, 0.0f}, Quaternion::Identity(), {1, 1, 1}, {7.125f, 0.1f, 0.0f}, Quaternion::Identity(), {1, 1, 1}},
        {"under a turned, scaled parent", {3, 4, 0}, Quaternion::Euler(0, 0, 33), {0.5f, 2, 1}, {-11.3f, 9.7f, 2}, Quaternion::Identity(), {1, 1, 1}},
        {"signed zeros", {-0.0f, 5, -0.0f}, Quaternion::Euler(0, 0, 180), {-1, 1, 1}, {-0.0f, -0.0f, 0}, {-0.0f, 0.0f, -0.0f, 1}, {1, 1, 1}},
        {"turned itself", {1, 2, 0}, Quaternion::Identity(), {1, 1, 1}, {5, 6, 0}, Quaternion::Euler(0, 0, 90), {1, 1, 1}},
        {"scaled itself", {1, 2, 0}, Quaternion::Identity(), {1, 1, 1}, {5, 6, 0}, Quaternion::Identity(), {0.25f, 3, 1}},
        {"under a parent scaled without end", {1, 2, 0}, Quaternion::Identity(), {inf, 1, 1}, {5, 6, 0}, Quaternion::Identity(), {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* parent = MakeRect(rig.Root(), "Parent", {200, 200});
        parent->SetLocalPosition(c.parentPosition);
        parent->SetLocalRotation(c.parentRotation);
        parent->SetLocalScale(c.parentScale);
        Image* parentImage = parent->GetGameObject().AddComponent<Image>();
        Image* image = MakeImage(*parent, "Child", {50, 50});
        image->GetTransform().SetLocalPosition(c.position);
        image->GetTransform().SetLocalRotation(c.rotation);
        image->GetTransform().SetLocalScale(c.scale);

        const std::vector<GraphicVisit> visits = CanvasWalker::Walk(*rig.canvas);
        const GraphicVisit* parentVisit = VisitOf(visits, parentImage);
        const GraphicVisit* childVisit = VisitOf(visits, image);
        ASSERT_TRUE(parentVisit && childVisit);
        const Transform& t = image->GetTransform();
        const Matrix4x4 expected =
            parentVisit->localToWorld * Matrix4x4::TRS(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale());
        EXPECT_TRUE(SameBits(childVisit->localToWorld, expected));
        Object::Destroy(&parent->GetGameObject());
        rig.platform.Step();
    }
}

// A mirrored canvas: its own matrix holds -0 (a zero times a negative scale),
// which the product with a child's pose turns into +0.
TEST(CanvasWalker, AChildOfAMirroredCanvasGetsThePlusZerosOfTheFullProduct)
{
    UiRig rig;
    Image* image = MakeImage(rig.Root(), "Child", {50, 50}, {12.5f, -7.25f});
    rig.Root().SetLocalScale({-0.5f, 0.5f, 1.0f});
    const Matrix4x4& root = rig.Root().LocalToWorldMatrix();
    ASSERT_TRUE(std::signbit(root.At(1, 0))) << "the canvas's matrix holds a -0";

    const std::vector<GraphicVisit> visits = CanvasWalker::Walk(*rig.canvas);
    const GraphicVisit* visit = VisitOf(visits, image);
    ASSERT_TRUE(visit);
    const Transform& t = image->GetTransform();
    EXPECT_TRUE(SameBits(visit->localToWorld, root * Matrix4x4::TRS(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale())));
    EXPECT_FALSE(std::signbit(visit->localToWorld.At(1, 0)));
}

// Each kind of component the walk looks for is told apart on an object that
// carries several: a group's alpha, a rectangle mask's clip, a mask hiding its
// own graphic, and an inactive child left out.
TEST(CanvasWalker, GroupsMasksAndInactiveChildrenOnOneObjectEach)
{
    UiRig rig;
    RectTransform* panel = MakeRect(rig.Root(), "Panel", {400, 400});
    panel->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    panel->GetGameObject().AddComponent<RectMask2D>();
    Image* panelImage = panel->GetGameObject().AddComponent<Image>();
    Image* masked = MakeImage(*panel, "Masked", {100, 100});
    masked->GetGameObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
    Image* inside = MakeImage(masked->GetTransform(), "Inside", {20, 20});
    Image* hidden = MakeImage(*panel, "Hidden", {30, 30});
    hidden->GetGameObject().SetActive(false);

    const std::vector<GraphicVisit> visits = CanvasWalker::Walk(*rig.canvas);
    const GraphicVisit* panelVisit = VisitOf(visits, panelImage);
    const GraphicVisit* maskedVisit = VisitOf(visits, masked);
    const GraphicVisit* insideVisit = VisitOf(visits, inside);
    ASSERT_TRUE(panelVisit && maskedVisit && insideVisit);
    EXPECT_EQ(VisitOf(visits, hidden), nullptr);
    EXPECT_FLOAT_EQ(panelVisit->alpha, 0.5f);
    EXPECT_FLOAT_EQ(insideVisit->alpha, 0.5f);
    ASSERT_TRUE(panelVisit->clip.has_value());   // the rectangle mask clips its own object too
    EXPECT_FALSE(maskedVisit->visible);
    ASSERT_TRUE(insideVisit->clip.has_value());
    EXPECT_FLOAT_EQ(insideVisit->clip->width, 50.0f);   // the mask's 100 units are 50 pixels
    EXPECT_TRUE(panelVisit->visible && insideVisit->visible);
}
