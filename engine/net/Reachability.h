#pragma once
#include <optional>

// Whether the game may expect the network to answer. On the desktop that is
// true while some interface other than loopback is up, running and has an
// address; an override (tests, the command line) replaces the answer.
class Reachability {
public:
    static bool IsReachable();
    static void SetOverride(std::optional<bool> reachable);   // nullopt: ask the system again
};
