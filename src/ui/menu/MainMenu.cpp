/*
 * Runs the main menu as a set of tab windows, with m_currentWindow naming the tab that is shown or
 * on its way in. The first Init asks for the catalogue, and OnCatalogue fills the library with it
 * and starts the routine that lifts the block plane. Tab buttons go through SwitchTab, which
 * blocks further switches until the new tab reports through OnStartOpen that it is opening. Beside
 * this, a repeating routine keeps the rollover countdown, the best time and the today tile in step
 * with the puzzle clock.
 */
#include "src/ui/menu/MainMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/core/DateText.h"
#include "src/daily/GetNameScript.h"
#include "src/data/DataManager.h"
#include "src/data/ImagesInfo.h"
#include "src/photo/windows/MyPhotosWindow.h"
#include "src/services/AdsWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/services/BackgroundMusic.h"
#include "src/services/SystemToolsWrapper.h"
#include "src/ui/ImagePreview.h"
#include "src/ui/LibraryTabButton.h"
#include "src/ui/SettingsWindow.h"
#include "src/ui/WindowManager.h"
#include "src/ui/menu/NewLibraryWindow.h"
#include "src/ui/menu/NewMyWorksWindow.h"

#include <chrono>
#include <cstdio>

namespace {
using namespace std::chrono;

constexpr const char* MainMenuChild = "main_menu";   // the resident child WindowManager opens
constexpr float FirstOpenWaitSeconds = 0.5f;
// The tabs are shown anyway when no catalogue has come after this long (a
// broken package): the user can still reach my works and the settings.
constexpr float CatalogueWaitSeconds = 5.0f;
constexpr int PlatformDefaultFrameRate = -1;
constexpr const char* CountdownPrefix = "New Puzzle in ";
constexpr const char* TabChangePlacement = "tab_change";

std::string FormatMoment(Clock::TimePoint moment) { return DateText::Format(DateTime::FromTimePoint(moment)); }

// Hours are not wrapped here, unlike in HoursAndMinutes: 86400 gives "24:00:00", and 3725 gives
// "01:02:05".
std::string FormatSpan(long long seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return text;
}

void Click()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}
}  // namespace

// Seconds are cut off, not rounded, so 3659 gives "01:00". A negative span counts as zero, and
// hours wrap at 24.
std::string MainMenu::HoursAndMinutes(long long seconds)
{
    if (seconds < 0) seconds = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", (seconds / 3600) % 24, (seconds / 60) % 60);
    return text;
}

std::string MainMenu::MinutesAndSeconds(float seconds)
{
    // The fraction is dropped, so 125.9 gives "02:05"; zero, negative values and NaN all fail the
    // comparison and give "00:00".
    const long long whole = seconds > 0.0f ? static_cast<long long>(seconds) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", (whole / 60) % 60, whole % 60);
    return text;
}

void MainMenu::Awake()
{
    s_instance = this;
    // The daily window has fetched today's picture: the today tile shows it now.
    Handle<MainMenu> menu = this;
    // The handler holds a handle instead of `this`, so an event that comes after the menu is gone
    // finds nothing to call. OnDestroy needs the token to unsubscribe.
    m_todayIconToken = GetNameScript::OnTodayIconLoaded.Subscribe([menu] {
        if (MainMenu* live = menu.Get()) live->RefreshTodayArt();
    });
    auto subscribe = [this](BaseWindow* tab, Handle<LibraryTabButton> button) {
        if (!tab) return;
        Handle<MainMenu> self = this;
        Handle<BaseWindow> window = tab;
        tab->OnStartOpen.Subscribe([self, window, button] {
            MainMenu* menu = self.Get();
            if (!menu) return;
            // The tab has begun to open, which ends the block that SwitchTab set.
            menu->m_buttonsBlocked = false;
            // Only the awaited tab counts: if another tab's opening set the flag,
            // PendingOpenCoroutine would give up on a tab that never started.
            if (menu->m_pendingOpen.Get() == window.Get()) menu->m_pendingStarted = true;
            // This also moves the highlight for openings that bypass SwitchTab, such as the return
            // to the library in Close.
            menu->SelectTab(button.Get());
        });
    };
    subscribe(m_newLibraryWindow.Get(), m_libraryTab);
    subscribe(m_myWorksWindow.Get(), m_myWorksTab);
    subscribe(m_photosWindow.Get(), m_photosTab);
    subscribe(m_settingsWindow.Get(), m_settingsTab);
    BackgroundMusic::PlayMainBackground();
}

