/*
 * Works out each folder path on first request and keeps it in a static FolderPath, so the
 * environment is read then and not at start. The data and cache paths join an XDG or HOME base to
 * the app folder name, while the package path comes from a build-time macro or a look around the
 * executable. A default may be kept before the name is known, so SetAppFolderName drops those
 * defaults but leaves paths given by a setter.
 */
#include "engine/io/Folders.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

namespace {
// A folder's path once known; a default gives way to a folder name set later.
struct FolderPath {
    // No value means not worked out yet. An empty string is a kept answer, so a missing folder
    // name is logged once and not at every request.
    std::optional<std::string> path;
    bool isDefault = false;
};

std::string s_appFolderName;
FolderPath s_persistentDataPath;
FolderPath s_packagePath;
FolderPath s_temporaryCachePath;

// The size test keeps the root: "/data//" becomes "/data", but "/" stays "/".
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// XDG says a relative value is to be ignored, as if unset.
std::optional<std::string> AbsoluteEnvironmentPath(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable is refused here too, as its first character is the terminator.
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return WithoutTrailingSlash(value);
}

std::string HomePath()
{
    if (auto home = AbsoluteEnvironmentPath("HOME")) return *home;
    Log::Warning("io: HOME is not set; the game's folders go under the current folder");
    return ".";
}

std::string UserFolder(const char* what, const char* variable, const char* fallbackUnderHome)
{
    const std::string base = AbsoluteEnvironmentPath(variable).value_or(HomePath() + "/" + fallbackUnderHome);
    if (s_appFolderName.empty()) {
        Log::Error(std::string("io: the game set no folder name, so its ") + what + " folder under \"" + base +
                   "\" is unknown; nothing is stored in or emptied from that shared folder");
        return "";
    }
    return base + "/" + s_appFolderName;
}

// The name is joined to a shared base, so "." or ".." would make that base or its parent the
// game's own folder.
bool IsPlainFolderName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

const std::string& Resolved(FolderPath& folder, const std::function<std::string()>& byDefault)
{
    if (!folder.path) {
        folder.path = byDefault();
        folder.isDefault = true;
    }
    return *folder.path;
}

void Set(FolderPath& folder, std::string path)
{
    // Clearing isDefault is what lets this path outlive a later SetAppFolderName.
    folder.path = WithoutTrailingSlash(std::move(path));
    folder.isDefault = false;
}

std::string DefaultPackagePath()
{
#ifdef MONDRAKE_PACKAGE_DIR
    return WithoutTrailingSlash(MONDRAKE_PACKAGE_DIR);
#else
    // An installed or built game keeps its assets beside the executable or one level up.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (const std::filesystem::path& candidate : {exe.parent_path() / "assets", exe.parent_path() / ".." / "assets"}) {
            std::error_code statError;
            // The error_code overload answers false instead of throwing. Normalising turns
            // "/opt/g/bin/../assets" into "/opt/g/assets".
            if (std::filesystem::is_directory(candidate, statError))
                return WithoutTrailingSlash(candidate.lexically_normal().string());
        }
    }
    return "./assets";
#endif
}
}  // namespace

void Folders::SetAppFolderName(std::string name)
{
    if (!IsPlainFolderName(name)) {
        Log::Error("io: \"" + name + "\" is not a plain folder name; the game's folder name stays \"" +
                   s_appFolderName + "\"");
        return;
    }
    s_appFolderName = std::move(name);
    // The package path is left out because it does not depend on the name.
    for (FolderPath* folder : {&s_persistentDataPath, &s_temporaryCachePath})
        if (folder->isDefault) folder->path.reset();
}

std::string Folders::PersistentDataPath()
{
    return Resolved(s_persistentDataPath, [] { return UserFolder("data", "XDG_DATA_HOME", ".local/share"); });
}

std::string Folders::PackagePath() { return Resolved(s_packagePath, DefaultPackagePath); }

std::string Folders::TemporaryCachePath()
{
    return Resolved(s_temporaryCachePath, [] { return UserFolder("cache", "XDG_CACHE_HOME", ".cache"); });
}

void Folders::SetPersistentDataPath(std::string path) { Set(s_persistentDataPath, std::move(path)); }
void Folders::SetPackagePath(std::string path) { Set(s_packagePath, std::move(path)); }
void Folders::SetTemporaryCachePath(std::string path) { Set(s_temporaryCachePath, std::move(path)); }

void Folders::ResetToDefaults()
{
    s_appFolderName.clear();
    s_persistentDataPath = {};
    s_packagePath = {};
    s_temporaryCachePath = {};
}
