#include "engine/ui/CanvasUpdateRegistry.h"

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

#include <cmath>

namespace {
bool s_hooked = false;

// The draw phase updates once, whether the frame hook or the renderer's
// overlay pass comes first.
struct FrameStamp {
    std::int64_t frame = -1;
    double seconds = -1.0;
    bool IsNow() const { return frame == Time::FrameCount() && seconds == Time::UnscaledSinceStart(); }
    void SetNow() { *this = {Time::FrameCount(), Time::UnscaledSinceStart()}; }
};
FrameStamp s_drawPhaseUpdate;

void UpdateOnceInDrawPhase()
{
    if (s_drawPhaseUpdate.IsNow()) return;
    CanvasUpdateRegistry::PerformUpdate();
    s_drawPhaseUpdate.SetNow();
}

PixelRect ToPixels(Rect rect)
{
    const int x = static_cast<int>(std::lround(rect.xMin()));
    const int y = static_cast<int>(std::lround(rect.yMin()));
    return {x, y, static_cast<int>(std::lround(rect.xMax())) - x, static_cast<int>(std::lround(rect.yMax())) - y};
}

void AppendVisit(UiDrawList& list, const GraphicVisit& visit)
{
    const Graphic& graphic = *visit.graphic;
    const UiMesh& mesh = graphic.GetMesh();
    if (mesh.IsEmpty()) return;
    Color tint = graphic.GetColor() * graphic.GetTint();
    tint.a *= visit.alpha;
    const TextureRef texture = graphic.GetMainTexture();
    const std::optional<PixelRect> clip = visit.clip ? std::optional<PixelRect>(ToPixels(*visit.clip)) : std::nullopt;
    const std::shared_ptr<Material>& material = graphic.GetMaterial();

    const bool continues = !list.runs.empty() && list.runs.back().texture == texture &&
                           list.runs.back().material == material && list.runs.back().clip == clip;
    if (!continues) list.runs.push_back({texture, material, clip, list.quads.size(), 0});
    UiDrawList::Run& run = list.runs.back();
    for (const UiQuad& quad : mesh.Quads()) {
        Quad2D out;
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = visit.localToWorld.MultiplyPoint3x4({quad.corners[i].x, quad.corners[i].y, 0.0f});
            out.corners[i] = {p.x, p.y, 0.0f};
        }
        out.uv = quad.uv;
        out.color = quad.color * tint;
        list.quads.push_back(out);
        ++run.count;
    }
}

void Build(UiDrawList& list)
{
    list.Clear();
    for (Canvas* canvas : Canvas::InDrawingOrder())
        for (const GraphicVisit& visit : CanvasWalker::Walk(*canvas))
            if (visit.visible) AppendVisit(list, visit);
}
}  // namespace

void CanvasUpdateRegistry::EnsureFrameHook()
{
    if (s_hooked) return;
    s_hooked = true;
    FrameHooks::Add(FramePhase::Draw, [] { UpdateOnceInDrawPhase(); });
    Renderer::AddOverlayDrawer([] { Draw(); });
}

void CanvasUpdateRegistry::PerformUpdate()
{
    for (Canvas* canvas : Canvas::InDrawingOrder()) canvas->RefreshScreenSize();
    LayoutGroup::MarkChangedGroups();
    LayoutRebuilder::RebuildMarked();
    LayoutGroup::RememberLayouts();
}

UiDrawList CanvasUpdateRegistry::BuildDrawList()
{
    UiDrawList list;
    const std::uint64_t atlases = Font::AtlasGeneration();
    Build(list);
    // A font atlas that had to start over while the texts were built leaves
    // earlier texts pointing at glyphs that are gone: build them all again.
    if (Font::AtlasGeneration() != atlases) Build(list);
    return list;
}

void CanvasUpdateRegistry::Draw()
{
    UpdateOnceInDrawPhase();
    const UiDrawList list = BuildDrawList();
    for (const UiDrawList::Run& run : list.runs) {
        QuadStyle style;
        style.texture = run.texture;
        style.material = run.material.get();
        style.clip = run.clip;
        Renderer::DrawQuads(std::span<const Quad2D>(list.quads.data() + run.first, run.count), style);
    }
}
