#pragma once
#include <functional>

// Modules that must run at a fixed point of every frame (input is delivered,
// downloads are polled, the renderer draws) hook in here, so the core knows
// none of them.
enum class FramePhase {
    Input,   // first, once the clock has advanced: queued input becomes this frame's state
    Poll,    // after input, before scene loads: finished downloads answer here
    Layout,  // after the frame's logic, before Draw: what the frame will draw is laid out
    Draw,    // last: everything the frame changed is drawn
    Reset,   // not a frame step: Engine::Reset runs these once the world and time are reset
};

class FrameHooks {
public:
    static int Add(FramePhase phase, std::function<void()> hook);   // returns an id for Remove
    static void Remove(int id);
    static void Run(FramePhase phase);
};
