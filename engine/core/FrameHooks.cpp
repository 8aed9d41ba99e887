/*
 * Keeps the hooks of every phase in one list and runs those of the requested phase in the order
 * they were added.
 */
#include "engine/core/FrameHooks.h"

#include <algorithm>
#include <vector>

namespace {
struct Hook { int id; FramePhase phase; std::function<void()> run; };
std::vector<Hook>& Hooks() { static std::vector<Hook> hooks; return hooks; }
int s_nextId = 1;
}  // namespace

int FrameHooks::Add(FramePhase phase, std::function<void()> hook)
{
    const int id = s_nextId++;
    Hooks().push_back({id, phase, std::move(hook)});
    return id;
}

void FrameHooks::Remove(int id)
{
    std::erase_if(Hooks(), [id](const Hook& h) { return h.id == id; });
}

void FrameHooks::Run(FramePhase phase)
{
    // A hook added during the run waits for the next Run; one removed during it is still called
    // this time.
    const std::vector<Hook> snapshot = Hooks();   // a hook may add or remove hooks
    for (const Hook& hook : snapshot)
        if (hook.phase == phase) hook.run();
}
