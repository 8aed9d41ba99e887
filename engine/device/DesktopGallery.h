#pragma once
#include "engine/device/Gallery.h"

#include <optional>
#include <string>
#include <vector>

// The gallery is a pictures folder with one subfolder per album. A pick is
// answered by a picture file dropped on the window (the platform layer hands
// the dropped path to DeliverDroppedFile) or by one the game lists from the
// pictures folder.
class DesktopGallery : public Gallery {
public:
    explicit DesktopGallery(std::string picturesFolder = DefaultPicturesFolder());

    std::optional<std::string> SaveImage(const std::string& filePath, const std::string& album,
                                         const std::string& fileNamePattern) override;
    void PickImage(const std::string& title, const std::string& mimeFilter, PickHandler onPicked) override;

    bool AnswerPick(std::optional<std::string> path) override;
    bool HasPendingPick() const override { return static_cast<bool>(m_pendingPick); }
    // The game shows the pictures folder itself (PickablePictures).
    bool HasPickerScreen() const override { return false; }
    // The PNG and JPEG files directly in the pictures folder.
    std::vector<std::string> PickablePictures() const override;

    // Answers the waiting pick with path; false (and nothing happens) when no
    // pick waits, so a drop at any other time is ignored.
    bool DeliverDroppedFile(const std::string& path) { return AnswerPick(path); }
    // Answers the waiting pick as cancelled.
    void CancelPick() { AnswerPick(std::nullopt); }

    const std::string& PicturesFolder() const { return m_picturesFolder; }
    // $XDG_PICTURES_DIR, else $HOME/Pictures, else a "Pictures" folder in the
    // game's data folder.
    static std::string DefaultPicturesFolder();
private:
    std::string m_picturesFolder;
    PickHandler m_pendingPick;
};
