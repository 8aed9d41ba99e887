/*
 * Scrolls a row or column of elements and settles it on one of them after a drag, a button or an
 * index call. Reinit builds m_list and the cached sizes, and until then UpdateScale does nothing.
 * Drag events move the content directly; on release the remaining distance goes to SlideCoroutine,
 * or to SlideToIndexCoroutine for a row with DynamicSize. m_drag is set both under the finger and
 * during a slide, and holds off new drags and unforced button clicks. The content's position
 * decides the current element: UpdateImageIndex works m_currentElement out from it.
 */
#include "src/ui/kit/PositScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A lift after less than this much travel goes back to where the drag began.
constexpr float SwipeThresholdUnits = 100.0f;
// The next button slides only while more than this much content lies beyond the far edge.
constexpr float NextButtonSlackUnits = 5.0f;
// A slow frame advances a slide by no more than this much time.
constexpr float MaxStepSeconds = 0.05f;

// Nearest whole number, halves to the even neighbour; safe for any float.
int Nearest(float value)
{
    // A division by a zero pitch can arrive here as infinity or NaN, which has no int value.
    if (!std::isfinite(value)) return 0;
    const float rounded = std::nearbyint(value);
    // Half the int range, since the full maximum rounds up as a float and would no longer fit an
    // int.
    constexpr float Limit = static_cast<float>(std::numeric_limits<int>::max() / 2);
    return static_cast<int>(std::clamp(rounded, -Limit, Limit));
}

float StepSeconds() { return std::min(MaxStepSeconds, Time::DeltaTime()); }
}  // namespace

// The index is clamped because callers pass m_currentElement, which is -1 for an empty list and
// can lie past either end while the content is overscrolled. An empty list or a dead element
// measures 0. H follows the same rules.
float PositScrollRect::W(int i) const
{
    if (m_list.empty()) return 0.0f;
    const RectTransform* element = m_list[static_cast<std::size_t>(std::clamp(i, 0, Count() - 1))].Get();
    return element ? element->GetRect().width : 0.0f;
}

float PositScrollRect::H(int i) const
{
    if (m_list.empty()) return 0.0f;
    const RectTransform* element = m_list[static_cast<std::size_t>(std::clamp(i, 0, Count() - 1))].Get();
    return element ? element->GetRect().height : 0.0f;
}

float PositScrollRect::Spacing() const
{
    const HorizontalOrVerticalLayoutGroup* group = m_contentGroup.Get();
    return group ? group->GetSpacing() : 0.0f;
}

float PositScrollRect::LeftPadding() const
{
    const HorizontalOrVerticalLayoutGroup* group = m_contentGroup.Get();
    return group ? static_cast<float>(group->GetPadding().left) : 0.0f;
}

// Scrolling forward lowers x but raises y, which is why the row and column branches below have
// opposite signs.
float PositScrollRect::ContentPosition() const
{
    const RectTransform* content = GetContent();
    if (!content) return 0.0f;
    const Vector2 position = content->GetAnchoredPosition();
    return IsHorizontal() ? position.x : position.y;
}

void PositScrollRect::MoveContentBy(float delta)
{
    RectTransform* content = GetContent();
    if (!content) return;
    Vector2 position = content->GetAnchoredPosition();
    if (IsHorizontal()) position.x += delta;
    else if (IsVertical()) position.y += delta;
    content->SetAnchoredPosition(position);
}

void PositScrollRect::Reinit(float /*screenWidth*/, bool withoutPosCorrection)
{
    m_list.clear();
    m_listBuilt = true;
    // A drag in progress is dropped: with m_dragTakenUp cleared, its later events are ignored.
    m_drag = false;
    m_dragTakenUp = false;
    RectTransform* content = GetContent();
    if (content) {
        for (Transform* child : content->Children())
            if (auto* rect = dynamic_cast<RectTransform*>(child); rect && rect->GetGameObject().IsActiveSelf())
                m_list.emplace_back(rect);
        m_contentGroup = content->GetGameObject().GetComponent<HorizontalOrVerticalLayoutGroup>();
    }
    if (Canvas* canvas = Canvas::FindFor(GetGameObject())) m_canvas = canvas;
    if (const Canvas* canvas = m_canvas.Get()) {
        const Vector2 size = canvas->GetSize();
        // Despite the name this is the canvas's extent along the scroll axis, so its height for a
        // column; ApplyMovement relies on that.
        m_screenWidth = IsHorizontal() ? size.x : size.y;
    }
    const Rect view = GetViewRect().GetRect();
    m_rectWidth = view.width;
    m_rectHeight = view.height;
    SetContentSize();
    if (!withoutPosCorrection && content) {
        const Vector2 position = content->GetAnchoredPosition();
        content->SetAnchoredPosition({0.0f, position.y});
    }
    // Comes last because it reads the list, the spacing and the corrected position to report
    // scales and index.
    UpdateScale(true);
}

