#pragma once
#include <string>

// Linked programs kept as the driver's own binaries, one file each in a
// folder, so that a later start links a program it has linked before without
// compiling it: a process's first compile is the driver's slowest step (its
// compiler sets itself up). A stored binary is used only for exactly the
// driver and the program texts it was made from; any other file is compiled
// over and replaced. Off (no folder) unless the game names one. Main thread
// only, with the context current.
class GlProgramCache {
public:
    static void SetFolder(std::string folder);   // empty: off
    static const std::string& Folder();
    // Whether the folder holds a stored program (no context needed): a start that
    // links its programs from there has no compile to wait for.
    static bool HoldsPrograms();
    // Whether the current context's driver hands out program binaries at all.
    static bool Supported();

    // The program linked from the stored binary of these texts, or 0.
    static unsigned Load(const std::string& vertexText, const std::string& fragmentText);
    // Before a program that is to be stored is linked.
    static void PrepareToStore(unsigned program);
    // Keeps the binary of a linked program made from these texts. A cache
    // file: replaced atomically, never synced, as it can always be made again.
    static void Store(unsigned program, const std::string& vertexText, const std::string& fragmentText);

    // The file a program of these texts is stored in on this driver.
    static std::string PathFor(const std::string& vertexText, const std::string& fragmentText);
};
