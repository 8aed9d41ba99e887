#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/core/ImageOpenType.h"
#include "src/core/MainMenuPage.h"
#include "src/core/navigation/AppRoot.h"
#include "src/data/ImageInfo.h"

#include <functional>
#include <memory>
#include <string>

class EventSystem;
class FilterManager;
class FreeImageSaver;
class ISavedWorkData;
class SavedWorksList;

// The one persistent root of the app. It lives on an object of the first
// scene and survives every scene load; it runs the start-up sequence one step
// per frame, owns the saved-works store, hands out the filter manager and the
// filtered-export renderer set on its object, opens pictures and goes back to
// the library, counts play time, and answers pause, resume and low memory.
// The floors below it see it as their AppRoot.
class MainManager : public Component, public AppRoot {
public:
    MainManager();
    ~MainManager() override;

    // The root; nullptr only before the first scene has been built.
    static MainManager* Instance() { return s_instance.Get(); }

    // Null before start-up step 2.
    SavedWorksList* GetSavedWorksList() const override { return m_savedWorksList.get(); }
    FilterManager* GetFilterManager() const override;
    FreeImageSaver* GetFreeImageSaver() const override;

    // Opens a catalogue picture or photo page; the return page travels with it.
    void StartWorkbook(const ImageInfo& imageInfo, ImageOpenType imageOpenType, MainMenuPage page,
                       std::function<void()> badHandler) override;
    // Continues a saved work; the caller has already noted where to return.
    void StartWorkbook(std::shared_ptr<ISavedWorkData> savedWorkData, ImageOpenType imageOpenType,
                       std::function<void()> badHandler) override;
    void StartLibrary(MainMenuPage page) override;
    void OnLowMemoryMessage(const std::string& message);

    // Set on the root object by the first scene.
    Handle<FreeImageSaver> m_freeImageSaver;
    Handle<FilterManager> m_filterManager;
    std::string localization;   // the localisation document's text

    // Play time of all sessions so far, in seconds, this session included.
    double SecondsInGame() const { return m_secondsInGame; }

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnMessage(const std::string& message, const std::string& text) override;

private:
    Routine InitializeCoroutine();
    Routine StartLibraryCoroutine(MainMenuPage page);
    Routine LoadMenuSceneCoroutine();
    Routine StartWorkbookCoroutine(ImageInfo imageInfo, ImageOpenType imageOpenType,
                                   std::shared_ptr<ISavedWorkData> savedWorkData, std::function<void()> badHandler);
    void OnPause();
    void OnResume();
    void SetInputEventsEnabled(bool enabled);

    static inline Handle<MainManager> s_instance;

    // Kept in double: a float stops counting frames once the total grows past
    // a few hundred hours of play.
    double m_secondsInGame = 0.0;
    Handle<EventSystem> m_eventSystem;   // the current scene's UI input dispatcher
    std::unique_ptr<SavedWorksList> m_savedWorksList;
};
