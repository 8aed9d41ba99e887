/*
 * Builds the library scene's menu in code, from the header card down to the enlarged preview, and
 * wires its buttons. Build adds the MainMenu component first, because each button needs it as a
 * target, and gathers pointers to the objects it makes in one MainMenu::Parts. The grid windows
 * share one preview, so they receive their own parts only after it has been made; the menu gets
 * its set as the very last step. Creation order matters throughout: siblings made later lie over
 * earlier ones.
 */
#include "src/ui/menu/MainMenuTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/photo/windows/MyPhotosRowTemplate.h"
#include "src/photo/windows/MyPhotosWindow.h"
#include "src/ui/BigPreview.h"
#include "src/ui/ImagePreview.h"
#include "src/ui/LibraryTabButton.h"
#include "src/ui/LoadingBar.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/PictureRowTemplates.h"
#include "src/ui/SettingsWindow.h"
#include "src/ui/SettingsWindowTemplate.h"
#include "src/ui/TouchArea.h"
#include "src/ui/WorkDrawing.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/ThemeSprites.h"
#include "src/ui/kit/UIShaker.h"
#include "src/ui/kit/UiBuild.h"
#include "src/ui/localisation/TranslatedLabel.h"
#include "src/ui/menu/MainMenu.h"
#include "src/ui/menu/NewLibraryWindow.h"
#include "src/ui/menu/NewMyWorksWindow.h"

#include <string>

namespace {
// The card fills the header exactly: a margin of 20, the card's 280 and another margin of 20 make
// 320. Change one of the three heights and the others have to follow.
constexpr float HeaderHeight = 320.0f;
constexpr float TabBarHeight = 200.0f;
constexpr float CardMargin = 20.0f;
constexpr float CardHeight = 280.0f;
constexpr float TodayTileSide = 220.0f;
constexpr float PreviewTopInset = 90.0f;
constexpr float ContentWidth = 1040.0f;

// The daily card's texts hang from its top-left corner, right of the today tile.
constexpr Placement CardText{.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f}};

using Handler = void (MainMenu::*)();

// Turns an object into a button that calls a member function of the menu. The target graphic is
// what the button answers to, so callers pass one that takes touches.
Button* AddButton(GameObject& object, Graphic* target, MainMenu& menu, Handler handler)
{
    Button* button = object.AddComponent<Button>();
    button->SetTargetGraphic(target);
    // The click holds a handle, not the reference, so a press that arrives after the menu is gone
    // does nothing.
    Handle<MainMenu> self = &menu;
    button->onClick.Subscribe([self, handler] {
        if (MainMenu* m = self.Get()) (m->*handler)();
    });
    return button;
}

// Copies the shared placement and fills in position and size. With anchor and pivot both at the
// top-left corner, x grows to the right and a negative y goes down: {290, -44} starts 44 units
// below the card's top.
RectTransform* CardTextAt(const char* name, RectTransform& card, Vector2 position, Vector2 size)
{
    Placement placement = CardText;
    placement.position = position;
    placement.size = size;
    return UiBuild::Placed(name, card, placement);
}

