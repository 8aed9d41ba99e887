#include "engine/render/Renderer.h"

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
struct OverlayDrawer {
    int id;
    int order;
    std::function<void()> draw;
};
struct CameraDrawer {
    int id;
    std::function<void(const Camera&)> draw;
};

struct RendererState {
    std::unique_ptr<RenderBackend> backend;
    int drawHook = 0;
    int nextId = 1;
    std::vector<OverlayDrawer> overlays;
    std::vector<CameraDrawer> cameraDrawers;
    bool inPass = false;
    const Camera* currentCamera = nullptr;
    bool reportedQuadsOutsidePass = false;
    Renderer::FrameStats frame, lastFrame;
    // Kept between passes so a frame allocates nothing once warmed up.
    std::vector<DrawItem> items;
    std::vector<std::uint32_t> opaque, transparent;
    std::vector<const DrawItem*> batch;
};

RendererState& State()
{
    static RendererState state;
    return state;
}

NullBackend& DefaultBackend()
{
    static NullBackend backend;
    return backend;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value)
{
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash;
}

class PassCollector final : public DrawCollector {
public:
    PassCollector(std::vector<DrawItem>& items, const DrawView& view) : m_items(items), m_view(view) {}

    void Add(const Mesh& mesh, int subMesh, const Material& material, const Matrix4x4& objectToWorld,
             const MaterialPropertyBlock* properties, int sortingOrder, std::uint64_t creationOrder) override
    {
        DrawItem& item = m_items.emplace_back();
        item.mesh = &mesh;
        item.subMesh = subMesh;
        item.material = &material;
        item.shader = material.shader().get();
        item.properties = properties;
        item.objectToWorld = objectToWorld;
        item.queue = material.renderQueue();
        item.sortingOrder = sortingOrder;
        item.creationOrder = creationOrder;
        if (item.queue > Material::LastOpaqueQueue) {
            const Vector3 centre = objectToWorld.MultiplyPoint3x4(mesh.bounds().center);
            item.viewDepth = Vector3::Dot(centre - m_view.position, m_view.forward);
        }
        std::uint64_t key = Mix(material.BatchSignature(), reinterpret_cast<std::uintptr_t>(&mesh));
        key = Mix(key, static_cast<std::uint64_t>(subMesh));
        if (properties) {
            // A block value the shader does not take per instance changes the
            // whole draw, so such objects only batch with their equals.
            for (const MaterialPropertyBlock::Value& v : properties->Values()) {
                if (item.shader->IsInstanced(v.id)) continue;
                key = Mix(key, static_cast<std::uint64_t>(v.id));
                for (float f : {v.value.x, v.value.y, v.value.z, v.value.w})
                    key = Mix(key, static_cast<std::uint64_t>(static_cast<std::int64_t>(f * 65536.0f)));
            }
        }
        item.batchKey = key;
    }

private:
    std::vector<DrawItem>& m_items;
    const DrawView& m_view;
};

bool SameBatch(const DrawItem& a, const DrawItem& b)
{
    return a.batchKey == b.batchKey && a.mesh == b.mesh && a.subMesh == b.subMesh && a.shader == b.shader;
}

void DrawSorted(const std::vector<std::uint32_t>& order)
{
    RendererState& s = State();
    std::size_t i = 0;
    while (i < order.size()) {
        s.batch.clear();
        const DrawItem& first = s.items[order[i]];
        while (i < order.size() && SameBatch(first, s.items[order[i]])) s.batch.push_back(&s.items[order[i++]]);
        Renderer::Backend().DrawBatch(s.batch);
        ++s.frame.drawCalls;
        s.frame.instances += static_cast<int>(s.batch.size());
    }
}

void SortAndDraw()
{
    RendererState& s = State();
    s.opaque.clear();
    s.transparent.clear();
    for (std::uint32_t i = 0; i < s.items.size(); ++i)
        (s.items[i].queue > Material::LastOpaqueQueue ? s.transparent : s.opaque).push_back(i);
    const std::vector<DrawItem>& items = s.items;
    std::sort(s.opaque.begin(), s.opaque.end(), [&items](std::uint32_t ia, std::uint32_t ib) {
        const DrawItem& a = items[ia];
        const DrawItem& b = items[ib];
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.batchKey != b.batchKey) return a.batchKey < b.batchKey;
        return a.creationOrder < b.creationOrder;
    });
    std::sort(s.transparent.begin(), s.transparent.end(), [&items](std::uint32_t ia, std::uint32_t ib) {
        const DrawItem& a = items[ia];
        const DrawItem& b = items[ib];
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;   // far first
        return a.creationOrder < b.creationOrder;
    });
    DrawSorted(s.opaque);
    DrawSorted(s.transparent);
}

CameraPass MakePass(const Camera& camera)
{
    CameraPass pass;
    pass.worldToCamera = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.viewProjection = pass.projection * pass.worldToCamera;
    pass.viewport = camera.pixelRect();
    pass.target = camera.targetTexture().get();
    pass.clearColor = camera.clearFlags() == CameraClearFlags::SolidColor;
    pass.clearDepth = camera.clearFlags() != CameraClearFlags::Nothing;
    pass.background = camera.backgroundColor();
    return pass;
}

