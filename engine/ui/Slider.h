#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

class RectTransform;

// A value between a minimum and a maximum, set by pressing or dragging along
// the slider. The fill rectangle stretches from the start to the value and the
// handle sits at the value (both by their anchors, within their parents).
// onValueChanged fires whenever the value changes, from code or the pointer.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float GetMinValue() const { return m_minValue; }
    void SetMinValue(float value);
    float GetMaxValue() const { return m_maxValue; }
    void SetMaxValue(float value);
    bool GetWholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool whole);
    Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction direction);
    float GetValue() const { return m_value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as a fraction from the minimum (0) to the maximum (1).
    float GetNormalizedValue() const;
    void SetNormalizedValue(float fraction);

    RectTransform* GetFillRect() const;
    void SetFillRect(RectTransform* fill);
    RectTransform* GetHandleRect() const;
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& eventData);
    int Axis() const;
    bool IsReversed() const;

    Handle<RectTransform> m_fillRect;
    Handle<RectTransform> m_handleRect;
    Direction m_direction = Direction::LeftToRight;
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
};
