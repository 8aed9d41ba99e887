/*
 * Builds a full-screen panel with two alternative contents over a dimming backdrop: a column of
 * choice buttons at the bottom and a question dialog with a title, a message and answer buttons.
 * Register files Build under the template's name. Build creates the canvas, the backdrop and the
 * ActionSheetUI, then BuildSheet and BuildDialog add their parts, store them in that component's
 * fields and route each button's click to one of its methods. Labels are created empty.
 */
#include "src/ui/kit/panels/ActionSheetTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/ThemeSprites.h"
#include "src/ui/kit/UiBuild.h"
#include "src/ui/kit/panels/ActionSheetUI.h"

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

// A rounded button with its label, padded so a long translation never touches the rounded edge.
Button* RoundedButton(const std::string& name, Transform& parent, Corner corner, Color face, const LabelStyle& ink)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    Image* image = UiBuild::AddRounded(*rect, face, corner, {.raycast = true});
    Button* button = rect->GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(image);
    UiBuild::AddLabel(*UiBuild::Stretched("Text", *rect, {.left = 24.0f, .right = 24.0f}), "", ink);
    // Only a starting size: the sheet's column sets the width and keeps this height, while the
    // dialog replaces both when it places the button.
    rect->SetSizeDelta({0.0f, SheetButtonHeightUnits});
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
    // Room for every button at 150 + 20 = 170 units each. One spacing more is counted than there
    // are gaps, which leaves 20 units over at the top.
    const float height = ActionSheetTemplate::SheetButtonCount * (SheetButtonHeightUnits + SheetSpacingUnits);
    // The anchors span the parent's width, so the delta is a difference: -80 leaves a margin of 40
    // on either side.
    sheet->SetSizeDelta({-2.0f * SheetMarginUnits, height});
    sheet->SetAnchoredPosition({0.0f, SheetMarginUnits});
    auto* column = sheet->GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(SheetSpacingUnits);
    // Buttons gather at the lower edge, so a sheet showing only a few of them still sits at the
    // bottom of the screen.
    column->SetChildAlignment(TextAnchor::LowerCenter);
    column->SetChildControlWidth(true);
    // The column leaves heights alone, so the 150 units set by RoundedButton stand.
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);

    for (int i = 0; i < ActionSheetTemplate::SheetButtonCount; ++i) {
        // Button 0 carries the last choice (cancel on every sheet): it reads quieter.
        const bool last = i == 0;
        const LabelStyle ink = last ? LabelStyle{.fontSize = Theme::HeadingSize, .color = Theme::SoftInk}
                                    : LabelStyle{.fontSize = Theme::HeadingSize, .color = Theme::Accent,
                                                 .fontStyle = FontStyle::Bold};
        Button* button = RoundedButton("SheetButton" + std::to_string(i), *sheet, Corner::Card, Theme::Surface, ink);
        button->GetGameObject().AddComponent<ActionSheetButton>();
        // The click handler holds a handle and looks the panel up at each click, so a click that
        // comes after the panel is gone does nothing.
        Handle<ActionSheetUI> owner(&panel);
        button->onClick.Subscribe([owner, i] {
            if (ActionSheetUI* ui = owner.Get()) ui->OnButtonClick(i);
        });
        // A button's place in this list equals the i its handler reports to OnButtonClick, so the
        // order of creation must not change.
        panel.buttons.emplace_back(button);
    }
}

