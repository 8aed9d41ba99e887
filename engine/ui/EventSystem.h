#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

struct Touch;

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

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessTouch(const Touch& touch);
    void ProcessMouse();
    void ProcessScroll();
    void Press(PointerEventData& data, const Handle<GameObject>& over);
    void Release(PointerEventData& data, const Handle<GameObject>& over, bool canceled);
    void Drag(PointerEventData& data);
    GameObject* Raycast(PointerEventData& data);

    int m_pixelDragThreshold = 10;
    // Shared, so a handler that disables the system mid-event leaves valid data behind.
    std::map<int, std::shared_ptr<PointerEventData>> m_pointers;
    std::set<int> m_ignoredFingers;   // down before the system was enabled
};
