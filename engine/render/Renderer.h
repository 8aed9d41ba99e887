#pragma once
#include "engine/render/RenderBackend.h"

#include <functional>
#include <memory>
#include <span>

class Camera;
class GameObject;

// Draws the scene each frame, in the frame's Draw phase: every enabled
// camera by depth (those with a target texture first) draws the renderers on
// its layers, opaque ones first (grouped so alike objects draw as one
// instanced call), then transparent ones back to front; then the overlay
// drawers (the UI canvas) draw over everything in screen pixels.
//
// What draws is the backend: the GLES one once a platform installs it, a
// null one before that, so logic runs and tests need no GPU.
//
// A frame that would draw exactly what the frame before drew (FrameRecord
// tells: the same passes, quads and content stamps) shows the backend's copy
// of it instead of drawing again; the copy is taken only once a frame
// repeats the one before, so frames that keep changing pay nothing for it.
// Every frame still ends, and is presented, as usual.
class Renderer {
public:
    static RenderBackend& Backend();
    // Installs a backend and draws every frame from now on; none goes back to
    // the null backend and stops drawing.
    static void SetBackend(std::unique_ptr<RenderBackend> backend);

    // One whole frame (the Draw phase calls it).
    static void RenderFrame();
    // One camera now, into its target texture or the screen (Camera::Render).
    static bool RenderCamera(Camera& camera);

    // Called after the cameras, lowest order first, inside the overlay pass,
    // where DrawQuads takes screen pixels from the bottom-left.
    static int AddOverlayDrawer(std::function<void()> draw, int order = 0);
    static void RemoveOverlayDrawer(int id);
    // Called in every camera's pass after its renderers (canvases a camera
    // sees), where DrawQuads takes world units.
    static int AddCameraDrawer(std::function<void(const Camera&)> draw);
    static void RemoveCameraDrawer(int id);

    // The immediate 2D interface: quads drawn at once, in call order, with
    // no depth test. Only inside a drawer; elsewhere logged and dropped.
    static bool DrawQuads(std::span<const Quad2D> quads, const QuadStyle& style = {});
    static bool DrawQuad(const Quad2D& quad, const QuadStyle& style = {}) { return DrawQuads({&quad, 1}, style); }
    // A screen-aligned rectangle as a quad, uv rect and colour included.
    static Quad2D RectQuad(Rect rect, Rect uv = {0.0f, 0.0f, 1.0f, 1.0f}, Color color = Color::white, float z = 0.0f);
    // The render components below root that show once root is active (root
    // itself may be inactive still) are drawn in the coming frame by every
    // camera whose layers hold them, writing no pixel: the backend makes
    // ready what drawing them takes (their textures, and on a software GL
    // the shader variants for their state) a frame before they first show.
    // For that one frame only.
    static void PrepareToDraw(GameObject& root);
    // The same for the interface: one quad of each style is drawn in the
    // coming frame's overlay pass, clipped to no pixel. Their materials must
    // live until that frame is drawn.
    static void PrepareToDrawQuads(std::span<const QuadStyle> styles);

    // The pass being drawn: the camera, or none in the overlay pass and outside.
    static const Camera* CurrentCamera();
    static bool IsDrawing();

    struct FrameStats {
        int cameras = 0;
        int drawCalls = 0;   // instanced batches and quad runs
        int instances = 0;
        int quads = 0;
        // Drew nothing anew: the frame before drew exactly the same, and its
        // copy was shown (the figures above are what it stands for).
        bool fromCopy = false;
    };
    // What the last whole frame drew.
    static FrameStats LastFrameStats();
};
