#include "src/ui/kit/panels/ActionSheetTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/render/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/ui/kit/panels/ActionSheetUI.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {
// Above every window canvas.
constexpr int PanelSortingOrder = 100;

constexpr float SheetMarginUnits = 40.0f;
constexpr float SheetButtonHeightUnits = 150.0f;
constexpr float SheetSpacingUnits = 20.0f;
constexpr float DialogWidthUnits = 900.0f;
constexpr float DialogHeightUnits = 640.0f;
constexpr float DialogPaddingUnits = 56.0f;
constexpr float DialogButtonHeightUnits = 130.0f;
constexpr float TitleHeightUnits = 90.0f;
constexpr int CornerTexels = 32;
constexpr int TitleFontSize = 58;
constexpr int MessageFontSize = 46;
constexpr int ButtonFontSize = 50;

constexpr Color Backdrop{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color Surface{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Ink{0.13f, 0.15f, 0.20f, 1.0f};
constexpr Color SoftInk{0.35f, 0.38f, 0.45f, 1.0f};
constexpr Color Accent{0.20f, 0.47f, 0.96f, 1.0f};
constexpr Color Quiet{0.92f, 0.93f, 0.96f, 1.0f};

// A white square with round corners, nine-sliced so any rectangle keeps them.
std::shared_ptr<Sprite> RoundedSprite()
{
    static std::shared_ptr<Sprite> sprite = [] {
        constexpr int Side = CornerTexels * 2 + 2;
        auto texture = std::make_shared<Texture2D>(Side, Side);
        texture->name = "rounded corner";
        texture->SetFilterMode(FilterMode::Bilinear);
        texture->SetWrapMode(TextureWrapMode::Clamp);
        const float radius = static_cast<float>(CornerTexels);
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                // Distance outside the rounded square, measured from the texel centre.
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                const float dx = std::max({radius - px, px - (static_cast<float>(Side) - radius), 0.0f});
                const float dy = std::max({radius - py, py - (static_cast<float>(Side) - radius), 0.0f});
                const float outside = std::sqrt(dx * dx + dy * dy) - radius;
                const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
                texture->SetPixel(x, y, Color{1.0f, 1.0f, 1.0f, coverage});
            }
        }
        texture->Apply();
        const float border = static_cast<float>(CornerTexels);
        auto made = Sprite::Create(texture, Rect{0, 0, static_cast<float>(Side), static_cast<float>(Side)}, {0.5f, 0.5f},
                                   100.0f, Vector4{border, border, border, border});
        made->name = "rounded panel";
        return made;
    }();
    return sprite;
}

RectTransform* Stretched(const std::string& name, Transform& parent)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({});
    rect->SetAnchoredPosition({});
    return rect;
}

Image* RoundedImage(GameObject& object, Color color)
{
    Image* image = object.AddComponent<Image>();
    image->SetSprite(RoundedSprite());
    image->SetType(Image::Type::Sliced);
    image->SetColor(color);
    return image;
}

Text* Label(const std::string& name, Transform& parent, int fontSize, Color color, FontStyle style)
{
    RectTransform* rect = Stretched(name, parent);
    Text* text = rect->GetGameObject().AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetFontStyle(style);
    text->SetColor(color);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

Button* RoundedButton(const std::string& name, Transform& parent, Color face, Color ink, FontStyle style)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    Image* image = RoundedImage(rect->GetGameObject(), face);
    Button* button = rect->GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(image);
    Text* label = Label("Text", *rect, ButtonFontSize, ink, style);
    rect->SetSizeDelta({0.0f, SheetButtonHeightUnits});
    // Padding so a long translation never touches the rounded edge.
    RectTransform& labelRect = label->GetRectTransform();
    labelRect.SetOffsetMin({24.0f, 0.0f});
    labelRect.SetOffsetMax({-24.0f, 0.0f});
    return button;
}

// A bottom-anchored column in button order: button 0 stands highest, and as
// button j carries title n - 1 - j, the first choice is the one nearest the
// bottom (under the thumb). Buttons left hidden leave no gap.
void BuildSheet(ActionSheetUI& panel, Transform& root)
{
    RectTransform* sheet = RectTransform::Create("Sheet", &root);
    sheet->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    sheet->SetPivot({0.5f, 0.0f});
    const float height = ActionSheetTemplate::SheetButtonCount * (SheetButtonHeightUnits + SheetSpacingUnits);
    sheet->SetSizeDelta({-2.0f * SheetMarginUnits, height});
    sheet->SetAnchoredPosition({0.0f, SheetMarginUnits});
    auto* column = sheet->GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(SheetSpacingUnits);
    column->SetChildAlignment(TextAnchor::LowerCenter);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);

    for (int i = 0; i < ActionSheetTemplate::SheetButtonCount; ++i) {
        // Button 0 carries the last choice (cancel on every sheet): it reads quieter.
        const bool last = i == 0;
        Button* button = RoundedButton("SheetButton" + std::to_string(i), *sheet, Surface, last ? SoftInk : Accent,
                                       last ? FontStyle::Normal : FontStyle::Bold);
        button->GetGameObject().AddComponent<ActionSheetButton>();
        Handle<ActionSheetUI> owner(&panel);
        button->onClick.Subscribe([owner, i] {
            if (ActionSheetUI* ui = owner.Get()) ui->OnButtonClick(i);
        });
        panel.buttons.emplace_back(button);
    }
}

