/*
 * Turns polled touch and mouse state into press, drag, release, click and scroll calls on UI
 * objects. Update first brings the layout up to date, then follows the pointers: overlay listeners
 * are offered a new press first, and a press they decline gets a raycast, an entry in m_pointers
 * and handler calls. A pointer is thus followed through m_overlayPointers or m_pointers until its
 * release, and that map decides who hears the rest. Handlers may destroy objects or disable the
 * system midway, so objects are held through handles and the enabled state is checked again after
 * calls.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <utility>

namespace {
constexpr int MousePointerId = -1;

// Kept in the order of enabling, so the front is the longest enabled system, the one OnDisable
// makes current next.
std::vector<Handle<EventSystem>>& Enabled()
{
    static std::vector<Handle<EventSystem>> systems;
    return systems;
}

struct OverlayListenerEntry {
    int id;
    EventSystem::OverlayPointerListener listener;
};
std::vector<OverlayListenerEntry>& OverlayListeners()
{
    static std::vector<OverlayListenerEntry> listeners;
    return listeners;
}
// Starts at 1 because 0 is the answer of OfferToOverlays for a press nobody took.
int s_nextOverlayListenerId = 1;

// The first listener that answers true; 0 when none does.
int OfferToOverlays(const OverlayPointerEvent& event)
{
    const std::vector<OverlayListenerEntry> listeners = OverlayListeners();   // a listener may remove itself
    for (const OverlayListenerEntry& entry : listeners)
        if (entry.listener(event)) return entry.id;
    return 0;
}

// An id whose listener has been removed matches no entry, and the event is dropped.
void SendToOverlay(int listenerId, const OverlayPointerEvent& event)
{
    for (const OverlayListenerEntry& entry : OverlayListeners())
        if (entry.id == listenerId) {
            // Copied because the call may remove this very entry, which would destroy the function
            // while it runs. The return right after it keeps the loop off a vector that may have
            // changed.
            const EventSystem::OverlayPointerListener listener = entry.listener;
            listener(event);
            return;
        }
}
}  // namespace

void EventSystem::OnEnable()
{
    std::erase_if(Enabled(), [](const Handle<EventSystem>& h) { return !h.IsAlive(); });
    Enabled().emplace_back(this);
    if (!current.IsAlive()) current = this;
    m_ignoredFingers.clear();
    // A finger in its Began phase is not marked, so a touch that starts in the frame of enabling
    // still counts as a press.
    for (const Touch& touch : Input::Touches())
        if (touch.phase != TouchPhase::Began) m_ignoredFingers.insert(touch.fingerId);
    CanvasUpdateRegistry::EnsureFrameHook();
}

void EventSystem::OnDisable()
{
    m_pointers.clear();
    // The member is emptied before the cancels go out, so a listener that calls back into this
    // system finds no held pointers, and the loop walks a map nothing else can change.
    const std::map<int, int> overlayPointers = std::exchange(m_overlayPointers, {});
    for (const auto& [pointerId, listenerId] : overlayPointers)
        SendToOverlay(listenerId, {OverlayPointerEvent::Kind::Cancel, pointerId, {}, 0.0f});
    std::erase_if(Enabled(), [this](const Handle<EventSystem>& h) { return !h.IsAlive() || h.Get() == this; });
    if (current.Get() == this) current = Enabled().empty() ? Handle<EventSystem>() : Enabled().front();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint)
{
    std::vector<RaycastResult> results;
    const std::vector<Canvas*> canvases = Canvas::InDrawingOrder();
    // Both lists are walked backwards, so what is drawn last comes first in the results.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<GraphicVisit> visits = CanvasWalker::Walk(**canvas);
        for (auto visit = visits.rbegin(); visit != visits.rend(); ++visit) {
            Graphic& graphic = *visit->graphic;
            if (!graphic.IsRaycastTarget() || !visit->blocksRaycasts) continue;
            if (!CanvasWalker::Hits(*visit, screenPoint) || !graphic.Raycast(screenPoint)) continue;
            RaycastResult result;
            result.gameObject = &graphic.GetGameObject();
            result.depth = graphic.GetDepth();
            result.sortingOrder = (*canvas)->GetSortingOrder();
            result.screenPosition = screenPoint;
            // Counts accepted hits only, so 0 is the front-most.
            result.index = static_cast<int>(results.size());
            results.push_back(result);
        }
    }
    return results;
}

// Answers from the last raycast made for the pointer. A pointer that is not in m_pointers, such as
// a mouse without its button down or a finger an overlay listener holds, gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    const PointerEventData* data = GetPointerData(pointerId);
    return data && data->pointerCurrentRaycast.IsValid();
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const
{
    const auto found = m_pointers.find(pointerId);
    return found == m_pointers.end() ? nullptr : found->second.get();
}

bool EventSystem::PassDragTo(PointerEventData& data, GameObject* target)
{
    GameObject* handler = ExecuteEvents::GetEventHandler<IDragHandler>(target);
    if (!handler) return false;
    // Only the target changes, not data.dragging, so Release sends the new object an end-drag only
    // if the drag was already under way.
    data.pointerDrag = handler;
    ExecuteEvents::Execute(handler, data, &IBeginDragHandler::OnBeginDrag);
    return true;
}

int EventSystem::AddOverlayPointerListener(OverlayPointerListener listener)
{
    const int id = s_nextOverlayListenerId++;
    OverlayListeners().push_back({id, std::move(listener)});
    return id;
}

void EventSystem::RemoveOverlayPointerListener(int id)
{
    std::erase_if(OverlayListeners(), [id](const OverlayListenerEntry& entry) { return entry.id == id; });
}

bool EventSystem::RouteToOverlay(int pointerId, bool pressed, bool released, Vector2 position)
{
    using Kind = OverlayPointerEvent::Kind;
    // A press and release in one frame passes through both halves below: the press is offered and,
    // if taken, stored, then the release is sent at once and the entry is gone again. A move is
    // sent only for a pointer that was already held and stays down.
    auto held = m_overlayPointers.find(pointerId);
    if (held == m_overlayPointers.end()) {
        if (!pressed || OverlayListeners().empty()) return false;
        const int listenerId = OfferToOverlays({Kind::Press, pointerId, position, 0.0f});
        if (!listenerId) return false;
        held = m_overlayPointers.emplace(pointerId, listenerId).first;
    } else if (!released) {
        SendToOverlay(held->second, {Kind::Move, pointerId, position, 0.0f});
    }
    if (released) {
        // The id is copied and the entry erased before the call, so the map no longer names the
        // pointer when the listener runs.
        const int listenerId = held->second;
        m_overlayPointers.erase(held);
        SendToOverlay(listenerId, {Kind::Release, pointerId, position, 0.0f});
    }
    return true;
}

void EventSystem::Update()
{
    // Other enabled systems stay idle until OnDisable hands current on to one of them.
    if (current.Get() != this) return;
    // Rectangles must be where the last frame's changes put them.
    CanvasUpdateRegistry::PerformUpdate();
    if (Input::TouchCount() > 0) {
        const std::vector<Touch> touches = Input::Touches();
        for (const Touch& touch : touches) {
            if (!IsActiveAndEnabled()) return;   // a handler switched the system off
            ProcessTouch(touch);
        }
    } else {
        ProcessMouse();
    }
    if (IsActiveAndEnabled()) ProcessScroll();
}

GameObject* EventSystem::Raycast(PointerEventData& data)
{
    const std::vector<RaycastResult> hits = RaycastAll(data.position);
    // An empty result replaces the old one when nothing is hit, so the target of an earlier frame
    // never lingers.
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    return data.pointerCurrentRaycast.gameObject.Get();
}

void EventSystem::ProcessTouch(const Touch& touch)
{
    bool pressed = touch.phase == TouchPhase::Began;
    const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (pressed) {
        // Began means a new touch, so a mark left by an earlier touch with the same id must not
        // swallow it.
        m_ignoredFingers.erase(touch.fingerId);
    } else if (m_ignoredFingers.contains(touch.fingerId)) {
        if (released) m_ignoredFingers.erase(touch.fingerId);
        return;
    }
    auto found = m_pointers.find(touch.fingerId);
    // Down and up between two frames: the frame sees only the end.
    const bool pressesNow = found == m_pointers.end() && (pressed || touch.phase == TouchPhase::Ended);
    if (RouteToOverlay(touch.fingerId, pressesNow, released, touch.position)) return;
    if (found == m_pointers.end()) {
        if (touch.phase != TouchPhase::Ended && !pressed) return;
        pressed = true;
        found = m_pointers.emplace(touch.fingerId, std::make_shared<PointerEventData>()).first;
    }
    const std::shared_ptr<PointerEventData> data = found->second;
    if (pressed) *data = PointerEventData{};
    data->pointerId = touch.fingerId;
    data->button = InputButton::Left;
    data->scrollDelta = {};
    // Must come before position is overwritten, as it measures from the last one: from (100, 50)
    // to (104, 50) gives (4, 0). A press has no earlier position to measure from.
    data->delta = pressed ? Vector2{} : touch.position - data->position;
    data->position = touch.position;
    // Weak: a handler may destroy the object under the finger.
    const Handle<GameObject> over = Raycast(*data);

    if (pressed) Press(*data, over);
    if (!IsActiveAndEnabled()) return;   // the press switched the system off
    if (released) {
        Release(*data, over, touch.phase == TouchPhase::Canceled);
        // Erased by id and not through the iterator, because a handler in Release may have
        // disabled the system, which clears the map and leaves the iterator invalid.
        m_pointers.erase(touch.fingerId);
        return;
    }
    Drag(*data);
    // The local shared pointer keeps the data valid here even if a drag handler disabled the
    // system.
    data->pointerEnter = over;
}

void EventSystem::ProcessMouse()
{
    const bool pressed = Input::GetMouseButtonDown(0);
    const bool released = Input::GetMouseButtonUp(0);
    auto found = m_pointers.find(MousePointerId);
    // A button that is not down counts as released even without an up event, so a listener cannot
    // keep the mouse after a missed one. With nothing held and no press, RouteToOverlay returns
    // false before it looks at the release.
    if (RouteToOverlay(MousePointerId, found == m_pointers.end() && pressed, released || !Input::GetMouseButton(0),
                       Input::MousePosition()))
        return;
    if (found == m_pointers.end()) {
        if (!pressed) return;
        found = m_pointers.emplace(MousePointerId, std::make_shared<PointerEventData>()).first;
    }
    const std::shared_ptr<PointerEventData> data = found->second;
    const Vector2 position = Input::MousePosition();
    if (pressed) *data = PointerEventData{};
    data->pointerId = MousePointerId;
    data->button = InputButton::Left;
    data->scrollDelta = {};
    data->delta = pressed ? Vector2{} : position - data->position;
    data->position = position;
    const Handle<GameObject> over = Raycast(*data);

    if (pressed) Press(*data, over);
    if (!IsActiveAndEnabled()) return;
    // The same rule ends a press the canvases took; a button pressed and let go within one frame
    // gets its press above and its release here.
    if (released || !Input::GetMouseButton(0)) {
        Release(*data, over, false);
        m_pointers.erase(MousePointerId);
        return;
    }
    Drag(*data);
    data->pointerEnter = over;
}

void EventSystem::ProcessScroll()
{
    const float steps = Input::MouseScrollDelta();
    if (steps == 0.0f) return;
    if (!OverlayListeners().empty() &&
        OfferToOverlays({OverlayPointerEvent::Kind::Scroll, MousePointerId, Input::MousePosition(), steps}))
        return;
    // A separate event, so turning the wheel during a drag leaves that drag's data in m_pointers
    // untouched.
    PointerEventData data;
    data.pointerId = MousePointerId;
    data.position = Input::MousePosition();
    data.scrollDelta = {0.0f, steps};
    GameObject* over = Raycast(data);
    ExecuteEvents::ExecuteHierarchy(over, data, &IScrollHandler::OnScroll);
}

void EventSystem::Press(PointerEventData& data, const Handle<GameObject>& over)
{
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    // Set before OnInitializePotentialDrag goes out, so a handler can turn it off there and have
    // the drag begin at the first movement.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.pointerEnter = over;

    // Handlers run in between: every object is read again through its handle.
    Handle<GameObject> pressHandler = ExecuteEvents::GetEventHandler<IPointerDownHandler>(over.Get());
    if (pressHandler) {
        ExecuteEvents::Execute(pressHandler.Get(), data, &IPointerDownHandler::OnPointerDown);
    } else {
        // An object that takes only clicks is recorded as the press target without a down event,
        // since Release compares that target with the click handler.
        pressHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
    }
    data.pointerPress = pressHandler;
    data.rawPointerPress = over;
    data.clickTime = Time::UnscaledSinceStart();
    data.clickCount = 1;

    // Looked up apart from the press target, so a button inside a scroll view can take the press
    // while the view takes the drag.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over.Get());
    if (GameObject* drag = data.pointerDrag.Get())
        ExecuteEvents::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Release(PointerEventData& data, const Handle<GameObject>& over, bool canceled)
{
    ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
    const Handle<GameObject> clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
    // Read after OnPointerUp, which may have destroyed the object.
    GameObject* pressed = data.pointerPress.Get();
    // Compares the handler objects, not the graphics that were hit: pressing a button's label and
    // letting go on its background is a click, as both lead up to the button. A child that takes
    // presses but no clicks gives its clickable parent no click, because the two differ.
    if (!canceled && pressed && pressed == clickHandler.Get() && data.eligibleForClick)
        ExecuteEvents::Execute(pressed, data, &IPointerClickHandler::OnPointerClick);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // A drag that never passed the threshold had no begin-drag, so it gets no end-drag either.
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        ExecuteEvents::Execute(drag, data, &IEndDragHandler::OnEndDrag);
    data.dragging = false;
    data.pointerDrag = nullptr;
    data.pointerEnter = over;
}

void EventSystem::Drag(PointerEventData& data)
{
    if (!data.IsPointerMoving() || !data.pointerDrag.IsAlive()) return;
    if (!data.dragging) {
        const Vector2 moved = data.position - data.pressPosition;
        const float threshold = static_cast<float>(m_pixelDragThreshold);
        // Compares squares, which saves the root. With a threshold of 10, a move of (6, 7) gives
        // 85 and waits, while (6, 8) gives 100 and starts the drag.
        if (data.useDragThreshold && Vector2::Dot(moved, moved) < threshold * threshold) return;
        data.dragging = true;
        data.eligibleForClick = false;   // a press that became a drag is no click
        ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IBeginDragHandler::OnBeginDrag);
    }
    // OnBeginDrag may have destroyed the target or moved the drag with PassDragTo. The target is
    // read again from here on, so a new one gets its OnDrag in this same call.
    if (!data.pointerDrag.IsAlive()) return;
    // An object that has both the press and the drag keeps the press until Release. Otherwise the
    // target is null after the first pass, and Execute does nothing with null on later ones.
    if (data.pointerPress.Get() != data.pointerDrag.Get()) {
        // The press is over for the object that took it.
        ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}
