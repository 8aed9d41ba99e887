/*
 * Runs the app from one object that outlives scene loads: Awake publishes it and starts a routine
 * that prepares the services in order, waits for a test group and opens the library. From there
 * the 2D path loads its scene directly and hands the picture to the session, while the 3D path
 * fetches the model and goes through NavigationService. Update adds up play time in memory; pause
 * writes it to AppData and resume reads it back, so the two callbacks depend on each other.
 */
#include "src/core/root/MainManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "src/core/AppData.h"
#include "src/core/DateText.h"
#include "src/core/StoredCounter.h"
#include "src/core/SystemExtends.h"
#include "src/core/navigation/NavigationArgs.h"
#include "src/core/navigation/NavigationService.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/CashImage3D.h"
#include "src/data/DataManager.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/SavedWorkData3D.h"
#include "src/data/SavedWorksList.h"
#include "src/game2d/NewWorkbookManager.h"
#include "src/photo/FilterManager.h"
#include "src/photo/FreeImageSaver.h"
#include "src/services/AdsWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AppDataServiceFacts.h"
#include "src/services/DialogToolWrapper.h"
#include "src/services/LocalNotificationWrapper.h"
#include "src/services/OruPluginWrapper.h"
#include "src/services/ShareWrapper.h"
#include "src/ui/WindowManager.h"
#include "src/ui/localisation/LocalizationManager.h"
#include "src/ui/menu/MainMenu.h"

#include <exception>

namespace {
constexpr const char* LibrarySceneName = "LibraryScene";
// OnPause compares the active scene's name with this for equality, so it must be the exact name,
// not a part of it.
constexpr const char* WorkbookSceneName = "2DScene";
constexpr float AbTestGroupWaitSeconds = 3.0f;
constexpr double FirstWeekSecondsLimit = 9768.0;
constexpr double FirstWeekDays = 7.0;
constexpr std::chrono::seconds ShortAbsence{10};
}  // namespace

// Defined here because destroying the unique_ptr needs the complete SavedWorksList, which the
// header only forward-declares.
MainManager::MainManager() = default;
MainManager::~MainManager() = default;

FilterManager* MainManager::GetFilterManager() const { return m_filterManager.Get(); }

FreeImageSaver* MainManager::GetFreeImageSaver() const { return m_freeImageSaver.Get(); }

void MainManager::Awake()
{
    // Both registrations come before the start-up routine, so code it runs can already reach the
    // root by either type.
    s_instance = this;
    Register(*this);
    AppDataServiceFacts::Install();
    GameObject::DontDestroyOnLoad(&GetGameObject());
    StartRoutine(InitializeCoroutine());
    m_secondsInGame = AppData::GetSecondsInGame();
}

Routine MainManager::InitializeCoroutine()
{
    // Step 0: folders and the temporary cache.
    AppPathsConfig::Init();
    ShareWrapper::Init();
    co_await WaitFrame();

    // Step 1: the stored state, before anything reads a default it writes.
    AppData::Init();
    LocalNotificationWrapper::Instance()->CancelAll();
    co_await WaitFrame();

    // Step 2: catalogue owner, saved works, localisation, advertising facade.
    DataManager::Instance()->Init();
    m_savedWorksList = std::make_unique<SavedWorksList>();
    m_savedWorksList->Init();
    LocalizationManager::Instance().Init(localization);
    if (AdsWrapper* ads = AdsWrapper::Instance())
        ads->Init();
    else
        Log::Warning("core: no advertising facade on the root object; start-up goes on without it");

    // Step 3, in this frame and then once a frame until the facade names a group.
    float groupWaitSeconds = AbTestGroupWaitSeconds;
    // Each pass asks again, and the session check and the library wait until a group is named. At
    // 0.5 s a frame the 3.0 s budget reaches 0.0 after six passes, which is not yet below zero;
    // the seventh makes it -0.5 and sets the default, and the next pass asks once more.
    for (;;) {
        const ABTestGroup group = OruPluginWrapper::GetAbTestGroup();
        if (group != ABTestGroup::Undefined) {
            Log::Info("ABTestGroup: " + ToString(group));
            if (OruPluginWrapper::GetBannerStrategy() == BannerStrategy::Undefined)
                OruPluginWrapper::SetDefaultBannerStrategy();
            AppData::CheckSessionEvents();
            // Started as a routine of its own, so start-up ends here without waiting for the
            // library.
            StartRoutine(StartLibraryCoroutine(MainMenuPage::Library));
            co_return;
        }
        groupWaitSeconds -= Time::DeltaTime();
        if (groupWaitSeconds < 0.0f) {
            Log::Info("NoResponse. SetDefaultGroup");
            OruPluginWrapper::SetDefaultAbTestGroup(ABTestGroup::None);
        }
        co_await WaitFrame();
    }
}

