#pragma once
#include <functional>

// Modules that must run at a fixed point of every frame (downloads are polled,
// the renderer draws) hook in here, so the core knows none of them.
enum class FramePhase {
    Poll,   // after input, before scene loads: finished downloads answer here
    Draw,   // last: everything the frame changed is drawn
};

class FrameHooks {
public:
    static int Add(FramePhase phase, std::function<void()> hook);   // returns an id for Remove
    static void Remove(int id);
    static void Run(FramePhase phase);
};
