#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

class Canvas;
class HorizontalOrVerticalLayoutGroup;
class RectTransform;

// A scroll view that pages: the content follows the finger, and when it lifts
// the view slides to the next or previous element, back to where the drag
// began, or to an end, and comes to rest with a whole element at its start.
// Positions are the content's anchored position along the axis: 0 shows the
// first element; a horizontal view moves to negative x for later elements, a
// vertical one to positive y.
//
// The index callbacks fire on every update, not only on change, and may report
// -1 or the element count while the content is pulled past an end. Owners call
// Reinit after filling or changing the content.
class PositScrollRect : public ScrollRect {
public:
    float Speed = 5000.0f;          // slide speed, canvas units a second
    float DistForScale = 100.0f;    // distance from the start over which the scale falls to 1
    float Scale = 1.0f;             // scale of the element at the start; above 1 raises OnScaleElement
    bool DynamicSize = false;       // elements of different widths (horizontal views)

    Event<> OnDragStart;
    Event<int> OnSelectIndex;        // at rest
    Event<int> OnDragSelectIndex;    // while a drag or slide is under way
    Event<int, float, float> OnScaleElement;   // index, its scale, Scale
    Event<int> OnSlideToIndex;
    Event<> OnSwipe;
    Event<> OnNavigationButtonClick;

    // Takes the active children of the content as the elements, sizes the
    // content to them and, unless asked not to, moves it back to the start.
    void Reinit(float screenWidth = 0.0f, bool withoutPosCorrection = false);
    void SetContentSize();
    // Jumps to the element (slides there with DynamicSize).
    void SetIndex(int index);
    // Slides a horizontal view to the element.
    void MoveToIndex(int index);
    // One element back or on; ignored during a drag or slide unless forced.
    void PrevButtonClick(bool force = false);
    void NextButtonClick(bool force = false);
    bool NextAvailable() const { return m_currentElement < static_cast<int>(m_list.size()) - 1; }
    bool PrevAvailable() const { return m_currentElement > 0; }
    bool Moving() const { return m_drag; }
    void PublicSetDirty() { SetDirty(); }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    // The view places its content itself; the toolkit view's gliding and
    // springing back would fight the slides.
    void LateUpdate() override {}

private:
    Routine SlideCoroutine(float distance);
    Routine SlideToIndexCoroutine(int index);
    void UpdateImageIndex();
    void UpdateScale(bool all);
    void ApplyMovement(Vector2 screenDelta);
    void MoveContentBy(float delta);
    float ContentPosition() const;
    bool IsHorizontal() const { return GetHorizontal(); }
    bool IsVertical() const { return !GetHorizontal() && GetVertical(); }
    int Count() const { return static_cast<int>(m_list.size()); }
    // Sizes of element i; an index outside the list reads the nearest element.
    float W(int i) const;
    float H(int i) const;
    float Spacing() const;
    float LeftPadding() const;

    std::vector<Handle<RectTransform>> m_list;
    bool m_listBuilt = false;   // Reinit has run
    int m_currentElement = -1;
    Handle<HorizontalOrVerticalLayoutGroup> m_contentGroup;
    bool m_drag = false;
    int m_pointerId = -1;
    bool m_dragTakenUp = false;   // the drag under way is the one this view follows
    Handle<Canvas> m_canvas;
    float m_screenWidth = 0.0f;
    float m_rectWidth = 0.0f;
    float m_rectHeight = 0.0f;
    float m_startDragPos = 0.0f;
};
