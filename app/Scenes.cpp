#include "app/Scenes.h"

#include "app/UiShowcase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ahead.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/core/ConsoleLog.h"
#include "src/core/DebugController.h"
#include "src/core/FPSDisplay.h"
#include "src/core/LongTapReceiver.h"
#include "src/core/PrefabLoader.h"
#include "src/core/root/MainManager.h"
#include "src/core/root/MenuScene.h"
#include "src/core/root/WorkbookScene.h"
#include "src/daily/DailyArtTemplate.h"
#include "src/daily/LeaderboardWindow.h"
#include "src/daily/LeaderboardWindowTemplate.h"
#include "src/daily/LevelProgressControl.h"
#include "src/data/DataManager.h"
#include "src/data/ServerConnector.h"
#include "src/game2d/NewWorkbookManager.h"
#include "src/game2d/NewWorkbookTemplate.h"
#include "src/game2d/PackageImages.h"
#include "src/game2d/Scene2D.h"
#include "src/game3d/NewWorkbook3DTemplate.h"
#include "src/game3d/Tutorial3DModel.h"
#include "src/game3d/VoxConstants.h"
#include "src/photo/FilterManager.h"
#include "src/photo/FreeImageSaver.h"
#include "src/photo/windows/CreationWindowTemplate.h"
#include "src/photo/windows/FilterWindowTemplate.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/services/AdsWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/services/BackgroundMusic.h"
#include "src/ui/HelpWindow.h"
#include "src/ui/HelpWindowTemplate.h"
#include "src/ui/ShareWindowTemplate.h"
#include "src/ui/TutorialWindow.h"
#include "src/ui/TutorialWindowTemplate.h"
#include "src/ui/WindowManager.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/panels/ActionSheetTemplate.h"
#include "src/ui/menu/MainMenuTemplate.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {
std::string ReadLocalizationDocument()
{
    const std::string path = Folders::PackagePath() + Scenes::LocalizationDocument;
    if (std::optional<std::string> text = Files::ReadAllText(path)) return *text;
    Log::Warning("app: localisation document \"" + path + "\" is missing; texts show their keys");
    return {};
}

// The developers' aids: the log console collects from the first scene on and outlives every load.
void PlaceConsole() { GameObject::Create("ConsoleLog")->AddComponent<ConsoleLog>(); }

// The frame-rate readout of the library, switched by a long press on the daily card.
void PlaceLibraryDebugAids(GameObject* menu)
{
    GameObject::Create("DebugController")->AddComponent<DebugController>();
    if (Transform* card = menu ? menu->GetTransform().Find("Header/DailyCard") : nullptr) {
        card->GetGameObject().AddComponent<LongTapReceiver>();
        // The card's face takes the press; its Play button and tile still take their own.
        if (Image* face = card->GetGameObject().GetComponent<Image>()) face->SetRaycastTarget(true);
    } else {
        Log::Warning("app: the library has no daily card; the frame-rate readout cannot be switched on");
    }
}

// The filter tiles in list order, no filter first. Saved works keep their
// filter as a position in the order made from this list, so a new tile goes
// at the end and none is ever taken out.
constexpr std::array<const char*, 8> FilterTiles = {nullptr,          "filter_canvas", "filter_mosaic",
                                                    "filter_cross_stitch", "filter_beads",  "filter_bricks",
                                                    "filter_knit",    "filter_stained_glass"};

using FilterTileList = std::vector<std::shared_ptr<Texture2D>>;

// Readable textures: loading one touches nothing shared, so it may run on another thread.
FilterTileList LoadFilterTiles()
{
    FilterTileList tiles;
    for (const char* key : FilterTiles)
        tiles.push_back(key ? PackageImages::Load(std::string("filters/") + key, "works show no such filter") : nullptr);
    return tiles;
}

std::unique_ptr<Ahead<FilterTileList>> s_filterTilesAhead;

// The filters and the filtered export live on the root with MainManager.
void AddFiltersAndExport(GameObject& root, MainManager& main)
{
    FilterManager* filters = root.AddComponent<FilterManager>();
    FilterTileList tiles = s_filterTilesAhead ? std::exchange(s_filterTilesAhead, nullptr)->Take() : LoadFilterTiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (const std::shared_ptr<Texture2D>& tile = tiles[i]) {
            tile->name = FilterTiles[i];   // the filter's name is its localisation key
            tile->SetFilterMode(FilterMode::Bilinear);
            tile->SetWrapMode(TextureWrapMode::Repeat);
        }
        filters->m_filters.push_back(std::move(tiles[i]));
    }
    FreeImageSaver* saver = root.AddComponent<FreeImageSaver>();
    saver->m_filterManager = filters;
    main.m_filterManager = filters;
    main.m_freeImageSaver = saver;
}

// The share window opens in the library and in both games, the filter window in the 2D game.
void RegisterExportWindows()
{
    ShareWindowTemplate::Register();
    FilterWindowTemplate::Register();
}

// The windows any scene may open by name: the tutorial (first picture,
// settings) with the voxel model on its last page, the help, the daily window
// and the leaderboard.
void RegisterSharedWindowTemplates()
{
    TutorialWindowTemplate::Register();
    TutorialWindowTemplate::BuildModel = Tutorial3DModel::Build;
    HelpWindowTemplate::Register();
    DailyArtTemplate::Register();
    LeaderboardWindowTemplate::Register();
}

// The photo page window, opened from the photos tab.
void AddPhotoPageWindows(PrefabLoader& loader)
{
    CreationWindowTemplate::Register();
    loader.windows.push_back(CreationWindowTemplate::Name);
}

