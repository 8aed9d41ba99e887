/*
 * Builds the common shell of a full-screen window on the given root and returns the empty body for
 * the caller to fill. The close button only runs onClose; closing the window is up to that
 * callback.
 */
#include "src/ui/WindowFrame.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"
#include "src/ui/localisation/TranslatedLabel.h"

#include <utility>

namespace {
// Also sets the title's margins: 120 + 40 = 160 units on both sides, so the title clears the
// button and stays centred in the bar.
constexpr float CloseUnits = 120.0f;
constexpr float CloseIconUnits = 56.0f;
}  // namespace

RectTransform* WindowFrame::Build(GameObject& root, const std::string& titleKey, std::function<void()> onClose)
{
    RectTransform& rect = EnsureRectTransform(root);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    rect.SetAnchoredPosition({});
    root.AddComponent<RectMask2D>();
    // Takes raycasts so that touches on empty areas don't reach what lies beneath.
    UiBuild::AddImage(rect, nullptr, Theme::Background, {.raycast = true});

    // Both anchors lie on the top edge, so the zero width below means the root's full width, and
    // the pivot at the top makes the 170 units extend downwards.
    RectTransform* bar = UiBuild::Between("TopBar", rect, {0.0f, 1.0f}, {1.0f, 1.0f});
    bar->SetPivot({0.5f, 1.0f});
    bar->SetSizeDelta({0.0f, BarUnits});
    UiBuild::AddImage(*bar, nullptr, Theme::Surface);
    RectTransform* title = UiBuild::Stretched("Title", *bar, {.left = CloseUnits + 40.0f, .right = CloseUnits + 40.0f});
    TranslatedLabel::Add(*title, titleKey, {.fontSize = Theme::TitleSize, .color = Theme::Ink, .fontStyle = FontStyle::Bold});
    RectTransform* close = UiBuild::Placed("CloseButton", *bar, {.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f},
                                                                 .position = {24.0f, 0.0f}, .size = {CloseUnits, CloseUnits}});
    Image* face = UiBuild::AddCircle(*close, Theme::QuietFill, {.raycast = true});
    UiBuild::AddIcon(*UiBuild::Placed("Icon", *close, {.size = {CloseIconUnits, CloseIconUnits}}),
                     MenuIcons::IconSprite(MenuIcons::Icon::Close, Theme::SoftInk));
    UiBuild::AddClick(*close, face, std::move(onClose));

    // Inset by the bar's height, so the body starts exactly where the bar ends.
    RectTransform* body = UiBuild::Stretched("Body", rect, {.top = BarUnits});
    return body;
}
