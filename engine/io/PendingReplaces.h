#pragma once
#include <string>

// The last steps of the replaces of files that must survive a power cut: the
// flush of the written temporary file, its rename over the target and the
// flush of the folder, done on a thread of their own so that no frame waits
// for the disk. The bytes are written (and a failure to write them reported)
// before the replace returns; a later failure is logged on the main thread by
// the next file operation, the target keeping its previous content.
//
// Until a replace is finished its target reads as before: every file
// operation on a path waits for the replace of that path first, so the game
// never sees the old content after a save. Off unless the game turns it on;
// then leaving a picture and quitting wait for everything (WaitForAll).
class PendingReplaces {
public:
    static void SetEnabled(bool enabled);   // turning it off waits for what is pending
    static bool Enabled();

    // Takes over fd, the open temporary file already written.
    static void Finish(int fd, std::string tempPath, std::string path);
    // Returns once the replace of path (if any) is done, and logs what failed meanwhile.
    static void WaitFor(const std::string& path);
    static void WaitForAll();
};
