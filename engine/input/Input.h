#pragma once
#include "engine/core/Math.h"

#include <string>
#include <vector>

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger in this frame. Positions are screen pixels from the bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class KeyCode { Escape, Return, Space, Backspace, LeftControl, RightControl, LeftShift, RightShift, F1, Unknown };

// What the player does, as the game reads it during a frame. The platform
// queues events as they arrive; the frame loop turns them into this frame's
// state before anything updates, so every component sees the same input.
// Input joins the frame loop's hooks with the first event queued, so a
// program that never feeds it pays nothing for it.
class Input {
public:
    static int TouchCount() { return static_cast<int>(s_touches.size()); }
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches() { return s_touches; }

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);   // pressed this frame
    static bool GetKeyUp(KeyCode key);

    // The mouse as the platform reports it (button 0 is the left button).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition() { return s_mousePosition; }
    static float MouseScrollDelta() { return s_scrollDelta; }   // wheel steps this frame, up positive

    static bool MultiTouchEnabled() { return s_multiTouch; }
    static void SetMultiTouchEnabled(bool enabled) { s_multiTouch = enabled; }

    // Platform side.
    static void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void QueueKey(KeyCode key, bool down);
    static void QueueMouseButton(int button, bool down, Vector2 position);
    static void QueueMouseMove(Vector2 position);
    static void QueueScroll(float steps);
    static void QueueDroppedFile(std::string path);
    static std::vector<std::string> TakeDroppedFiles();   // the gallery picker takes them
    static void BeginFrame();
    static void Reset();

private:
    static void JoinFrames();

    struct QueuedTouch { int fingerId; TouchPhase phase; Vector2 position; };
    struct QueuedKey { KeyCode key; bool down; };
    struct QueuedButton { int button; bool down; Vector2 position; };

    static constexpr int KeyCount = static_cast<int>(KeyCode::Unknown) + 1;
    static constexpr int ButtonCount = 3;

    static inline std::vector<Touch> s_touches;
    static inline std::vector<QueuedTouch> s_queuedTouches;
    static inline std::vector<QueuedKey> s_queuedKeys;
    static inline std::vector<QueuedButton> s_queuedButtons;
    static inline std::vector<std::string> s_droppedFiles;
    static inline bool s_keys[KeyCount] = {};
    static inline bool s_keysDown[KeyCount] = {};
    static inline bool s_keysUp[KeyCount] = {};
    static inline bool s_buttons[ButtonCount] = {};
    static inline bool s_buttonsDown[ButtonCount] = {};
    static inline bool s_buttonsUp[ButtonCount] = {};
    static inline Vector2 s_mousePosition{};
    static inline Vector2 s_queuedMousePosition{};
    static inline float s_scrollDelta = 0.0f;
    static inline float s_queuedScroll = 0.0f;
    static inline bool s_multiTouch = true;
};
