#pragma once
#include <functional>
#include <string>

// What the last steps of a replace have to say: nothing when all went well,
// else an error (the target kept its previous content) or a warning.
struct ReplaceOutcome {
    bool error = false;
    std::string message;
};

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

    // Runs the last steps of the replace of path on the syncing thread.
    static void Finish(std::string path, std::function<ReplaceOutcome()> steps);
    // Returns once the replace of path (if any) is done, and logs what failed meanwhile.
    static void WaitFor(const std::string& path);
    // Returns once the replace of every path inside folder, at any depth, is done, and logs what failed meanwhile.
    static void WaitForAllIn(const std::string& folder);
    static void WaitForAll();
};