// Has to run before Awake, which subscribes only to the windows it finds then; a tab handed over
// later would not release the buttons when it opens.
void MainMenu::SetParts(const Parts& parts)
{
    m_blockPlane = parts.blockPlane;
    m_newLibraryWindow = parts.newLibraryWindow;
    m_myWorksWindow = parts.myWorksWindow;
    m_photosWindow = parts.photosWindow;
    m_settingsWindow = parts.settingsWindow;
    m_libraryTab = parts.libraryTab;
    m_myWorksTab = parts.myWorksTab;
    m_photosTab = parts.photosTab;
    m_settingsTab = parts.settingsTab;
    rolloverTimeText = parts.rolloverTimeText;
    bestTimeText = parts.bestTimeText;
    todayArt = parts.todayArt;
    m_todayPlaceholder = parts.todayPlaceholder;
    grayMaterial = parts.grayMaterial;
}

void MainMenu::Start() { EnsureCountdown(); }

// A countdown already running is left alone, so repeated calls never start a second one. An
// inactive menu starts none, which is why Init calls this again after activating the object.
void MainMenu::EnsureCountdown()
{
    // Opening the menu as a window stops its routines: the countdown starts again then.
    if (!m_countdown.IsRunning() && GetGameObject().IsActiveInHierarchy()) m_countdown = StartRoutine(CountdownCoroutine());
}

void MainMenu::Update()
{
    GameObject* placeholder = m_todayPlaceholder.Get();
    if (!placeholder) return;
    const ImagePreview* today = todayArt.Get();
    const RawImage* icon = today ? today->GetImage() : nullptr;
    // The tile counts as empty until its image exists, is enabled and has finished loading; the
    // placeholder stands in for it until then.
    const bool empty = !icon || !icon->IsEnabled() || !today->Loaded();
    // This runs every frame, so the object is touched only when its state has to change.
    if (placeholder->IsActiveSelf() != empty) placeholder->SetActive(empty);
}

void MainMenu::InitCanvas(Canvas* canvas, bool setClosePosition)
{
    BaseWindow::InitCanvas(canvas, setClosePosition);
    if (NewLibraryWindow* library = m_newLibraryWindow.Get()) library->InitCanvas(canvas, false);
    if (NewMyWorksWindow* works = m_myWorksWindow.Get()) works->InitCanvas(canvas, true);
    if (MyPhotosWindow* photos = m_photosWindow.Get()) photos->InitCanvas(canvas, true);
    if (SettingsWindow* settings = m_settingsWindow.Get()) settings->InitCanvas(canvas, true);
}

// Before the first Init no page has been chosen and nothing is sent; afterwards the tab on screen
// sends its own event in the menu's place.
void MainMenu::SendActiveScreenEvent()
{
    if (!m_inited) return;
    if (BaseWindow* current = m_currentWindow.Get()) current->SendActiveScreenEvent();
}

void MainMenu::Init(MainMenuPage page)
{
    Time::SetTargetFrameRate(PlatformDefaultFrameRate);
    // Only the first call asks for the catalogue and may start the fallback wait; later calls just
    // choose the page again.
    const bool first = !m_inited;
    if (first) {
        m_inited = true;
        Log::Info("Main menu initialize");
        Handle<MainMenu> self = this;
        DataManager::Instance()->GetImages(false, [self](const ImagesInfo& imagesInfo) {
            if (MainMenu* menu = self.Get()) menu->OnCatalogue(imagesInfo);
        });
    }
    // Comes before the routines, because EnsureCountdown starts nothing on an inactive object.
    GetGameObject().SetActive(true);
    EnsureCountdown();
    // If the answer came inside the GetImages call itself, the flag is already set and no fallback
    // is needed.
    if (first && !m_catalogueArrived) StartRoutine(CatalogueFallbackCoroutine());

    NewLibraryWindow* library = m_newLibraryWindow.Get();
    NewMyWorksWindow* works = m_myWorksWindow.Get();
    MyPhotosWindow* photos = m_photosWindow.Get();
    // A page whose window is missing falls through to the library at the end.
    if (page == MainMenuPage::MyWorks && works) {
        // The library may already be open if the catalogue answered during GetImages, so it is
        // closed before the requested tab takes its place.
        if (library) library->FastClose();
        works->FastOpen();
        m_currentWindow = works;
        works->Init();
        m_buttonsBlocked = false;
        SelectTab(m_myWorksTab.Get());
        Report(Analytics::MyWorks);
        return;
    }
    if (page == MainMenuPage::Photos && photos) {
        if (library) library->FastClose();
        photos->FastOpen();
        m_currentWindow = photos;
        photos->Init();
        m_buttonsBlocked = false;
        SelectTab(m_photosTab.Get());
        Report(Analytics::Photos);
        return;
    }
    // This path only selects the library; opening it is left to OnCatalogue, which has the
    // pictures to fill it with.
    m_buttonsBlocked = false;
    m_currentWindow = library;
    SelectTab(m_libraryTab.Get());
    Report(Analytics::Library);
}

