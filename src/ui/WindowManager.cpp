/*
 * Opens, stacks and closes the game's windows. The typed Open methods go through OpenFromTemplate,
 * which reuses a cached window or has MakeFromTemplate load one, and Push then puts it on
 * m_openedWindows and opens it. The last live entry of that list is the top window, which decides
 * on the banner and answers the back key. Entries are handles and windows can be destroyed at any
 * time, so readers skip dead entries, and Push and CloseThrough clear them out.
 */
#include "src/ui/WindowManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/core/PrefabLoader.h"
#include "src/services/ActionSheetPanel.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/services/AdsWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/ui/DailyArtWindow.h"
#include "src/ui/HelpWindow.h"
#include "src/ui/SettingsWindow.h"
#include "src/ui/ShareWindow.h"
#include "src/ui/TutorialWindow.h"
#include "src/ui/kit/Popup.h"

#include <algorithm>
#include <string_view>

namespace {
constexpr const char* DailyArtTemplate = "daily_art";
constexpr const char* ShareTemplate = "share_window";
constexpr const char* SettingsTemplate = "settings_window";
constexpr const char* HelpTemplate = "help_window";

// Only logs: the caller goes on to open the window either way. A class missing from this list
// causes a warning on every opening.
void WarnNotBuilt(const char* windowClass, const std::string& source)
{
    // Windows the game has now open as themselves.
    for (const char* built : {"NewWorkbook", "NewWorkbook3D", "MainMenu", "SettingsWindow", "DailyArtWindow", "ShareWindow",
                              "FilterWindow", "TutorialWindow", "HelpWindow", "LeaderboardWindow", "CreationWindow"})
        if (std::string_view(windowClass) == built) return;
    Log::Warning(std::string("ui: ") + windowClass + " is not part of the game yet; \"" + source +
                 "\" opens as a plain window and its caller gets none");
}
}  // namespace

void WindowManager::Awake()
{
    s_instance = this;
}

Transform* WindowManager::UiParent() const
{
    // Without a parent set, windows go under the manager's own transform.
    if (Transform* parent = m_uiParent.Get()) return parent;
    return &GetTransform();
}

BaseWindow* WindowManager::Top() const
{
    // Searches from the newest entry back and passes over destroyed windows, so the result can be
    // null even when the list isn't empty.
    for (auto it = m_openedWindows.rbegin(); it != m_openedWindows.rend(); ++it)
        if (BaseWindow* window = it->Get()) return window;
    return nullptr;
}

void WindowManager::DropDeadEntries()
{
    std::erase_if(m_openedWindows, [](const Handle<BaseWindow>& entry) { return !entry.IsAlive(); });
}

int WindowManager::OpenedWindowsCount() const
{
    return static_cast<int>(
        std::count_if(m_openedWindows.begin(), m_openedWindows.end(), [](const auto& entry) { return entry.IsAlive(); }));
}

bool WindowManager::BannerEnabled() const
{
    const BaseWindow* top = Top();
    // With no window open the answer is false.
    return top && top->EnableBanner();
}

void WindowManager::NotifyOpenedWindowsCountChanged()
{
    if (AdsWrapper* ads = AdsWrapper::Instance()) ads->OpenedWindowsCountChangedHandler();
}

void WindowManager::Push(BaseWindow& window, bool drawOnTop)
{
    DropDeadEntries();
    // Stacked before the ads wrapper is told, so the count and BannerEnabled already reflect the
    // new window when it asks.
    m_openedWindows.emplace_back(&window);
    if (drawOnTop) window.GetTransform().SetAsLastSibling();
    NotifyOpenedWindowsCountChanged();
    // The canvas set through SetCanvas wins; otherwise one is looked up from the manager's object.
    // The window receives it before Open runs.
    Canvas* canvas = m_canvas.Get();
    if (!canvas) canvas = Canvas::FindFor(GetGameObject());
    window.InitCanvas(canvas, true);
    window.Open();
}

// Opens a window that already stands under the UI root, found by its child name. The search is
// repeated only when the cached handle is empty or dead.
BaseWindow* WindowManager::OpenResident(const std::string& childName, Handle<BaseWindow>& cache, const char* windowClass)
{
    BaseWindow* window = cache.Get();
    if (!window) {
        Transform* child = UiParent()->Find(childName);
        window = child ? child->GetGameObject().GetComponent<BaseWindow>() : nullptr;
        if (!window) {
            Log::Error("ui: the UI root has no window \"" + childName + "\"; nothing is opened");
            return nullptr;
        }
        cache = window;
    }
    WarnNotBuilt(windowClass, childName);
    // A resident window keeps its place among its siblings, unlike one made from a template, which
    // is brought to the front.
    Push(*window, false);
    return window;
}