CameraPass OverlayPass()
{
    const float w = static_cast<float>(std::max(1, Screen::Width()));
    const float h = static_cast<float>(std::max(1, Screen::Height()));
    CameraPass pass;
    pass.projection.At(0, 0) = 2.0f / w;
    pass.projection.At(1, 1) = 2.0f / h;
    pass.projection.At(0, 3) = -1.0f;
    pass.projection.At(1, 3) = -1.0f;
    pass.viewProjection = pass.projection;
    pass.viewport = {0, 0, Screen::Width(), Screen::Height()};
    pass.isOverlay = true;
    return pass;
}

void DrawCameraPass(Camera& camera)
{
    RendererState& s = State();
    RenderBackend& backend = Renderer::Backend();
    if (camera.targetTexture() && !backend.PrepareRenderTexture(*camera.targetTexture())) return;
    const CameraPass pass = MakePass(camera);
    if (pass.viewport.IsEmpty()) return;

    s.inPass = true;
    s.currentCamera = &camera;
    backend.BeginCamera(pass);
    ++s.frame.cameras;

    const Transform& t = camera.GetTransform();
    const DrawView view{t.GetPosition(), t.Forward(), t.Right(), t.Up(), camera.orthographic(), pass.viewProjection};
    s.items.clear();
    PassCollector collector(s.items, view);
    const int mask = camera.cullingMask();
    for (RenderComponent* component : RenderComponent::Enabled()) {
        const GameObject& object = component->GetGameObject();
        if (!(mask & (1 << (object.GetLayer() & 31)))) continue;
        if (!component->IsActiveAndEnabled() || object.IsDestroyRequested()) continue;
        component->CollectDraws(collector, view);
    }
    SortAndDraw();

    const std::vector<CameraDrawer> drawers = s.cameraDrawers;   // a drawer may remove itself
    for (const CameraDrawer& drawer : drawers) drawer.draw(camera);

    backend.EndCamera();
    s.inPass = false;
    s.currentCamera = nullptr;
}
}  // namespace

RenderBackend& Renderer::Backend()
{
    RendererState& s = State();
    return s.backend ? *s.backend : DefaultBackend();
}

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend)
{
    RendererState& s = State();
    s.backend = std::move(backend);
    if (s.backend && !s.drawHook) {
        s.drawHook = FrameHooks::Add(FramePhase::Draw, [] { RenderFrame(); });
    } else if (!s.backend && s.drawHook) {
        FrameHooks::Remove(s.drawHook);
        s.drawHook = 0;
    }
}

void Renderer::RenderFrame()
{
    RendererState& s = State();
    if (s.inPass) {
        Log::Error("render: a frame was asked for while a camera was drawing; it is skipped");
        return;
    }
    RenderBackend& backend = Backend();
    s.frame = {};
    backend.BeginFrame(Screen::Width(), Screen::Height());
    for (Camera* camera : Camera::AllCameras()) DrawCameraPass(*camera);

    s.inPass = true;
    backend.BeginCamera(OverlayPass());
    std::vector<OverlayDrawer> overlays = s.overlays;   // a drawer may add or remove drawers
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const OverlayDrawer& a, const OverlayDrawer& b) { return a.order < b.order; });
    for (const OverlayDrawer& overlay : overlays) overlay.draw();
    backend.EndCamera();
    s.inPass = false;

    backend.EndFrame();
    s.lastFrame = s.frame;
}

bool Renderer::RenderCamera(Camera& camera)
{
    RendererState& s = State();
    if (s.inPass) {
        Log::Error("render: camera \"" + camera.GetName() + "\" was asked to draw while another pass was drawing; "
                   "it draws nothing");
        return false;
    }
    DrawCameraPass(camera);
    return true;
}

int Renderer::AddOverlayDrawer(std::function<void()> draw, int order)
{
    RendererState& s = State();
    s.overlays.push_back({s.nextId, order, std::move(draw)});
    return s.nextId++;
}

void Renderer::RemoveOverlayDrawer(int id)
{
    std::erase_if(State().overlays, [id](const OverlayDrawer& d) { return d.id == id; });
}

int Renderer::AddCameraDrawer(std::function<void(const Camera&)> draw)
{
    RendererState& s = State();
    s.cameraDrawers.push_back({s.nextId, std::move(draw)});
    return s.nextId++;
}

void Renderer::RemoveCameraDrawer(int id)
{
    std::erase_if(State().cameraDrawers, [id](const CameraDrawer& d) { return d.id == id; });
}

bool Renderer::DrawQuads(std::span<const Quad2D> quads, const QuadStyle& style)
{
    RendererState& s = State();
    if (!s.inPass) {
        if (!s.reportedQuadsOutsidePass)
            Log::Error("render: quads were sent outside a drawer; they are dropped (said once)");
        s.reportedQuadsOutsidePass = true;
        return false;
    }
    if (quads.empty()) return true;
    Backend().DrawQuads(quads, style);
    ++s.frame.drawCalls;
    s.frame.quads += static_cast<int>(quads.size());
    return true;
}

Quad2D Renderer::RectQuad(Rect rect, Rect uv, Color color, float z)
{
    Quad2D quad;
    quad.corners[0] = {rect.xMin(), rect.yMin(), z};
    quad.corners[1] = {rect.xMax(), rect.yMin(), z};
    quad.corners[2] = {rect.xMax(), rect.yMax(), z};
    quad.corners[3] = {rect.xMin(), rect.yMax(), z};
    quad.uv = uv;
    quad.color = color;
    return quad;
}

const Camera* Renderer::CurrentCamera() { return State().currentCamera; }

bool Renderer::IsDrawing() { return State().inPass; }

Renderer::FrameStats Renderer::LastFrameStats() { return State().lastFrame; }
