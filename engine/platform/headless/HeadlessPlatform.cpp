/*
 * Drives the engine without a window, as a thin layer over the global Engine, Screen and Input.
 * Input calls only queue; Step runs one engine frame on what is queued and then acts on what that
 * frame asked for. The state is global, so creating or destroying one of these objects resets the
 * engine for the whole process.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

HeadlessPlatform::HeadlessPlatform(int widthPixels, int heightPixels)
{
    Engine::Reset();
    Screen::SetSize(widthPixels, heightPixels);
}

HeadlessPlatform::~HeadlessPlatform() { Engine::Reset(); }

void HeadlessPlatform::Step(double frameSeconds)
{
    Engine::Frame(frameSeconds);
    // No window to minimise: going to the background is the pause alone.
    if (Engine::TakeMinimizeRequest()) Engine::SetApplicationPaused(true);
    // Queued after the frame, so the frame that just ran saw the key down and the next one sees it
    // come up; queued along with the press, both would land in the same frame.
    if (m_releaseKeyNextFrame) {
        m_releaseKeyNextFrame = false;
        Input::QueueKey(m_keyToRelease, false);
    }
}

void HeadlessPlatform::StepFrames(int frames, double frameSeconds)
{
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void HeadlessPlatform::Touch(int fingerId, TouchPhase phase, Vector2 screenPoint)
{
    Input::QueueTouch(fingerId, phase, screenPoint);
}

void HeadlessPlatform::Key(KeyCode key, bool down) { Input::QueueKey(key, down); }

void HeadlessPlatform::PressKey(KeyCode key)
{
    Input::QueueKey(key, true);
    m_releaseKeyNextFrame = true;
    m_keyToRelease = key;
}

void HeadlessPlatform::SetPaused(bool paused) { Engine::SetApplicationPaused(paused); }

bool HeadlessPlatform::IsPaused() const { return Engine::IsApplicationPaused(); }

void HeadlessPlatform::Quit() { Engine::QuitApplication(); }

void HeadlessPlatform::LowMemory(const std::string& text) { Engine::BroadcastMessage("OnLowMemoryMessage", text); }
