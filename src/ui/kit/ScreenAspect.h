#pragma once

class GameObject;
class RectTransform;

// What the screen-adaptive components measure the device by.
class ScreenAspect {
public:
    // The screen's long side over its short side, in pixels (1 for an empty screen).
    static float Aspect();
    // The rectangle of the nearest object, from this one upwards, that has a canvas.
    static RectTransform* NearestCanvasRect(const GameObject& object);
    // Sets the rectangle's width and height, whatever its anchors.
    static void SetSize(RectTransform& rect, float width, float height);
};
