/*
 * Runs one frame as a fixed order of steps over the clocks, hooks, scenes, world and routines, and
 * passes pause, quit and broadcast messages to the world. The s_paused and s_quit flags keep a
 * pause or quit from being sent twice in a row.
 */
#include "engine/core/Engine.h"

#include "engine/core/Clock.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"

#include <chrono>

void Engine::Frame(double unscaledSeconds)
{
    // Both clocks move first, so the steps below see this frame's time.
    Time::Advance(unscaledSeconds);
    Clock::Advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(unscaledSeconds)));
    FrameHooks::Run(FramePhase::Input);
    FrameHooks::Run(FramePhase::Poll);
    SceneManager::FinishLoads();
    World& world = World::Get();
    world.RunStarts();
    world.RunUpdates();
    RoutineScheduler::Step();
    world.RunLateUpdates();
    world.FlushDestroyed();
    FrameHooks::Run(FramePhase::Layout);
    FrameHooks::Run(FramePhase::Draw);
}

void Engine::SetApplicationPaused(bool paused)
{
    if (paused == s_paused || s_quit) return;
    s_paused = paused;
    SendApplicationPause(paused);
}

void Engine::QuitApplication()
{
    if (s_quit) return;
    // The pause goes first because SetApplicationPaused does nothing once s_quit is set; s_quit is
    // set before the quit messages, so a handler that quits again returns at once.
    SetApplicationPaused(true);
    s_quit = true;
    SendApplicationQuit();
    RequestQuit();
}

void Engine::SendApplicationPause(bool paused) { World::Get().SendApplicationPause(paused); }

void Engine::SendApplicationQuit() { World::Get().SendApplicationQuit(); }

void Engine::BroadcastMessage(const std::string& message, const std::string& text)
{
    World::Get().BroadcastMessage(message, text);
}

void Engine::Reset()
{
    RoutineScheduler::Reset();
    World::Get().Reset();
    RoutineScheduler::Reset();   // routines an OnDestroy started
    SceneManager::Reset();
    Time::Reset();
    FrameHooks::Run(FramePhase::Reset);
    s_quitRequested = false;
    s_minimizeRequested = false;
    s_paused = false;
    // Left set, it would hold back pause and quit messages from then on.
    s_quit = false;
}