void MainMenu::OnCatalogue(const ImagesInfo& imagesInfo)
{
    m_catalogueArrived = true;
    Log::Info("Main Menu 136");
    NewLibraryWindow* library = m_newLibraryWindow.Get();
    if (!library) return;
    Log::Info("Main Menu 139");
    // A later answer (the server's list after the cached one) re-fills the
    // library, but never pushes it over a tab the user has opened since.
    BaseWindow* current = m_currentWindow.Get();
    // No current window means the answer came before Init had chosen a page. Init then closes the
    // library again if another tab was asked for.
    if (!current || current == library) library->FastOpen();
    library->Init(imagesInfo);
    if (GetGameObject().IsActiveInHierarchy()) StartRoutine(FirstOpenCoroutine());
}

void MainMenu::HideBlockPlane()
{
    if (GameObject* plane = m_blockPlane.Get()) plane->SetActive(false);
}

// Keeps the block plane up on the first opening until a tab is ready, for about half a second at
// most, so that the menu does not appear half filled.
Routine MainMenu::FirstOpenCoroutine()
{
    if (!FirstOpen) {
        HideBlockPlane();
        co_return;
    }
    // Cleared before the first wait, so a second catalogue answer takes the short way above and
    // hides the plane at once.
    FirstOpen = false;
    float timer = FirstOpenWaitSeconds;
    co_await WaitFrame();
    for (;;) {
        timer -= Time::DeltaTime();
        const NewLibraryWindow* library = m_newLibraryWindow.Get();
        const NewMyWorksWindow* works = m_myWorksWindow.Get();
        const bool libraryReady = library && library->GetGameObject().IsActiveInHierarchy() && library->Inited();
        const bool worksReady = works && works->GetGameObject().IsActiveInHierarchy() && works->Inited();
        const MyPhotosWindow* photos = m_photosWindow.Get();
        const bool photosReady = photos && photos->GetGameObject().IsActiveInHierarchy() && photos->Inited();
        // One ready tab is enough, whichever page Init chose; the timer ends the wait when none
        // becomes ready.
        if (timer < 0.0f || libraryReady || worksReady || photosReady) {
            HideBlockPlane();
            co_return;
        }
        co_await WaitFrame();
    }
}

Routine MainMenu::CatalogueFallbackCoroutine()
{
    co_await WaitSecondsRealtime(CatalogueWaitSeconds);
    if (m_catalogueArrived) co_return;
    const GameObject* plane = m_blockPlane.Get();
    // A plane that is already hidden leaves nothing to rescue, so no warning is logged either.
    if (!plane || !plane->IsActiveSelf()) co_return;
    Log::Warning("ui: no catalogue arrived in " + std::to_string(static_cast<int>(CatalogueWaitSeconds)) +
                 " seconds; the menu is shown without pictures");
    HideBlockPlane();
}

// Refills the library where it stands; unlike OnCatalogue it neither opens the window nor touches
// the block plane.
void MainMenu::UpdateLibrary(const ImagesInfo& imagesInfo)
{
    NewLibraryWindow* library = m_newLibraryWindow.Get();
    if (!library) return;
    Log::Info("reinit imagesInfo");
    library->Init(imagesInfo);
}

void MainMenu::RefreshTodayArt()
{
    // CountdownCoroutine compares the puzzle day with this value, so storing it here also keeps
    // one change of day from being handled twice.
    m_dayIdentity = GetNameScript::IdentityOf(GetNameScript::PuzzleNow());
    GetNameScript::GetTodayArt(todayArt.Get(), grayMaterial);
    DailyRolloverCountdown();
    WriteBestTime();
}

void MainMenu::OpenDailyArt()
{
    Click();
    WindowManager* windows = WindowManager::Instance();
    // The daily screen is initialised only once its window has really opened.
    if (!windows || !windows->OpenDailyArtWindow()) return;
    if (GetNameScript* daily = GetNameScript::Instance()) daily->Init();
}

