#pragma once
#include "engine/core/Object.h"
#include "src/core/ImageOpenType.h"
#include "src/core/MainMenuPage.h"

#include <functional>
#include <memory>

class Component;
class FilterManager;
class FreeImageSaver;
class ISavedWorkData;
class ImageInfo;
class SavedWorksList;

// What the windows and the game sessions ask of the application root: open a
// picture or a saved work, go back to the library, and the saved-works store,
// the filters and the filtered export the root owns. MainManager is the one implementation; the floors below it
// reach it through here, so none of them includes the root itself.
class AppRoot {
public:
    virtual ~AppRoot() = default;

    // The live root; null before the first scene has made it and once it is gone.
    static AppRoot* Instance();
    // The root's saved-works store; null without a root or before start-up has made it.
    static SavedWorksList* SavedWorks();

    // The root's filters and export renderer; null without a root or when it has none.
    static FilterManager* Filters();
    static FreeImageSaver* Exporter();

    virtual SavedWorksList* GetSavedWorksList() const = 0;
    virtual FilterManager* GetFilterManager() const = 0;
    virtual FreeImageSaver* GetFreeImageSaver() const = 0;
    // Opens a catalogue picture or photo page; the return page travels with it.
    virtual void StartWorkbook(const ImageInfo& imageInfo, ImageOpenType imageOpenType, MainMenuPage page,
                               std::function<void()> badHandler) = 0;
    // Continues a saved work; the caller has already noted where to return.
    virtual void StartWorkbook(std::shared_ptr<ISavedWorkData> savedWorkData, ImageOpenType imageOpenType,
                               std::function<void()> badHandler) = 0;
    virtual void StartLibrary(MainMenuPage page) = 0;

protected:
    // Called by the root's component when it wakes; the handle reads empty once
    // that component is destroyed.
    static void Register(Component& root);

private:
    static inline Handle<Component> s_root;
};
