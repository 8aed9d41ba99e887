#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/TextureRef.h"

#include <cstdint>
#include <optional>
#include <span>

class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;
class Shader;
class Texture2D;

// A rectangle of whole pixels, from the bottom-left of its target.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(PixelRect, PixelRect) = default;
};

// One camera's pass as the backend sees it: where to draw, what to clear and
// how world space maps to the target. The overlay pass after the cameras is
// one too, whose "world" is the screen in pixels.
struct CameraPass {
    Matrix4x4 worldToCamera;    // left-handed, the camera looking along +z
    Matrix4x4 projection;       // camera space to clip space, depth -1 (near) to 1 (far)
    Matrix4x4 viewProjection;   // projection * worldToCamera
    PixelRect viewport;         // drawing is clipped to it
    RenderTexture* target = nullptr;   // none: the screen
    bool clearColor = false;
    bool clearDepth = false;
    Color background = Color::black;
    bool isOverlay = false;
};

// One mesh part to draw with one material. Items of a batch share mesh,
// sub-mesh, shader and everything of the material that is not per instance.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    const MaterialPropertyBlock* properties = nullptr;   // per-object overrides, may be none
    Matrix4x4 objectToWorld;

    // Sorting and batching, filled by the renderer.
    int queue = 2000;
    int sortingOrder = 0;
    float viewDepth = 0.0f;          // distance along the camera's forward axis
    std::uint64_t batchKey = 0;      // equal keys draw as one instanced call
    std::uint64_t creationOrder = 0;
};

// A textured quad of the immediate 2D interface. Corners run bottom-left,
// bottom-right, top-right, top-left, in the pass's space: screen pixels in the
// overlay pass, world units inside a camera's pass.
struct Quad2D {
    Vector3 corners[4];
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    Color color = Color::white;
};

// How a run of quads is drawn. Without a material the quads take the
// alpha-blended "UI/Default" shader; the texture goes in as the material's
// main texture either way.
struct QuadStyle {
    TextureRef texture;
    const Material* material = nullptr;
    std::optional<PixelRect> clip;   // in target pixels; none: the pass's viewport
    // Every pixel the quads draw is fully opaque: drawn without blending, which
    // gives the same pixels for less work.
    bool opaque = false;
};

// What draws: the GLES backend, or the null one for tests that need no pixels.
// The Renderer calls it in this order each frame: BeginFrame, then per camera
// BeginCamera, DrawBatch and DrawQuads as often as needed, EndCamera; last
// EndFrame. Camera::Render and ReadPixels may also come outside a frame.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* Name() const = 0;
    virtual bool DrawsPixels() const = 0;

    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    // Where the game's screen lies in the window, in window pixels from the
    // bottom-left: passes and reads of the screen happen inside that area and
    // the rest of the window stays black. The whole window until said.
    virtual void SetScreenArea(PixelRect /*area*/, int /*windowWidth*/, int /*windowHeight*/) {}
    virtual void EndFrame() = 0;
    virtual void BeginCamera(const CameraPass& pass) = 0;
    virtual void DrawBatch(std::span<const DrawItem* const> items) = 0;
    // The same draws writing no pixel, so that the backend makes ready what
    // they take; one with nothing to make ready does nothing.
    virtual void DrawBatchUnseen(std::span<const DrawItem* const> /*items*/) {}
    virtual void DrawQuads(std::span<const Quad2D> quads, const QuadStyle& style) = 0;
    virtual void EndCamera() = 0;

    // Sends a texture's changed texels now rather than when it is next drawn:
    // the renderer does it at the start of each frame for the textures that
    // were applied after giving up their CPU copy. A backend without a GPU
    // keeps them where they are.
    virtual void Upload(Texture2D& /*texture*/) {}
    // Whether textures sent are still on their way to the GPU (made and
    // filled elsewhere than in the frame); they draw once they have arrived.
    virtual bool IsUploading() const { return false; }
    // Makes the GPU side of a render texture (when missing or out of date)
    // and records the samples it really got.
    virtual bool PrepareRenderTexture(RenderTexture& target) = 0;
    // Copies a rectangle of a target (none: the screen) into texels.
    virtual bool ReadPixels(RenderTexture* source, PixelRect rect, Texture2D& destination, int destX, int destY) = 0;
    // A copy of a whole frame, so that a frame that would draw exactly what
    // the frame before drew shows it again with one copy instead. Capture
    // copies what the frame drew so far (the whole window, between its draws
    // and EndFrame); Show, in place of BeginFrame and the frame's passes,
    // puts the copy back bit for bit. Show answers false, drawing nothing,
    // when there is no copy or the screen, the window or the game's area in
    // it is not the size it was. A backend without copies answers false to both.
    virtual bool CaptureScreen() { return false; }
    virtual bool ShowCapturedScreen(int /*screenWidth*/, int /*screenHeight*/) { return false; }
    // Waits until everything sent so far has been drawn (benchmarks).
    virtual void Finish() {}
    virtual int MaxAntiAliasing() const = 0;
};
