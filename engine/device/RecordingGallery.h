#pragma once
#include "engine/device/Gallery.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct GallerySaveCall {
    std::string filePath, album, fileNamePattern;
};

struct GalleryPickCall {
    std::string title, mimeFilter;
};

// Records saves and picks without touching any folder. Saves answer
// "gallery/<album>/<name>" with the numbers counting per album, unless the test
// makes them fail; unsafe names fail as on a device. A pick waits until the test
// answers it with AnswerPick.
class RecordingGallery : public Gallery {
public:
    std::optional<std::string> SaveImage(const std::string& filePath, const std::string& album,
                                         const std::string& fileNamePattern) override;
    void PickImage(const std::string& title, const std::string& mimeFilter, PickHandler onPicked) override;

    void SetSaveFails(bool fails) { m_saveFails = fails; }
    const std::vector<GallerySaveCall>& Saves() const { return m_saves; }

    const std::vector<GalleryPickCall>& Picks() const { return m_picks; }
    bool HasPendingPick() const override { return static_cast<bool>(m_pendingPick); }
    // Answers the waiting pick (none = cancelled); false when no pick waits.
    bool AnswerPick(std::optional<std::string> path) override;
    // A device's gallery shows its own picker, unless the test lists pictures
    // as the desktop does.
    bool HasPickerScreen() const override { return m_pickablePictures.empty(); }
    std::vector<std::string> PickablePictures() const override { return m_pickablePictures; }
    void SetPickablePictures(std::vector<std::string> paths) { m_pickablePictures = std::move(paths); }
private:
    bool m_saveFails = false;
    std::vector<GallerySaveCall> m_saves;
    std::map<std::string, int> m_savedPerAlbum;
    std::vector<GalleryPickCall> m_picks;
    PickHandler m_pendingPick;
    std::vector<std::string> m_pickablePictures;
};
