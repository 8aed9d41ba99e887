#include "app/GameApp.h"

#include "app/AppIdentity.h"
#include "app/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/device/DesktopScreenInfo.h"
#include "engine/device/Device.h"
#include "engine/io/FileWork.h"
#include "engine/io/Files.h"
#include "engine/io/FolderLock.h"
#include "engine/io/Folders.h"
#include "engine/io/PendingReplaces.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/LogFile.h"
#include "engine/net/Http.h"
#include "engine/platform/HeapHeadroom.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlProgramCache.h"
#include "src/core/ConsoleLog.h"
#include "src/core/ImageOpenType.h"
#include "src/core/MainMenuPage.h"
#include "src/core/root/MainManager.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/DataManager.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/menu/NewLibraryWindow.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace {
constexpr int DefaultHeadlessFrames = 300;
constexpr const char* LogFileName = "mondrake.log";
// The driver's binaries of the programs linked before: a later start compiles nothing it has compiled.
constexpr const char* ProgramsFolderName = "gl-programs";
// About what the heap grows by from the driver's loading to the library's first frame (the driver's
// context and framebuffers, the library's textures, the first draws).
constexpr std::size_t StartHeadroomBytes = std::size_t{16} << 20;

// The platform has sized the screen already (in a wide window, the game's
// portrait area of it); the device's screen service tells the game the same.
void SetUpScreen(const GameOptions& options)
{
    Screen::SetDpi(options.dpi);
    auto screen = std::make_unique<DesktopScreenInfo>();
    screen->SetSize(Screen::Width(), Screen::Height());
    screen->SetDpi(options.dpi);   // 0: unknown, which the game counts as 160
    Device::SetScreen(std::move(screen));
}

// Opens one catalogue picture as soon as the library stands with its
// catalogue (--open ID): the latest saved work of it is continued, otherwise
// it opens new. It lives on the root and goes once it has done its job.
class OpenPictureOnStart : public Component {
public:
    explicit OpenPictureOnStart(std::string pictureId) : m_pictureId(std::move(pictureId)) {}

protected:
    void Update() override
    {
        MainManager* root = MainManager::Instance();
        if (!root || !root->GetSavedWorksList() || SceneManager::ActiveSceneName() != Scenes::Library) return;
        DataManager* data = DataManager::Instance();
        if (!data->AllImages()) return;
        Object::Destroy(this);
        const std::optional<ImageInfo> picture = data->GetImageInfo(m_pictureId);
        if (!picture) {
            Log::Error("mondrake: --open names \"" + m_pictureId + "\", which is not in the catalogue; the library stays open");
            return;
        }
        SavedWorksList& saves = *root->GetSavedWorksList();
        if (const std::optional<std::string> saveId = saves.LastSaveOfImageId(m_pictureId))
            if (std::shared_ptr<ISavedWorkData> work = saves.LoadById(*saveId)) {
                root->StartWorkbook(std::move(work), ImageOpenType::Continued, nullptr);
                return;
            }
        root->StartWorkbook(*picture, ImageOpenType::New, MainMenuPage::Library, nullptr);
    }

private:
    std::string m_pictureId;
};

// Replaces the library with another registered scene (--scene NAME) once
// start-up has reached it and the library's own opening, which runs over its
// first frames, is done: nothing of start-up then loads over the asked scene.
class LoadSceneOnStart : public Component {
public:
    explicit LoadSceneOnStart(std::string sceneName) : m_sceneName(std::move(sceneName)) {}

protected:
    void Update() override
    {
        if (SceneManager::ActiveSceneName() != Scenes::Library || ++m_libraryFrames < LibrarySettleFrames) return;
        Object::Destroy(this);
        SceneManager::LoadSceneAsync(m_sceneName);
    }

private:
    static constexpr int LibrarySettleFrames = 3;
    std::string m_sceneName;
    int m_libraryFrames = 0;
};

// The library stands with its first pictures: the frame a player first sees it.
bool LibraryIsShown()
{
    const NewLibraryWindow* library = NewLibraryWindow::instance();
    return library && library->PairsCount() > 0 && library->GetGameObject().IsActiveInHierarchy();
}

// Frames until the library's first one is on the screen (the GPU done with it), then
// "ready" on standard output; false when the run ended before.
bool RunUntilLibrary(SdlPlatform& platform)
{
    while (platform.Step()) {
        if (!LibraryIsShown()) continue;
        Renderer::Backend().Finish();
        std::printf("ready\n");
        std::fflush(stdout);
        return true;
    }
    return false;
}
}  // namespace