void BuildDialog(ActionSheetUI& panel, Transform& root)
{
    RectTransform* dialog = RectTransform::Create("QuestionPanel", &root);
    dialog->SetSizeDelta({DialogWidthUnits, DialogHeightUnits});
    RoundedImage(dialog->GetGameObject(), Surface);
    panel.questionPanel = &dialog->GetGameObject();

    // The title and the message share a column above the buttons; a dialog
    // without a title hides it, and the message takes its room.
    RectTransform* texts = Stretched("Texts", *dialog);
    texts->SetOffsetMin({DialogPaddingUnits, DialogPaddingUnits + DialogButtonHeightUnits + 24.0f});
    texts->SetOffsetMax({-DialogPaddingUnits, -DialogPaddingUnits});
    auto* column = texts->GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(10.0f);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);

    Text* title = Label("Title", *texts, TitleFontSize, Ink, FontStyle::Bold);
    auto* titleSize = title->GetGameObject().AddComponent<LayoutElement>();
    titleSize->SetMinHeight(TitleHeightUnits);
    titleSize->SetPreferredHeight(TitleHeightUnits);
    titleSize->SetFlexibleHeight(0.0f);
    panel.questionTitle = title;

    Text* message = Label("Message", *texts, MessageFontSize, SoftInk, FontStyle::Normal);
    auto* messageSize = message->GetGameObject().AddComponent<LayoutElement>();
    messageSize->SetMinHeight(0.0f);
    messageSize->SetPreferredHeight(0.0f);
    messageSize->SetFlexibleHeight(1.0f);
    message->SetLineSpacing(1.1f);
    panel.questionMessage = message;

    const float buttonWidth = (DialogWidthUnits - 3.0f * DialogPaddingUnits * 0.75f) / 2.0f;
    auto place = [&](Button* button, float x, float width) {
        RectTransform& rect = EnsureRectTransform(button->GetGameObject());
        rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect.SetPivot({0.5f, 0.0f});
        rect.SetSizeDelta({width, DialogButtonHeightUnits});
        rect.SetAnchoredPosition({x, DialogPaddingUnits * 0.75f});
    };
    const float offset = (buttonWidth + DialogPaddingUnits * 0.75f) / 2.0f;
    Button* no = RoundedButton("ButtonNo", *dialog, Quiet, Ink, FontStyle::Normal);
    place(no, -offset, buttonWidth);
    Button* yes = RoundedButton("ButtonYes", *dialog, Accent, Surface, FontStyle::Bold);
    place(yes, offset, buttonWidth);
    Button* single = RoundedButton("ButtonYes2", *dialog, Accent, Surface, FontStyle::Bold);
    place(single, 0.0f, DialogWidthUnits - 1.5f * DialogPaddingUnits);

    const Handle<ActionSheetUI> owner(&panel);
    no->onClick.Subscribe([owner] {
        if (ActionSheetUI* ui = owner.Get()) ui->OnButtonCancel();
    });
    yes->onClick.Subscribe([owner] {
        if (ActionSheetUI* ui = owner.Get()) ui->OnButtonOK();
    });
    single->onClick.Subscribe([owner] {
        if (ActionSheetUI* ui = owner.Get()) ui->OnButtonOK2();
    });
    panel.buttonNo = no;
    panel.buttonYes = yes;
    panel.buttonYes2 = single;
}
}  // namespace

void ActionSheetTemplate::Register() { Templates::Register(Name, Build); }

void ActionSheetTemplate::Build(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    Canvas* canvas = root.AddComponent<Canvas>();
    canvas->SetSortingOrder(PanelSortingOrder);
    root.AddComponent<CanvasScaler>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});

    // The backdrop dims the screen and takes every touch the panel's buttons do not.
    RectTransform* backdrop = Stretched("Backdrop", rect);
    backdrop->GetGameObject().AddComponent<Image>()->SetColor(Backdrop);

    ActionSheetUI* panel = root.AddComponent<ActionSheetUI>();
    BuildSheet(*panel, rect);
    BuildDialog(*panel, rect);
}