Routine MainMenu::CountdownCoroutine()
{
    for (;;) {
        const std::string day = GetNameScript::IdentityOf(GetNameScript::PuzzleNow());
        // An empty identity means that no day has been recorded yet, so there is nothing to roll
        // over from.
        if (!m_dayIdentity.empty() && day != m_dayIdentity) {
            // Midnight passed on the puzzle clock while the menu was open: the
            // records and today's best time move on to the new day, and the
            // today tile shows the new day's picture.
            GetNameScript::UpdateDailyRecords();
            // Yesterday's picture leaves the tile; the new day's comes once it is fetched.
            if (ImagePreview* today = todayArt.Get()) today->UnloadIcon();
            RefreshTodayArt();
        } else {
            DailyRolloverCountdown();
            WriteBestTime();
        }
        co_await WaitSeconds(CountdownPeriodSeconds);
    }
}

// The tab subscriptions need no token: their handlers return early once the menu's handle is
// empty.
void MainMenu::OnDestroy() { GetNameScript::OnTodayIconLoaded.Unsubscribe(m_todayIconToken); }

void MainMenu::DailyRolloverCountdown()
{
    const Clock::TimePoint now = GetNameScript::PuzzleNow();
    // Rounding down on the puzzle clock gives the puzzle's midnight, not the device's. At 21:30:15
    // the next one is 8985 seconds away, and the label reads "New Puzzle in 02:29".
    const Clock::TimePoint midnight = floor<days>(now);
    const Clock::TimePoint rollover = midnight + days{1};
    const long long remaining = duration_cast<seconds>(rollover - now).count();
    Log::Info(std::string("UTC Now today (PST) : ") + FormatMoment(now));
    Log::Info(std::string("UTC Rollover midnight 24 hrs early (PST) : ") + FormatMoment(midnight));
    Log::Info(std::string("UTC Rollover midnight (PST) : ") + FormatMoment(rollover));
    Log::Info(std::string("Time until roll over ") + FormatSpan(remaining));
    if (Text* text = rolloverTimeText.Get()) text->SetText(CountdownPrefix + HoursAndMinutes(remaining));
}

void MainMenu::WriteBestTime()
{
    if (Text* text = bestTimeText.Get()) text->SetText(MinutesAndSeconds(GetNameScript::TodayPersonalBest()));
}

// One highlight at most is left on, and a null button turns all of them off.
void MainMenu::SelectTab(LibraryTabButton* button)
{
    for (const Handle<LibraryTabButton>& tab : {m_libraryTab, m_myWorksTab, m_photosTab, m_settingsTab})
        if (LibraryTabButton* each = tab.Get()) each->SetHighlighted(each == button);
}

void MainMenu::Report(Analytics analytics)
{
    AnalyticsManager* manager = AnalyticsManager::Instance();
    if (!manager) return;
    switch (analytics) {
    case Analytics::Library: manager->LibraryOpened(); break;
    case Analytics::MyWorks: manager->MyWorksOpened(); break;
    case Analytics::Photos: manager->PhotosOpened(); break;
    }
}

// Prepares my works or photos before it slides in. The library is left out because its content
// comes with the catalogue.
void MainMenu::InitTarget(BaseWindow* target)
{
    if (target && target == m_myWorksWindow.Get()) m_myWorksWindow.Get()->Init();
    if (target && target == m_photosWindow.Get()) m_photosWindow.Get()->Init();
}

// A close with a style goes through the WindowManager when there is one; without a style the tab
// closes itself directly.
void MainMenu::CloseTab(BaseWindow& tab, std::optional<WindowOpenStyle> style)
{
    WindowManager* windows = WindowManager::Instance();
    if (style) {
        if (windows) windows->CloseMe(&tab, *style);
        else tab.Close(*style);
    } else {
        tab.Close();
    }
}

void MainMenu::OpenTabAfter(BaseWindow& tab, std::optional<WindowOpenStyle> style)
{
    if (style) tab.DefferedOpen(*style, TabOpenDelaySeconds);
    else tab.DefferedOpen(TabOpenDelaySeconds);
    // A tab still sliding out when its deferred opening begins is hidden at the
    // end of that slide, which also ends the opening: the menu sees to it that
    // the tab opens all the same, so the buttons are never left blocked.
    m_pendingOpen = &tab;
    m_pendingStyle = style;
    m_pendingStarted = false;
    // Drops the wait for an earlier tab, so that only the latest choice can be opened by the
    // routine.
    StopRoutine(m_pendingRoutine);
    m_pendingRoutine = StartRoutine(PendingOpenCoroutine(TabOpenDelaySeconds));
}

