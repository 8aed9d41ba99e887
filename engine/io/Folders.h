#pragma once
#include <string>

// The three folders the game stores and reads files in. Paths never end with a
// slash, so callers build names as PersistentDataPath() + "/Worked/" + id.
// Defaults are worked out on first use; the setters (options, tests) replace them.
class Folders {
public:
    // Saved works, settings, downloads: $XDG_DATA_HOME/mondrake, else ~/.local/share/mondrake.
    static std::string PersistentDataPath();
    // The installed, read-only assets folder.
    static std::string PackagePath();
    // Emptied at every start, so it is always a folder of the game's own:
    // $XDG_CACHE_HOME/mondrake, else ~/.cache/mondrake.
    static std::string TemporaryCachePath();

    static void SetPersistentDataPath(std::string path);
    static void SetPackagePath(std::string path);
    static void SetTemporaryCachePath(std::string path);
    // Forgets the set paths; the defaults are worked out again from the environment on next use.
    static void ResetToDefaults();
};
