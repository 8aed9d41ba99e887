#pragma once
#include <functional>
#include <string>
#include <vector>

// Starts a helper program (the desktop's opener) and does not wait for it.
// The program is looked up in PATH and gets exactly the given arguments: no
// shell ever sees them, so a web address or file name cannot run anything.
// The child gets no open file of ours: stdin reads nothing and what it
// prints goes nowhere, so its chatter never reaches the game's console (the
// caller logs the outcome in one line of its own). Finished children are
// reaped in the frame's poll step, where their exit status is handed over.
class ProcessLauncher {
public:
    // The child's exit status; 128 + the signal number when a signal ended it.
    using ExitHandler = std::function<void(int exitStatus)>;

    // arguments[0] is the program. False (logged) when it cannot be started;
    // onExit is then never called. Otherwise onExit, when given, runs once on
    // the main thread in the first frame after the child has ended.
    static bool Start(const std::vector<std::string>& arguments, ExitHandler onExit = {});

    // Children started and not yet reaped.
    static int RunningCount();
};
