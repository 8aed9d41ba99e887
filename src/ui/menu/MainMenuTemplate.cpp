#include "src/ui/menu/MainMenuTemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/ui/BigPreview.h"
#include "src/ui/ImagePreview.h"
#include "src/ui/LibraryTabButton.h"
#include "src/ui/LoadingBar.h"
#include "src/ui/MenuLook.h"
#include "src/ui/TouchArea.h"
#include "src/ui/PictureRowTemplates.h"
#include "src/ui/SettingsWindow.h"
#include "src/ui/SettingsWindowTemplate.h"
#include "src/ui/WorkDrawing.h"
#include "src/ui/kit/UIShaker.h"
#include "src/ui/menu/MainMenu.h"
#include "src/ui/menu/NewLibraryWindow.h"
#include "src/ui/menu/NewMyWorksWindow.h"

namespace {
constexpr float HeaderHeight = 320.0f;
constexpr float TabBarHeight = 200.0f;
constexpr float CardMargin = 20.0f;
constexpr float CardHeight = 280.0f;
constexpr float TodayTileSide = 220.0f;
constexpr float PreviewTopInset = 90.0f;
constexpr float ContentWidth = 1040.0f;
const Color ShadowColor{0.10f, 0.12f, 0.25f, 0.07f};

using Handler = void (MainMenu::*)();

Button* AddButton(GameObject& object, Graphic* target, MainMenu& menu, Handler handler)
{
    Button* button = object.AddComponent<Button>();
    button->SetTargetGraphic(target);
    Handle<MainMenu> self = &menu;
    button->onClick.Subscribe([self, handler] {
        if (MainMenu* m = self.Get()) (m->*handler)();
    });
    return button;
}

void BuildDailyCard(RectTransform& header, MainMenu& menu)
{
    RectTransform* shadow = MenuLook::Stretched("CardShadow", header, {CardMargin, HeaderHeight - CardMargin - CardHeight - 8.0f},
                                                {CardMargin, CardMargin - 4.0f});
    MenuLook::AddRounded(shadow->GetGameObject(), ShadowColor);
    RectTransform* card = MenuLook::Stretched("DailyCard", header, {CardMargin, HeaderHeight - CardMargin - CardHeight},
                                              {CardMargin, CardMargin});
    MenuLook::AddRounded(card->GetGameObject(), MenuLook::Surface);

    // The today tile: the picture of the day once it has been fetched.
    RectTransform* tileHolder = MenuLook::Placed("TodayArt", *card, {0.0f, 0.5f}, {0.0f, 0.5f}, {30.0f, 0.0f},
                                                 {TodayTileSide, TodayTileSide});
    RectTransform* tile = MenuLook::Stretched("Tile", *tileHolder);
    ImagePreview* today = PictureRowTemplates::BuildPictureTile(*tile, true);
    // Over the card, under the picture: what the tile shows until the day's picture is fetched.
    RectTransform* placeholderBack = MenuLook::Stretched("Placeholder", *tile, {10.0f, 10.0f}, {10.0f, 10.0f});
    placeholderBack->SetSiblingIndex(2);
    MenuLook::AddRounded(placeholderBack->GetGameObject(), MenuLook::AccentSoft);
    RectTransform* placeholderIcon = MenuLook::Stretched("Icon", *placeholderBack, {50.0f, 50.0f}, {50.0f, 50.0f});
    MenuLook::AddIcon(placeholderIcon->GetGameObject(), MenuLook::Icon::Calendar, MenuLook::Accent);
    UIShaker* shaker = tileHolder->GetGameObject().AddComponent<UIShaker>();
    shaker->shake_intensity = 0.05f;
    shaker->SetEnabled(false);
    menu.todayArt = today;
    menu.m_todayPlaceholder = &placeholderBack->GetGameObject();

    const float left = 30.0f + TodayTileSide + 40.0f;
    RectTransform* title = MenuLook::Placed("Title", *card, {0.0f, 1.0f}, {0.0f, 1.0f}, {left, -44.0f}, {420.0f, 64.0f});
    MenuLook::AddLabel(title->GetGameObject(), "Daily Puzzle", 50, MenuLook::Ink, TextAnchor::MiddleLeft, true, false);
    RectTransform* countdown = MenuLook::Placed("Countdown", *card, {0.0f, 1.0f}, {0.0f, 1.0f}, {left, -116.0f},
                                                {460.0f, 52.0f});
    menu.rolloverTimeText =
        MenuLook::AddLabel(countdown->GetGameObject(), "", 36, MenuLook::SoftInk, TextAnchor::MiddleLeft, false, false);
    RectTransform* bestCaption = MenuLook::Placed("BestCaption", *card, {0.0f, 1.0f}, {0.0f, 1.0f}, {left, -180.0f},
                                                  {180.0f, 52.0f});
    MenuLook::AddLabel(bestCaption->GetGameObject(), "Best time", 36, MenuLook::SoftInk, TextAnchor::MiddleLeft, false, false);
    RectTransform* best = MenuLook::Placed("BestTime", *card, {0.0f, 1.0f}, {0.0f, 1.0f}, {left + 180.0f, -180.0f},
                                           {200.0f, 52.0f});
    menu.bestTimeText = MenuLook::AddLabel(best->GetGameObject(), "", 40, MenuLook::Ink, TextAnchor::MiddleLeft, true, false);

    RectTransform* play = MenuLook::Placed("Play", *card, {1.0f, 0.5f}, {1.0f, 0.5f}, {-34.0f, 0.0f}, {190.0f, 110.0f});
    Image* face = MenuLook::AddRounded(play->GetGameObject(), MenuLook::Accent, true);
    AddButton(play->GetGameObject(), face, menu, &MainMenu::OpenDailyArt);
    RectTransform* playLabel = MenuLook::Stretched("Text", *play);
    MenuLook::AddLabel(playLabel->GetGameObject(), "Play", 42, Color::white, TextAnchor::MiddleCenter, true, false);
}

// A scrolling grid window: the scroll view on the window's own rectangle,
// the content anchored at its top, the plane that takes taps while it flies.
template <typename Window>
Window* BuildGridWindow(const char* name, RectTransform& tabs, BaseWindow::WindowOpenStyle style)
{
    RectTransform* rect = MenuLook::Stretched(name, tabs);
    rect->GetGameObject().AddComponent<TouchArea>();
    rect->GetGameObject().AddComponent<RectMask2D>();
    Window* window = rect->GetGameObject().AddComponent<Window>();
    window->SetOpenStyle(style);
    RectTransform* content = MenuLook::Placed("Content", *rect, {0.5f, 1.0f}, {0.5f, 1.0f}, {}, {ContentWidth, 20.0f});
    ScrollRect* scroll = rect->GetGameObject().AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Handle<Window> self = window;
    scroll->onValueChanged.Subscribe([self](Vector2 position) {
        if (Window* w = self.Get()) w->OnScrollRectScrolled(position);
    });
    RectTransform* plane = MenuLook::Stretched("BlockPlane", *rect);
    plane->GetGameObject().AddComponent<TouchArea>();
    plane->GetGameObject().SetActive(false);
    window->m_scrollRect = scroll;
    window->m_groupOfPreviewsParent = content;
    window->m_blockPlane = &plane->GetGameObject();
    return window;
}

void BuildNoWorksBlock(RectTransform& window, NewMyWorksWindow& works)
{
    RectTransform* block = MenuLook::Stretched("NoWorks", window);
    RectTransform* icon = MenuLook::Placed("Icon", *block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 220.0f}, {220.0f, 220.0f});
    MenuLook::AddIcon(icon->GetGameObject(), MenuLook::Icon::Gallery, MenuLook::Quiet);
    RectTransform* title = MenuLook::Placed("Title", *block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 80.0f});
    MenuLook::AddLabel(title->GetGameObject(), "no_works_title", 54, MenuLook::Ink, TextAnchor::MiddleCenter, true);
    RectTransform* body = MenuLook::Placed("Body", *block, {0.5f, 0.5f}, {0.5f, 1.0f}, {0.0f, -20.0f}, {820.0f, 200.0f});
    MenuLook::AddLabel(body->GetGameObject(), "no_works_body", 40, MenuLook::SoftInk, TextAnchor::UpperCenter);
    block->GetGameObject().SetActive(false);
    works.m_noWorksBlock = &block->GetGameObject();
}

