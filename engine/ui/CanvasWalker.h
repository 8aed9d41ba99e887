#pragma once
#include "engine/core/Math.h"

#include <optional>
#include <vector>

class Canvas;
class Graphic;
class Transform;

// One graphic as its canvas sees it at this moment, in drawing order.
struct GraphicVisit {
    Graphic* graphic = nullptr;      // borrowed for the caller's pass
    Matrix4x4 localToWorld;          // world space is screen pixels
    Rect rect{};                     // in the graphic's local space
    std::optional<Rect> clip;        // screen rectangle of the masks above it
    float alpha = 1.0f;              // the canvas groups' alpha
    bool blocksRaycasts = true;      // every canvas group above lets pointers hit
    bool visible = true;             // false for a mask's hidden graphic
};

// Walks a canvas's hierarchy depth first, siblings in order: the order graphics
// draw in. Inactive objects and disabled graphics are skipped; a nested canvas
// that is disabled or sorts on its own is left out with everything under it.
// Graphics that lie wholly outside their clip are culled: not visited, depth -1.
// Each visited graphic's depth becomes its index.
class CanvasWalker {
public:
    static std::vector<GraphicVisit> Walk(Canvas& canvas);

    // The screen point as a point in the visit's rectangle plane (local space);
    // empty when the plane is seen edge-on.
    static std::optional<Vector2> ToLocal(const GraphicVisit& visit, Vector2 screenPoint);
    // Whether the screen point hits the visit's rectangle within its clip.
    static bool Hits(const GraphicVisit& visit, Vector2 screenPoint);
    // The screen-space bounding box of a local rectangle.
    static Rect ScreenBounds(const Matrix4x4& localToWorld, Rect rect);

private:
    class Walker;
};
