/*
 * Checks how screen-dependent UI components turn a screen's shape, pixel density and insets into
 * sizes, positions, scales and spacing. A typical test picks a screen with UseScreen, builds an
 * inactive rect with Dormant, adds components and fills in their fields, then calls Wake and reads
 * the results back from the rect or from a component beside it. Some components are expected to
 * have acted by the time Wake returns, others only after a number of frames, so the steps between
 * Wake and the checks are part of what is tested.
 */
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingScreenInfo.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/ui/kit/CustomVerticalLayoutGroup.h"
#include "src/ui/kit/HeightDependsOnWidth.h"
#include "src/ui/kit/IphoneXExtraPixels.h"
#include "src/ui/kit/MyHorizontalLayoutGroup.h"
#include "src/ui/kit/ObjectDependsOnEnother.h"
#include "src/ui/kit/PixelSize.h"
#include "src/ui/kit/ScreenFontSize.h"
#include "src/ui/kit/ScreenFormatAspectRatioFitter.h"
#include "src/ui/kit/ScreenFormatLayoutGroup.h"
#include "src/ui/kit/ScreenFormatPos.h"
#include "src/ui/kit/ScreenFormatRectSize.h"
#include "src/ui/kit/ScreenFormatScale.h"
#include "src/ui/kit/ScreenFormatScaler.h"
#include "src/ui/kit/ScreenLayoutElement.h"
#include "src/ui/kit/ScreenSizer.h"
#include "src/ui/kit/WidthDependsOnHeight.h"
#include "tests/src/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Components are set up on an inactive object, as a template sets its values
// before anything wakes, then the object is switched on.
class ScreenLayout : public UiFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the switch to recording devices
        // is nested inside its lifetime.
        UiFixture::SetUp();
        m_devices = std::make_unique<RecordingDevices>(Device::UseRecording());
    }

    void TearDown() override
    {
        // The device choice is static state that outlives a test, so it goes back to the desktop
        // here; otherwise a later test in the same run would start with the recording devices.
        Device::UseDesktop();
        UiFixture::TearDown();
    }

    // Gives the fixture's screen and the recorded device the same size, so that a component gets
    // one consistent answer whichever of the two it reads. Call it before Wake, since several
    // components read the screen as they wake.
    void UseScreen(int width, int height)
    {
        MakeScreen(width, height, true);
        m_devices->screen.SetSize(width, height);
    }

    // Builds a rect that is already switched off, so components added to it can have their fields
    // filled in before they first run. A null parent puts it under the fixture's root. The caller
    // has to pass the result to Wake, or nothing on it takes effect.
    RectTransform* Dormant(const std::string& name, Vector2 size, Transform* parent = nullptr)
    {
        // The cast gives both branches of the conditional the type Transform&.
        RectTransform* rect = MakeRect(parent ? *parent : static_cast<Transform&>(Root()), name, size);
        rect->GetGameObject().SetActive(false);
        return rect;
    }

    static void Wake(RectTransform* rect) { rect->GetGameObject().SetActive(true); }

    // Held by pointer because it is built from what UseRecording returns in SetUp, not together
    // with the fixture.
    std::unique_ptr<RecordingDevices> m_devices;
};
}  // namespace

