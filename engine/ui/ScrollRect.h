#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

class RectTransform;

// A view onto content larger than itself. A drag moves the content with the
// pointer; past an edge the content is pulled back (Elastic, with a rubber-band
// resistance while dragging), stopped (Clamped) or left (Unrestricted). Let go,
// it glides on with its velocity, which falls by decelerationRate per second
// (inertia), and comes back inside with a critically damped spring that
// settles in about `elasticity` seconds. The wheel moves it by
// scrollSensitivity units a step. Positions are the content's anchored
// position; the normalised position runs 0 to 1 over the hidden part (vertical
// 1 at the top, horizontal 0 at the left). onValueChanged reports it after
// every frame in which the content or the sizes moved. Time is unscaled.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Event<Vector2> onValueChanged;

    RectTransform* GetContent() const;
    void SetContent(RectTransform* content);
    // The visible area; the scroll view's own rectangle unless set.
    RectTransform* GetViewport() const;
    void SetViewport(RectTransform* viewport);
    bool GetHorizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool GetVertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    MovementType GetMovementType() const { return m_movementType; }
    void SetMovementType(MovementType type) { m_movementType = type; }
    float GetElasticity() const { return m_elasticity; }
    void SetElasticity(float seconds) { m_elasticity = seconds; }
    bool GetInertia() const { return m_inertia; }
    void SetInertia(bool inertia) { m_inertia = inertia; }
    float GetDecelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }
    float GetScrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity) { m_scrollSensitivity = sensitivity; }

    // Units per second.
    Vector2 GetVelocity() const { return m_velocity; }
    void SetVelocity(Vector2 velocity) { m_velocity = velocity; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }

    Vector2 GetNormalizedPosition() const { return {GetHorizontalNormalizedPosition(), GetVerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 position);
    float GetHorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position) { SetNormalizedPosition(position, 0); }
    float GetVerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position) { SetNormalizedPosition(position, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Moves the content along the enabled axes.
    virtual void SetContentAnchoredPosition(Vector2 position);
    // Asks for the layout of the scroll view to be rebuilt.
    void SetDirty();
    RectTransform& GetViewRect() const;

private:
    struct Box {
        Vector2 min{}, max{};
        Vector2 Size() const { return max - min; }
        friend bool operator==(Box, Box) = default;
    };
    struct Bounds {
        Box view, content;
    };
    Bounds ComputeBounds() const;
    static Vector2 CalculateOffset(const Bounds& bounds, Vector2 delta, bool horizontal, bool vertical, MovementType type);
    void SetNormalizedPosition(float value, int axis);
    void EnsureLayoutHasRebuilt() const;

    Handle<RectTransform> m_content;
    Handle<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    // Units a wheel notch moves: on a 1080 x 1920 canvas about three lines of
    // list text, a third of a picture row, as desktop lists move.
    float m_scrollSensitivity = 180.0f;

    Vector2 m_velocity{};
    bool m_dragging = false;
    bool m_scrolling = false;
    Vector2 m_pointerStartLocalCursor{};
    Vector2 m_contentStartPosition{};
    Vector2 m_prevPosition{};
    Box m_prevViewBounds{}, m_prevContentBounds{};
};