// Fills four of the menu's parts: the today tile, its placeholder, the countdown text and the best
// time text. The header must be HeaderHeight tall, or the insets below give the card another
// height.
void BuildDailyCard(RectTransform& header, MainMenu& menu, MainMenu::Parts& parts)
{
    // 320 - 20 - 280 = 20, the inset under the card. The shadow image uses a smaller bottom inset,
    // so it reaches below the card by the depth of the shadow.
    constexpr float Bottom = HeaderHeight - CardMargin - CardHeight;
    // The card and its shadow band are one image under the card: one layer to fill, not two.
    RectTransform* shadowed = UiBuild::Stretched("CardShadow", header, {.left = CardMargin,
                                                                        .bottom = Bottom - ThemeSprites::CardShadowUnits,
                                                                        .right = CardMargin, .top = CardMargin});
    UiBuild::AddImage(*shadowed, ThemeSprites::ShadowedCard(), Theme::Surface);
    RectTransform* card = UiBuild::Stretched("DailyCard", header,
                                             {.left = CardMargin, .bottom = Bottom, .right = CardMargin, .top = CardMargin});
    // The card's own face only takes the long press: invisible quads are not drawn.
    UiBuild::AddRounded(*card, Color{1.0f, 1.0f, 1.0f, 0.0f}, Corner::Card);

    // The today tile: the picture of the day once it has been fetched.
    RectTransform* tileHolder = UiBuild::Placed("TodayArt", *card, {.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f},
                                                                    .position = {30.0f, 0.0f},
                                                                    .size = {TodayTileSide, TodayTileSide}});
    RectTransform* tile = UiBuild::Stretched("Tile", *tileHolder);
    ImagePreview* today = PictureRowTemplates::BuildPictureTile(*tile, {.isTodayArt = true});
    // Over the card, under the picture: what the tile shows until the day's picture is fetched.
    RectTransform* placeholderBack = UiBuild::Stretched("Placeholder", *tile, Insets::All(10.0f));
    // Counted from zero, this makes the placeholder the third child of the tile. It depends on the
    // order in which BuildPictureTile adds its children, so a change there needs another number
    // here.
    placeholderBack->SetSiblingIndex(2);
    UiBuild::AddRounded(*placeholderBack, Theme::AccentSoft, Corner::Card);
    RectTransform* placeholderIcon = UiBuild::Stretched("Icon", *placeholderBack, Insets::All(50.0f));
    UiBuild::AddIcon(*placeholderIcon, MenuIcons::IconSprite(MenuIcons::Icon::Calendar, Theme::Accent));
    UIShaker* shaker = tileHolder->GetGameObject().AddComponent<UIShaker>();
    shaker->shake_intensity = 0.05f;
    // The shaker starts switched off; the tile rests until it is enabled.
    shaker->SetEnabled(false);
    parts.todayArt = today;
    parts.todayPlaceholder = &placeholderBack->GetGameObject();

    // 30 of inset, 220 of tile and 40 of space put the texts at 290 from the card's left edge.
    const float left = 30.0f + TodayTileSide + 40.0f;
    const LabelStyle caption{.fontSize = Theme::CaptionSize, .color = Theme::SoftInk, .alignment = TextAnchor::MiddleLeft};
    UiBuild::AddLabel(*CardTextAt("Title", *card, {left, -44.0f}, {420.0f, 64.0f}), "Daily Puzzle",
                      {.fontSize = Theme::HeadingSize, .color = Theme::Ink, .alignment = TextAnchor::MiddleLeft,
                       .fontStyle = FontStyle::Bold});
    // This text and the best time start empty; the menu writes them through its parts.
    parts.rolloverTimeText = UiBuild::AddLabel(*CardTextAt("Countdown", *card, {left, -116.0f}, {460.0f, 52.0f}), "", caption);
    UiBuild::AddLabel(*CardTextAt("BestCaption", *card, {left, -180.0f}, {180.0f, 52.0f}), "Best time", caption);
    // The value starts where the 180 wide caption ends: 290 + 180 = 470.
    parts.bestTimeText = UiBuild::AddLabel(*CardTextAt("BestTime", *card, {left + 180.0f, -180.0f}, {200.0f, 52.0f}), "",
                                           {.fontSize = Theme::CalloutSize, .color = Theme::Ink,
                                            .alignment = TextAnchor::MiddleLeft, .fontStyle = FontStyle::Bold});

    RectTransform* play = UiBuild::Placed("Play", *card, {.anchor = {1.0f, 0.5f}, .pivot = {1.0f, 0.5f},
                                                          .position = {-34.0f, 0.0f}, .size = {190.0f, 110.0f}});
    // The face has to take raycasts, since it is the graphic the Play button is pressed through.
    Image* face = UiBuild::AddRounded(*play, Theme::Accent, Corner::Control, {.raycast = true});
    AddButton(play->GetGameObject(), face, menu, &MainMenu::OpenDailyArt);
    UiBuild::AddLabel(*UiBuild::Stretched("Text", *play), "Play",
                      {.fontSize = Theme::CalloutSize, .color = Theme::OnAccent, .fontStyle = FontStyle::Bold});
}

// A scrolling grid window and what it is handed: the scroll view on the
// window's own rectangle, the content anchored at its top, the plane that
// takes taps while it flies. The row template and the preview come later.
template <typename Window>
struct GridWindow {
    Window* window = nullptr;
    GridParts parts;
};

