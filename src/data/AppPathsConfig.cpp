/*
 * Works out where the game keeps its data and which server address it uses. SetConfiguredHost only
 * stores the setting, so it must be called before Init, which checks it, builds the folder values,
 * creates missing folders and finally empties the temporary cache.
 */
#include "src/data/AppPathsConfig.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace {
std::string s_configuredHost;

// The comparison is case-sensitive. A text shorter than the prefix simply does not match, as
// substr stops at its end.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The base address Host takes: http(s) only, ending with "/".
std::string HostFrom(const std::string& configured)
{
    if (configured.empty()) return {};
    if (!StartsWith(configured, "http://") && !StartsWith(configured, "https://")) {
        Log::Error("data: the server address \"" + configured + "\" is not an http:// or https:// address; the packaged catalogue serves");
        return {};
    }
    return configured.back() == '/' ? configured : configured + "/";
}

// Packaged files are read through file:// addresses, which need an absolute path.
std::string AbsoluteFolder(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) return folder;   // left as given; the reads then fail and say where
    // Resolves "." and ".." in the text alone, without looking at the disk: "/game/bin/../data"
    // becomes "/game/data".
    return absolute.lexically_normal().string();
}
}  // namespace

void AppPathsConfig::SetConfiguredHost(std::string baseAddress) { s_configuredHost = std::move(baseAddress); }

const std::string& AppPathsConfig::ConfiguredHost() { return s_configuredHost; }

void AppPathsConfig::Init()
{
    // A rejected address leaves the host empty, the same as no setting at all.
    s_host = HostFrom(s_configuredHost);
    const std::string data = Folders::PersistentDataPath();
    s_savesPath = data + "/Worked/";
    s_photosPath = data + "/MyArt/";
    s_savedImagesPath = data + "/Images/";
    s_downloadsPath = data + "/Downloaded/";
    s_streamingAssetsPath = AbsoluteFolder(Folders::PackagePath());
    // The empty test must come first, because back() may not be called on an empty string.
    if (s_streamingAssetsPath.empty() || s_streamingAssetsPath.back() != '/') s_streamingAssetsPath += '/';
    s_imagesFile = "images.xml";
    s_photoFileList = "myphotos.bin";
    for (const std::string* folder : {&s_savesPath, &s_photosPath, &s_savedImagesPath, &s_downloadsPath})
        if (!Files::DirectoryExists(*folder)) Files::CreateDirectory(*folder);   // a failure is logged by Files
    ClearCache();
}

void AppPathsConfig::ClearCache()
{
    const std::string cache = Folders::TemporaryCachePath();
    std::error_code error;
    if (!std::filesystem::is_directory(cache, error)) {
        // The error code can be clear here, for example when the path names a plain file, so a
        // fixed text then gives the reason.
        const std::string why = error ? error.message() : std::string("No such file or directory");
        Log::Error("ClearCacheError: the cache folder \"" + cache + "\" cannot be read (" + why + "); nothing is deleted");
        return;
    }
    for (const std::string& file : Files::ListFiles(cache)) {
        // The first failure ends the loop; files deleted before it stay deleted.
        if (!Files::Delete(file)) {
            Log::Error("ClearCacheError: cannot delete \"" + file + "\"; the remaining cache files stay");
            return;
        }
    }
}
