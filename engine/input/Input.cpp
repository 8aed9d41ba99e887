/*
 * Collects platform events in queues and turns them into one frame's input state. The Queue
 * methods store events and hook BeginFrame and Reset into the frame loop on first use. BeginFrame
 * clears last frame's one-frame flags and movement, replays the queues in arrival order and
 * empties them, so readers see a steady state until the next frame. Dropped files bypass this step
 * and wait until they are taken. The static state has no lock, so queueing and reading must not
 * overlap across threads.
 */
#include "engine/input/Input.h"

#include "engine/core/FrameHooks.h"

#include <algorithm>

Touch Input::GetTouch(int index)
{
    // An index out of range answers a default Touch, whose phase is Began and whose finger id is
    // 0, so check TouchCount first.
    if (index < 0 || index >= TouchCount()) return Touch{};
    return s_touches[static_cast<std::size_t>(index)];
}

bool Input::GetKey(KeyCode key) { return s_keys[static_cast<int>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return s_keysDown[static_cast<int>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return s_keysUp[static_cast<int>(key)]; }

bool Input::GetMouseButton(int button) { return button >= 0 && button < ButtonCount && s_buttons[button]; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < ButtonCount && s_buttonsDown[button]; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < ButtonCount && s_buttonsUp[button]; }

void Input::JoinFrames()
{
    // Every state change starts with a queued event, so joining here covers them all.
    static const bool joined = [] {
        FrameHooks::Add(FramePhase::Input, [] { BeginFrame(); });
        FrameHooks::Add(FramePhase::Reset, [] { Reset(); });
        return true;
    }();
    (void)joined;
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position)
{
    JoinFrames();
    s_queuedTouches.push_back({fingerId, phase, position});
}

void Input::QueueKey(KeyCode key, bool down)
{
    JoinFrames();
    s_queuedKeys.push_back({key, down});
}

void Input::QueueMouseButton(int button, bool down, Vector2 position)
{
    JoinFrames();
    s_queuedButtons.push_back({button, down, position});
}

void Input::QueueMouseMove(Vector2 position)
{
    JoinFrames();
    // Only the last move before a frame counts, whereas scroll steps add up.
    s_queuedMousePosition = position;
}

void Input::QueueScroll(float steps)
{
    JoinFrames();
    s_queuedScroll += steps;
}

void Input::QueueDroppedFile(std::string path)
{
    JoinFrames();
    s_droppedFiles.push_back(std::move(path));
}

std::vector<std::string> Input::TakeDroppedFiles()
{
    std::vector<std::string> files;
    // The swap leaves the list empty, so a file is handed out once.
    files.swap(s_droppedFiles);
    return files;
}

void Input::BeginFrame()
{
    // Fingers that ended last frame are gone; the rest hold still unless moved.
    std::erase_if(s_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& touch : s_touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    for (const QueuedTouch& queued : s_queuedTouches) {
        auto found = std::find_if(s_touches.begin(), s_touches.end(), [&](const Touch& t) { return t.fingerId == queued.fingerId; });
        if (queued.phase == TouchPhase::Began) {
            // A second Began for a finger still tracked starts a new touch instead of leaving two
            // with one id.
            if (found != s_touches.end()) s_touches.erase(found);
            s_touches.push_back(Touch{queued.fingerId, queued.position, {}, TouchPhase::Began, 1});
            continue;
        }
        if (found == s_touches.end()) continue;   // a finger we never saw begin
        // Moves within a frame add up: from x = 10 to 13 and then 18 gives a delta of 3 + 5 = 8.
        found->deltaPosition += queued.position - found->position;
        found->position = queued.position;
        // A finger that began this frame stays Began even if it moved too.
        if (found->phase != TouchPhase::Began || queued.phase == TouchPhase::Ended || queued.phase == TouchPhase::Canceled)
            found->phase = queued.phase;
    }
    s_queuedTouches.clear();

    std::fill(std::begin(s_keysDown), std::end(s_keysDown), false);
    std::fill(std::begin(s_keysUp), std::end(s_keysUp), false);
    for (const QueuedKey& queued : s_queuedKeys) {
        const int k = static_cast<int>(queued.key);
        // The flags mark changes, so a repeated down event for a held key sets nothing. A press
        // and release queued in one frame sets both flags and leaves the key up, so a quick tap is
        // not lost.
        if (queued.down && !s_keys[k]) s_keysDown[k] = true;
        if (!queued.down && s_keys[k]) s_keysUp[k] = true;
        s_keys[k] = queued.down;
    }
    s_queuedKeys.clear();

    std::fill(std::begin(s_buttonsDown), std::end(s_buttonsDown), false);
    std::fill(std::begin(s_buttonsUp), std::end(s_buttonsUp), false);
    s_mousePosition = s_queuedMousePosition;
    for (const QueuedButton& queued : s_queuedButtons) {
        if (queued.button < 0 || queued.button >= ButtonCount) continue;
        if (queued.down && !s_buttons[queued.button]) s_buttonsDown[queued.button] = true;
        if (!queued.down && s_buttons[queued.button]) s_buttonsUp[queued.button] = true;
        s_buttons[queued.button] = queued.down;
        // The position of a button event wins over the last queued move for this frame, so a click
        // is read where it happened.
        s_mousePosition = queued.position;
    }
    s_queuedButtons.clear();

    s_scrollDelta = s_queuedScroll;
    s_queuedScroll = 0.0f;
}

void Input::Reset()
{
    // Queues are emptied along with the current state, or old events would come back in the next
    // frame. The multi-touch setting and the joined hooks stay.
    s_touches.clear();
    s_queuedTouches.clear();
    s_queuedKeys.clear();
    s_queuedButtons.clear();
    s_droppedFiles.clear();
    std::fill(std::begin(s_keys), std::end(s_keys), false);
    std::fill(std::begin(s_keysDown), std::end(s_keysDown), false);
    std::fill(std::begin(s_keysUp), std::end(s_keysUp), false);
    std::fill(std::begin(s_buttons), std::end(s_buttons), false);
    std::fill(std::begin(s_buttonsDown), std::end(s_buttonsDown), false);
    std::fill(std::begin(s_buttonsUp), std::end(s_buttonsUp), false);
    s_mousePosition = s_queuedMousePosition = {};
    s_scrollDelta = s_queuedScroll = 0.0f;
}