bool StartGame(const GameOptions& options)
{
    AppIdentity::Apply();
    // The user's saves reach the disk off the main thread: no frame waits for a sync.
    PendingReplaces::SetEnabled(true);
    SetUpScreen(options);
    AppPathsConfig::SetConfiguredHost(options.serverUrl);
    Scenes::RegisterScenes();
    if (!options.sceneName.empty() && !SceneManager::IsRegistered(options.sceneName)) {
        Log::Error("mondrake: --scene names \"" + options.sceneName + "\", which is no scene of the game; nothing is run");
        return false;
    }
    if (!SceneManager::LoadScene(Scenes::First)) return false;
    if (options.showConsole)
        if (ConsoleLog* console = ConsoleLog::Inst.Get()) console->SetShown(true);
    if (!options.openPictureId.empty())
        if (MainManager* root = MainManager::Instance())
            root->GetGameObject().AddComponent<OpenPictureOnStart>(options.openPictureId);
    if (!options.sceneName.empty())
        if (MainManager* root = MainManager::Instance())
            root->GetGameObject().AddComponent<LoadSceneOnStart>(options.sceneName);
    return true;
}

int RunGame(const GameOptions& options)
{
    // The console shows what needs a player's eye; the log file has it all.
    Log::SetConsoleLevel(options.verbose ? LogLevel::Debug : LogLevel::Warning);
    const std::string dataDir = Folders::PersistentDataPath();
    Files::CreateDirectory(dataDir);
    // Two copies on one data folder would each write the saves index over the other's.
    const FolderLock lock(dataDir, AppIdentity::LockFileName);
    if (lock.GetState() == FolderLock::State::InUse) {
        const long holder = lock.HolderProcessId();
        std::fprintf(stderr, "mondrake: the data folder \"%s\" is in use by another copy of the game%s; this one exits\n",
                     dataDir.c_str(), holder > 0 ? (" (process " + std::to_string(holder) + ")").c_str() : "");
        return 1;
    }
    const LogFile logFile(dataDir + "/" + LogFileName);
    // A phone's system always has the app's temporary cache folder; the desktop makes ours here.
    Files::CreateDirectory(Folders::TemporaryCachePath());

    GlProgramCache::SetFolder(dataDir + "/" + ProgramsFolderName);
    // A headless run has no one to listen, and CI has no sound device.
    if (options.headless) Audio::UseSilent();
    SdlPlatformOptions platformOptions;
    platformOptions.widthPixels = options.widthPixels;
    platformOptions.heightPixels = options.heightPixels;
    platformOptions.headless = options.headless;
    platformOptions.dpi = options.dpi;
    platformOptions.portrait = true;
    platformOptions.title = AppIdentity::WindowTitle;
    // Start-up's frames, one step each, run as fast as they draw until the player sees the library.
    std::unique_ptr<HeapHeadroom> headroom;
    platformOptions.pacingStartsWhen = [&headroom] {
        if (!LibraryIsShown()) return false;
        if (headroom) headroom->Release();   // the first screen stands: the heap pads its growth as usual again
        return true;
    };
    platformOptions.warmUpDriverOnThread = true;
    // Its second display and context only pay while the game still has programs to compile.
    platformOptions.warmUpCompiler = !GlProgramCache::HoldsPrograms();
    // While SDL loads the GL driver (the main thread's for ~40 ms), the heap the next frames allocate
    // from is made ready, the settings open and the first scene's files and the icons are read, on
    // threads of their own.
    platformOptions.whileTheDriverLoads = [&headroom] {
        headroom = std::make_unique<HeapHeadroom>(StartHeadroomBytes);
        SettingsStore::OpenSharedAhead();
        Scenes::ReadFirstSceneFilesAhead();
        MenuIcons::DecodeShapesAhead();
    };
    int status = 0;
    {
        SdlPlatform platform(platformOptions);
        if (!platform.IsReady()) {
            Log::Error("mondrake: no window or GL context could be made; nothing is drawn");
            return 1;
        }
        // The driver is loaded by now: what the next frames will need loads meanwhile on threads of its own.
        if (!options.headless) Audio::LoadDeviceLibraryAhead();
        if (!options.serverUrl.empty()) Http::LoadAhead();
        // Pictures are read, decoded and cached on the file thread, so a scrolling library does not wait for them.
        FileWork::SetEnabled(true);
        if (!StartGame(options)) return 1;
        if (options.untilLibrary) {
            if (!RunUntilLibrary(platform)) {
                Log::Error("mondrake: the run ended before the library was shown");
                status = 1;
            }
        } else {
            const int frames = platform.Run(options.frames >= 0 ? options.frames : (options.headless ? DefaultHeadlessFrames : -1));
            Log::Info("mondrake: ran " + std::to_string(frames) + " frames");
        }
        if (!options.screenshotPath.empty() && !platform.Screenshot(options.screenshotPath)) status = 1;
        // However the run ends, the game is paused before it goes, as a phone pauses an app it ends.
        platform.Quit();
        FileWork::SetEnabled(false);     // a picture on its way to the cache gets there
        PendingReplaces::WaitForAll();   // the last save is on the disk before the game goes
    }
    Audio::Shutdown();
    return status;
}