LibraryTabButton* BuildTabButton(RectTransform& bar, int slot, const char* key, MenuLook::Icon icon, MainMenu& menu,
                                 Handler handler)
{
    const float from = static_cast<float>(slot) / 4.0f;
    RectTransform* rect = MenuLook::Between(key, bar, {from, 0.0f}, {from + 0.25f, 1.0f});
    TouchArea* hit = rect->GetGameObject().AddComponent<TouchArea>();
    Button* button = AddButton(rect->GetGameObject(), hit, menu, handler);
    button->SetTransition(Selectable::Transition::None);
    RectTransform* iconRect = MenuLook::Placed("Icon", *rect, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -34.0f}, {80.0f, 80.0f});
    Image* iconImage = MenuLook::AddIcon(iconRect->GetGameObject(), icon, MenuLook::Quiet);
    RectTransform* labelRect = MenuLook::Placed("Label", *rect, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 36.0f}, {260.0f, 50.0f});
    Text* label = MenuLook::AddLabel(labelRect->GetGameObject(), key, 30, MenuLook::Quiet, TextAnchor::MiddleCenter, true);
    LibraryTabButton* tab = rect->GetGameObject().AddComponent<LibraryTabButton>();
    tab->m_image = iconImage;
    tab->m_text = label;
    tab->m_activeSprite = MenuLook::IconSprite(icon, MenuLook::Accent);
    tab->m_nonactiveSprite = MenuLook::IconSprite(icon, MenuLook::Quiet);
    tab->m_activeColor = MenuLook::Accent;
    tab->m_nonactiveColor = MenuLook::Quiet;
    return tab;
}

