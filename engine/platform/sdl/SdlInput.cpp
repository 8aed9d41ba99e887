/*
 * Translates SDL events into calls on the engine's input queue and remembers what is held down.
 * Handle converts each position to the game's area, queues the event and updates the mouse, pinch,
 * Ctrl and finger state. That state pairs each Began with one Ended or Canceled, and lets
 * ReleaseAll cancel whatever is still down. SetWindowSize has to be called again whenever the
 * window changes, as the conversions rest on its numbers.
 */
#include "engine/platform/sdl/SdlInput.h"

#include "engine/input/Input.h"

#include <SDL2/SDL.h>

namespace {
constexpr int MouseFinger = 0;
constexpr int PinchFinger = 1;
// Touch-screen fingers start above the mouse's two so the two never mix.
constexpr int FirstTouchFinger = 2;

// Two SDL keys may share one code, as both Enter keys do. Keys without a code here come out as
// Unknown, which Handle does not queue.
KeyCode ToKeyCode(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_F1: return KeyCode::F1;
    default: return KeyCode::Unknown;
    }
}

// Numbers the buttons 0 left, 1 right, 2 middle; -1 marks any other, which Handle does not queue.
int ButtonIndex(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}
}  // namespace

void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight, PixelRect area)
{
    // Sizes are held at 1 or more, since ToPixels divides by the window's.
    m_windowWidth = windowWidth > 0 ? windowWidth : 1;
    m_windowHeight = windowHeight > 0 ? windowHeight : 1;
    m_pixelWidth = pixelWidth > 0 ? pixelWidth : 1;
    m_pixelHeight = pixelHeight > 0 ? pixelHeight : 1;
    m_area = area.IsEmpty() ? PixelRect{0, 0, m_pixelWidth, m_pixelHeight} : area;
}

// Scales window units to drawable pixels first: in a 540 x 960 window with 1080 x 1920 pixels the
// factor is 2, so (100, 50) becomes (200, 100) from the top and, with the whole window as area,
// (200, 1820) from the bottom.
Vector2 SdlInput::ToPixels(float windowX, float windowY) const
{
    const float sx = static_cast<float>(m_pixelWidth) / static_cast<float>(m_windowWidth);
    const float sy = static_cast<float>(m_pixelHeight) / static_cast<float>(m_windowHeight);
    return ToArea(windowX * sx, windowY * sy);
}

// Flips y and takes off the area's corner. In 1920 x 1080 pixels with an area 810 wide at x 555,
// the point (600, 80) from the top-left becomes (45, 1000); one at x 500, in the left bar, gets x
// -55.
Vector2 SdlInput::ToArea(float pixelX, float pixelYFromTop) const
{
    return {pixelX - static_cast<float>(m_area.x),
            static_cast<float>(m_pixelHeight) - pixelYFromTop - static_cast<float>(m_area.y)};
}

// A point and its mirror image add up to the area's size, so their midpoint stays at its centre:
// in 810 x 1080, (200, 300) gives (610, 780).
Vector2 SdlInput::Mirror(Vector2 p) const
{
    return {static_cast<float>(m_area.width) - p.x, static_cast<float>(m_area.height) - p.y};
}

// Acts only on a change, so repeated key events queue nothing more. With the left button up, Ctrl
// starts no pinch; the button's press in Handle does that.
void SdlInput::SetCtrl(bool held)
{
    // Ctrl pressed or let go in the middle of a drag starts or ends the pinch there.
    if (held && m_leftDown && !m_pinching) {
        m_pinching = true;
        Input::QueueTouch(PinchFinger, TouchPhase::Began, Mirror(m_mouse));
    } else if (!held && m_pinching) {
        m_pinching = false;
        Input::QueueTouch(PinchFinger, TouchPhase::Ended, Mirror(m_mouse));
    }
}

// Tries ids upwards from 2 until one is not in use: with 2, 3 and 4 down and 3 lifted, the next
// finger gets 3. It always ends, as the map holds finitely many fingers.
int SdlInput::FreeFingerId() const
{
    for (int id = FirstTouchFinger;; ++id) {
        bool taken = false;
        for (const auto& [sdlFinger, finger] : m_touchFingers) taken = taken || finger.id == id;
        if (!taken) return id;
    }
}

