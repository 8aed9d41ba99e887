#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay };

// The root of a UI drawn over the game's cameras. A root canvas sizes its own
// rectangle to the screen: its world space is screen pixels, its rectangle
// spans the screen in canvas units (screen pixels / scaleFactor), and its
// graphics draw in hierarchy order (depth first, siblings in order) after every
// camera. Canvases draw by sortingOrder, lowest first; a nested canvas joins its
// parent's order unless it overrides the sorting.
class Canvas : public Component {
public:
    RenderMode GetRenderMode() const { return RenderMode::ScreenSpaceOverlay; }
    int GetSortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool GetOverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool overrideSorting) { m_overrideSorting = overrideSorting; }

    // Screen pixels per canvas unit; a canvas scaler on the object decides it,
    // otherwise the value set here (1 by default). Nested canvases use their root's.
    float GetScaleFactor() const;
    void SetScaleFactor(float scale);
    float GetReferencePixelsPerUnit() const { return m_referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float pixelsPerUnit) { m_referencePixelsPerUnit = pixelsPerUnit; }

    bool IsRootCanvas() const;
    Canvas* GetRootCanvas();
    RectTransform& GetRectTransform() const;
    // The canvas rectangle's width and height in canvas units. Right for a
    // root canvas also while its scene is being built, before the rectangle
    // itself is sized (when the canvas wakes).
    Vector2 GetSize() const;

    // Brings a root canvas's rectangle in line with the screen size and the
    // scaler. The UI does it before input and before drawing; call it after
    // changing the scaler to see the new sizes at once.
    void RefreshScreenSize();

    // Enabled canvases that draw on their own (roots and nested ones that
    // override the sorting), in drawing order.
    static std::vector<Canvas*> InDrawingOrder();
    // The nearest canvas at or above the object, enabled or not.
    static Canvas* FindFor(const GameObject& object);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    float m_scaleFactor = 1.0f;
    float m_referencePixelsPerUnit = 100.0f;
    std::uint64_t m_enableOrder = 0;   // ties in sorting order draw in the order canvases were enabled
};
