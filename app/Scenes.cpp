#include "app/Scenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "src/core/MainManager.h"
#include "src/core/MenuScene.h"
#include "src/core/PrefabLoader.h"
#include "src/core/WorkbookScene.h"
#include "src/data/DataManager.h"
#include "src/data/ServerConnector.h"
#include "src/services/AdsWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/ui/kit/ActionSheetTemplate.h"
#include "engine/core/Templates.h"
#include "src/services/BackgroundMusic.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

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
    root->AddComponent<PrefabLoader>();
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
    AudioManager* audio = effects->AddComponent<AudioManager>();
    audio->m_clickClip = AudioClip::Load(sounds + "click.wav");
    audio->m_bombClip = AudioClip::Load(sounds + "bomb.wav");
    audio->m_wandClip = AudioClip::Load(sounds + "wand.wav");
    audio->m_completeClip = AudioClip::Load(sounds + "complete_color.wav");
    audio->m_victoryClip = AudioClip::Load(sounds + "victory.wav");
    audio->m_colorClip = AudioClip::Load(sounds + "paint.wav");
    GameObject* music = GameObject::Create("BackgroundMusic");
    music->AddComponent<AudioSource>();
    music->AddComponent<BackgroundMusic>()->m_audioTracks = {AudioClip::Load(sounds + "music_menu.ogg"),
                                                             AudioClip::Load(sounds + "music_game1.ogg"),
                                                             AudioClip::Load(sounds + "music_game2.ogg")};
}

void BuildLibraryScene()
{
    GameObject::Create("MenuScene")->AddComponent<MenuScene>();
    // The main menu ("main_menu") and its list windows are placed here once the UI has them.
}

void BuildWorkbookScene()
{
    GameObject::Create("WorkbookScene")->AddComponent<WorkbookScene>();
    // The 2D game ("workbook" window, NewWorkbookManager) is placed here once it exists.
}

void BuildGameScene()
{
    // The 3D game (GameScene, GameController, "3DVox") is placed here once it exists.
}
}  // namespace

void Scenes::RegisterScenes()
{
    SceneManager::Register(First, BuildFirstScene);
    SceneManager::Register(Library, BuildLibraryScene);
    SceneManager::Register(Workbook2D, BuildWorkbookScene);
    SceneManager::Register(Game3D, BuildGameScene);
}
