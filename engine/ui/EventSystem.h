#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

struct Touch;

// A pointer as a layer drawn over every canvas (the immediate-mode debug
// layer) hears it: positions are screen pixels from the bottom-left, the mouse
// is pointer -1. Cancel tells it the event system forgot the pointer.
struct OverlayPointerEvent {
    enum class Kind { Press, Move, Release, Cancel, Scroll };
    Kind kind = Kind::Press;
    int pointerId = 0;
    Vector2 position{};
    float scrollSteps = 0.0f;   // Scroll only: wheel steps, up positive
};

// Turns this frame's touches (each finger its own pointer) or, when no finger
// is down, the left mouse button into pointer events for the UI. The front-most
// raycast target under the pointer (masks and canvas groups respected) decides
// who hears: the press goes to it or its nearest ancestor that takes presses
// (or clicks); a release goes back to that object, and a click follows when
// the release is over the same object and no drag began. A drag begins once
// the pointer is pixelDragThreshold pixels from where it was pressed; from then
// on the press is over (its object gets the release at once) and there is no
// click. The wheel scrolls whatever is under the mouse.
//
// Only EventSystem::current works: the first one enabled. Disabling it (the
// game does when it goes to the background) forgets every pointer without
// sending anything, and fingers already down when it is enabled again are
// ignored until they lift, so a touch held over a pause is no tap after it.
// A finger that goes down and up within one frame is a press and a release
// in that frame.
class EventSystem : public Component {
public:
    static inline Handle<EventSystem> current;

    int GetPixelDragThreshold() const { return m_pixelDragThreshold; }
    void SetPixelDragThreshold(int pixels) { m_pixelDragThreshold = pixels < 0 ? 0 : pixels; }

    // Every raycast target under the screen point, front-most first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // Whether the pointer (a finger id, or -1 for the mouse) is over a UI graphic.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The data of a pointer being followed, or null.
    const PointerEventData* GetPointerData(int pointerId) const;

    // Hands a drag under way to the object, or its nearest ancestor, that takes
    // drags: it gets a begin-drag now and every later drag and the end-drag.
    // The object that had the drag gets nothing more of it. False when no such
    // object exists; the drag then stays where it was.
    static bool PassDragTo(PointerEventData& data, GameObject* target);

    // Layers over the canvases hear each press and wheel step first. A press a
    // listener answers true for is its own until released: it hears that
    // pointer's moves and release, and the canvases hear nothing of it. A wheel
    // step answered true goes no further.
    using OverlayPointerListener = std::function<bool(const OverlayPointerEvent&)>;
    static int AddOverlayPointerListener(OverlayPointerListener listener);   // returns an id for the removal
    static void RemoveOverlayPointerListener(int id);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessTouch(const Touch& touch);
    void ProcessMouse();
    void ProcessScroll();
    // True when an overlay listener has the pointer (it took the press now or earlier).
    bool RouteToOverlay(int pointerId, bool pressed, bool released, Vector2 position);
    void Press(PointerEventData& data, const Handle<GameObject>& over);
    void Release(PointerEventData& data, const Handle<GameObject>& over, bool canceled);
    void Drag(PointerEventData& data);
    GameObject* Raycast(PointerEventData& data);

    int m_pixelDragThreshold = 10;
    // Shared, so a handler that disables the system mid-event leaves valid data behind.
    std::map<int, std::shared_ptr<PointerEventData>> m_pointers;
    std::set<int> m_ignoredFingers;   // down before the system was enabled
    std::map<int, int> m_overlayPointers;   // pointer id -> the overlay listener that took its press
};