TEST_F(ScreenLayout, TabletValuesApplyBelowEachComponentsAspectLimit)
{
    const struct {
        const char* name;
        int width, height;
        bool below145, below151, below155;
    } cases[] = {
        {"4:3 tablet", 1536, 2048, true, true, true},
        {"4:3 tablet lying down", 2048, 1536, true, true, true},
        {"3:2 phone", 640, 960, false, true, true},
        {"1.53 phone", 1000, 1530, false, false, true},
        {"16:9 phone", 1080, 1920, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScreen(c.width, c.height);
        RectTransform* rect = Dormant("element", {100, 100});
        GameObject& object = rect->GetGameObject();
        Text* label = object.AddComponent<Text>();
        // The ordinary values, 40 here and the spacing of 8 below, differ from the tablet ones, so
        // a component that does nothing and one that acts can be told apart.
        label->SetFontSize(40);
        object.AddComponent<ScreenFontSize>()->m_fontSize_3x4 = 30;
        auto* fitter = object.AddComponent<AspectRatioFitter>();
        object.AddComponent<ScreenFormatAspectRatioFitter>()->m_aspectRation4_3 = 0.75f;
        object.AddComponent<ScreenFormatScaler>()->m_forceScaleX = 0.5f;
        object.AddComponent<ScreenFormatPos>()->m_pos_4x3 = {10, 20};
        auto* column = object.AddComponent<VerticalLayoutGroup>();
        column->SetSpacing(8);
        object.AddComponent<ScreenFormatLayoutGroup>()->m_spacing4_3 = 2;
        Wake(rect);
        // No frame is stepped before these checks: each component must have applied its value by
        // the time Wake returns. Above its limit it must leave the old value alone, which for the
        // fitter and the scale is the default of 1.
        EXPECT_EQ(label->GetFontSize(), c.below145 ? 30 : 40);
        EXPECT_FLOAT_EQ(fitter->GetAspectRatio(), c.below145 ? 0.75f : 1.0f);
        EXPECT_FLOAT_EQ(rect->GetLocalScale().x, c.below145 ? 0.5f : 1.0f);
        EXPECT_EQ(rect->GetAnchoredPosition(), c.below151 ? (Vector2{10, 20}) : (Vector2{0, 0}));
        EXPECT_FLOAT_EQ(column->GetSpacing(), c.below155 ? 2.0f : 8.0f);
    }
}

// The width is the canvas's short side less the margin on both sides: 1080 - 2 x 40 = 1000. A
// height that depends on the width starts from the full 1080, not from the 1000, so an extra of
// 100 gives 1180 and the tablet extra of 300 gives 1380. Without that rule the height is the
// canvas height, with no margin taken off.
TEST_F(ScreenLayout, ASizerTakesTheCanvasShortSideAndItsHeightRule)
{
    const struct {
        const char* name;
        int width, height;
        bool onlyWidth, heightDependsOnWidth;
        // A value of -1 means no tablet extra is set, and the tablet then falls back on the
        // ordinary extra of 100.
        float extra3x4;
        Vector2 size;
    } cases[] = {
        // A 4:3 screen's canvas is 1080 x 1440, a 16:9 one's 1080 x 1920.
        {"tablet, no tablet extra set", 1536, 2048, false, true, -1, {1000, 1180}},
        {"tablet, tablet extra", 1536, 2048, false, true, 300, {1000, 1380}},
        {"phone ignores the tablet extra", 1080, 1920, false, true, 300, {1000, 1180}},
        {"canvas height", 1080, 1920, false, false, -1, {1000, 1920}},
        {"only the width", 1080, 1920, true, true, 300, {1000, 77}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScreen(c.width, c.height);
        // The starting height of 77 is one no rule produces, so finding it again in the last case
        // proves that the height was left alone. That case also switches the height rule on, which
        // shows that m_onlyWidth wins over it.
        RectTransform* rect = Dormant("sizer", {500, 77});
        rect->SetAnchoredPosition({33, 44});
        auto* sizer = rect->GetGameObject().AddComponent<ScreenSizer>();
        sizer->m_extends = 40;
        sizer->m_onlyWidth = c.onlyWidth;
        sizer->m_heightDependsOnWidth = c.heightDependsOnWidth;
        sizer->m_extraHeight = 100;
        sizer->m_extraHeight3x4 = c.extra3x4;
        Wake(rect);
        EXPECT_EQ(rect->GetSizeDelta(), c.size);
        // The sizer centres the rect sideways by clearing x, but keeps the y it was given.
        EXPECT_EQ(rect->GetAnchoredPosition(), (Vector2{0, 44}));
    }
}

// The width is again 1080 - 2 x 40 = 1000, but here the extra height is added to the reduced
// width, 1000 + 50 = 1050, whereas ScreenSizer adds its extra to the full 1080. With neither flag
// set, the height equals the width.
TEST_F(ScreenLayout, AScreenLayoutElementAsksForTheCanvasShortSide)
{
    UseScreen(1536, 2048);
    const struct {
        const char* name;
        bool onlyWidth, heightDependsOnWidth;
        // A value of -1 is what the LayoutElement reports while nothing has been set, so the last
        // case expects both heights untouched.
        float minHeight, preferredHeight;
    } cases[] = {
        {"square", false, false, 1000, 1000},
        {"height from width", false, true, 1050, 1050},
        {"only the width", true, true, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rect = Dormant("element", {10, 10});
        auto* element = rect->GetGameObject().AddComponent<LayoutElement>();
        auto* sizer = rect->GetGameObject().AddComponent<ScreenLayoutElement>();
        sizer->m_extends = 40;
        sizer->m_onlyWidth = c.onlyWidth;
        sizer->m_heightDependsOnWidth = c.heightDependsOnWidth;
        sizer->m_extraHeight = 50;
        Wake(rect);
        // Minimum and preferred size are both set to the same value, so a parent layout has no
        // room to shrink the element below it.
        EXPECT_FLOAT_EQ(element->GetPreferredWidth(), 1000);
        EXPECT_FLOAT_EQ(element->GetMinWidth(), 1000);
        EXPECT_FLOAT_EQ(element->GetMinHeight(), c.minHeight);
        EXPECT_FLOAT_EQ(element->GetPreferredHeight(), c.preferredHeight);
    }
}

// The scale runs in a straight line from 0.8 at a height-to-width ratio of 1.333 to 1.0 at 1.778.
// At 1.555 that is about half of the way, close to 0.9. The ratio here is height over width, not
// long over short: landscape gives 0.5625, which is held at the lower end instead of going below
// 0.8.
TEST_F(ScreenLayout, TheFormatScaleFollowsHowTallThePortraitScreenIs)
{
    const struct {
        const char* name;
        int width, height;
        float scale;
    } cases[] = {
        {"4:3", 1536, 2048, 0.8f}, {"16:9", 1080, 1920, 1.0f}, {"halfway", 1000, 1555, 0.9f}, {"landscape", 1920, 1080, 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScreen(c.width, c.height);
        RectTransform* rect = Dormant("scaled", {10, 10});
        auto* scale = rect->GetGameObject().AddComponent<ScreenFormatScale>();
        scale->m_3x4Scale = 0.8f;
        scale->m_9x16Scale = 1.0f;
        Wake(rect);
        // Unlike the components that act on waking, this one is given a frame before its scale is
        // read.
        Platform().Step();
        // 1555 / 1000 is not exactly halfway between the two ratios and gives about 0.8998, hence
        // the tolerance.
        EXPECT_NEAR(rect->GetLocalScale().x, c.scale, 0.003f);
        EXPECT_FLOAT_EQ(rect->GetLocalScale().x, rect->GetLocalScale().y);
    }
}

// With m_takts at 2 the first two frames change nothing and the third applies the size. The
// component then disables itself, on a phone as well, where it has left the size as it was.
TEST_F(ScreenLayout, TheRectSizeWaitsItsFramesThenSetsTheTabletSizeOnce)
{
    const struct {
        const char* name;
        int width, height;
        Vector2 size;
    } cases[] = {{"tablet", 1536, 2048, {300, 200}}, {"phone", 1080, 1920, {100, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScreen(c.width, c.height);
        RectTransform* rect = Dormant("box", {100, 100});
        auto* element = rect->GetGameObject().AddComponent<LayoutElement>();
        auto* sizer = rect->GetGameObject().AddComponent<ScreenFormatRectSize>();
        sizer->m_takts = 2;
        sizer->m_forceWidth4_3 = 300;
        sizer->m_forceHeight4_3 = 200;
        Wake(rect);
        Platform().StepFrames(2);
        EXPECT_EQ(rect->GetSizeDelta(), (Vector2{100, 100}));
        // Still being enabled shows that the component is waiting and has not already decided to
        // do nothing.
        EXPECT_TRUE(sizer->IsEnabled());
        Platform().Step();
        EXPECT_EQ(rect->GetSizeDelta(), c.size);
        // The tablet height goes to the LayoutElement too, so that a parent layout respects it; on
        // the phone the element's minimum stays unset at -1.
        EXPECT_FLOAT_EQ(element->GetMinHeight(), (c.size == Vector2{300, 200} ? 200.0f : -1.0f));
        EXPECT_FALSE(sizer->IsEnabled());
    }
}

// WidthMinus20Div2 gives (300 - 20) / 2 = 140 at the start and (500 - 20) / 2 = 240 after the
// width changes, while Equal copies the width. The second reading exists because a parent layout
// may only settle the width after the component has started.
TEST_F(ScreenLayout, HeightFollowsWidthAtStartAndOnceMoreAFrameAfterItsFirstUpdate)
{
    const struct {
        HeightDependsOnWidth::DependType type;
        float height, laterHeight;
    } cases[] = {{HeightDependsOnWidth::DependType::WidthMinus20Div2, 140, 240},
                 {HeightDependsOnWidth::DependType::Equal, 300, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        RectTransform* rect = Dormant("tile", {300, 10});
        auto* element = rect->GetGameObject().AddComponent<LayoutElement>();
        rect->GetGameObject().AddComponent<HeightDependsOnWidth>()->m_dependType = c.type;
        Wake(rect);
        Platform().Step();   // starts, and has its first update
        EXPECT_FLOAT_EQ(rect->GetSizeDelta().y, c.height);
        EXPECT_FLOAT_EQ(element->GetPreferredHeight(), c.height);
        rect->SetSizeDelta({500, rect->GetSizeDelta().y});   // the layout gives it its width
        Platform().Step();
        EXPECT_FLOAT_EQ(rect->GetSizeDelta().y, c.laterHeight);
        // Had the width still been followed, 700 would give 340 or 700 here, so an unchanged
        // height proves that the component has stopped.
        rect->SetSizeDelta({700, rect->GetSizeDelta().y});   // no longer followed
        Platform().StepFrames(3);
        EXPECT_FLOAT_EQ(rect->GetSizeDelta().y, c.laterHeight);
    }
}

// The mirror of the height test, with the width copied from the height. It is set at the start and
// at one later change; the second change, to 260, leaves the width at 200.
TEST_F(ScreenLayout, WidthFollowsHeightAtStartAndAtItsFirstChange)
{
    RectTransform* rect = Dormant("square", {10, 120});
    rect->GetGameObject().AddComponent<WidthDependsOnHeight>();
    Wake(rect);
    Platform().Step();
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, 120);
    rect->SetSizeDelta({120, 200});
    Platform().Step();
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, 200);
    rect->SetSizeDelta({200, 260});
    Platform().Step();
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, 200);
}

// The row's width is divided by the number of active children plus one, and the children stand on
// the dividing points. Three active children in 400 units are 400 / 4 = 100 apart; at 800 units
// the step is 200, which puts the last one at 600.
TEST_F(ScreenLayout, ARowSpreadsItsActiveChildrenEvenly)
{
    RectTransform* row = Dormant("row", {400, 50});
    std::vector<RectTransform*> children;
    for (int i = 0; i < 4; ++i) children.push_back(MakeRect(*row, "c" + std::to_string(i), {10, 10}));
    // A child that is switched off takes up no place: with four counted, the step would be 80
    // instead of 100.
    children[2]->GetGameObject().SetActive(false);
    row->GetGameObject().AddComponent<MyHorizontalLayoutGroup>();
    Wake(row);
    Platform().Step();
    EXPECT_FLOAT_EQ(children[0]->GetAnchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(children[1]->GetAnchoredPosition().x, 200);
    EXPECT_FLOAT_EQ(children[3]->GetAnchoredPosition().x, 300);
    // Resizing the row has to move the children again on the next frame, without any call to the
    // layout group.
    row->SetSizeDelta({800, 50});
    Platform().Step();
    EXPECT_FLOAT_EQ(children[3]->GetAnchoredPosition().x, 600);
}

// Each child gets an equal share of the free height, half above it and half below. At 400 units,
// 200 are free and each child has 50 on either side, so the centres lie at 100 and 300 from the
// top. At 600 the margin grows to 100, and the lower centre moves to 100 + 100 + 200 + 50 = 450.
TEST_F(ScreenLayout, AColumnSpreadsItsFreeHeightEvenlyAroundItsChildren)
{
    const struct {
        const char* name;
        bool withElements;
    } cases[] = {{"direct children", false}, {"elements in their own order", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* column = Dormant("column", {200, 400});
        RectTransform* first = MakeRect(*column, "first", {100, 100});
        RectTransform* second = MakeRect(*column, "second", {100, 100});
        if (c.withElements) {
            // Element order, not sibling order, decides: "second" goes on top.
            first->GetGameObject().AddComponent<CustomVerticalLayoutGroupElement>()->m_siblingIndex = 2;
            second->GetGameObject().AddComponent<CustomVerticalLayoutGroupElement>()->m_siblingIndex = 1;
        }
        column->GetGameObject().AddComponent<CustomVerticalLayoutGroup>();
        Wake(column);
        Platform().Step();
        RectTransform* top = c.withElements ? second : first;
        RectTransform* bottom = c.withElements ? first : second;
        EXPECT_FLOAT_EQ(top->GetAnchoredPosition().y, -100);
        EXPECT_FLOAT_EQ(bottom->GetAnchoredPosition().y, -300);
        column->SetSizeDelta({200, 600});
        Platform().Step();
        EXPECT_FLOAT_EQ(bottom->GetAnchoredPosition().y, -450);
        // Removed at once, so that the next case starts without this column and its children.
        Object::DestroyImmediate(&column->GetGameObject());
    }
}

// The spacer's height is the inset's share of the screen height, carried over to the canvas: 48 /
// 960 x 1920 = 96, and 30 pixels give 60. The home bar case sets both insets, so reading the wrong
// one would give 96 instead of 60.
TEST_F(ScreenLayout, TheNotchSpacerIsAsHighAsTheInsetInCanvasUnits)
{
    const struct {
        const char* name;
        SafeAreaInsets insets;
        bool bottom;
        float height;
    } cases[] = {
        // 48 pixels of 960 on a 1,920-unit canvas at 160 dots per inch.
        {"notch", {48, 0, 0, 0}, false, 96},
        {"home bar", {48, 30, 0, 0}, true, 60},
        {"no notch", {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_devices->screen.SetSize(540, 960);
        m_devices->screen.SetDpi(160);
        m_devices->screen.SetInsets(c.insets);
        // The starting height of 500 must be replaced even when there is no inset; the spacer then
        // collapses to 0.
        RectTransform* rect = Dormant("spacer", {0, 500});
        auto* element = rect->GetGameObject().AddComponent<LayoutElement>();
        auto* spacer = rect->GetGameObject().AddComponent<IphoneXExtraPixels>();
        spacer->m_bottom = c.bottom;
        Wake(rect);
        EXPECT_EQ(rect->GetSizeDelta(), (Vector2{0, 500}));   // measured a frame later
        Platform().Step();
        EXPECT_EQ(rect->GetSizeDelta(), (Vector2{0, c.height}));
        EXPECT_FLOAT_EQ(element->GetPreferredHeight(), c.height);
        EXPECT_FLOAT_EQ(element->GetMinHeight(), c.height);
    }
}

// On this canvas the two ratios in the sum cancel out, which leaves 0.5 x 320 = 160.
TEST_F(ScreenLayout, APixelSizeElementIsSquareAndScaledByTheDensity)
{
    m_devices->screen.SetDpi(320);
    RectTransform* rect = Dormant("dot", {1, 1});
    rect->GetGameObject().AddComponent<PixelSize>()->m_pixels = 0.5f;
    Wake(rect);
    Platform().Step();
    // 0.5 x 320 x 1.777778, over the canvas's 1920 / 1080.
    EXPECT_NEAR(rect->GetSizeDelta().x, 160.0f, 0.01f);
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, rect->GetSizeDelta().y);
}

// The link looks at its target's state as frames pass, so each change is followed by a step before
// the content is checked. Being disabled and sitting on an inactive object are tried one at a
// time, since either alone must hide the content.
TEST_F(ScreenLayout, ContentIsShownExactlyWhileItsTargetIsActiveAndEnabled)
{
    RectTransform* target = MakeRect(Root(), "target", {10, 10});
    auto* targetComponent = target->GetGameObject().AddComponent<LayoutElement>();
    GameObject& content = MakeRect(Root(), "content", {10, 10})->GetGameObject();
    auto* link = GameObject::Create("link")->AddComponent<ObjectDependsOnEnother>();
    link->m_content = &content;
    link->m_targetObject = targetComponent;
    Platform().Step();
    EXPECT_TRUE(content.IsActiveSelf());
    targetComponent->SetEnabled(false);
    Platform().Step();
    EXPECT_FALSE(content.IsActiveSelf());
    // Enabled again before the object is switched off, so that the object's inactivity is the only
    // reason left to hide the content.
    targetComponent->SetEnabled(true);
    target->GetGameObject().SetActive(false);
    Platform().Step();
    EXPECT_FALSE(content.IsActiveSelf());
    target->GetGameObject().SetActive(true);
    Platform().Step();
    EXPECT_TRUE(content.IsActiveSelf());
}
