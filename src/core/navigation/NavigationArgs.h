#pragma once
#include "src/core/ImageOpenType.h"
#include "src/core/MainMenuPage.h"
#include "src/core/SceneType.h"
#include "src/data/ImageInfo.h"

#include <memory>
#include <optional>
#include <string>

class CashImage3D;
class SavedWorkData;
class SavedWorkData3D;

// What a navigation hands to the scene component of the scene it loads.
class NavigationArgs {
public:
    NavigationArgs(::SceneType sceneType, std::string sceneName)
        : SceneName(std::move(sceneName)), SceneType(sceneType)
    {
    }
    virtual ~NavigationArgs() = default;

    std::string SceneName;   // the scene to load
    ::SceneType SceneType = ::SceneType::Undefined;
};

// Back to the library, optionally on a given tab.
class MenuNavigationArgs : public NavigationArgs {
public:
    MenuNavigationArgs() : NavigationArgs(::SceneType::Menu, "LibraryScene") {}
    explicit MenuNavigationArgs(::MainMenuPage mainMenuPage) : MenuNavigationArgs() { MainMenuPage = mainMenuPage; }

    ::MainMenuPage MainMenuPage = ::MainMenuPage::Library;
};

// Into the 2D game. Each constructor sets only the fields it names.
class WorkbookNavigationArgs : public NavigationArgs {
public:
    WorkbookNavigationArgs(::ImageInfo imageInfo, MainMenuPage page)
        : NavigationArgs(::SceneType::Workbook, "2DScene"), ImageInfo(std::move(imageInfo)), Page(page)
    {
    }
    explicit WorkbookNavigationArgs(std::shared_ptr<::SavedWorkData> savedWorkData)
        : NavigationArgs(::SceneType::Workbook, "2DScene"), SavedWorkData(std::move(savedWorkData))
    {
    }
    WorkbookNavigationArgs(::ImageInfo imageInfo, int part, std::shared_ptr<::SavedWorkData> savedWorkData)
        : NavigationArgs(::SceneType::Workbook, "2DScene"), ImageInfo(std::move(imageInfo)),
          SavedWorkData(std::move(savedWorkData)), Part(part)
    {
    }

    std::optional<::ImageInfo> ImageInfo;
    MainMenuPage Page = MainMenuPage::Library;
    std::shared_ptr<::SavedWorkData> SavedWorkData;
    int Part = 0;
};

// Into the 3D game: the model to open, its picture, the saved 3D work or
// none, and how it is opened.
class GameNavigationArgs : public NavigationArgs {
public:
    GameNavigationArgs() : NavigationArgs(::SceneType::Game, "3DScene") {}
    GameNavigationArgs(::ImageInfo imageinfo, std::shared_ptr<CashImage3D> data,
                       std::shared_ptr<SavedWorkData3D> savedWorkData, ::ImageOpenType imageOpenType)
        : GameNavigationArgs()
    {
        ImageInfo = std::move(imageinfo);
        Data = std::move(data);
        SavedWorkData = std::move(savedWorkData);
        ImageOpenType = imageOpenType;
    }

    std::shared_ptr<CashImage3D> Data;
    ::ImageInfo ImageInfo;
    std::shared_ptr<SavedWorkData3D> SavedWorkData;
    ::ImageOpenType ImageOpenType = ::ImageOpenType::New;
};
