/*
 * Saves pictures into album subfolders of one pictures folder and holds at most one unanswered
 * pick. SaveImage checks the album and file names first, then the source file, and only then
 * creates the album folder and copies under the first free name. PickImage stores a handler that
 * AnswerPick later takes out and calls, with a path for a chosen picture or with nothing for a
 * cancelled one.
 */
#include "engine/device/DesktopGallery.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace {
// Far more pictures than anyone saves into one album; the bound only keeps a
// folder full of odd names from turning a save into a long search.
constexpr int MaxFileNumber = 100000;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool IsPictureFileName(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    // The last dot must come after the last slash: in "/a.png/readme" the dot belongs to a folder,
    // so the path is refused.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
    std::string extension = path.substr(dot + 1);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the unsigned char parameter.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "png" || extension == "jpg" || extension == "jpeg";
}
}  // namespace

DesktopGallery::DesktopGallery(std::string picturesFolder) : m_picturesFolder(std::move(picturesFolder)) {}

std::string DesktopGallery::DefaultPicturesFolder()
{
    // Only an absolute path counts; an unset, empty or relative variable falls through to the next
    // choice.
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures != nullptr && *pictures == '/') return pictures;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') return std::string(home) + "/Pictures";
    return Folders::PersistentDataPath() + "/Pictures";
}

std::optional<std::string> DesktopGallery::SaveImage(const std::string& filePath, const std::string& album,
                                                     const std::string& fileNamePattern)
{
    if (!IsSafeName(album)) {
        Log::Error("device: gallery album name " + Quoted(album) + " could leave the pictures folder; " + Quoted(filePath)
                   + " is not saved");
        return std::nullopt;
    }
    // The check runs on a finished name, built with number 1, and not on the raw pattern.
    if (!IsSafeName(FileNameFor(fileNamePattern, 1))) {
        Log::Error("device: gallery file name pattern " + Quoted(fileNamePattern) + " could leave the album; "
                   + Quoted(filePath) + " is not saved");
        return std::nullopt;
    }
    if (!Files::Exists(filePath)) {
        Log::Error("device: gallery save of " + Quoted(filePath) + " found no such file; nothing is saved");
        return std::nullopt;
    }
    const std::string albumFolder = m_picturesFolder + "/" + album;
    if (!Files::CreateDirectory(albumFolder)) return std::nullopt;   // logged by Files

    for (int number = 1; number <= MaxFileNumber; ++number) {
        const std::string target = albumFolder + "/" + FileNameFor(fileNamePattern, number);
        // A folder of that name blocks a number just as a file does. With numbers 1 and 2 taken,
        // the loop copies to number 3.
        if (Files::Exists(target) || Files::DirectoryExists(target)) {
            if (fileNamePattern.find("{0}") == std::string::npos) break;   // a fixed name that is taken
            continue;
        }
        if (!Files::Copy(filePath, target)) return std::nullopt;   // logged by Files
        Log::Info("device: saved " + Quoted(filePath) + " into the gallery as " + Quoted(target));
        return target;
    }
    Log::Error("device: gallery album " + Quoted(albumFolder) + " has no free name for " + Quoted(fileNamePattern)
               + "; " + Quoted(filePath) + " is not saved");
    return std::nullopt;
}

void DesktopGallery::PickImage(const std::string& title, const std::string& mimeFilter, PickHandler onPicked)
{
    Log::Info("device: " + title + " (" + mimeFilter + "): drop a picture file on the window");
    // The new handler is in place before the old one hears of its cancellation, so an old handler
    // that starts a pick itself replaces the new one in the ordinary way.
    PickHandler replaced = std::exchange(m_pendingPick, std::move(onPicked));
    if (replaced) replaced(std::nullopt);
}

bool DesktopGallery::AnswerPick(std::optional<std::string> path)
{
    if (!m_pendingPick) return false;
    // Taken out first: the handler may well start the next pick.
    PickHandler handler = std::exchange(m_pendingPick, nullptr);
    handler(std::move(path));
    return true;
}

std::vector<std::string> DesktopGallery::PickablePictures() const
{
    std::vector<std::string> pictures;
    // The paths keep the order in which Files::ListFiles gives them; nothing is sorted here.
    for (std::string& path : Files::ListFiles(m_picturesFolder))
        if (IsPictureFileName(path)) pictures.push_back(std::move(path));
    return pictures;
}
