#include "engine/render/Renderer.h"

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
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

// What one camera drew of the components that draw the same until something
// changes (DrawsUntilChanged), sorted and cut into batches: drawn again as it
// is while SceneChanges and the camera's projection stay as they were.
struct KeptPass {
    const Camera* camera = nullptr;
    std::uint64_t cameraId = 0;
    std::uint64_t usedInFrame = 0;
    bool valid = false;
    std::uint64_t changes = 0, valueChanges = 0;
    // Every property block value of the items is one their shader takes per
    // instance, so a value changed in place leaves order and batches as they are.
    bool blocksOnlyInstanced = true;
    Matrix4x4 viewProjection;
    int cullingMask = 0;
    std::vector<DrawItem> items;
    std::vector<RenderComponent*> drawnAnew;          // the others this camera sees, collected every pass
    std::vector<std::pair<const Mesh*, std::uint64_t>> meshes;   // the meshes of items, as they were
    std::vector<std::uint32_t> opaque, transparent;   // indices into items, in drawing order
    std::vector<const DrawItem*> sequence;            // opaque then transparent
    std::vector<std::uint32_t> batchSizes;            // sequence cut into instanced draws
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
    std::vector<KeptPass> kept;
    std::uint64_t frameNumber = 0;
    // Kept between passes so a frame allocates nothing once warmed up.
    std::vector<DrawItem> items;   // of the components drawn anew each pass
    std::vector<std::uint32_t> opaque, transparent;
    std::vector<const DrawItem*> sequence;
    std::vector<std::uint32_t> batchSizes;
    // Drawn unseen in the coming frame (PrepareToDraw).
    std::vector<Handle<RenderComponent>> unseen;
    std::vector<QuadStyle> unseenQuads;
    // This frame's screen draws and the last frame's, to tell a frame that
    // draws the same again; while holding, this frame's are not sent yet.
    FrameRecord records[2];
    bool holding = false;
    // The backend's copy of the screen shows what the last frame drew.
    bool capturedLast = false;
    // Frames in a row that drew what the frame before drew.
    int stillFrames = 0;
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

RenderBackend& Live()
{
    RendererState& s = State();
    return s.backend ? *s.backend : DefaultBackend();
}

FrameRecord& ThisFrame() { return State().records[State().frameNumber & 1]; }
FrameRecord& LastFrame() { return State().records[(State().frameNumber + 1) & 1]; }

// Sends the draws held back so far: the frame is drawn as it comes from now on.
void SendHeld()
{
    RendererState& s = State();
    if (!s.holding) return;
    s.holding = false;
    RenderContent::SetBeforeChange(nullptr);
    ThisFrame().Send(Live());
    ThisFrame().Drop();
}

// The end of a frame whose draws were held back: the same draws as the last
// frame's show the copy of it, else they are sent; and a frame that repeats
// the last is copied once drawn, for the next one.
void ShowHeldFrame()
{
    RendererState& s = State();
    if (!s.holding) {
        s.capturedLast = false;
        s.stillFrames = 0;
        return;
    }
    s.holding = false;
    RenderContent::SetBeforeChange(nullptr);
    RenderBackend& backend = Live();
    FrameRecord& frame = ThisFrame();
    const bool repeats = frame.DrawsTheSameAs(LastFrame());
    s.stillFrames = repeats ? s.stillFrames + 1 : 0;
    if (repeats && s.capturedLast && backend.ShowCapturedScreen(Screen::Width(), Screen::Height())) {
        frame.LetGoOfTextures();
        s.frame.fromCopy = true;
        return;
    }
    frame.Send(backend);
    // A copy costs a read back of the whole screen: it is taken once the
    // screen has stood still for a few frames, not in the frame or two a tap
    // takes to change it (opening a picture from a still library, say).
    constexpr int StillFramesBeforeACopy = 4;
    s.capturedLast = s.stillFrames >= StillFramesBeforeACopy && backend.CaptureScreen();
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

bool DrawsBefore(const DrawItem& a, const DrawItem& b)
{
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    const bool transparent = a.queue > Material::LastOpaqueQueue;
    if (transparent) {
        if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;   // far first
    } else if (a.batchKey != b.batchKey) {
        return a.batchKey < b.batchKey;
    }
    return a.creationOrder < b.creationOrder;
}

// Splits items into the opaque and the transparent ones and sorts each into drawing order.
void SortItems(const std::vector<DrawItem>& items, std::vector<std::uint32_t>& opaque,
               std::vector<std::uint32_t>& transparent)
{
    opaque.clear();
    transparent.clear();
    for (std::uint32_t i = 0; i < items.size(); ++i)
        (items[i].queue > Material::LastOpaqueQueue ? transparent : opaque).push_back(i);
    const auto before = [&items](std::uint32_t a, std::uint32_t b) { return DrawsBefore(items[a], items[b]); };
    std::sort(opaque.begin(), opaque.end(), before);
    std::sort(transparent.begin(), transparent.end(), before);
}

// Appends two sorted runs of items, merged in drawing order, to the sequence.
void MergeInto(std::vector<const DrawItem*>& sequence, const std::vector<DrawItem>& keptItems,
               const std::vector<std::uint32_t>& kept, const std::vector<DrawItem>& newItems,
               const std::vector<std::uint32_t>& fresh)
{
    std::size_t a = 0, b = 0;
    while (a < kept.size() || b < fresh.size()) {
        const bool takeFresh =
            a == kept.size() || (b < fresh.size() && DrawsBefore(newItems[fresh[b]], keptItems[kept[a]]));
        sequence.push_back(takeFresh ? &newItems[fresh[b++]] : &keptItems[kept[a++]]);
    }
}

void CutIntoBatches(const std::vector<const DrawItem*>& sequence, std::vector<std::uint32_t>& sizes)
{
    sizes.clear();
    std::size_t i = 0;
    while (i < sequence.size()) {
        const std::size_t first = i;
        while (i < sequence.size() && SameBatch(*sequence[first], *sequence[i])) ++i;
        sizes.push_back(static_cast<std::uint32_t>(i - first));
    }
}

void DrawSequence(const std::vector<const DrawItem*>& sequence, const std::vector<std::uint32_t>& batchSizes)
{
    RendererState& s = State();
    std::size_t at = 0;
    for (const std::uint32_t size : batchSizes) {
        Renderer::Backend().DrawBatch(std::span<const DrawItem* const>(sequence.data() + at, size));
        at += size;
        ++s.frame.drawCalls;
        s.frame.instances += static_cast<int>(size);
    }
}

KeptPass& KeptPassOf(const Camera& camera)
{
    RendererState& s = State();
    for (KeptPass& kept : s.kept)
        if (kept.camera == &camera && kept.cameraId == camera.InstanceId()) return kept;
    KeptPass& kept = s.kept.emplace_back();
    kept.camera = &camera;
    kept.cameraId = camera.InstanceId();
    return kept;
}

// Collects what the camera sees: the kept draws again only when something
// changed since they were collected, the others every pass; then draws both
// in one order.
void CollectSortAndDraw(Camera& camera, const CameraPass& pass, const DrawView& view)
{
    RendererState& s = State();
    KeptPass& kept = KeptPassOf(camera);
    kept.usedInFrame = s.frameNumber;
    const int mask = camera.cullingMask();
    // The meshes are alive while the count stands: the components holding them are unchanged.
    const bool keptStands = kept.valid && kept.changes == SceneChanges::Count() && kept.cullingMask == mask &&
                            kept.viewProjection == pass.viewProjection &&
                            (kept.blocksOnlyInstanced || kept.valueChanges == SceneChanges::ValueCount()) &&
                            std::all_of(kept.meshes.begin(), kept.meshes.end(),
                                        [](const auto& mesh) { return mesh.first->Version() == mesh.second; });
    s.items.clear();
    PassCollector keptCollector(kept.items, view), freshCollector(s.items, view);
    if (keptStands) {
        // The set of components is as it was (any change to it raises the count).
        for (RenderComponent* component : kept.drawnAnew) component->CollectDraws(freshCollector, view);
    } else {
        kept.items.clear();
        kept.drawnAnew.clear();
        for (RenderComponent* component : RenderComponent::Enabled()) {
            const GameObject& object = component->GetGameObject();
            if (!(mask & (1 << (object.GetLayer() & 31)))) continue;
            if (!component->IsActiveAndEnabled() || object.IsDestroyRequested()) continue;
            if (component->DrawsUntilChanged()) {
                component->CollectDraws(keptCollector, view);
            } else {
                kept.drawnAnew.push_back(component);
                component->CollectDraws(freshCollector, view);
            }
        }
        // Collecting raised no change (components only read), so the count taken now holds.
        SortItems(kept.items, kept.opaque, kept.transparent);
        kept.sequence.clear();
        for (const std::uint32_t i : kept.opaque) kept.sequence.push_back(&kept.items[i]);
        for (const std::uint32_t i : kept.transparent) kept.sequence.push_back(&kept.items[i]);
        CutIntoBatches(kept.sequence, kept.batchSizes);
        kept.meshes.clear();
        for (const DrawItem* item : kept.sequence)
            if (kept.meshes.empty() || kept.meshes.back().first != item->mesh)
                kept.meshes.emplace_back(item->mesh, item->mesh->Version());
        std::sort(kept.meshes.begin(), kept.meshes.end());
        kept.meshes.erase(std::unique(kept.meshes.begin(), kept.meshes.end()), kept.meshes.end());
        kept.blocksOnlyInstanced = std::all_of(kept.items.begin(), kept.items.end(), [](const DrawItem& item) {
            if (!item.properties) return true;
            const auto& values = item.properties->Values();
            return std::all_of(values.begin(), values.end(),
                               [&item](const MaterialPropertyBlock::Value& v) { return item.shader->IsInstanced(v.id); });
        });
        kept.changes = SceneChanges::Count();
        kept.valueChanges = SceneChanges::ValueCount();
        kept.cullingMask = mask;
        kept.viewProjection = pass.viewProjection;
        kept.valid = true;
    }
    if (s.items.empty()) {
        DrawSequence(kept.sequence, kept.batchSizes);
        return;
    }
    SortItems(s.items, s.opaque, s.transparent);
    s.sequence.clear();
    MergeInto(s.sequence, kept.items, kept.opaque, s.items, s.opaque);
    MergeInto(s.sequence, kept.items, kept.transparent, s.items, s.transparent);
    CutIntoBatches(s.sequence, s.batchSizes);
    DrawSequence(s.sequence, s.batchSizes);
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

// The components PrepareToDraw named that this camera would show, drawn
// through the backend without a pixel; not counted in the frame's figures.
void DrawUnseen(const Camera& camera, const DrawView& view)
{
    RendererState& s = State();
    if (s.unseen.empty()) return;
    std::vector<DrawItem> items;
    PassCollector collector(items, view);
    for (const Handle<RenderComponent>& handle : s.unseen) {
        RenderComponent* component = handle.Get();
        if (!component || !component->IsEnabled()) continue;
        const GameObject& object = component->GetGameObject();
        if (!(camera.cullingMask() & (1 << (object.GetLayer() & 31))) || object.IsDestroyRequested()) continue;
        component->CollectDraws(collector, view);
    }
    std::vector<std::uint32_t> opaque, transparent, batchSizes;
    SortItems(items, opaque, transparent);
    std::vector<const DrawItem*> sequence;
    for (const std::uint32_t i : opaque) sequence.push_back(&items[i]);
    for (const std::uint32_t i : transparent) sequence.push_back(&items[i]);
    CutIntoBatches(sequence, batchSizes);
    std::size_t at = 0;
    for (const std::uint32_t size : batchSizes) {
        Renderer::Backend().DrawBatchUnseen(std::span<const DrawItem* const>(sequence.data() + at, size));
        at += size;
    }
}

void DrawCameraPass(Camera& camera)
{
    RendererState& s = State();
    RenderBackend& backend = Live();
    if (camera.targetTexture()) {
        SendHeld();
        if (!backend.PrepareRenderTexture(*camera.targetTexture())) return;
    }
    const CameraPass pass = MakePass(camera);
    if (pass.viewport.IsEmpty()) return;

    s.inPass = true;
    s.currentCamera = &camera;
    if (!s.holding || !ThisFrame().AddPass(pass)) {
        SendHeld();
        backend.BeginCamera(pass);
    }
    ++s.frame.cameras;

    const Transform& t = camera.GetTransform();
    const DrawView view{t.GetPosition(), t.Forward(), t.Right(), t.Up(), camera.orthographic(), pass.viewProjection};
    CollectSortAndDraw(camera, pass, view);

    const std::vector<CameraDrawer> drawers = s.cameraDrawers;   // a drawer may remove itself
    for (const CameraDrawer& drawer : drawers) drawer.draw(camera);
    DrawUnseen(camera, view);

    if (s.holding) ThisFrame().AddEndPass();
    else backend.EndCamera();
    s.inPass = false;
    s.currentCamera = nullptr;
}
}  // namespace

RenderBackend& Renderer::Backend()
{
    // Whoever reaches the backend itself comes after the draws asked for before.
    SendHeld();
    return Live();
}

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend)
{
    RendererState& s = State();
    s.backend = std::move(backend);
    s.capturedLast = false;   // a copy is the backend's own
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
    RenderBackend& backend = Live();
    s.frame = {};
    for (Texture2D* texture : Texture2D::TakeQueuedUploads()) backend.Upload(*texture);
    ++s.frameNumber;
    // The frame's screen draws are held back to compare with the last frame's
    // where a copy of that can stand for them: not while anything is made
    // ready unseen (that is the point of drawing it) or textures are still on
    // their way (what they show changes on their own).
    s.holding = backend.DrawsPixels() && s.unseen.empty() && s.unseenQuads.empty() && !backend.IsUploading();
    if (s.holding) {
        ThisFrame().Start(Screen::Width(), Screen::Height(), RenderContent::ShadersStamp());
        RenderContent::SetBeforeChange(&SendHeld);
    } else {
        ThisFrame().Drop();
        backend.BeginFrame(Screen::Width(), Screen::Height());
    }
    for (Camera* camera : Camera::AllCameras()) DrawCameraPass(*camera);
    // A camera that drew in neither this frame nor the last lets its lists go.
    std::erase_if(s.kept, [&s](const KeptPass& kept) { return kept.usedInFrame + 1 < s.frameNumber; });

    s.inPass = true;
    const CameraPass overlayPass = OverlayPass();
    if (!s.holding || !ThisFrame().AddPass(overlayPass)) {
        SendHeld();
        backend.BeginCamera(overlayPass);
    }
    std::vector<OverlayDrawer> overlays = s.overlays;   // a drawer may add or remove drawers
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const OverlayDrawer& a, const OverlayDrawer& b) { return a.order < b.order; });
    for (const OverlayDrawer& overlay : overlays) overlay.draw();
    for (QuadStyle style : s.unseenQuads) {
        style.clip = PixelRect{};   // no pixel: not counted in the frame's figures either
        const Quad2D quad = RectQuad(Rect{0.0f, 0.0f, 1.0f, 1.0f});
        backend.DrawQuads({&quad, 1}, style);
    }
    if (s.holding) ThisFrame().AddEndPass();
    else backend.EndCamera();
    s.inPass = false;

    ShowHeldFrame();
    backend.EndFrame();
    s.unseen.clear();
    s.unseenQuads.clear();
    s.lastFrame = s.frame;
}

void Renderer::PrepareToDraw(GameObject& root)
{
    RendererState& s = State();
    if (!Backend().DrawsPixels()) return;   // nothing to make ready, and maybe no frames to clear the list
    for (RenderComponent* component : root.GetComponentsInChildren<RenderComponent>(true)) {
        // Each object between it and root must be active of itself, as it will be once root is.
        bool shows = component->IsEnabled();
        for (const Transform* at = &component->GetTransform(); shows && at && at != &root.GetTransform(); at = at->GetParent())
            shows = at->GetGameObject().IsActiveSelf();
        if (shows) s.unseen.emplace_back(component);
    }
}

void Renderer::PrepareToDrawQuads(std::span<const QuadStyle> styles)
{
    if (!Backend().DrawsPixels()) return;
    State().unseenQuads.insert(State().unseenQuads.end(), styles.begin(), styles.end());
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
    if (!s.holding || !ThisFrame().AddQuads(quads, style)) {
        SendHeld();
        Live().DrawQuads(quads, style);
    }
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
