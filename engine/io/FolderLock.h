#pragma once
#include <string>

// An exclusive lock on a file in a folder, held for as long as this object
// lives, so that two processes never use one folder at once. The lock is the
// kernel's (flock): it goes with its holder however that ends, a crash
// included, so no stale lock ever outlives a process. The holder's process id
// is written into the file for the message of the one that finds it taken.
class FolderLock {
public:
    enum class State {
        Held,     // ours until destroyed
        InUse,    // another live process holds it
        Failed,   // the lock file could not be made (logged)
    };

    FolderLock(const std::string& folder, const std::string& fileName);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return m_state; }
    bool IsHeld() const { return m_state == State::Held; }
    const std::string& Path() const { return m_path; }
    // The process id the holder wrote, when the lock is in use; 0 when unknown.
    long HolderProcessId() const { return m_holder; }

private:
    std::string m_path;
    int m_fd = -1;
    State m_state = State::Failed;
    long m_holder = 0;
};
