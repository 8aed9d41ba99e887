#pragma once
#include "engine/device/Gallery.h"

#include <optional>
#include <string>

// The gallery is a pictures folder with one subfolder per album. A pick is
// answered by a picture file dropped on the window: the platform layer hands
// the dropped path to DeliverDroppedFile.
class DesktopGallery : public Gallery {
public:
    explicit DesktopGallery(std::string picturesFolder = DefaultPicturesFolder());

    std::optional<std::string> SaveImage(const std::string& filePath, const std::string& album,
                                         const std::string& fileNamePattern) override;
    void PickImage(const std::string& title, const std::string& mimeFilter, PickHandler onPicked) override;

    // Answers the waiting pick with path; false (and nothing happens) when no
    // pick waits, so a drop at any other time is ignored.
    bool DeliverDroppedFile(const std::string& path);
    // Answers the waiting pick as cancelled.
    void CancelPick();
    bool HasPendingPick() const { return static_cast<bool>(m_pendingPick); }

    const std::string& PicturesFolder() const { return m_picturesFolder; }
    // $XDG_PICTURES_DIR, else $HOME/Pictures, else a "Pictures" folder in the
    // game's data folder.
    static std::string DefaultPicturesFolder();
private:
    std::string m_picturesFolder;
    PickHandler m_pendingPick;
};