void PositScrollRect::SetContentSize()
{
    if (RectTransform* content = GetContent()) {
        const int n = Count();
        float total = 0.0f;
        for (int i = 0; i < n; ++i) total += IsHorizontal() ? W(i) : H(i);
        // n elements have n - 1 gaps: three of 200 with a spacing of 10 make 620.
        if (n > 1) total += static_cast<float>(n - 1) * Spacing();
        if (IsHorizontal()) content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, total);
        else if (IsVertical()) content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total);
    }
    SetEnabled(true);
}

void PositScrollRect::SetIndex(int index)
{
    // SlideCoroutine counts on this check: after an overscroll its index may be out of range, and
    // the content then stays where it is.
    if (index < 0 || index >= Count()) return;
    // Widths that differ have no common pitch, so the target is summed up by the slide. Otherwise
    // the content jumps by the pitch of element 0: index 2 with a width of 200 and a spacing of 10
    // puts x at -420.
    if (DynamicSize) {
        MoveToIndex(index);
        return;
    }
    RectTransform* content = GetContent();
    if (!content) return;
    Vector2 position = content->GetAnchoredPosition();
    if (IsHorizontal()) position.x = -static_cast<float>(index) * (W(0) + Spacing());
    else if (IsVertical()) position.y = static_cast<float>(index) * (H(0) + Spacing());
    content->SetAnchoredPosition(position);
    UpdateScale(true);
}

void PositScrollRect::MoveToIndex(int index)
{
    if (index < 0 || index >= Count()) return;
    if (IsHorizontal() && GetGameObject().IsActiveInHierarchy()) StartRoutine(SlideToIndexCoroutine(index));
    UpdateScale(true);
}

void PositScrollRect::PrevButtonClick(bool force)
{
    if (m_drag && !force) return;
    if (m_currentElement > 0 && Count() > 0 && GetGameObject().IsActiveInHierarchy()) {
        // Going back raises x in a row and lowers y in a column.
        const float distance = IsHorizontal() ? W(m_currentElement - 1) + Spacing() : -(H(m_currentElement - 1) + Spacing());
        StartRoutine(SlideCoroutine(distance));
        OnDragStart.Invoke();
    }
    // Raised even when nothing slides, as at the first element, but not when a drag blocked the
    // click.
    OnNavigationButtonClick.Invoke();
}

void PositScrollRect::NextButtonClick(bool force)
{
    if (m_drag && !force) return;
    const int n = Count();
    if (n > 0 && GetGameObject().IsActiveInHierarchy()) {
        const float x = ContentPosition();
        const float fn = static_cast<float>(n);
        const float spacings = static_cast<float>(n - 1) * Spacing();
        if (IsHorizontal()) {
            // The row's length is taken as n times the current element's width plus the gaps. Five
            // of 200 with a spacing of 10 make 1040; in a view of 620 the row slides while x is
            // above -415, so from 0 and -210 but not from -420.
            if (x - m_rectWidth - NextButtonSlackUnits > -fn * W(m_currentElement) - spacings) {
                StartRoutine(SlideCoroutine(-(W(m_currentElement) + Spacing())));
                OnDragStart.Invoke();
            }
        } else if (IsVertical()) {
            // Here x holds the y position, negated to bring it into the form of the row's test.
            if (-x - m_rectHeight - NextButtonSlackUnits > -fn * H(m_currentElement) - spacings) {
                StartRoutine(SlideCoroutine(H(m_currentElement) + Spacing()));
                OnDragStart.Invoke();
            }
        }
    }
    OnNavigationButtonClick.Invoke();
}

void PositScrollRect::ApplyMovement(Vector2 screenDelta)
{
    // Screen pixels to canvas units along the axis: the canvas's extent over
    // the camera's extent on that same axis, so the content stays under the finger.
    const Camera* camera = Camera::Main();
    const float pixels = IsHorizontal() ? static_cast<float>(camera ? camera->pixelWidth() : Screen::Width())
                                        : static_cast<float>(camera ? camera->pixelHeight() : Screen::Height());
    if (pixels <= 0.0f) return;
    // 54 pixels on a camera 1080 wide with a 720-unit canvas move the content by 36.
    if (IsHorizontal()) MoveContentBy(screenDelta.x / pixels * m_screenWidth);
    else if (IsVertical()) MoveContentBy(screenDelta.y / pixels * m_screenWidth);
}

void PositScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    // A second finger, or a drag begun during a slide, isn't taken up, and the handlers below
    // ignore its events.
    if (m_drag || m_list.empty()) return;
    if (IsHorizontal() || IsVertical()) {
        m_startDragPos = ContentPosition();
        // This frame's movement comes with the drag event that follows at once;
        // applying it here as well would put the content ahead of the finger.
        m_drag = true;
    }
    m_pointerId = eventData.pointerId;
    m_dragTakenUp = true;
    OnDragStart.Invoke();
}

void PositScrollRect::OnDrag(PointerEventData& eventData)
{
    if (!m_dragTakenUp || eventData.pointerId != m_pointerId) return;
    ApplyMovement(eventData.delta);
    UpdateScale(false);
}

// Turns the release into one distance c for SlideCoroutine. The content already stands diff away
// from where the drag began, so a target counted from that start has diff subtracted. m_drag stays
// set until the slide clears it.
void PositScrollRect::OnEndDrag(PointerEventData& eventData)
{
    if (!m_dragTakenUp || eventData.pointerId != m_pointerId) return;
    m_dragTakenUp = false;
    // The element under way at the release is the target here, without a swipe threshold, and
    // OnSwipe isn't raised.
    if (IsHorizontal() && DynamicSize) {
        MoveToIndex(m_currentElement);
        return;
    }
    if (!IsHorizontal() && !IsVertical()) {
        OnSwipe.Invoke();
        return;
    }
    ApplyMovement(eventData.delta);
    const float position = ContentPosition();
    const float diff = position - m_startDragPos;
    const int n = Count();
    const float fn = static_cast<float>(n);
    const float s = Spacing();
    const float spacings = static_cast<float>(n - 1) * s;
    float c = -diff;   // back to where the drag began
    if (IsHorizontal()) {
        const float x = position;
        if (diff > 0.0f) {
            if (diff >= SwipeThresholdUnits) {
                if (x > 0.0f) {
                    // Pulled past the start, the row goes back to x = 0.
                    c = -x;
                } else {
                    // At least one element, since a swipe can pass the threshold and still round
                    // to none: 120 at a pitch of 310 gives k = 1 and a further 190.
                    const int k = std::max(1, Nearest(diff / (W(m_currentElement) + s)));
                    c = static_cast<float>(k) * (W(0) + s) - diff;
                }
            }
        } else if (diff <= -SwipeThresholdUnits) {
            if (x - m_rectWidth < -fn * W(0) - spacings) {
                // Past the far end the last element goes to the start of the view: three of 300
                // with a spacing of 10 settle at x = -620.
                c = -(W(0) + s) * (fn - 1.0f) - x;
            } else {
                const int k = std::max(1, Nearest(-diff / (W(m_currentElement) + s)));
                // A swipe of -700 at a pitch of 310 counts as two elements, so the row slides back
                // by 80.
                c = -static_cast<float>(k) * (W(m_currentElement) + s) - diff;
            }
        }
    } else {
        const float y = position;
        if (diff > 0.0f) {
            if (diff >= SwipeThresholdUnits) {
                if (y + m_rectHeight > fn * H(m_currentElement) + spacings) {
                    const RectTransform* content = GetContent();
                    const float contentHeight = content ? content->GetRect().height : 0.0f;
                    // Past the bottom, the content's lower edge is brought to the view's lower
                    // edge.
                    c = contentHeight - m_rectHeight - y;
                } else {
                    // A column moves on by one element however long the swipe was, unlike a row.
                    c = H(m_currentElement) + s - diff;
                }
            }
        } else if (diff <= -SwipeThresholdUnits) {
            // Less than one view height from the top, the column goes to y = 0 instead of back by
            // one element.
            if (y - m_rectHeight < 0.0f) c = -y;
            else c = -(H(m_currentElement) + s) - diff;
        }
    }
    StartRoutine(SlideCoroutine(c));
    OnSwipe.Invoke();
}

void PositScrollRect::OnEnable()
{
    UpdateScale(true);
    ScrollRect::OnEnable();
}