Routine MainManager::StartLibraryCoroutine(MainMenuPage page)
{
    // A part match is enough. When the library is already active nothing is reloaded and the menu
    // is just initialised with the page.
    if (SceneManager::ActiveSceneName().find(LibrarySceneName) == std::string::npos)
        co_await LoadMenuSceneCoroutine();
    co_await WaitFrame();
    MainMenu* menu = nullptr;
    if (WindowManager* windows = WindowManager::Instance()) menu = windows->OpenMainMenu();
    // A window manager that does not hand the menu back yet still opened it: the menu is found directly.
    if (!menu) menu = MainMenu::Instance();
    if (!menu) {
        Log::Error("core: the library scene has no main menu; the library cannot be shown");
        co_return;
    }
    menu->Init(page);
}

Routine MainManager::LoadMenuSceneCoroutine()
{
    co_await WaitFor(SceneManager::LoadSceneAsync(LibrarySceneName));
}

void MainManager::StartWorkbook(const ImageInfo& imageInfo, ImageOpenType imageOpenType, MainMenuPage page,
                                std::function<void()> badHandler)
{
    // Noted before the load, so the menu has them when it comes back. Clearing WorkId drops an
    // earlier saved work, leaving only the picture as the place to return to.
    MainMenu::LastPage = page;
    MainMenu::ImageId = imageInfo.GetId();
    MainMenu::WorkId.reset();
    StartRoutine(StartWorkbookCoroutine(imageInfo, imageOpenType, nullptr, std::move(badHandler)));
}

void MainManager::StartWorkbook(std::shared_ptr<ISavedWorkData> savedWorkData, ImageOpenType imageOpenType,
                                std::function<void()> badHandler)
{
    // Checked before the dereference below, which would be undefined for an empty picture.
    if (!savedWorkData || !savedWorkData->GetImageInfo()) {
        Log::Error("core: a saved work without its picture cannot be continued; the library stays open");
        SystemExtends::SafeInvoke(badHandler);
        return;
    }
    const ImageInfo imageInfo = *savedWorkData->GetImageInfo();
    StartRoutine(StartWorkbookCoroutine(imageInfo, imageOpenType, std::move(savedWorkData), std::move(badHandler)));
}

void MainManager::StartLibrary(MainMenuPage page) { StartRoutine(StartLibraryCoroutine(page)); }

// All arguments are taken by value: the routine waits over several frames, and the caller's
// picture may be gone by then.
Routine MainManager::StartWorkbookCoroutine(ImageInfo imageInfo, ImageOpenType imageOpenType,
                                            std::shared_ptr<ISavedWorkData> savedWorkData,
                                            std::function<void()> badHandler)
{
    if (!imageInfo.GetIs3D()) {
        const std::shared_ptr<SceneLoadOperation> load = SceneManager::LoadSceneAsync(WorkbookSceneName);
        co_await WaitFor(load);
        if (load->Failed()) {
            Log::Error("core: \"" + std::string(WorkbookSceneName) + "\" did not load; \"" + imageInfo.IdText() +
                       "\" is not opened");
            co_return;
        }
        // The session is not assumed to exist as soon as the load ends, and the picture can only
        // be handed over once it does.
        co_await WaitUntil([] { return NewWorkbookManager::Instance() != nullptr; });
        co_await WaitFor(SceneManager::UnloadUnusedAssets());
        // Fetched again because the wait above gives the session time to be destroyed.
        if (NewWorkbookManager* session = NewWorkbookManager::Instance())
            session->Init(std::move(imageInfo), imageOpenType, std::move(savedWorkData));
        co_return;
    }

    // The callback holds copies, as this routine ends once the request is made and its own
    // arguments go with it.
    DataManager::Instance()->GetImageAsset3D(
        imageInfo, [imageInfo, imageOpenType, savedWorkData, badHandler](bool success,
                                                                          std::shared_ptr<CashImage3D> model) {
            if (!success) {
                DialogToolWrapper::ShowNoInternetDialog();
                Log::Warning("core: model of \"" + imageInfo.IdText() + "\" could not be fetched; the library stays");
                SystemExtends::SafeInvoke(badHandler);
                return;
            }
            // A 2D record handed with a 3D picture is no 3D work: the model opens fresh.
            auto work3D = std::dynamic_pointer_cast<SavedWorkData3D>(savedWorkData);
            auto args = std::make_shared<GameNavigationArgs>(imageInfo, std::move(model), std::move(work3D),
                                                             imageOpenType);
            NavigationService::Navigate(std::move(args), true);
        });
}