// Puts the touch area, the mask, the window and the scroll view on one object, with the content
// and the plane as its children. Window must offer SetOpenStyle and OnScrollRectScrolled(Vector2),
// or the template does not compile for it.
template <typename Window>
GridWindow<Window> BuildGridWindow(const char* name, RectTransform& tabs, BaseWindow::WindowOpenStyle style)
{
    GridWindow<Window> made;
    RectTransform* rect = UiBuild::Stretched(name, tabs);
    rect->GetGameObject().AddComponent<TouchArea>();
    // Clips rows that scroll past the window's edge, which would otherwise be drawn over the
    // header and the tab bar.
    rect->GetGameObject().AddComponent<RectMask2D>();
    made.window = rect->GetGameObject().AddComponent<Window>();
    made.window->SetOpenStyle(style);
    // With the pivot at the top, a change of height moves only the lower edge. The height of 20 is
    // just a start: the library window, for one, sets its content's size in Init.
    RectTransform* content = UiBuild::Placed("Content", *rect, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                                .size = {ContentWidth, 20.0f}});
    ScrollRect* scroll = rect->GetGameObject().AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Handle<Window> self = made.window;
    scroll->onValueChanged.Subscribe([self](Vector2 position) {
        if (Window* w = self.Get()) w->OnScrollRectScrolled(position);
    });
    // Made after the content, so it lies over the rows. It is handed on inactive, because an
    // active plane would swallow the taps meant for the tiles.
    RectTransform* plane = UiBuild::Stretched("BlockPlane", *rect);
    plane->GetGameObject().AddComponent<TouchArea>();
    plane->GetGameObject().SetActive(false);
    made.parts.scrollRect = scroll;
    made.parts.rowsParent = content;
    made.parts.blockPlane = &plane->GetGameObject();
    return made;
}

// The block is a child of the window, so it hides along with its tab. It starts inactive, and the
// my works window receives it in SetParts to decide when to show it.
GameObject* BuildNoWorksBlock(RectTransform& window)
{
    RectTransform* block = UiBuild::Stretched("NoWorks", window);
    RectTransform* icon = UiBuild::Placed("Icon", *block, {.position = {0.0f, 220.0f}, .size = {220.0f, 220.0f}});
    UiBuild::AddIcon(*icon, MenuIcons::IconSprite(MenuIcons::Icon::Gallery, Theme::QuietInk));
    RectTransform* title = UiBuild::Placed("Title", *block, {.position = {0.0f, 40.0f}, .size = {900.0f, 80.0f}});
    TranslatedLabel::Add(*title, "no_works_title",
                         {.fontSize = Theme::TitleSize, .color = Theme::Ink, .fontStyle = FontStyle::Bold});
    // The body hangs from its top edge and its text is aligned to the top, so a translation of
    // another length keeps its first line at the same distance from the title.
    RectTransform* body =
        UiBuild::Placed("Body", *block, {.pivot = {0.5f, 1.0f}, .position = {0.0f, -20.0f}, .size = {820.0f, 200.0f}});
    TranslatedLabel::Add(*body, "no_works_body",
                         {.fontSize = Theme::CalloutSize, .color = Theme::SoftInk, .alignment = TextAnchor::UpperCenter});
    block->GetGameObject().SetActive(false);
    return &block->GetGameObject();
}

// The key does double duty: it names the object and it is the label's translation key, so renaming
// one changes the other.
LibraryTabButton* BuildTabButton(RectTransform& bar, int slot, const char* key, MenuIcons::Icon icon, MainMenu& menu,
                                 Handler handler)
{
    // Each slot is a quarter of the bar's width: slot 2 spans 0.5 to 0.75. Slots run from 0 to 3;
    // a fifth tab needs another divisor and another width in the next line.
    const float from = static_cast<float>(slot) / 4.0f;
    RectTransform* rect = UiBuild::Between(key, bar, {from, 0.0f}, {from + 0.25f, 1.0f});
    // The touch area covers the whole quarter, so a tap beside the icon or label still counts.
    TouchArea* hit = rect->GetGameObject().AddComponent<TouchArea>();
    Button* button = AddButton(rect->GetGameObject(), hit, menu, handler);
    // LibraryTabButton swaps sprites and colours itself, so the button's own press effect is
    // turned off.
    button->SetTransition(Selectable::Transition::None);
    RectTransform* iconRect = UiBuild::Placed("Icon", *rect, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                              .position = {0.0f, -34.0f}, .size = {80.0f, 80.0f}});
    Image* iconImage = UiBuild::AddIcon(*iconRect, MenuIcons::IconSprite(icon, Theme::QuietInk));
    RectTransform* labelRect = UiBuild::Placed("Label", *rect, {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f},
                                                                .position = {0.0f, 36.0f}, .size = {260.0f, 50.0f}});
    Text* label = TranslatedLabel::Add(*labelRect, key,
                                       {.fontSize = Theme::FootnoteSize, .color = Theme::QuietInk, .fontStyle = FontStyle::Bold});
    LibraryTabButton* tab = rect->GetGameObject().AddComponent<LibraryTabButton>();
    // The icon and label were built with the same quiet ink as the nonactive set, so a tab looks
    // unselected until it is told otherwise.
    tab->SetParts({.image = iconImage,
                   .activeSprite = MenuIcons::IconSprite(icon, Theme::Accent),
                   .nonactiveSprite = MenuIcons::IconSprite(icon, Theme::QuietInk),
                   .text = label,
                   .activeColor = Theme::Accent,
                   .nonactiveColor = Theme::QuietInk});
    return tab;
}

