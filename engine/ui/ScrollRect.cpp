/*
 * Turns drags, wheel steps and per-frame motion into anchored positions for the content.
 * ComputeBounds measures view and content in the view's local space, and CalculateOffset gives the
 * correction that brings a proposed move back inside; dragging, the wheel and LateUpdate build on
 * this pair and write through SetContentAnchoredPosition. A drag places the content at once, while
 * LateUpdate derives a velocity from that movement and glides or springs with it after release.
 * LateUpdate also compares against the last reported state, so moves made elsewhere raise
 * onValueChanged too.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
// Returns a reference, so the per-axis loops can assign to x (axis 0) or y (axis 1).
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far a drag past the edge shows: less and less of the pull, never more
// than the view's size.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f) return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // A pull of 100 on a view of 100 shows 100 * (1 - 1 / 1.55), about 35.5.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// A critically damped spring towards target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Polynomial approximation of exp(-x). It stays between 0 and 1 for positive x, so a long
    // frame cannot make the spring blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}
}  // namespace

RectTransform* ScrollRect::GetContent() const { return m_content.Get(); }
void ScrollRect::SetContent(RectTransform* content) { m_content = content; }
RectTransform* ScrollRect::GetViewport() const { return m_viewport.Get(); }
void ScrollRect::SetViewport(RectTransform* viewport) { m_viewport = viewport; }

RectTransform& ScrollRect::GetViewRect() const
{
    if (RectTransform* viewport = m_viewport.Get()) return *viewport;
    // May add a rectangle to the object, even though this method is const.
    return EnsureRectTransform(GetGameObject());
}

void ScrollRect::SetDirty()
{
    if (IsActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(EnsureRectTransform(GetGameObject()));
}

void ScrollRect::EnsureLayoutHasRebuilt() const
{
    // Brings pending layout up to date before bounds are measured. While a rebuild is running the
    // call is skipped, so the update is not entered again from inside itself.
    if (!LayoutRebuilder::IsRebuilding()) CanvasUpdateRegistry::PerformUpdate();
}

void ScrollRect::OnEnable()
{
    CanvasUpdateRegistry::EnsureFrameHook();
    SetDirty();
}

void ScrollRect::OnDisable()
{
    // Without this reset, a drag or glide cut short by disabling would carry on after the next
    // enable.
    m_dragging = false;
    m_scrolling = false;
    m_velocity = {};
}

ScrollRect::Bounds ScrollRect::ComputeBounds() const
{
    Bounds bounds;
    const RectTransform& view = GetViewRect();
    const Rect viewRect = view.GetRect();
    bounds.view = {{viewRect.xMin(), viewRect.yMin()}, {viewRect.xMax(), viewRect.yMax()}};
    const RectTransform* content = m_content.Get();
    if (!content) return bounds;

    // Corners go through world space into the view's space, so a scaled or rotated content is
    // measured by the upright box around its four corners.
    const Matrix4x4 toView = view.WorldToLocalMatrix() * content->LocalToWorldMatrix();
    Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : content->GetLocalCorners()) {
        const Vector3 p = toView.MultiplyPoint3x4(corner);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // Content smaller than the view counts as the view's size, placed by its pivot.
    Vector2 size = max - min;
    Vector2 centre = (min + max) * 0.5f;
    const Vector2 viewSize = bounds.view.Size();
    const Vector2 pivot = content->GetPivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Axis(viewSize, axis) - Axis(size, axis);
        if (excess > 0.0f) {
            // Keeps the edge the pivot lies on in place. View 100, content 40, pivot y = 1: excess
            // is 60, the centre drops by 30 and the half size grows from 20 to 50, so the top edge
            // stays and the added space is below.
            Axis(centre, axis) -= excess * (Axis(pivot, axis) - 0.5f);
            Axis(size, axis) = Axis(viewSize, axis);
        }
    }
    bounds.content = {centre - size * 0.5f, centre + size * 0.5f};
    return bounds;
}

Vector2 ScrollRect::CalculateOffset(const Bounds& bounds, Vector2 delta, bool horizontal, bool vertical, MovementType type)
{
    Vector2 offset{};
    if (type == MovementType::Unrestricted) return offset;
    // The bounds are those before the move, and delta is the move being considered. With a view of
    // 0 to 100 and content of 0 to 300, a delta of 20 puts the left edge at 20, so offset.x is
    // -20. The 0.001 tolerance keeps rounding noise from counting as being outside.
    Vector2 min = bounds.content.min + delta;
    Vector2 max = bounds.content.max + delta;
    if (horizontal) {
        const float maxOffset = bounds.view.max.x - max.x;
        const float minOffset = bounds.view.min.x - min.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        // The top edge wins when content is pulled both ways: lists start there.
        const float maxOffset = bounds.view.max.y - max.y;
        const float minOffset = bounds.view.min.y - min.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    RectTransform* content = m_content.Get();
    if (!content) return;
    const Vector2 current = content->GetAnchoredPosition();
    // A disabled axis keeps its present value, so callers may pass both components without
    // checking.
    if (!m_horizontal) position.x = current.x;
    if (!m_vertical) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData)
{
    if (eventData.button != InputButton::Left) return;
    // Stops a running glide before the drag proper; OnBeginDrag leaves the velocity alone.
    m_velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !m_content.IsAlive()) return;
    const std::optional<Vector2> cursor = RectTransformUtility::ScreenPointToLocalPointInRectangle(GetViewRect(), eventData.position);
    // OnDrag works from this start pair rather than from the previous event, so edge corrections
    // do not add up and the content follows the pointer back by the same path.
    m_pointerStartLocalCursor = cursor.value_or(Vector2{});
    m_contentStartPosition = m_content->GetAnchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    if (!m_dragging || eventData.button != InputButton::Left || !IsActiveAndEnabled()) return;
    RectTransform* content = m_content.Get();
    if (!content) return;
    const std::optional<Vector2> cursor = RectTransformUtility::ScreenPointToLocalPointInRectangle(GetViewRect(), eventData.position);
    if (!cursor) return;
    const Bounds bounds = ComputeBounds();
    Vector2 position = m_contentStartPosition + (*cursor - m_pointerStartLocalCursor);
    // The bounds belong to the current position, so the move passed in is the difference from it,
    // not from the start of the drag.
    const Vector2 offset = CalculateOffset(bounds, position - content->GetAnchoredPosition(), m_horizontal, m_vertical, m_movementType);
    position += offset;
    if (m_movementType == MovementType::Elastic) {
        const Vector2 viewSize = bounds.view.Size();
        // Adding offset has put the content exactly on the edge; this lets it out again by the
        // damped part. A pull 100 past the edge of a 100 unit view gives offset -100 and ends
        // about 35.5 outside. Offset points inwards, hence the subtraction.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.button != InputButton::Left) return;
    // The velocity is kept: LateUpdate glides on with it.
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData)
{
    if (!IsActiveAndEnabled() || !m_content.IsAlive()) return;
    EnsureLayoutHasRebuilt();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1.0f;   // wheel up shows what is above
    // With one axis enabled, the stronger component drives it, so a sideways wheel still scrolls a
    // vertical list: (3, 1) becomes (0, 3).
    if (m_vertical && !m_horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta = {0.0f, delta.x};
    if (m_horizontal && !m_vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta = {delta.y, 0.0f};
    if (eventData.IsScrolling()) m_scrolling = true;
    Vector2 position = m_content->GetAnchoredPosition() + delta * m_scrollSensitivity;
    // Only Clamped is limited here. Elastic may pass the edge and is brought back by the spring in
    // LateUpdate.
    if (m_movementType == MovementType::Clamped)
        position += CalculateOffset(ComputeBounds(), position - m_content->GetAnchoredPosition(), m_horizontal, m_vertical,
                                    m_movementType);
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate()
{
    RectTransform* content = m_content.Get();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    Bounds bounds = ComputeBounds();
    const float deltaTime = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(bounds, {}, m_horizontal, m_vertical, m_movementType);
    // Guards the division by deltaTime in the velocity estimate below.
    if (deltaTime > 0.0f) {
        if (!m_dragging && (offset != Vector2{} || m_velocity != Vector2{})) {
            Vector2 position = content->GetAnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // The spring takes precedence over inertia, separately on each axis, and starts
                // from the glide's velocity so the change of motion is smooth.
                if (m_movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                    float speed = Axis(m_velocity, axis);
                    // A wheel step in this frame makes the spring three times slower, so it does
                    // not fight the wheel.
                    const float smoothTime = m_scrolling ? m_elasticity * 3.0f : m_elasticity;
                    const float current = Axis(content->GetAnchoredPosition(), axis);
                    Axis(position, axis) = SmoothDamp(current, current + Axis(offset, axis), speed, smoothTime, deltaTime);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                    Axis(m_velocity, axis) = speed;
                } else if (m_inertia) {
                    // Raising the rate to deltaTime makes the slowdown independent of the frame
                    // rate: at 0.135, 13.5 % of the speed is left after one second, however many
                    // frames that took.
                    Axis(m_velocity, axis) *= std::pow(m_decelerationRate, deltaTime);
                    if (std::fabs(Axis(m_velocity, axis)) < 1.0f) Axis(m_velocity, axis) = 0.0f;
                    Axis(position, axis) += Axis(m_velocity, axis) * deltaTime;
                } else {
                    Axis(m_velocity, axis) = 0.0f;
                }
            }
            if (m_movementType == MovementType::Clamped)
                position += CalculateOffset(bounds, position - content->GetAnchoredPosition(), m_horizontal, m_vertical,
                                            m_movementType);
            SetContentAnchoredPosition(position);
        }
        if (m_dragging && m_inertia) {
            const Vector2 newVelocity = (content->GetAnchoredPosition() - m_prevPosition) / deltaTime;
            const float t = Mathf::Clamp01(deltaTime * 10.0f);
            // Blends towards the latest speed, by about a sixth per frame at 60 frames a second,
            // which evens out jerky pointer input. Holding the pointer still brings the velocity
            // down, so a release after a pause hardly glides.
            m_velocity = m_velocity + (newVelocity - m_velocity) * t;
        }
    }
    bounds = ComputeBounds();
    const Vector2 position = content->GetAnchoredPosition();
    if (!(bounds.view == m_prevViewBounds) || !(bounds.content == m_prevContentBounds) || position != m_prevPosition) {
        // The values stored below were read before this call, so content moved by a listener
        // counts as a change in the next frame and is reported again.
        onValueChanged.Invoke(GetNormalizedPosition());
        m_prevPosition = position;
        m_prevViewBounds = bounds.view;
        m_prevContentBounds = bounds.content;
    }
    m_scrolling = false;
}

float ScrollRect::GetHorizontalNormalizedPosition() const
{
    const Bounds bounds = ComputeBounds();
    const float hidden = bounds.content.Size().x - bounds.view.Size().x;
    // Nothing is hidden, so there is no range to divide by, and the answer is one end or the
    // other.
    if (hidden <= 0.0f || Mathf::Approximately(bounds.content.Size().x, bounds.view.Size().x))
        return bounds.view.min.x > bounds.content.min.x ? 1.0f : 0.0f;
    // View 0 to 100 and content -50 to 250: 200 units are hidden, 50 of them on the left, which
    // gives 0.25.
    return (bounds.view.min.x - bounds.content.min.x) / hidden;
}

float ScrollRect::GetVerticalNormalizedPosition() const
{
    const Bounds bounds = ComputeBounds();
    const float hidden = bounds.content.Size().y - bounds.view.Size().y;
    if (hidden <= 0.0f || Mathf::Approximately(bounds.content.Size().y, bounds.view.Size().y))
        return bounds.view.min.y > bounds.content.min.y ? 1.0f : 0.0f;
    // Measured from the bottom: content with its lower edge on the view's lower edge gives 0.
    return (bounds.view.min.y - bounds.content.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 position)
{
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis)
{
    RectTransform* content = m_content.Get();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    const Bounds bounds = ComputeBounds();
    const float hidden = Axis(bounds.content.Size(), axis) - Axis(bounds.view.Size(), axis);
    // The inverse of the getters: with 200 hidden and a view starting at 0, 0.25 asks for a
    // content minimum of -50. The value is not clamped, so one outside 0 to 1 places the content
    // past an edge.
    const float wantedMin = Axis(bounds.view.min, axis) - value * hidden;
    Vector2 anchored = content->GetAnchoredPosition();
    const float wanted = Axis(anchored, axis) + wantedMin - Axis(bounds.content.min, axis);
    if (std::fabs(Axis(anchored, axis) - wanted) > 0.01f) {
        Axis(anchored, axis) = wanted;
        // Written directly rather than through SetContentAnchoredPosition, so a disabled axis can
        // be positioned too.
        content->SetAnchoredPosition(anchored);
        Axis(m_velocity, axis) = 0.0f;
    }
}