void MainManager::Update()
{
    m_secondsInGame += Time::DeltaTime();
    // Cheapest test first: below the limit no clock or stored value is read.
    if (m_secondsInGame < FirstWeekSecondsLimit) return;
    // 86400 seconds make a day: 604800 seconds give exactly 7.0 and still pass the test below,
    // 691200 give 8.0 and do not.
    const double daysSinceFirstLaunch =
        static_cast<double>((DateTime::UtcNow() - AppData::GetFirstLaunch()).count()) / 86400.0;
    if (daysSinceFirstLaunch > FirstWeekDays) return;
    if (AppData::GetWeekSecondsTracked()) return;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->TrackFirstWeekSecondsLimit();
    AppData::SetWeekSecondsTracked(true);
}

void MainManager::OnApplicationPause(bool paused)
{
    // A standard exception stops the remaining steps of that pause or resume and is logged here,
    // so it does not reach the engine.
    try {
        if (paused)
            OnPause();
        else
            OnResume();
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
    }
}

void MainManager::OnPause()
{
    // Only ever raises the stored total: with 500 stored, 480 in memory is not written, 520 is.
    if (m_secondsInGame > AppData::GetSecondsInGame()) AppData::SetSecondsInGame(StoredCounter::FromSeconds(m_secondsInGame));
    Log::Info("pause_AppData.SecondsInGame: " + std::to_string(AppData::GetSecondsInGame()));
    // Local time, as OnResume subtracts it from local time; mixing in UTC would shift the absence
    // by the zone offset.
    AppData::SetEndSessionTime(DateTime::LocalNow());
    // While the 2D game is open its session saves its own work on pause.
    if (SceneManager::ActiveSceneName() != WorkbookSceneName && m_savedWorksList) m_savedWorksList->Save();
    SetInputEventsEnabled(false);
}

void MainManager::OnResume()
{
    Log::Info("unpause_AppData.SecondsInGame: " + std::to_string(AppData::GetSecondsInGame()));
    // Counting goes on from the stored total, so a value that OnPause did not write is dropped.
    m_secondsInGame = AppData::GetSecondsInGame();
    // Being away for exactly 10 s changes nothing; 11 s brings the session check and a catalogue
    // request.
    if (DateTime::LocalNow() - AppData::GetEndSessionTime() > ShortAbsence) {
        AppData::CheckSessionEvents();
        DataManager::Instance()->GetImages(true, [](const ImagesInfo& catalogue) {
            // Looked up when the catalogue arrives, since the window manager may have gone in the
            // meantime.
            WindowManager* windows = WindowManager::Instance();
            if (!windows) return;
            MainMenu* menu = windows->GetMainMenu();
            if (!menu) menu = MainMenu::Instance();
            if (menu) menu->UpdateLibrary(catalogue);
        });
    }
    SetInputEventsEnabled(true);
}

void MainManager::SetInputEventsEnabled(bool enabled)
{
    // Switched off, the scene's dispatcher is no longer current: the cached
    // handle finds it again at resume. A scene load empties the handle, and
    // the new scene's dispatcher is taken.
    if (!m_eventSystem.IsAlive())
        m_eventSystem = EventSystem::current.IsAlive() ? EventSystem::current : Handle<EventSystem>(FindObjectOfType<EventSystem>(true));
    if (EventSystem* events = m_eventSystem.Get()) events->SetEnabled(enabled);
}

void MainManager::OnMessage(const std::string& message, const std::string& text)
{
    if (message == "OnLowMemoryMessage") OnLowMemoryMessage(text);
}

void MainManager::OnLowMemoryMessage(const std::string& message)
{
    Log::Info("OnLowMemoryMessageReceived: " + message);
    // Memory here is freed as soon as nothing holds it, so dropping unused assets is the whole collection.
    SceneManager::UnloadUnusedAssets();
}
