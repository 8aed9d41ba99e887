/*
 * Tracks the enabled canvases and works out which are roots, how they scale and in which order
 * they draw. Enabling a canvas adds it to a shared list and sizes it; the hierarchy queries climb
 * the parent transforms afresh on each call, so reparenting needs no bookkeeping.
 * RefreshScreenSize fits a root's rectangle to the screen, with the scale taken from
 * GetScaleFactor.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {
std::vector<Handle<Canvas>>& Enabled()
{
    static std::vector<Handle<Canvas>> canvases;
    return canvases;
}
std::uint64_t s_nextEnableOrder = 1;

Canvas* EnabledCanvasAbove(const Transform& transform)
{
    // Starts at the parent, so a canvas never finds itself, and passes over disabled canvases: a
    // canvas under a disabled one can be a root.
    for (const Transform* t = transform.GetParent(); t; t = t->GetParent())
        if (Canvas* canvas = t->GetGameObject().GetComponent<Canvas>(); canvas && canvas->IsEnabled()) return canvas;
    return nullptr;
}
}  // namespace

void Canvas::Awake()
{
    EnsureRectTransform(GetGameObject());
    // Repeated calls are harmless, as the registry installs its hooks only once.
    CanvasUpdateRegistry::EnsureFrameHook();
}

void Canvas::OnEnable()
{
    // A fresh number at each enabling, so a canvas that is switched off and on again draws after
    // its equals in sorting order.
    m_enableOrder = s_nextEnableOrder++;
    std::erase_if(Enabled(), [](const Handle<Canvas>& h) { return !h.IsAlive(); });
    Enabled().emplace_back(this);
    RefreshScreenSize();
}

void Canvas::OnDisable()
{
    std::erase_if(Enabled(), [this](const Handle<Canvas>& h) { return !h.IsAlive() || h.Get() == this; });
}

bool Canvas::IsRootCanvas() const { return EnabledCanvasAbove(GetTransform()) == nullptr; }

Canvas* Canvas::GetRootCanvas()
{
    Canvas* root = this;
    while (Canvas* above = EnabledCanvasAbove(root->GetTransform())) root = above;
    return root;
}

float Canvas::GetScaleFactor() const
{
    // Recurses up to the root, so a nested canvas's own scaler and scale value have no effect.
    if (const Canvas* above = EnabledCanvasAbove(GetTransform())) return above->GetScaleFactor();
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (scaler && scaler->IsEnabled())
        return scaler->ComputeScaleFactor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    return m_scaleFactor;
}

void Canvas::SetScaleFactor(float scale)
{
    // Written as a negation so that NaN is rejected too.
    if (!(scale > 0.0f)) return;   // a zero or negative scale would fold the UI away
    m_scaleFactor = scale;
    RefreshScreenSize();
}

RectTransform& Canvas::GetRectTransform() const { return EnsureRectTransform(GetGameObject()); }

Vector2 Canvas::GetSize() const
{
    // A root canvas's size follows from the screen, also before the canvas
    // woke and sized its rectangle (while a scene is still being built).
    if (IsRootCanvas()) {
        // A 1920 x 1080 screen at scale 2 gives 960 x 540 canvas units.
        const float scale = GetScaleFactor();
        return {static_cast<float>(std::max(Screen::Width(), 0)) / scale,
                static_cast<float>(std::max(Screen::Height(), 0)) / scale};
    }
    const Rect rect = GetRectTransform().GetRect();
    return {rect.width, rect.height};
}

void Canvas::RefreshScreenSize()
{
    // A nested canvas keeps the rectangle its own layout gave it.
    if (!IsRootCanvas()) return;
    const float width = static_cast<float>(std::max(Screen::Width(), 0));
    const float height = static_cast<float>(std::max(Screen::Height(), 0));
    const float scale = GetScaleFactor();
    RectTransform& rect = GetRectTransform();
    // Written only when different, so an unchanged screen moves nothing.
    if (rect.GetAnchorMin() != Vector2{} || rect.GetAnchorMax() != Vector2{}) rect.SetAnchors({}, {});
    if (rect.GetPivot() != Vector2{0.5f, 0.5f}) rect.SetPivot({0.5f, 0.5f});
    // Both anchors sit at one point, so the size delta is the whole size. At scale 2 a 1920 pixel
    // width becomes 960 units, which the local scale below turns back into 1920 pixels.
    rect.SetSizeDelta({width / scale, height / scale});
    if (rect.GetLocalScale() != Vector3{scale, scale, 1.0f}) rect.SetLocalScale({scale, scale, 1.0f});
    if (!(rect.GetLocalRotation() == Quaternion::Identity())) rect.SetLocalRotation(Quaternion::Identity());
    // The pivot is the rectangle's middle, so placing it at the screen's middle makes the
    // rectangle span from 0 to width and from 0 to height.
    const Vector3 centre{width * 0.5f, height * 0.5f, 0.0f};
    if (rect.GetPosition() != centre) rect.SetPosition(centre);
}

std::vector<Canvas*> Canvas::InDrawingOrder()
{
    std::vector<Canvas*> canvases;
    for (const Handle<Canvas>& handle : Enabled()) {
        Canvas* canvas = handle.Get();
        if (!canvas || !canvas->IsActiveAndEnabled()) continue;
        // A nested canvas that does not override the sorting is left out, because it draws as part
        // of its parent's order.
        if (canvas->IsRootCanvas() || canvas->m_overrideSorting) canvases.push_back(canvas);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        // Sorting orders 5, 0 and 0 with enable orders 1, 3 and 2 come out as 0 (2), 0 (3), 5 (1).
        if (a->m_sortingOrder != b->m_sortingOrder) return a->m_sortingOrder < b->m_sortingOrder;
        return a->m_enableOrder < b->m_enableOrder;
    });
    return canvases;
}

Canvas* Canvas::FindFor(const GameObject& object)
{
    // Unlike EnabledCanvasAbove, this starts at the object itself and accepts disabled canvases.
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent())
        if (Canvas* canvas = t->GetGameObject().GetComponent<Canvas>()) return canvas;
    return nullptr;
}