void BuildDialog(ActionSheetUI& panel, Transform& root)
{
    RectTransform* dialog = RectTransform::Create("QuestionPanel", &root);
    dialog->SetSizeDelta({DialogWidthUnits, DialogHeightUnits});
    UiBuild::AddRounded(*dialog, Theme::Surface, Corner::Card, {.raycast = true});
    panel.questionPanel = &dialog->GetGameObject();

    // The title and the message share a column above the buttons; a dialog
    // without a title hides it, and the message takes its room.
    RectTransform* texts = UiBuild::Stretched("Texts", *dialog,
                                              {.left = DialogPaddingUnits,
                                               .bottom = DialogPaddingUnits + DialogButtonHeightUnits + 24.0f,
                                               .right = DialogPaddingUnits, .top = DialogPaddingUnits});
    auto* column = texts->GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(10.0f);
    column->SetChildControlWidth(true);
    // Heights come from the LayoutElements added below, not from the rectangles themselves.
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);

    Text* title = UiBuild::AddLabel(*UiBuild::Stretched("Title", *texts), "",
                                    {.fontSize = Theme::TitleSize, .color = Theme::Ink, .fontStyle = FontStyle::Bold});
    auto* titleSize = title->GetGameObject().AddComponent<LayoutElement>();
    // The title is fixed at 90 units and does not grow. The column is 640 - 56 - 210 = 374 units
    // high, so with a title and the spacing of 10 the message gets 274, and without a title all
    // 374.
    titleSize->SetMinHeight(TitleHeightUnits);
    titleSize->SetPreferredHeight(TitleHeightUnits);
    titleSize->SetFlexibleHeight(0.0f);
    panel.questionTitle = title;

    Text* message =
        UiBuild::AddLabel(*UiBuild::Stretched("Message", *texts), "", {.fontSize = Theme::BodySize, .color = Theme::SoftInk});
    auto* messageSize = message->GetGameObject().AddComponent<LayoutElement>();
    messageSize->SetMinHeight(0.0f);
    // The message asks for no height of its own and takes whatever is left through its flexible
    // share, so its length does not push the title or the column about.
    messageSize->SetPreferredHeight(0.0f);
    messageSize->SetFlexibleHeight(1.0f);
    message->SetLineSpacing(1.1f);
    panel.questionMessage = message;

    // The side margins and the gap between the two buttons are all 56 * 0.75 = 42 units, so each
    // button is (900 - 126) / 2 = 387 wide.
    const float buttonWidth = (DialogWidthUnits - 3.0f * DialogPaddingUnits * 0.75f) / 2.0f;
    // Anchors the button to the middle of the dialog's lower edge, so x is the distance of its
    // centre from the dialog's centre line.
    auto place = [&](Button* button, float x, float width) {
        RectTransform& rect = EnsureRectTransform(button->GetGameObject());
        rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect.SetPivot({0.5f, 0.0f});
        rect.SetSizeDelta({width, DialogButtonHeightUnits});
        rect.SetAnchoredPosition({x, DialogPaddingUnits * 0.75f});
    };
    // Half a button plus half the gap: (387 + 42) / 2 = 214.5 to either side of the centre.
    const float offset = (buttonWidth + DialogPaddingUnits * 0.75f) / 2.0f;
    const LabelStyle quiet{.fontSize = Theme::HeadingSize, .color = Theme::Ink};
    const LabelStyle onAccent{.fontSize = Theme::HeadingSize, .color = Theme::OnAccent, .fontStyle = FontStyle::Bold};
    Button* no = RoundedButton("ButtonNo", *dialog, Corner::Control, Theme::QuietFill, quiet);
    place(no, -offset, buttonWidth);
    Button* yes = RoundedButton("ButtonYes", *dialog, Corner::Control, Theme::Accent, onAccent);
    place(yes, offset, buttonWidth);
    Button* single = RoundedButton("ButtonYes2", *dialog, Corner::Control, Theme::Accent, onAccent);
    // 900 - 84 = 816 units wide, the same outer edges as the pair. It lies over both of them, so
    // it is an alternative to the pair and not a third button beside it.
    place(single, 0.0f, DialogWidthUnits - 1.5f * DialogPaddingUnits);

    const Handle<ActionSheetUI> owner(&panel);
    no->onClick.Subscribe([owner] {
        if (ActionSheetUI* ui = owner.Get()) ui->OnButtonCancel();
    });
    yes->onClick.Subscribe([owner] {
        if (ActionSheetUI* ui = owner.Get()) ui->OnButtonOK();
    });
    // The single button has a handler of its own, so the panel can tell its click from that of the
    // yes button in the pair.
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
    UiBuild::AddImage(*UiBuild::Stretched("Backdrop", rect), nullptr, Theme::Scrim, {.raycast = true});

    // The component has to exist before the two builders run, since they fill its fields and take
    // handles to it. Both also follow the backdrop, so that their children come later in the
    // hierarchy and lie above it.
    ActionSheetUI* panel = root.AddComponent<ActionSheetUI>();
    BuildSheet(*panel, rect);
    BuildDialog(*panel, rect);
}
