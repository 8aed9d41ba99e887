/*
 * Builds the help window's object tree in code and registers it together with the two row
 * templates it uses. Build lays out the frame, a clear swipe area and a scrolling column, puts a
 * hidden model paragraph and the logo into that column, and finally hands these parts to the
 * HelpWindow component. The row builders give their labels no text.
 */
#include "src/ui/HelpWindowTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/ui/HelpWindow.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/WindowFrame.h"
#include "src/ui/kit/SwipeReceiver.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"

namespace {
constexpr float SideUnits = 60.0f;
constexpr float GapUnits = 36.0f;
constexpr float LogoUnits = 220.0f;

// Pivots the row at its top centre and lets long text run on below the rect instead of being cut
// at its height.
Text* Label(GameObject& root, const LabelStyle& style)
{
    RectTransform& rect = EnsureRectTransform(root);
    rect.SetPivot({0.5f, 1.0f});
    Text* text = UiBuild::AddLabel(rect, "", style);
    text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    return text;
}

void BuildParagraph(GameObject& root) { Label(root, {.color = Theme::Ink, .alignment = TextAnchor::UpperLeft}); }

// The address itself is the row: tapping it opens the page.
void BuildLink(GameObject& root)
{
    Text* text = Label(root, {.color = Theme::Accent, .alignment = TextAnchor::UpperLeft});
    // The row has no image behind it, so the text itself must catch the tap for the button.
    text->SetRaycastTarget(true);
    Button* button = root.AddComponent<Button>();
    button->SetTargetGraphic(text);
}
}  // namespace

// Build instantiates ParagraphName by name, so the row templates have to be registered by the time
// a help window is made.
void HelpWindowTemplate::Register()
{
    Templates::Register(HelpWindow::TemplateName, Build);
    Templates::Register(ParagraphName, BuildParagraph);
    Templates::Register(LinkName, BuildLink);
}

void HelpWindowTemplate::Build(GameObject& root)
{
    HelpWindow* window = root.AddComponent<HelpWindow>();
    window->SetOpenStyle(BaseWindow::WindowOpenStyle::FromRight);
    // The close callback keeps a handle and looks the window up at each click, so a click that
    // comes after the window is gone does nothing.
    const Handle<HelpWindow> self = window;
    RectTransform* body = WindowFrame::Build(root, "help_title", [self] {
        if (HelpWindow* live = self.Get()) live->CloseButtonClick();
    });
    // Cuts off the part of the column that is scrolled outside the body.
    body->GetGameObject().AddComponent<RectMask2D>();
    UiBuild::AddImage(*body, nullptr, Color::clear, {.raycast = true});

    // Up and down scrolls; a sideways swipe to the right closes. The clear
    // area under the column takes the drags over the whole view, however
    // short the text.
    RectTransform* swipeArea = UiBuild::Stretched("SwipeArea", *body);
    UiBuild::AddImage(*swipeArea, nullptr, Color::clear, {.raycast = true});
    SwipeReceiver* swipe = swipeArea->GetGameObject().AddComponent<SwipeReceiver>();

    // Anchored along the body's top edge with its pivot there too, the column is as wide as the
    // body and grows downwards as rows are added.
    RectTransform* content = UiBuild::Between("Content", *body, {0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({});
    auto* column = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->SetPadding({static_cast<int>(SideUnits), static_cast<int>(SideUnits), static_cast<int>(GapUnits),
                        static_cast<int>(GapUnits)});
    column->SetSpacing(GapUnits);
    column->SetChildAlignment(TextAnchor::UpperCenter);
    // The column sets the size of its rows: full width, and the height each one prefers, with no
    // spare height shared out between them.
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    // Keeps the content as tall as its rows, gaps and padding together, so the scroll range
    // follows rows added later.
    content->GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);

    auto* scroll = body->GetGameObject().AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);

    // The paragraph every paragraph copies; it shows nothing itself.
    GameObject* model = Templates::Instantiate(ParagraphName, content);
    model->SetActive(false);

    RectTransform* logo = UiBuild::Placed("Logo", *content, {.size = {LogoUnits, LogoUnits}});
    Image* logoImage = UiBuild::AddIcon(*logo, MenuIcons::IconSprite(MenuIcons::Icon::Library, Theme::Accent));
    // The column stretches the logo to the full row width, so without this the icon would be drawn
    // too wide.
    logoImage->SetPreserveAspect(true);
    // The column controls heights, so the logo has to state its 220 units as a preferred height;
    // the size it was placed with is not enough.
    auto* logoSize = logo->GetGameObject().AddComponent<LayoutElement>();
    logoSize->SetPreferredHeight(LogoUnits);

    window->SetParts({.scrollRect = scroll,
                      .helpText = model->GetComponent<Text>(),
                      .paragraphTemplate = ParagraphName,
                      .linkTemplate = LinkName,
                      .logo = &logo->GetGameObject(),
                      .swipeReceiver = swipe});
}