// The preview starts hidden. Its square content is centred and hangs from the top of an area that
// begins PreviewTopInset below the screen's top edge.
BigPreview* BuildBigPreview(RectTransform& root)
{
    RectTransform* rect = UiBuild::Stretched("BigPreview", root, {.top = PreviewTopInset});
    BigPreview* preview = rect->GetGameObject().AddComponent<BigPreview>();
    RectTransform* content =
        UiBuild::Placed("Content", *rect, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f}, .size = {510.0f, 510.0f}});
    // The negative bottom inset lets the shadow reach 14 units below the card, while its top
    // begins 6 units lower. It is made before the card and so lies under it.
    RectTransform* shadow = UiBuild::Stretched("Shadow", *content, {.bottom = -14.0f, .top = 6.0f});
    UiBuild::AddRounded(*shadow, Theme::LiftShadow, Corner::Card);
    RectTransform* card = UiBuild::Stretched("Card", *content);
    UiBuild::AddRounded(*card, Theme::Surface, Corner::Card);
    BigPreview::Parts parts{.content = content};
    // Both images fill the same middle 86 percent of the card, and the filter, made second, covers
    // the picture.
    for (const char* name : {"Image", "Filter"}) {
        RectTransform* image = UiBuild::Between(name, *content, {0.07f, 0.07f}, {0.93f, 0.93f});
        RawImage* raw = image->GetGameObject().AddComponent<RawImage>();
        raw->SetRaycastTarget(false);
        // The name in the list also picks the part: whatever is not "Image" becomes the filter
        // image. The comparison goes through std::string because comparing two char pointers would
        // compare addresses.
        if (std::string(name) == "Image") parts.image = raw;
        else parts.filterImage = raw;
    }
    preview->SetParts(parts);
    rect->GetGameObject().SetActive(false);
    return preview;
}
}  // namespace

// Build instantiates the settings template and gives the grids the names of the row templates, so
// these have to be registered before a menu is built.
void MainMenuTemplate::Register()
{
    Templates::Register(Name, Build);
    PictureRowTemplates::Register();
    SettingsWindowTemplate::Register();
    MyPhotosRowTemplate::Register();
}