bool SdlInput::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return true;   // the touch events carry it
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        m_mouse = ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        const int button = ButtonIndex(event.button.button);
        if (button >= 0) Input::QueueMouseButton(button, down, m_mouse);
        // Only a change of the left button goes on to the touch part. A release arriving after
        // ReleaseAll has cancelled the finger therefore adds no second end.
        if (button != 0 || down == m_leftDown) return true;
        m_leftDown = down;
        const TouchPhase phase = down ? TouchPhase::Began : TouchPhase::Ended;
        Input::QueueTouch(MouseFinger, phase, m_mouse);
        if (down && (m_ctrlLeft || m_ctrlRight)) {
            m_pinching = true;
            Input::QueueTouch(PinchFinger, TouchPhase::Began, Mirror(m_mouse));
        } else if (!down && m_pinching) {
            m_pinching = false;
            Input::QueueTouch(PinchFinger, TouchPhase::Ended, Mirror(m_mouse));
        }
        return true;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
        m_mouse = ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        Input::QueueMouseMove(m_mouse);
        if (m_leftDown) {
            Input::QueueTouch(MouseFinger, TouchPhase::Moved, m_mouse);
            if (m_pinching) Input::QueueTouch(PinchFinger, TouchPhase::Moved, Mirror(m_mouse));
        }
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
        // preciseY carries fractions of a notch, which smooth wheels and touchpads send.
        float steps = event.wheel.preciseY;
        // SDL reports a flipped wheel with the sign reversed; this turns it back, so the same sign
        // means the same direction on both.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        if (steps != 0.0f) Input::QueueScroll(steps);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, so they are scaled by the pixel
        // size directly and skip ToPixels: 0.5 across 1080 pixels is 540.
        const Vector2 p = ToArea(event.tfinger.x * static_cast<float>(m_pixelWidth),
                                 event.tfinger.y * static_cast<float>(m_pixelHeight));
        const std::int64_t key = event.tfinger.fingerId;
        if (event.type == SDL_FINGERDOWN) {
            const int id = FreeFingerId();
            m_touchFingers[key] = {id, p};
            Input::QueueTouch(id, TouchPhase::Began, p);
            return true;
        }
        const auto found = m_touchFingers.find(key);
        // A finger cancelled by ReleaseAll is no longer in the map: its later moves and its lift
        // are dropped until it touches down again.
        if (found == m_touchFingers.end()) return true;
        // Kept so that ReleaseAll can cancel the finger where it was last seen.
        found->second.position = p;
        Input::QueueTouch(found->second.id, event.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, p);
        if (event.type == SDL_FINGERUP) m_touchFingers.erase(found);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const SDL_Keycode sym = event.key.keysym.sym;
        if (sym == SDLK_LCTRL) m_ctrlLeft = down;
        if (sym == SDLK_RCTRL) m_ctrlRight = down;
        // Either Ctrl key holds the pinch: letting go of one while the other is down changes
        // nothing.
        if (sym == SDLK_LCTRL || sym == SDLK_RCTRL) SetCtrl(m_ctrlLeft || m_ctrlRight);
        if (event.key.repeat) return true;
        const KeyCode key = ToKeyCode(sym);
        if (key != KeyCode::Unknown) Input::QueueKey(key, down);
        return true;
    }
    case SDL_DROPFILE: {
        if (event.drop.file) {
            Input::QueueDroppedFile(event.drop.file);
            // SDL allocates the path and leaves it to the receiver to free, so this comes after it
            // has been queued.
            SDL_free(event.drop.file);
        }
        return true;
    }
    default: return false;
    }
}

// Touches end as Canceled, not Ended, so the game can tell them from a finger lifted on purpose.
// The flags are cleared only after they have decided what to queue, and a second call then queues
// nothing.
void SdlInput::ReleaseAll()
{
    if (m_leftDown) {
        Input::QueueTouch(MouseFinger, TouchPhase::Canceled, m_mouse);
        Input::QueueMouseButton(0, false, m_mouse);
    }
    if (m_pinching) Input::QueueTouch(PinchFinger, TouchPhase::Canceled, Mirror(m_mouse));
    for (const auto& [sdlFinger, finger] : m_touchFingers) Input::QueueTouch(finger.id, TouchPhase::Canceled, finger.position);
    m_touchFingers.clear();
    m_leftDown = m_pinching = false;
    // Each Ctrl key goes by its own flag, so a key-up is queued only for one that was held.
    if (m_ctrlLeft) Input::QueueKey(KeyCode::LeftControl, false);
    if (m_ctrlRight) Input::QueueKey(KeyCode::RightControl, false);
    m_ctrlLeft = m_ctrlRight = false;
}
