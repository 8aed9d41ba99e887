/*
 * Turns presses, drags and calls from code into one clamped value and shows it by moving anchors.
 * A pointer position becomes a fraction of the track, then a value in the range, which Set stores,
 * draws and announces. Drawing runs the other way, from the value back to a fraction. Both ways
 * rely on Axis and IsReversed, so the handle stays under the pointer in each direction.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>
#include <optional>

RectTransform* Slider::GetFillRect() const { return m_fillRect.Get(); }
RectTransform* Slider::GetHandleRect() const { return m_handleRect.Get(); }

void Slider::SetFillRect(RectTransform* fill)
{
    m_fillRect = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle)
{
    m_handleRect = handle;
    UpdateVisuals();
}

void Slider::SetMinValue(float value)
{
    m_minValue = value;
    Set(m_value, true);
    // Set returns early when the value is still in range, yet its fraction has moved, so the
    // visuals need their own update. With the value 5, widening 0..10 to 0..20 moves the fraction
    // from 0.5 to 0.25. The other range setters do the same.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value)
{
    m_maxValue = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole)
{
    m_wholeNumbers = whole;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction)
{
    m_direction = direction;
    UpdateVisuals();
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // Brings the stored value into the range without telling listeners, since enabling is not a
    // change by the user.
    Set(m_value, false);
    UpdateVisuals();
}

float Slider::ClampValue(float value) const
{
    // The limits are ordered first, so a minimum above the maximum still gives a valid clamp.
    const float low = std::fmin(m_minValue, m_maxValue);
    const float high = std::fmax(m_minValue, m_maxValue);
    float clamped = Mathf::Clamp(value, low, high);
    if (m_wholeNumbers) clamped = std::round(clamped);
    return clamped;
}

void Slider::Set(float value, bool notify)
{
    const float clamped = ClampValue(value);
    // Stops repeated notifications, also when a listener sets the same value again.
    if (clamped == m_value) return;
    m_value = clamped;
    // Value and visuals are current before listeners run, so a listener that reads the slider sees
    // the new state.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_value);
}

float Slider::GetNormalizedValue() const
{
    // An empty range has no meaningful fraction.
    if (Mathf::Approximately(m_minValue, m_maxValue)) return 0.0f;
    return Mathf::InverseLerp(m_minValue, m_maxValue, m_value);
}

void Slider::SetNormalizedValue(float fraction) { SetValue(m_minValue + (m_maxValue - m_minValue) * Mathf::Clamp01(fraction)); }

int Slider::Axis() const
{
    return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::IsReversed() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }

void Slider::UpdateVisuals()
{
    const float fraction = GetNormalizedValue();
    const int axis = Axis();
    auto along = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
    if (RectTransform* fill = m_fillRect.Get()) {
        Vector2 anchorMin{0.0f, 0.0f};
        Vector2 anchorMax{1.0f, 1.0f};
        if (IsReversed()) {
            // Anchors count from the left and bottom, so a reversed fill keeps its far edge at 1
            // and moves the near one: 0.3 spans 0.7 to 1.
            along(anchorMin) = 1.0f - fraction;
        } else {
            along(anchorMax) = fraction;
        }
        fill->SetAnchors(anchorMin, anchorMax);
    }
    if (RectTransform* handle = m_handleRect.Get()) {
        Vector2 anchorMin{0.0f, 0.0f};
        Vector2 anchorMax{1.0f, 1.0f};
        // Equal anchors along the axis pin the handle to a point, while across it they span the
        // whole parent.
        along(anchorMin) = along(anchorMax) = IsReversed() ? 1.0f - fraction : fraction;
        handle->SetAnchors(anchorMin, anchorMax);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& eventData)
{
    // The handle moves within its parent, so that is the track; without a
    // handle, the fill's parent; without either, the slider itself.
    const RectTransform* track = nullptr;
    if (RectTransform* handle = m_handleRect.Get()) track = handle->GetParentRectTransform();
    if (!track)
        if (RectTransform* fill = m_fillRect.Get()) track = fill->GetParentRectTransform();
    if (!track) track = &EnsureRectTransform(GetGameObject());
    const std::optional<Vector2> local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position);
    if (!local) return;
    const Rect rect = track->GetRect();
    const float length = Axis() == 0 ? rect.width : rect.height;
    if (length <= 0.0f) return;
    // Measured from the rectangle's edge, as its origin need not be there: with xMin -100 and
    // width 200, x = 50 gives 0.75, or a value fraction of 0.25 when reversed.
    float fraction = Axis() == 0 ? (local->x - rect.xMin()) / length : (local->y - rect.yMin()) / length;
    fraction = Mathf::Clamp01(fraction);
    SetNormalizedValue(IsReversed() ? 1.0f - fraction : fraction);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    Selectable::OnPointerDown(eventData);
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateFromPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData)
{
    // Checked on each drag event, because the slider may be disabled while the button is held.
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateFromPointer(eventData);
}