void MainMenuTemplate::Build(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    // Anchors at opposite corners with a zero size delta make the root fill its parent at whatever
    // size it has.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    rect.SetAnchoredPosition({});
    // The component comes before its children because the buttons below are bound to it.
    MainMenu* menu = root.AddComponent<MainMenu>();
    menu->SetOpenStyle(BaseWindow::WindowOpenStyle::None);
    MainMenu::Parts parts;
    parts.grayMaterial = WorkDrawing::NewGreyMaterial();

    // The scene's camera clears the screen to Theme::Background: the menu draws no background of its own.
    RectTransform* header = UiBuild::Between("Header", rect, {0.0f, 1.0f}, {1.0f, 1.0f});
    header->SetPivot({0.5f, 1.0f});
    header->SetSizeDelta({0.0f, HeaderHeight});
    BuildDailyCard(*header, *menu, parts);

    // The insets equal the heights of the header and the tab bar, so the tabs take just the space
    // between them.
    RectTransform* tabs = UiBuild::Stretched("Tabs", rect, {.bottom = TabBarHeight, .top = HeaderHeight});
    // The first tab slides in from the left and the two grids after it from the right. It is also
    // the one tab left active here.
    auto library = BuildGridWindow<NewLibraryWindow>("LibraryTab", *tabs, BaseWindow::WindowOpenStyle::FromLeft);
    auto works = BuildGridWindow<NewMyWorksWindow>("MyWorksTab", *tabs, BaseWindow::WindowOpenStyle::FromRight);
    // Without a rectangle on the window the block goes under the tabs' parent, so there is still
    // something to hand to SetParts.
    GameObject* noWorks = BuildNoWorksBlock(works.window->GetRectTransform() ? *works.window->GetRectTransform() : *tabs);
    works.window->GetGameObject().SetActive(false);
    auto photos = BuildGridWindow<MyPhotosWindow>("PhotosTab", *tabs, BaseWindow::WindowOpenStyle::FromRight);
    photos.window->GetGameObject().SetActive(false);
    GameObject* settingsObject = Templates::Instantiate(SettingsWindowTemplate::Name, tabs);
    // If the template yields no object or the object has no SettingsWindow, the pointer stays null
    // and is passed on as null; the rest of the menu is built all the same.
    SettingsWindow* settings = settingsObject ? settingsObject->GetComponent<SettingsWindow>() : nullptr;
    if (settingsObject) settingsObject->SetActive(false);

    // Made after the four tabs and active from the start, so it covers them and takes their taps.
    // Being a child of the tabs' area, it leaves the header and the tab bar free.
    RectTransform* plane = UiBuild::Stretched("BlockPlane", *tabs);
    UiBuild::AddImage(*plane, nullptr, Theme::Background, {.raycast = true});
    LoadingBar::AddSpinner(*plane, 110.0f, Theme::Accent);

    // The header's arrangement upside down: no anchor height, the pivot at the bottom, and the
    // height from the size delta.
    RectTransform* bar = UiBuild::Between("TabBar", rect, {0.0f, 0.0f}, {1.0f, 0.0f});
    bar->SetPivot({0.5f, 0.0f});
    bar->SetSizeDelta({0.0f, TabBarHeight});
    UiBuild::AddImage(*bar, nullptr, Theme::Surface, {.raycast = true});
    RectTransform* hairline = UiBuild::Between("Hairline", *bar, {0.0f, 1.0f}, {1.0f, 1.0f});
    hairline->SetPivot({0.5f, 1.0f});
    hairline->SetSizeDelta({0.0f, 2.0f});
    UiBuild::AddImage(*hairline, nullptr, Theme::Hairline);

    parts.libraryTab = BuildTabButton(*bar, 0, "tab_library", MenuIcons::Icon::Library, *menu, &MainMenu::LibraryButtonClick);
    parts.myWorksTab = BuildTabButton(*bar, 1, "tab_my_works", MenuIcons::Icon::MyWorks, *menu, &MainMenu::MyWorkButtonClick);
    // The handler names do not match the tabs from here on: CreateButtonClick serves the photos
    // tab and QuestionButtonClick the settings tab.
    parts.photosTab = BuildTabButton(*bar, 2, "tab_photos", MenuIcons::Icon::Photos, *menu, &MainMenu::CreateButtonClick);
    parts.settingsTab =
        BuildTabButton(*bar, 3, "tab_settings", MenuIcons::Icon::Settings, *menu, &MainMenu::QuestionButtonClick);

    // The preview hangs from the root, not from the tabs, and is made last, so it can cover the
    // header and the tab bar too. The three grids share it.
    BigPreview* preview = BuildBigPreview(rect);
    library.parts.rowTemplate = PictureRowTemplates::LibraryRow;
    library.parts.bigPreview = preview;
    library.window->SetParts(library.parts);
    works.parts.rowTemplate = PictureRowTemplates::MyWorksRow;
    works.parts.bigPreview = preview;
    // This window takes one thing more than the other grids: the block for an empty list.
    works.window->SetParts(works.parts, noWorks);

    photos.parts.rowTemplate = MyPhotosRowTemplate::Name;
    photos.parts.bigPreview = preview;
    photos.window->SetParts(photos.parts);

    parts.newLibraryWindow = library.window;
    parts.photosWindow = photos.window;
    parts.myWorksWindow = works.window;
    parts.settingsWindow = settings;
    parts.blockPlane = &plane->GetGameObject();
    // Parts is a plain set of pointers, so it is handed over only when its last field has been
    // filled.
    menu->SetParts(parts);
}
