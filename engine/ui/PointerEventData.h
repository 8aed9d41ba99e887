#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

enum class InputButton { Left, Right, Middle };

// A graphic under a screen point.
struct RaycastResult {
    Handle<GameObject> gameObject;
    int depth = -1;          // drawing index in its canvas
    int sortingOrder = 0;    // its canvas's sorting order
    Vector2 screenPosition{};
    int index = 0;           // 0 for the front-most hit

    bool IsValid() const { return gameObject.IsAlive(); }
};

// Everything the event system knows about one pointer (a finger, or the mouse
// as pointer -1), handed by reference to every handler. The objects are weak:
// they read empty once destroyed. A handler may change pointerDrag to hand
// the rest of a drag to another object (see EventSystem::PassDragTo).
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{};        // screen pixels from the bottom-left
    Vector2 delta{};           // movement since the last frame's event
    Vector2 pressPosition{};
    Vector2 scrollDelta{};     // wheel steps, y up
    InputButton button = InputButton::Left;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0.0;    // unscaled seconds since start

    Handle<GameObject> pointerEnter;      // the object under the pointer
    Handle<GameObject> pointerPress;      // the object that took the press
    Handle<GameObject> rawPointerPress;   // the object under the press
    Handle<GameObject> pointerDrag;       // the object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
    bool IsScrolling() const { return scrollDelta.x != 0.0f || scrollDelta.y != 0.0f; }
};
