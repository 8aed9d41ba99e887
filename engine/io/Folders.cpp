#include "engine/io/Folders.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace {
constexpr const char* AppFolderName = "mondrake";

std::optional<std::string> s_persistentDataPath;
std::optional<std::string> s_packagePath;
std::optional<std::string> s_temporaryCachePath;

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// XDG says a relative value is to be ignored, as if unset.
std::optional<std::string> AbsoluteEnvironmentPath(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return WithoutTrailingSlash(value);
}

std::string HomePath()
{
    if (auto home = AbsoluteEnvironmentPath("HOME")) return *home;
    Log::Warning("io: HOME is not set; the game's folders go under the current folder");
    return ".";
}

std::string UserFolder(const char* variable, const char* fallbackUnderHome)
{
    const std::string base = AbsoluteEnvironmentPath(variable).value_or(HomePath() + "/" + fallbackUnderHome);
    return base + "/" + AppFolderName;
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
            if (std::filesystem::is_directory(candidate, statError))
                return WithoutTrailingSlash(candidate.lexically_normal().string());
        }
    }
    return "./assets";
#endif
}
}  // namespace

std::string Folders::PersistentDataPath()
{
    if (!s_persistentDataPath) s_persistentDataPath = UserFolder("XDG_DATA_HOME", ".local/share");
    return *s_persistentDataPath;
}

std::string Folders::PackagePath()
{
    if (!s_packagePath) s_packagePath = DefaultPackagePath();
    return *s_packagePath;
}

std::string Folders::TemporaryCachePath()
{
    if (!s_temporaryCachePath) s_temporaryCachePath = UserFolder("XDG_CACHE_HOME", ".cache");
    return *s_temporaryCachePath;
}

void Folders::SetPersistentDataPath(std::string path) { s_persistentDataPath = WithoutTrailingSlash(std::move(path)); }
void Folders::SetPackagePath(std::string path) { s_packagePath = WithoutTrailingSlash(std::move(path)); }
void Folders::SetTemporaryCachePath(std::string path) { s_temporaryCachePath = WithoutTrailingSlash(std::move(path)); }

void Folders::ResetToDefaults()
{
    s_persistentDataPath.reset();
    s_packagePath.reset();
    s_temporaryCachePath.reset();
}