BigPreview* BuildBigPreview(RectTransform& root)
{
    RectTransform* rect = MenuLook::Stretched("BigPreview", root, {}, {0.0f, PreviewTopInset});
    BigPreview* preview = rect->GetGameObject().AddComponent<BigPreview>();
    RectTransform* content = MenuLook::Placed("Content", *rect, {0.5f, 1.0f}, {0.5f, 1.0f}, {}, {510.0f, 510.0f});
    RectTransform* shadow = MenuLook::Stretched("Shadow", *content, {0.0f, -14.0f}, {0.0f, 6.0f});
    MenuLook::AddRounded(shadow->GetGameObject(), Color{0.0f, 0.0f, 0.0f, 0.18f});
    RectTransform* card = MenuLook::Stretched("Card", *content);
    MenuLook::AddRounded(card->GetGameObject(), MenuLook::Surface);
    for (const char* name : {"Image", "Filter"}) {
        RectTransform* image = MenuLook::Between(name, *content, {0.07f, 0.07f}, {0.93f, 0.93f});
        RawImage* raw = image->GetGameObject().AddComponent<RawImage>();
        raw->SetRaycastTarget(false);
        if (std::string(name) == "Image") preview->m_image = raw;
        else preview->m_filterImage = raw;
    }
    preview->m_content = content;
    rect->GetGameObject().SetActive(false);
    return preview;
}
}  // namespace

void MainMenuTemplate::Register()
{
    Templates::Register(Name, Build);
    PictureRowTemplates::Register();
    SettingsWindowTemplate::Register();
}

