/*
 * Imitates saving and picking in memory, logging each request before deciding its outcome.
 */
#include "engine/device/RecordingGallery.h"

#include <utility>

std::optional<std::string> RecordingGallery::SaveImage(const std::string& filePath, const std::string& album,
                                                       const std::string& fileNamePattern)
{
    m_saves.push_back({filePath, album, fileNamePattern});
    // A new album starts at 0, so its first save gets number 1. The count is stored only after the
    // checks pass, so a failed save uses up no number.
    const int number = m_savedPerAlbum[album] + 1;
    const std::string fileName = FileNameFor(fileNamePattern, number);
    if (m_saveFails || !IsSafeName(album) || !IsSafeName(fileName)) return std::nullopt;
    m_savedPerAlbum[album] = number;
    return "gallery/" + album + "/" + fileName;
}

void RecordingGallery::PickImage(const std::string& title, const std::string& mimeFilter, PickHandler onPicked)
{
    m_picks.push_back({title, mimeFilter});
    // The new pick is in place before the old handler hears of its cancellation, so a pick started
    // by that handler replaces the new one properly.
    PickHandler replaced = std::exchange(m_pendingPick, std::move(onPicked));
    if (replaced) replaced(std::nullopt);
}

bool RecordingGallery::AnswerPick(std::optional<std::string> path)
{
    if (!m_pendingPick) return false;
    // Taken out first: the handler may well start the next pick.
    PickHandler handler = std::exchange(m_pendingPick, nullptr);
    handler(std::move(path));
    return true;
}
