/*
 * Asks the device gallery for one picture, loads the chosen file in a routine and passes the
 * texture to a single stored handler. A path from the gallery's answer and one given to
 * GetImageCompleteWrapper both end in LoadImage. The handler is looked up only once the picture is
 * loaded, so it must be subscribed by then.
 */
#include "src/photo/PickerController.h"

#include "engine/device/Device.h"
#include "engine/device/Gallery.h"
#include "src/core/DebugLogger.h"
#include "src/photo/GalleryPicture.h"

#include <utility>

namespace {
constexpr const char* PickTitle = "Select an image";
constexpr const char* PickFilter = "image/*";
}  // namespace

void PickerController::Initilized()
{
    // Set before the event, so a listener that asks IsInit already gets true.
    isInited = true;
    InitComplete.Invoke(true);
}

void PickerController::Subscribe(ImageHandler getImageComplete, PathListHandler, ErrorHandler, ListErrorHandler)
{
    localImageComplete = std::move(getImageComplete);
}

void PickerController::UnSubscribe(const ImageHandler&, const PathListHandler&, const ErrorHandler&, const ListErrorHandler&)
{
    localImageComplete = nullptr;
}

void PickerController::OpenGallery()
{
    DebugLogger::Log("open gallery");
    // The answer can come after the picker is gone; the handle then yields null and the path is
    // dropped.
    Handle<PickerController> self = this;
    Device::Gallery().PickImage(PickTitle, PickFilter, [self](std::optional<std::string> path) {
        if (PickerController* picker = self.Get()) picker->StartRoutine(picker->LoadImage(std::move(path)));
    });
}

void PickerController::GetImageCompleteWrapper(std::string path) { StartRoutine(LoadImage(std::move(path))); }

Routine PickerController::LoadImage(std::optional<std::string> path)
{
    if (!path) co_return;   // cancelled
    DebugLogger::Log("Loading image from gallery " + *path);
    // The address only names the picture in the log: the file is read by its
    // path, so no character of the name can change what is read.
    const std::string url = path->rfind("file:", 0) == 0 ? *path : "file://" + *path;
    co_await WaitFrame();
    std::shared_ptr<Texture2D> picture = GalleryPicture::Load(GalleryPicture::PathOf(*path));
    // The listener hears nothing of a failure and stays subscribed until it is replaced or
    // removed.
    if (!picture) {
        DebugLogger::LogError("Failed to load texture url:" + url);
        co_return;
    }
    if (localImageComplete) localImageComplete(std::move(picture));
}