Routine MainMenu::PendingOpenCoroutine(float seconds)
{
    co_await WaitSeconds(seconds);
    // The deferred opening has the same delay, so one more frame gives it the chance to start and
    // set m_pendingStarted first.
    co_await WaitFrame();
    BaseWindow* tab = m_pendingOpen.Get();
    // Opens nothing if the tab has started by itself, is gone, or is no longer the current one
    // because the user has moved on.
    if (m_pendingStarted || !tab || tab != m_currentWindow.Get()) co_return;
    if (m_pendingStyle) tab->Open(*m_pendingStyle);
    else tab->Open();
}

void MainMenu::SwitchTab(BaseWindow* target, LibraryTabButton* button, WindowOpenStyle closeStyle,
                         std::optional<WindowOpenStyle> openStyle, bool askInterstitial, Analytics analytics)
{
    BaseWindow* current = m_currentWindow.Get();
    // A press on the tab already shown, or during a switch still under way, is ignored without a
    // click sound or an ad.
    if (!target || target == current || m_buttonsBlocked) return;
    m_buttonsBlocked = true;
    if (askInterstitial)
        if (AdsWrapper* ads = AdsWrapper::Instance()) ads->ShowInter(TabChangePlacement);
    InitTarget(target);
    if (current) CloseTab(*current, closeStyle);
    // Set before the delay runs out, since PendingOpenCoroutine gives up on a tab that is not the
    // current one.
    m_currentWindow = target;
    OpenTabAfter(*target, openStyle);
    SelectTab(button);
    Report(analytics);
    Click();
}

void MainMenu::LibraryButtonClick()
{
    // With no opening style given, the library opens in its own default way.
    SwitchTab(m_newLibraryWindow.Get(), m_libraryTab.Get(), WindowOpenStyle::FromRight, std::nullopt, true,
              Analytics::Library);
}

void MainMenu::MyWorkButtonClick()
{
    // Coming from the library, the old tab leaves with FromLeft and my works opens in its default
    // way. Coming from photos or settings, the old tab leaves with FromRight and my works enters
    // with FromLeft.
    const bool fromLeftOfIt = m_currentWindow.Get() == m_newLibraryWindow.Get();
    SwitchTab(m_myWorksWindow.Get(), m_myWorksTab.Get(), fromLeftOfIt ? WindowOpenStyle::FromLeft : WindowOpenStyle::FromRight,
              fromLeftOfIt ? std::nullopt : std::optional<WindowOpenStyle>(WindowOpenStyle::FromLeft), true,
              Analytics::MyWorks);
}

void MainMenu::CreateButtonClick()
{
    MyPhotosWindow* photos = m_photosWindow.Get();
    if (!photos) {
        Log::Warning("ui: the menu has no photos tab yet; the photos button does nothing");
        return;
    }
    // The mirror of the my works case: only settings leaves with FromRight while photos enters
    // with FromLeft; from the library or my works, photos opens in its default way.
    const bool fromRightOfIt = m_currentWindow.Get() == m_settingsWindow.Get();
    SwitchTab(photos, m_photosTab.Get(), fromRightOfIt ? WindowOpenStyle::FromRight : WindowOpenStyle::FromLeft,
              fromRightOfIt ? std::optional<WindowOpenStyle>(WindowOpenStyle::FromLeft) : std::nullopt, true,
              Analytics::Photos);
}

void MainMenu::QuestionButtonClick()
{
    // The only tab button that asks for no interstitial.
    SwitchTab(m_settingsWindow.Get(), m_settingsTab.Get(), WindowOpenStyle::FromLeft, std::nullopt, false,
              Analytics::MyWorks);
}

// Answers false on every path. My works and photos lead back to the library, while any other tab
// minimises the app.
bool MainMenu::Close()
{
    BaseWindow* current = m_currentWindow.Get();
    NewLibraryWindow* library = m_newLibraryWindow.Get();
    const bool onMyWorks = current && current == m_myWorksWindow.Get();
    const bool onPhotos = current && current == m_photosWindow.Get();
    if ((onMyWorks || onPhotos) && library) {
        current->Close();
        // The highlight is not moved here; it follows when the library's OnStartOpen fires.
        OpenTabAfter(*library, std::nullopt);
        m_currentWindow = library;
        Report(onMyWorks ? Analytics::Library : Analytics::Photos);
        if (onPhotos) SystemToolsWrapper::Minimize();
        return false;
    }
    SystemToolsWrapper::Minimize();
    return false;
}

MainMenu* WindowManager::OpenMainMenu()
{
    // The cast gives null when no window came back or it is not a MainMenu, so callers have to
    // check the result.
    return dynamic_cast<MainMenu*>(OpenResident(MainMenuChild, m_mainMenu, "MainMenu"));
}

MainMenu* WindowManager::GetMainMenu() const { return dynamic_cast<MainMenu*>(m_mainMenu.Get()); }
