#pragma once
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "src/core/SceneSingleton.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Texture2D;

// The device gallery's one-picture picker for the photo page window: opens
// it, reads the picked file and hands the picture, at most
// GalleryPicture::MaxSidePixels a side, to its one listener. A cancelled pick
// or a file that does not decode hands over nothing.
class PickerController : public SceneSingleton<PickerController> {
public:
    using ImageHandler = std::function<void(std::shared_ptr<Texture2D>)>;
    using PathListHandler = std::function<void(const std::vector<std::string>&)>;
    using ErrorHandler = std::function<void(const std::string&)>;
    using ListErrorHandler = std::function<void()>;

    Event<bool> InitComplete;
    ImageHandler localImageComplete;

    void Initilized();
    bool IsInit() const { return isInited; }
    // Only the picture handler is kept; the other three are for pickers of many pictures.
    void Subscribe(ImageHandler getImageComplete, PathListHandler getImageListComplete = {},
                   ErrorHandler getImageError = {}, ListErrorHandler getImageListError = {});
    void UnSubscribe(const ImageHandler& getImageComplete = {}, const PathListHandler& getImageListComplete = {},
                     const ErrorHandler& getImageError = {}, const ListErrorHandler& getImageListError = {});
    void OpenGallery();
    void GetImageCompleteWrapper(std::string path);
    void GetAllGalleryImagePaths() {}

    // Reads the picked file (none: the player cancelled) over the next frame.
    Routine LoadImage(std::optional<std::string> path);

private:
    bool isInited = false;
};
