#include "app/Scenes.h"

#include "app/UiShowcase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "src/core/PrefabLoader.h"
#include "src/core/root/MainManager.h"
#include "src/core/root/MenuScene.h"
#include "src/core/root/WorkbookScene.h"
#include "src/daily/LevelProgressControl.h"
#include "src/data/DataManager.h"
#include "src/data/ServerConnector.h"
#include "src/game2d/NewWorkbookManager.h"
#include "src/game2d/NewWorkbookTemplate.h"
#include "src/game2d/Scene2D.h"
#include "src/game3d/NewWorkbook3DTemplate.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/services/AdsWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/services/BackgroundMusic.h"
#include "src/ui/WindowManager.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/panels/ActionSheetTemplate.h"
#include "src/ui/menu/MainMenuTemplate.h"

#include <optional>
#include <string>

namespace {
std::string ReadLocalizationDocument()
{
    const std::string path = Folders::PackagePath() + Scenes::LocalizationDocument;
    if (std::optional<std::string> text = Files::ReadAllText(path)) return *text;
    Log::Warning("app: localisation document \"" + path + "\" is missing; texts show their keys");
    return {};
}

void BuildFirstScene()
{
    // One persistent object carries the root and the services that live for the whole run.
    GameObject* root = GameObject::Create("MainManager");
    root->AddComponent<PrefabLoader>()->windows.push_back("settings_window");
    ServerConnector* connector = root->AddComponent<ServerConnector>();
    DataManager* data = root->AddComponent<DataManager>();
    data->SetServerConnector(connector);
    root->AddComponent<AdsWrapper>();
    root->AddComponent<AnalyticsManager>();
    MainManager* main = root->AddComponent<MainManager>();
    main->localization = ReadLocalizationDocument();
    // FilterManager and FreeImageSaver join the root here once the photo subsystem has them.

    // The one action-sheet and question panel, kept across scene loads.
    ActionSheetTemplate::Register();
    Templates::Instantiate(ActionSheetTemplate::Name);

    // Effects and music each take the audio source on their own object; both outlive scene loads.
    const std::string sounds = Folders::PackagePath() + "/sounds/";
    GameObject* effects = GameObject::Create("AudioManager");
    effects->AddComponent<AudioSource>();
    effects->AddComponent<AudioManager>()->SetClips({.click = AudioClip::Load(sounds + "click.wav"),
                                                      .bomb = AudioClip::Load(sounds + "bomb.wav"),
                                                      .wand = AudioClip::Load(sounds + "wand.wav"),
                                                      .complete = AudioClip::Load(sounds + "complete_color.wav"),
                                                      .victory = AudioClip::Load(sounds + "victory.wav"),
                                                      .color = AudioClip::Load(sounds + "paint.wav")});
    GameObject* music = GameObject::Create("BackgroundMusic");
    music->AddComponent<AudioSource>();
    music->AddComponent<BackgroundMusic>()->SetAudioTracks({AudioClip::Load(sounds + "music_menu.ogg"),
                                                            AudioClip::Load(sounds + "music_game1.ogg"),
                                                            AudioClip::Load(sounds + "music_game2.ogg")});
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
    Templates::Instantiate(MainMenuTemplate::Name, &canvasObject->GetTransform());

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
    NewWorkbookTemplate::Build(*session, Build2DScene());
}

void BuildGameScene()
{
    NewWorkbook3DTemplate::Build();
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