void MainMenuTemplate::Build(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    rect.SetAnchoredPosition({});
    MainMenu* menu = root.AddComponent<MainMenu>();
    menu->SetOpenStyle(BaseWindow::WindowOpenStyle::None);
    menu->grayMaterial = WorkDrawing::NewGreyMaterial();

    // The scene's camera clears the screen to MenuLook::Background: the menu draws no background of its own.
    RectTransform* header = MenuLook::Placed("Header", rect, {0.5f, 1.0f}, {0.5f, 1.0f}, {}, {0.0f, HeaderHeight});
    header->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    header->SetSizeDelta({0.0f, HeaderHeight});
    BuildDailyCard(*header, *menu);

    RectTransform* tabs = MenuLook::Stretched("Tabs", rect, {0.0f, TabBarHeight}, {0.0f, HeaderHeight});
    NewLibraryWindow* library = BuildGridWindow<NewLibraryWindow>("LibraryTab", *tabs, BaseWindow::WindowOpenStyle::FromLeft);
    library->m_groupOfPreviewsPrefab = PictureRowTemplates::LibraryRow;
    NewMyWorksWindow* works = BuildGridWindow<NewMyWorksWindow>("MyWorksTab", *tabs, BaseWindow::WindowOpenStyle::FromRight);
    works->m_groupOfMyWorksPrefab = PictureRowTemplates::MyWorksRow;
    BuildNoWorksBlock(works->GetRectTransform() ? *works->GetRectTransform() : *tabs, *works);
    works->GetGameObject().SetActive(false);
    GameObject* settingsObject = Templates::Instantiate(SettingsWindowTemplate::Name, tabs);
    SettingsWindow* settings = settingsObject ? settingsObject->GetComponent<SettingsWindow>() : nullptr;
    if (settingsObject) settingsObject->SetActive(false);

    RectTransform* plane = MenuLook::Stretched("BlockPlane", *tabs);
    Image* planeImage = plane->GetGameObject().AddComponent<Image>();
    planeImage->SetColor(MenuLook::Background);
    MenuLook::AddSpinner(*plane, 110.0f, MenuLook::Accent);

    RectTransform* bar = MenuLook::Placed("TabBar", rect, {0.5f, 0.0f}, {0.5f, 0.0f}, {}, {0.0f, TabBarHeight});
    bar->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    bar->SetPivot({0.5f, 0.0f});
    bar->SetSizeDelta({0.0f, TabBarHeight});
    bar->SetAnchoredPosition({});
    Image* barImage = bar->GetGameObject().AddComponent<Image>();
    barImage->SetColor(MenuLook::Surface);
    RectTransform* hairline = MenuLook::Placed("Hairline", *bar, {0.5f, 1.0f}, {0.5f, 1.0f}, {}, {0.0f, 2.0f});
    hairline->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    hairline->SetSizeDelta({0.0f, 2.0f});
    Image* line = hairline->GetGameObject().AddComponent<Image>();
    line->SetColor(MenuLook::Hairline);
    line->SetRaycastTarget(false);

    menu->m_libraryTab = BuildTabButton(*bar, 0, "tab_library", MenuLook::Icon::Library, *menu, &MainMenu::LibraryButtonClick);
    menu->m_myWorksTab = BuildTabButton(*bar, 1, "tab_my_works", MenuLook::Icon::MyWorks, *menu, &MainMenu::MyWorkButtonClick);
    menu->m_photosTab = BuildTabButton(*bar, 2, "tab_photos", MenuLook::Icon::Photos, *menu, &MainMenu::CreateButtonClick);
    menu->m_settingsTab = BuildTabButton(*bar, 3, "tab_settings", MenuLook::Icon::Settings, *menu, &MainMenu::QuestionButtonClick);

    BigPreview* preview = BuildBigPreview(rect);
    library->m_bigPreview = preview;
    works->m_bigPreview = preview;

    menu->m_newLibraryWindow = library;
    menu->m_myWorksWindow = works;
    menu->m_settingsWindow = settings;
    menu->m_blockPlane = &plane->GetGameObject();
}
