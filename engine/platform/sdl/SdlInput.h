#pragma once
#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <map>

union SDL_Event;

// Turns SDL's mouse, touch, wheel, key and drop events into the engine's
// queued input. The mouse is finger 0 while its left button is down; with
// Ctrl held a mirrored second finger (finger 1, reflected through the
// game's area's centre) pinches along with it. Touch-screen fingers take the
// lowest free ids from 2 up. Positions become pixels from the bottom-left of
// the game's area in the window (outside it they run below 0 or past its size).
class SdlInput {
public:
    // The window in SDL's units and in drawable pixels (they differ on
    // high-density displays), and the game's area in it, in pixels from the
    // bottom-left; an empty area is the whole window.
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight, PixelRect area = {});
    // True when the event was input and has been queued.
    bool Handle(const SDL_Event& event);
    // Ends every finger and lets go of the buttons and Ctrl (the window lost focus).
    void ReleaseAll();

    bool IsPinching() const { return m_pinching; }

private:
    Vector2 ToPixels(float windowX, float windowY) const;
    // Drawable pixels from the window's top-left to the area's pixels from its bottom-left.
    Vector2 ToArea(float pixelX, float pixelYFromTop) const;
    Vector2 Mirror(Vector2 p) const;
    void SetCtrl(bool held);
    int FreeFingerId() const;

    int m_windowWidth = 1, m_windowHeight = 1;
    int m_pixelWidth = 1, m_pixelHeight = 1;
    PixelRect m_area{0, 0, 1, 1};
    bool m_leftDown = false;
    bool m_ctrlLeft = false, m_ctrlRight = false;
    bool m_pinching = false;
    Vector2 m_mouse{};
    struct TouchFinger { int id; Vector2 position; };
    std::map<std::int64_t, TouchFinger> m_touchFingers;   // by SDL's finger id
};
