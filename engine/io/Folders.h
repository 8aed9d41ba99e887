#pragma once
#include <string>

// The three folders the game stores and reads files in. Paths never end with a
// slash, so callers build names as PersistentDataPath() + "/Worked/" + id.
// Defaults are worked out on first use; the setters (options, tests) replace them.
class Folders {
public:
    // The game's own folder name under the user's data and cache folders: a
    // plain name, no slash, not "." or ".." (anything else is logged and not
    // taken). Until one is set the default data and cache folders are unknown:
    // asking for one logs an error and answers "", so nothing is ever stored
    // in, or emptied from, a folder that other programs share.
    static void SetAppFolderName(std::string name);

    // Saved works, settings, downloads: $XDG_DATA_HOME/<name>, else ~/.local/share/<name>.
    static std::string PersistentDataPath();
    // The installed, read-only assets folder.
    static std::string PackagePath();
    // Emptied at every start, so it is always a folder of the game's own:
    // $XDG_CACHE_HOME/<name>, else ~/.cache/<name>.
    static std::string TemporaryCachePath();

    static void SetPersistentDataPath(std::string path);
    static void SetPackagePath(std::string path);
    static void SetTemporaryCachePath(std::string path);
    // Forgets the folder name and the set paths, as at the start; the defaults
    // are worked out again from the environment on next use.
    static void ResetToDefaults();
};