Routine PositScrollRect::SlideCoroutine(float distance)
{
    m_drag = true;
    const bool forward = distance >= 0.0f;
    for (;;) {
        // A view without a speed would never get there: it arrives at once.
        const float reach = Speed > 0.0f ? StepSeconds() * Speed : std::fabs(distance);
        // Capped at what is left, so the slide can't overshoot: 100 units at a speed of 2000 and
        // frames of 0.02 s go as 40, 40 and 20.
        const float step = std::min(reach, std::fabs(distance)) * (distance < 0.0f ? -1.0f : 1.0f);
        MoveContentBy(step);
        distance -= step;
        if (forward ? distance <= 0.0f : distance >= 0.0f) break;
        UpdateScale(false);
        co_await WaitFrame();
    }
    co_await WaitFrame();
    // Cleared before the index is worked out, so that the result goes to OnSelectIndex as a
    // settled choice.
    m_drag = false;
    UpdateImageIndex();
    // Puts the content on the element's exact place, or with DynamicSize starts the slide to it.
    SetIndex(m_currentElement);
    UpdateScale(false);
}

Routine PositScrollRect::SlideToIndexCoroutine(int index)
{
    m_drag = true;
    for (;;) {
        float target = 0.0f;
        // Summed afresh each frame, so a width that changes during the slide moves the target too.
        // Index 2 after widths of 200 and 300 with a spacing of 10 is at -520.
        for (int i = 0; i < index && i < Count(); ++i) target -= W(i) + Spacing();
        const RectTransform* content = GetContent();
        const float delta = target - (content ? content->GetAnchoredPosition().x : 0.0f);
        const float step = std::min(std::fabs(delta), std::fabs(Speed * StepSeconds())) * (delta < 0.0f ? -1.0f : 1.0f);
        MoveContentBy(step);
        UpdateScale(false);
        // Done once a step is under a unit, but only where it got there: a
        // frame without time (the first one, a paused game) moves nothing yet.
        if (std::fabs(step) < 1.0f && std::fabs(delta - step) < 1.0f) break;
        co_await WaitFrame();
    }
    m_drag = false;
}

void PositScrollRect::UpdateImageIndex()
{
    const int n = Count();
    const float position = ContentPosition();
    if (n == 0) {
        m_currentElement = -1;
    } else if (IsHorizontal() && !DynamicSize) {
        const float pitch = W(0) + Spacing();
        // A position of -430 at a pitch of 210 is 2.05, so element 2.
        m_currentElement = pitch > 0.0f ? Nearest(-position / pitch) : 0;
    } else if (IsHorizontal()) {
        // After each addition the bound lies in the middle of the gap behind element i. Widths of
        // 200 and 300 with a spacing of 10 and no padding give 205 and 515, so x = -250 selects
        // element 1.
        float bound = LeftPadding() - Spacing() / 2.0f;
        for (int i = 0; i < n; ++i) {
            bound += W(i) + Spacing();
            if (position > -bound) {
                m_currentElement = i;
                break;
            }
        }
        // Past the last bound the loop changes nothing, and the earlier index is kept, cut to the
        // present count.
        m_currentElement = std::min(m_currentElement, n - 1);
    } else {
        const float pitch = H(0) + Spacing();
        m_currentElement = pitch > 0.0f ? Nearest(position / pitch) : 0;
    }
    // Listeners can tell an element passed on the way from one settled on.
    if (m_drag) OnDragSelectIndex.Invoke(m_currentElement);
    else OnSelectIndex.Invoke(m_currentElement);
}

void PositScrollRect::UpdateScale(bool all)
{
    if (!m_listBuilt) return;
    if (Scale > 1.0f) {
        const float position = ContentPosition();
        const float s = Spacing();
        float before = 0.0f;   // Σ (w + s) of the elements before i
        for (int i = 0; i < Count(); ++i) {
            // Zero when element i stands exactly at the start of the view.
            const float distance = IsHorizontal() ? std::fabs(before + position)
                                                  : std::fabs(position - static_cast<float>(i) * (H(i) + s));
            before += W(i) + s;
            // Reaches one element beyond DistForScale, so that an element leaving the range is
            // still told its scale of 1.
            if (all || distance < DistForScale + W(i) + s) {
                // With Scale 1.5 and DistForScale 200, a distance of 100 gives a ratio of 0.5 and
                // a scale of 1.25. A DistForScale of 0 enlarges just an element exactly in place.
                const float ratio = DistForScale > 0.0f ? std::min(1.0f, distance / DistForScale) : (distance > 0.0f ? 1.0f : 0.0f);
                OnScaleElement.Invoke(i, Scale + (1.0f - Scale) * ratio, Scale);
            }
        }
    }
    // Outside the scaling branch, so the index is also reported when Scale is 1 or less.
    UpdateImageIndex();
}
