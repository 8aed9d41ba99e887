#pragma once
#include <string>
#include <vector>

// Starts a helper program (the desktop's opener) and does not wait for it.
// The program is looked up in PATH and gets exactly the given arguments: no
// shell ever sees them, so a web address or file name cannot run anything.
// The child gets no open file of ours beyond stdout and stderr, and stdin
// reads nothing. Finished children are reaped at later starts.
class ProcessLauncher {
public:
    // arguments[0] is the program. False (logged) when it cannot be started.
    static bool Start(const std::vector<std::string>& arguments);
};
