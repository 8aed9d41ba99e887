/*
 * Builds a canvas and a settings window from registered templates and checks their layout after a
 * single frame. The canvas size is also read inside its builder, before anything has woken. The
 * window is instantiated under the finished canvas, so its stretched rectangle and its rows take
 * their measures from there.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

// Scenes and windows are built as templates: nothing wakes until the whole
// tree exists, so the UI must be right without its components having woken.
TEST(UiTemplates, ACanvasAndAWindowBuiltAsTemplatesAreLaidOutOnTheirFirstFrame)
{
    HeadlessPlatform platform(540, 960);
    Vector2 sizeWhileBuilding{};
    Templates::Register("ui_root", [&](GameObject& root) {
        root.AddComponent<RectTransform>();
        auto* canvas = root.AddComponent<Canvas>();
        root.AddComponent<CanvasScaler>();
        // Read after the CanvasScaler is added, because the scaler turns the 540 x 960 screen into
        // 1080 x 1920 units.
        sizeWhileBuilding = canvas->GetSize();
    });
    Templates::Register("settings_window", [](GameObject& root) {
        auto* rect = root.AddComponent<RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        auto* column = root.AddComponent<VerticalLayoutGroup>();
        column->SetPadding({40, 40, 100, 0});
        column->SetSpacing(20);
        // With forced expansion the rows would share the spare height, and the third would not
        // start where the sum below puts it.
        column->SetChildForceExpandHeight(false);
        for (const char* name : {"sounds", "vibration", "loupe"}) {
            RectTransform* row = RectTransform::Create(name, rect);
            row->GetGameObject().AddComponent<LayoutElement>()->SetPreferredHeight(150);
        }
    });
    GameObject* uiRoot = Templates::Instantiate("ui_root");
    EXPECT_EQ(sizeWhileBuilding, (Vector2{1080, 1920}));
    GameObject* window = Templates::Instantiate("settings_window", &uiRoot->GetTransform());
    platform.Step();

    EXPECT_EQ(uiRoot->GetComponent<Canvas>()->GetSize(), (Vector2{1080, 1920}));
    const auto corners = window->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 960.0f, 1e-3f);
    // The third row: 100 padding, two rows of 150 and two gaps of 20 above it; pixels are half units.
    const auto loupe = window->GetTransform().Find("loupe")->GetGameObject().GetComponent<RectTransform>()->GetWorldCorners();
    // Corner 1 is the top left and corner 2 the top right. The row's top is 960 - 440 * 0.5 = 740
    // pixels, and the side paddings of 40 units put its edges at 20 and 520.
    EXPECT_NEAR(loupe[1].y, 960.0f - (100 + 2 * 150 + 2 * 20) * 0.5f, 1e-3f);
    EXPECT_NEAR(loupe[1].x, 20.0f, 1e-3f);
    EXPECT_NEAR(loupe[2].x, 520.0f, 1e-3f);
    // The ui_root builder refers to a local of this test, so the template must not outlive it.
    Templates::Clear();
}
