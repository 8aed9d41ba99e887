#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <vector>

// A gallery picker of one or many pictures, as a platform plug-in would offer
// it. The game's picker is PickerController; nothing uses these two.
class AbstractPickerController : public Component {
public:
    bool IsInit = false;

    Event<const std::string&> GetImagePathComplete;
    Event<const std::vector<std::string>&> GetImageListPathComplete;
    Event<const std::string&> GetImagePathError;
    Event<> GetImageListPathError;

    virtual void Init(std::function<void(bool)> onInit) = 0;
    virtual void OpenGallery() = 0;
    virtual void GetAllGalleryImagePaths() = 0;

protected:
    void OnGetImagePathComplete(const std::string& path) { GetImagePathComplete.Invoke(path); }
    void OnGetImageListPathComplete(const std::vector<std::string>& paths) { GetImageListPathComplete.Invoke(paths); }
    void OnGetImagePathError(const std::string& error) { GetImagePathError.Invoke(error); }
    void OnGetImageListPathError() { GetImageListPathError.Invoke(); }
};

// The picker of a platform without a gallery: every operation only warns.
class PickerUnsupported : public AbstractPickerController {
public:
    void Init(std::function<void(bool)> onInit) override;
    void OpenGallery() override;
    void GetAllGalleryImagePaths() override;
};