struct SoundClips {
    AudioManager::Clips effects;
    std::vector<std::shared_ptr<AudioClip>> music;
};

// Each clip's file is read and checked whole (a bad one is logged and left out).
SoundClips LoadSoundClips()
{
    const std::string sounds = Folders::PackagePath() + "/sounds/";
    return {.effects = {.click = AudioClip::Load(sounds + "click.wav"),
                        .bomb = AudioClip::Load(sounds + "bomb.wav"),
                        .wand = AudioClip::Load(sounds + "wand.wav"),
                        .complete = AudioClip::Load(sounds + "complete_color.wav"),
                        .victory = AudioClip::Load(sounds + "victory.wav"),
                        .color = AudioClip::Load(sounds + "paint.wav")},
            .music = {AudioClip::Load(sounds + "music_menu.ogg"), AudioClip::Load(sounds + "music_game1.ogg"),
                      AudioClip::Load(sounds + "music_game2.ogg")}};
}

std::unique_ptr<Ahead<SoundClips>> s_soundsAhead;

void BuildFirstScene()
{
    // One persistent object carries the root and the services that live for the whole run.
    GameObject* root = GameObject::Create("MainManager");
    root->AddComponent<PrefabLoader>()->windows = {"settings_window",         ShareWindowTemplate::Name,
                                                   FilterWindowTemplate::Name, TutorialWindow::TemplateName,
                                                   HelpWindow::TemplateName,   DailyArtTemplate::Name,
                                                   LeaderboardWindow::TemplateName};
    AddPhotoPageWindows(*root->GetComponent<PrefabLoader>());
    ServerConnector* connector = root->AddComponent<ServerConnector>();
    DataManager* data = root->AddComponent<DataManager>();
    data->SetServerConnector(connector);
    root->AddComponent<AdsWrapper>();
    root->AddComponent<AnalyticsManager>();
    MainManager* main = root->AddComponent<MainManager>();
    main->localization = ReadLocalizationDocument();
    PlaceConsole();
    AddFiltersAndExport(*root, *main);

    // The one action-sheet and question panel, kept across scene loads.
    ActionSheetTemplate::Register();
    Templates::Instantiate(ActionSheetTemplate::Name);

    // Effects and music each take the audio source on their own object; both outlive scene loads.
    SoundClips clips = s_soundsAhead ? std::exchange(s_soundsAhead, nullptr)->Take() : LoadSoundClips();
    GameObject* effects = GameObject::Create("AudioManager");
    effects->AddComponent<AudioSource>();
    effects->AddComponent<AudioManager>()->SetClips(clips.effects);
    GameObject* music = GameObject::Create("BackgroundMusic");
    music->AddComponent<AudioSource>();
    music->AddComponent<BackgroundMusic>()->SetAudioTracks(std::move(clips.music));
}

void BuildLibraryScene()
{
    GameObject::Create("MenuScene")->AddComponent<MenuScene>();
    // The daily puzzle's holder: the first one made survives every later load of this scene.
    GameObject::Create("LevelProgressControl")->AddComponent<LevelProgressControl>();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Theme::Background);

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    WindowManager* windows = canvasObject->AddComponent<WindowManager>();
    windows->SetUiParent(&canvasObject->GetTransform());
    windows->SetCanvas(canvas);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    MainMenuTemplate::Register();
    RegisterExportWindows();
    RegisterSharedWindowTemplates();
    GameObject* menu = Templates::Instantiate(MainMenuTemplate::Name, &canvasObject->GetTransform());
    PlaceLibraryDebugAids(menu);

    // The question panel outlives scene loads once made; the library is the first screen that asks.
    if (!ActionSheetWrapper::actionSheet.IsAlive()) {
        if (!Templates::Has(ActionSheetTemplate::Name)) ActionSheetTemplate::Register();
        Templates::Instantiate(ActionSheetTemplate::Name);
    }
}

void BuildWorkbookScene()
{
    GameObject::Create("WorkbookScene")->AddComponent<WorkbookScene>();
    // The session first: it makes the screen's models before anything in the scene follows them.
    NewWorkbookManager* session = GameObject::Create("NewWorkbookManager")->AddComponent<NewWorkbookManager>();
    RegisterSharedWindowTemplates();
    NewWorkbookTemplate::Build(*session, Build2DScene());
    RegisterExportWindows();
}

void BuildGameScene()
{
    // The windows the 3D game opens over the model: the share window from the
    // plate's OK and the share button, the tutorial on first use.
    RegisterExportWindows();
    RegisterSharedWindowTemplates();
    NewWorkbook3DTemplate::Build();
    // The frame-time label; it shows only in the 3D test mode.
    GameObject::Create("FPSDisplay")->AddComponent<FPSDisplay>()->SetTestMode(VoxConstants::isTest);
}
}  // namespace

void Scenes::RegisterScenes()
{
    SceneManager::Register(First, BuildFirstScene);
    SceneManager::Register(Library, BuildLibraryScene);
    SceneManager::Register(Workbook2D, BuildWorkbookScene);
    SceneManager::Register(Game3D, BuildGameScene);
    // For screenshots of the UI kit (--scene UiShowcase); the game never loads it.
    SceneManager::Register(UiShowcase::SceneName, UiShowcase::Build);
}

void Scenes::ReadFirstSceneFilesAhead()
{
    s_filterTilesAhead = std::make_unique<Ahead<FilterTileList>>(LoadFilterTiles);
    s_soundsAhead = std::make_unique<Ahead<SoundClips>>(LoadSoundClips);
}
