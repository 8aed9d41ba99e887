// The settings store opened on a damaged database file (and its write-ahead
// log): whatever the file holds, the store opens, reads, and takes writes that
// the next start reads back. The first part is the database, the second its log.
#include "fuzz/FuzzSupport.h"

#include "engine/io/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::ResetFolders();
    const std::vector<Fuzz::Bytes> parts = Fuzz::SplitParts({data, size}, 2);
    const std::string path = (Fuzz::DataFolder() / "settings.sqlite").string();
    Fuzz::WriteFile(path, parts[0]);
    if (!parts[1].empty()) Fuzz::WriteFile(path + "-wal", parts[1]);

    {
        SettingsStore store;
        Fuzz::Require(store.Open(path), "a damaged settings file left the store without a file");
        store.GetString("uid");
        store.GetInt("session_id");
        store.HasKey("sounds");
        Fuzz::Require(store.SetInt("session_id", store.GetInt("session_id") + 0) && store.SetString("uid", "fuzz"),
                      "the settings store does not take a write after opening");
        store.DeleteKey("sounds");
    }
    SettingsStore again;
    Fuzz::Require(again.Open(path), "the settings store does not open again");
    Fuzz::Require(again.GetString("uid") == "fuzz", "a stored setting was lost by the next start");
    return 0;
}
