/*
 * Creates child rectangles with their anchors set, then adds images, labels, buttons and paging
 * views to rectangles the caller passes in. The shaped image builders all go through AddImage,
 * which decides on nine-slicing and touch handling, and differ in the sprite they supply and the
 * adjustment they make afterwards. The returned pointers let a caller go on configuring what was
 * made.
 */
#include "src/ui/kit/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/ui/kit/PositScrollRect.h"

#include <utility>

RectTransform* UiBuild::Stretched(const std::string& name, Transform& parent, Insets insets)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin({insets.left, insets.bottom});
    // The maximum offset is measured from the parent's top right corner, so an inset has to be
    // negative: 24 on the right becomes -24.
    rect->SetOffsetMax({-insets.right, -insets.top});
    return rect;
}

RectTransform* UiBuild::Placed(const std::string& name, Transform& parent, const Placement& placement)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors(placement.anchor, placement.anchor);
    rect->SetPivot(placement.pivot);
    // With both anchors at one point the size delta is the full size, not a difference from the
    // parent.
    rect->SetSizeDelta(placement.size);
    rect->SetAnchoredPosition(placement.position);
    return rect;
}

RectTransform* UiBuild::Between(const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors(anchorMin, anchorMax);
    // A zero delta makes the rectangle span exactly from one anchor to the other.
    rect->SetSizeDelta({});
    rect->SetAnchoredPosition({});
    return rect;
}

Image* UiBuild::AddImage(RectTransform& rect, std::shared_ptr<Sprite> sprite, Color color, ImageOptions options)
{
    Image* image = rect.GetGameObject().AddComponent<Image>();
    // Worked out before the sprite is moved away, which leaves the pointer empty. Only the left
    // border is looked at, so a sprite with a border on other sides alone is not sliced.
    const bool sliced = sprite && sprite->GetBorder().x > 0.0f;
    image->SetSprite(std::move(sprite));
    if (sliced) image->SetType(Image::Type::Sliced);
    image->SetColor(color);
    image->SetRaycastTarget(options.raycast);
    return image;
}

Image* UiBuild::AddRounded(RectTransform& rect, Color color, Corner corner, ImageOptions options)
{
    return AddImage(rect, ThemeSprites::Rounded(corner), color, options);
}

// The multiplier scales the 32-unit corner to half the height: 64 gives 32 / 32 = 1, while 96
// gives 32 / 48, about 0.67, and so 48-unit corners. A height of zero or less leaves the
// multiplier alone and avoids the division by zero.
Image* UiBuild::AddPill(RectTransform& rect, Color color, float heightUnits, ImageOptions options)
{
    Image* image = AddImage(rect, ThemeSprites::Rounded(Corner::Card), color, options);
    // The border's texels are canvas units at a multiplier of one; a larger
    // multiplier draws the corners smaller.
    if (heightUnits > 0.0f) image->SetPixelsPerUnitMultiplier(Theme::CornerUnits / (heightUnits / 2.0f));
    return image;
}

Image* UiBuild::AddCircle(RectTransform& rect, Color color, ImageOptions options)
{
    return AddImage(rect, ThemeSprites::Circle(), color, options);
}

Image* UiBuild::AddIcon(RectTransform& rect, std::shared_ptr<Sprite> sprite, Color color)
{
    Image* image = AddImage(rect, std::move(sprite), color);
    image->SetPreserveAspect(true);
    return image;
}

Text* UiBuild::AddLabel(RectTransform& rect, const std::string& text, const LabelStyle& style)
{
    Text* label = rect.GetGameObject().AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(style.fontSize);
    label->SetColor(style.color);
    label->SetAlignment(style.alignment);
    label->SetFontStyle(style.fontStyle);
    label->SetRaycastTarget(false);
    return label;
}

// The face's raycast flag is left as it is, so an image from AddImage must have been made with
// raycast on to receive the clicks.
Button* UiBuild::AddClick(RectTransform& rect, Graphic* face, std::function<void()> onClick)
{
    Button* button = rect.GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(face);
    button->onClick.Subscribe(std::move(onClick));
    return button;
}

PositScrollRect* UiBuild::AddPagingView(RectTransform& view, const Placement& pages)
{
    RectTransform* content = Placed("Pages", view, pages);
    auto* row = content->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    row->SetChildAlignment(TextAnchor::UpperLeft);
    // The row positions the pages but neither sizes nor stretches them, so each page has to bring
    // its own width and height.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    auto* scroll = view.GetGameObject().AddComponent<PositScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    return scroll;
}