BaseWindow* WindowManager::MakeFromTemplate(const std::string& templateName)
{
    PrefabLoader* loader = PrefabLoader::instance.Get();
    if (!loader) {
        Log::Error("ui: no window template loader; \"" + templateName + "\" is not opened");
        return nullptr;
    }
    // A missing template is logged as information, not as an error; callers must be ready for
    // null.
    if (!loader->Has(templateName)) {
        Log::Info("ui: the game has no window template \"" + templateName + "\"; no window is opened");
        return nullptr;
    }
    BaseWindow* window = loader->Load<BaseWindow>(templateName, UiParent());
    if (!window) return nullptr;   // the loader has said why
    // Cover the whole UI root, whatever the template was laid out against.
    Transform& transform = window->GetTransform();
    // Width and height scale go back to 1, while the template's own depth scale is kept.
    const Vector3 scale = transform.GetLocalScale();
    transform.SetLocalScale({1.0f, 1.0f, scale.z});
    if (RectTransform* rect = window->GetRectTransform()) {
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetAnchoredPosition({});
        rect->SetSizeDelta({});
    }
    // The 3D model is hidden while the share window is open over it.
    if (templateName == ShareTemplate) {
        // Subscribed when the window is made, not when it is opened, so reopening the cached
        // window doesn't add a second pair of handlers. ShowGameScene is tested when the event
        // fires, so it may be set later.
        window->OnOpen.Subscribe([] {
            if (ShowGameScene) ShowGameScene(false);
        });
        window->OnClose.Subscribe([] {
            if (ShowGameScene) ShowGameScene(true);
        });
    }
    return window;
}

BaseWindow* WindowManager::OpenFromTemplate(const std::string& templateName, Handle<BaseWindow>& cache,
                                            const char* windowClass)
{
    // A closed window that is still alive is opened again as the same object; a destroyed one
    // gives null here and is loaded anew.
    BaseWindow* window = cache.Get();
    if (!window) {
        window = MakeFromTemplate(templateName);
        if (!window) return nullptr;
        cache = window;
    }
    WarnNotBuilt(windowClass, templateName);
    Push(*window, true);
    return window;
}

void WindowManager::SetCanvas(Canvas* canvas) { m_canvas = canvas; }

DailyArtWindow* WindowManager::OpenDailyArtWindow()
{
    // The cast gives null when nothing was opened, and also when the template's window is of
    // another class, though that window is then already open.
    return dynamic_cast<DailyArtWindow*>(OpenFromTemplate(DailyArtTemplate, m_dailyArtWindow, "DailyArtWindow"));
}

TutorialWindow* WindowManager::OpenTutorial()
{
    return dynamic_cast<TutorialWindow*>(OpenFromTemplate(TutorialWindow::TemplateName, m_tutorialWindow, "TutorialWindow"));
}

TutorialWindow* WindowManager::OpenTutorial3D()
{
    // The same template as OpenTutorial but a separate cache, so the two calls keep separate
    // window objects.
    return dynamic_cast<TutorialWindow*>(OpenFromTemplate(TutorialWindow::TemplateName, m_tutorialWindow3D, "TutorialWindow"));
}

ShareWindow* WindowManager::OpenShareWindow()
{
    BaseWindow* window = OpenFromTemplate(ShareTemplate, m_shareWindow, "ShareWindow");
    // Counts each successful opening, including reopening the cached window, and leaves out failed
    // ones.
    if (window)
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->ShareWindowOpened();
    return dynamic_cast<ShareWindow*>(window);
}

SettingsWindow* WindowManager::OpenSettingsWindow()
{
    BaseWindow* window = OpenFromTemplate(SettingsTemplate, m_settingsWindow, "SettingsWindow");
    if (window)
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SettingsWindowOpened();
    return dynamic_cast<SettingsWindow*>(window);
}

HelpWindow* WindowManager::OpenHelpWindow()
{
    BaseWindow* window = OpenFromTemplate(HelpTemplate, m_helpWindow, "HelpWindow");
    if (window)
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->HelpWindowOpened();
    return dynamic_cast<HelpWindow*>(window);
}

void WindowManager::CloseMe(BaseWindow* window) { CloseThrough(window, false, BaseWindow::WindowOpenStyle::None); }

void WindowManager::CloseMe(BaseWindow* window, BaseWindow::WindowOpenStyle style) { CloseThrough(window, true, style); }

// Both CloseMe overloads end here. The flag chooses between the two Close overloads, so a call
// without a style uses the window's plain Close and not the None style.
void WindowManager::CloseThrough(BaseWindow* window, bool withStyle, BaseWindow::WindowOpenStyle style)
{
    if (!window) return;
    const bool agreed = withStyle ? window->Close(style) : window->Close();
    // A window may refuse to close; it then stays on the stack and nobody is notified.
    if (!agreed) return;
    // After Close the pointer is only compared, not followed, because the close handlers may have
    // destroyed the window.
    const auto entry = std::find_if(m_openedWindows.begin(), m_openedWindows.end(),
                                    [window](const Handle<BaseWindow>& e) { return e.Get() == window; });
    if (entry != m_openedWindows.end()) m_openedWindows.erase(entry);
    DropDeadEntries();   // a window destroyed by its own close handlers goes all the same
    // Sent after the entries are gone, so the ads wrapper sees the new count. The window now on
    // top then reports itself as the active screen.
    NotifyOpenedWindowsCountChanged();
    if (BaseWindow* top = Top()) top->SendActiveScreenEvent();
}

void WindowManager::Update()
{
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // What floats over the windows answers the back key first, and alone: a
    // question or sheet left on screen while the window beneath went away
    // would still act on it when answered later.
    if (ActionSheetPanel* panel = ActionSheetWrapper::actionSheet.Get(); panel && panel->OnBackKey()) return;
    if (Popup::CloseLatestShown()) return;
    // Goes through CloseMe like a button would, so the window can still refuse.
    if (BaseWindow* top = Top()) CloseMe(top);
}
