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

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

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

// The quads PrepareDraw built for this frame's overlay pass, taken by its Draw.
struct PreparedDrawList {
    FrameStamp built;
    UiDrawList list;
};
PreparedDrawList s_prepared;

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

// A stretch of one graphic's quads that draws as one kind (texture, material,
// clip, opaque or not), with the screen box it can touch.
struct Piece {
    TextureRef texture;
    std::shared_ptr<Material> material;
    std::optional<PixelRect> clip;
    bool opaque = false;
    std::size_t first = 0;   // into the frame's quads in hierarchy order
    std::size_t count = 0;
    Rect bounds{};           // of all its quads
    std::size_t origin = 0;  // the piece of the walk it was laid out from

    bool SameKind(const Piece& other) const
    {
        return texture == other.texture && material == other.material && clip == other.clip && opaque == other.opaque;
    }
};

// Interiors only: boxes that merely share an edge cover no pixel twice.
bool Overlaps(const Rect& a, const Rect& b)
{
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect QuadBounds(const Quad2D& quad)
{
    float x0 = quad.corners[0].x, x1 = x0, y0 = quad.corners[0].y, y1 = y0;
    for (const Vector3& c : quad.corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Union(const Rect& a, const Rect& b)
{
    const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

Rect ClipBounds(const Rect& bounds, const std::optional<PixelRect>& clip)
{
    if (!clip) return bounds;
    const float x0 = std::max(bounds.xMin(), static_cast<float>(clip->x));
    const float y0 = std::max(bounds.yMin(), static_cast<float>(clip->y));
    const float x1 = std::min(bounds.xMax(), static_cast<float>(clip->x + clip->width));
    const float y1 = std::min(bounds.yMax(), static_cast<float>(clip->y + clip->height));
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

const TextureRef& NoTexture()
{
    static const TextureRef none;
    return none;
}

// In screen pixels: a tile of the software rasteriser.
constexpr float SmallestSolidMiddle = 64.0f * 64.0f;

// The graphic's quads in screen pixels, appended to `quads`, cut into pieces
// wherever the kind changes (a sliced image's opaque centre among its edges).
void AppendVisit(std::vector<Quad2D>& quads, std::vector<Piece>& pieces, const GraphicVisit& visit)
{
    const Graphic& graphic = *visit.graphic;
    const UiMesh& mesh = graphic.GetMesh();
    if (mesh.IsEmpty()) return;
    Color tint = graphic.GetColor() * graphic.GetTint();
    tint.a *= visit.alpha;
    const TextureRef texture = graphic.GetMainTexture();
    const std::optional<PixelRect> clip = visit.clip ? std::optional<PixelRect>(ToPixels(*visit.clip)) : std::nullopt;
    const std::shared_ptr<Material>& material = graphic.GetMaterial();
    // The default shader draws texel times colour; a material of its own is opaque only on its owner's word.
    const bool graphicOpaque = graphic.HasOpaqueTexels() || (!material && texture.IsEmpty());
    const std::size_t firstPiece = pieces.size();

    for (const UiQuad& quad : mesh.Quads()) {
        Quad2D out;
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = visit.localToWorld.MultiplyPoint3x4({quad.corners[i].x, quad.corners[i].y, 0.0f});
            out.corners[i] = {p.x, p.y, 0.0f};
        }
        out.uv = quad.uv;
        out.color = quad.color * tint;
        // Blended at alpha 0, the default shader leaves every pixel as it was.
        if (!material && out.color.a <= 0.0f) continue;
        const Rect bounds = QuadBounds(out);
        // A small solid middle is not worth a draw of its own beside its edges.
        const bool solidMiddle = quad.opaqueTexels && !material && bounds.width * bounds.height >= SmallestSolidMiddle;
        const bool opaque = (graphicOpaque || solidMiddle) && out.color.a >= 1.0f;
        // A middle of one colour, untinted, is that colour times a white texel:
        // the same pixels without reading the texture (cheaper for a software
        // rasteriser). A tint would round differently, so it keeps the texture.
        const bool flat = solidMiddle && opaque && quad.texelColour && out.color.ToColor32() == Color32{255, 255, 255, 255};
        if (flat) out.color = quad.texelColour->ToColor();
        const TextureRef& drawn = flat ? NoTexture() : texture;
        if (pieces.size() == firstPiece || pieces.back().opaque != opaque || !(pieces.back().texture == drawn))
            pieces.push_back({drawn, material, clip, opaque, quads.size(), 0, bounds, pieces.size()});
        Piece& piece = pieces.back();
        piece.bounds = piece.count == 0 ? bounds : Union(piece.bounds, bounds);
        ++piece.count;
        quads.push_back(out);
    }
}

// The rectangle of a quad whose edges run along the screen's axes (corners
// bottom-left, bottom-right, top-right, top-left), or none.
std::optional<Rect> AxisAlignedRect(const Quad2D& q)
{
    const Vector3* c = q.corners;
    if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[3].x || c[1].x != c[2].x) return std::nullopt;
    if (!(c[1].x > c[0].x) || !(c[2].y > c[1].y)) return std::nullopt;
    return Rect{c[0].x, c[0].y, c[1].x - c[0].x, c[2].y - c[1].y};
}

// The part of a quad inside its rectangle `part`, sampling the same texels there.
Quad2D SubQuad(const Quad2D& quad, const Rect& whole, const Rect& part)
{
    const auto u = [&](float x) { return quad.uv.x + (x - whole.x) / whole.width * quad.uv.width; };
    const auto v = [&](float y) { return quad.uv.y + (y - whole.y) / whole.height * quad.uv.height; };
    Quad2D out = quad;
    out.corners[0] = {part.xMin(), part.yMin(), quad.corners[0].z};
    out.corners[1] = {part.xMax(), part.yMin(), quad.corners[1].z};
    out.corners[2] = {part.xMax(), part.yMax(), quad.corners[2].z};
    out.corners[3] = {part.xMin(), part.yMax(), quad.corners[3].z};
    out.uv = {u(part.xMin()), v(part.yMin()), u(part.xMax()) - u(part.xMin()), v(part.yMax()) - v(part.yMin())};
    return out;
}

// What is left of `from` outside `cut`: up to four rectangles (the bands
// below and above the cut, and left and right of it between them).
void Subtract(const Rect& from, const Rect& cut, std::vector<Rect>& out)
{
    if (!Overlaps(from, cut)) {
        out.push_back(from);
        return;
    }
    const float y0 = std::max(from.yMin(), cut.yMin()), y1 = std::min(from.yMax(), cut.yMax());
    if (cut.yMin() > from.yMin()) out.push_back({from.x, from.y, from.width, cut.yMin() - from.yMin()});
    if (cut.yMax() < from.yMax()) out.push_back({from.x, cut.yMax(), from.width, from.yMax() - cut.yMax()});
    if (cut.xMin() > from.xMin()) out.push_back({from.x, y0, cut.xMin() - from.xMin(), y1 - y0});
    if (cut.xMax() < from.xMax()) out.push_back({cut.xMax(), y0, from.xMax() - cut.xMax(), y1 - y0});
}

bool Contains(const Rect& outer, const Rect& inner)
{
    return outer.xMin() <= inner.xMin() && outer.yMin() <= inner.yMin() && outer.xMax() >= inner.xMax() &&
           outer.yMax() >= inner.yMax();
}

// Leaves out what a later opaque quad covers: every pixel there is written
// again anyway. A quad wholly covered goes; an axis-aligned quad of the default
// shader that is partly covered keeps only its uncovered bands (a card's
// middle under the picture on it). The pieces are laid out anew.
void LeaveOutCovered(std::vector<Quad2D>& quads, std::vector<Piece>& pieces)
{
    struct Cover {
        std::size_t quad;
        Rect rect;
    };
    std::vector<Cover> covers;
    for (const Piece& piece : pieces) {
        if (!piece.opaque) continue;
        for (std::size_t i = piece.first; i < piece.first + piece.count; ++i)
            if (const std::optional<Rect> rect = AxisAlignedRect(quads[i])) {
                const Rect covered = ClipBounds(*rect, piece.clip);
                if (covered.width > 0.0f && covered.height > 0.0f) covers.push_back({i, covered});
            }
    }
    if (covers.empty()) return;

    std::vector<Quad2D> kept;
    kept.reserve(quads.size());
    std::vector<Piece> laidOut;
    std::vector<Rect> parts, next;
    for (const Piece& piece : pieces) {
        Piece out = piece;
        out.first = kept.size();
        out.count = 0;
        for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
            const Quad2D& quad = quads[i];
            const std::optional<Rect> rect = piece.material ? std::nullopt : AxisAlignedRect(quad);
            const Rect bounds = ClipBounds(QuadBounds(quad), piece.clip);
            bool hidden = false;
            parts.clear();
            if (rect) parts.push_back(*rect);
            for (const Cover& cover : covers) {
                if (cover.quad <= i || !Overlaps(cover.rect, bounds)) continue;
                if (Contains(cover.rect, bounds)) {
                    hidden = true;
                    break;
                }
                if (!rect) continue;
                next.clear();
                for (const Rect& part : parts) Subtract(part, cover.rect, next);
                parts.swap(next);
            }
            if (hidden) continue;
            if (!rect || (parts.size() == 1 && parts.front() == *rect)) {
                kept.push_back(quad);
                ++out.count;
                continue;
            }
            for (const Rect& part : parts) {
                kept.push_back(SubQuad(quad, *rect, part));
                ++out.count;
            }
        }
        if (out.count == 0) continue;
        out.bounds = QuadBounds(kept[out.first]);
        for (std::size_t i = out.first + 1; i < out.first + out.count; ++i) out.bounds = Union(out.bounds, QuadBounds(kept[i]));
        laidOut.push_back(out);
    }
    quads.swap(kept);
    pieces.swap(laidOut);
}

// Quad by quad: a sliced image's edges surround its centre without touching it.
bool PiecesOverlap(const Piece& a, const Piece& b, const std::vector<Rect>& quadBounds)
{
    if (!Overlaps(a.bounds, b.bounds)) return false;
    for (std::size_t i = a.first; i < a.first + a.count; ++i) {
        if (!Overlaps(quadBounds[i], b.bounds)) continue;
        for (std::size_t j = b.first; j < b.first + b.count; ++j)
            if (Overlaps(quadBounds[i], quadBounds[j])) return true;
    }
    return false;
}

// Puts each piece into the latest run of its kind that no piece drawn after
// that run overlaps, else into a new run at the end; then lays the quads out
// run by run.
void Batch(const std::vector<Quad2D>& quads, std::vector<Piece>& pieces, UiDrawList& list, std::vector<std::size_t>* origins)
{
    std::vector<Rect> quadBounds(quads.size());
    for (Piece& piece : pieces) {
        piece.bounds = ClipBounds(piece.bounds, piece.clip);
        for (std::size_t i = piece.first; i < piece.first + piece.count; ++i)
            quadBounds[i] = ClipBounds(QuadBounds(quads[i]), piece.clip);
    }
    struct Batched {
        std::vector<std::size_t> pieces;
        Rect bounds{};
    };
    std::vector<Batched> batches;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const Piece& piece = pieces[index];
        std::size_t target = batches.size();
        for (std::size_t b = batches.size(); b-- > 0;) {
            if (pieces[batches[b].pieces.front()].SameKind(piece)) {
                target = b;
                break;
            }
            if (!Overlaps(batches[b].bounds, piece.bounds)) continue;
            bool blocked = false;
            for (std::size_t other : batches[b].pieces) blocked = blocked || PiecesOverlap(pieces[other], piece, quadBounds);
            if (blocked) break;
        }
        if (target == batches.size()) {
            batches.push_back({{index}, piece.bounds});
        } else {
            batches[target].pieces.push_back(index);
            batches[target].bounds = Union(batches[target].bounds, piece.bounds);
        }
    }
    list.quads.reserve(quads.size());
    for (const Batched& batch : batches) {
        const Piece& kind = pieces[batch.pieces.front()];
        list.runs.push_back({kind.texture, kind.material, kind.clip, kind.opaque, list.quads.size(), 0});
        if (origins) origins->push_back(kind.origin);
        for (std::size_t index : batch.pieces) {
            const Piece& piece = pieces[index];
            list.quads.insert(list.quads.end(), quads.begin() + static_cast<std::ptrdiff_t>(piece.first),
                              quads.begin() + static_cast<std::ptrdiff_t>(piece.first + piece.count));
            list.runs.back().count += piece.count;
        }
    }
}

// Bit for bit: a quad of all floats, without padding.
static_assert(sizeof(Quad2D) == 20 * sizeof(float));
bool SameQuads(const std::vector<Quad2D>& a, const std::vector<Quad2D>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Quad2D)) == 0);
}

// The last frame's walk and what it was laid out into. Laying out is a pure
// function of the walk's quads and pieces, so while they come out exactly the
// same (every float, the very same textures and materials) its result stands.
// Only weak references are kept: the cache keeps nothing alive, and a texture
// that went away never matches one made later at its address.
class LaidOutCache {
public:
    bool Reuse(const std::vector<Quad2D>& quads, const std::vector<Piece>& pieces, UiDrawList& list) const
    {
        if (pieces.size() != m_pieces.size() || !SameQuads(quads, m_quads)) return false;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (!m_pieces[i].Matches(pieces[i])) return false;
        list.quads = m_laidOut;
        list.runs.clear();
        for (std::size_t r = 0; r < m_runs.size(); ++r) {
            const Piece& kind = pieces[m_origins[r]];
            list.runs.push_back({kind.texture, kind.material, m_runs[r].clip, m_runs[r].opaque, m_runs[r].first, m_runs[r].count});
        }
        return true;
    }

    void Remember(const std::vector<Quad2D>& quads, const std::vector<Piece>& pieces, const UiDrawList& list,
                  std::vector<std::size_t> origins)
    {
        m_quads = quads;
        m_pieces.clear();
        for (const Piece& piece : pieces) m_pieces.push_back(Key::Of(piece));
        m_laidOut = list.quads;
        m_runs.clear();
        for (const UiDrawList::Run& run : list.runs) m_runs.push_back({run.clip, run.opaque, run.first, run.count});
        m_origins = std::move(origins);
    }

private:
    struct Key {
        std::weak_ptr<Texture2D> texture;
        std::weak_ptr<RenderTexture> renderTexture;
        std::weak_ptr<Material> material;
        bool hasTexture = false, hasRenderTexture = false, hasMaterial = false;
        std::optional<PixelRect> clip;
        bool opaque = false;
        std::size_t first = 0, count = 0;   // the piece's bounds are its quads'

        static Key Of(const Piece& piece)
        {
            return {piece.texture.texture, piece.texture.renderTexture, piece.material, piece.texture.texture != nullptr,
                    piece.texture.renderTexture != nullptr, piece.material != nullptr, piece.clip, piece.opaque,
                    piece.first, piece.count};
        }
        template <typename T>
        static bool Same(const std::weak_ptr<T>& kept, bool had, const std::shared_ptr<T>& now)
        {
            if (!had) return now == nullptr;
            return now != nullptr && kept.lock() == now;
        }
        bool Matches(const Piece& piece) const
        {
            return Same(texture, hasTexture, piece.texture.texture) && Same(renderTexture, hasRenderTexture, piece.texture.renderTexture) &&
                   Same(material, hasMaterial, piece.material) && clip == piece.clip && opaque == piece.opaque &&
                   first == piece.first && count == piece.count;
        }
    };
    struct RunShape {
        std::optional<PixelRect> clip;
        bool opaque = false;
        std::size_t first = 0, count = 0;
    };
    std::vector<Quad2D> m_quads;
    std::vector<Key> m_pieces;
    std::vector<Quad2D> m_laidOut;
    std::vector<RunShape> m_runs;
    std::vector<std::size_t> m_origins;
};

LaidOutCache s_laidOut;

void Build(UiDrawList& list)
{
    list.Clear();
    std::vector<Quad2D> quads;
    std::vector<Piece> pieces;
    for (Canvas* canvas : Canvas::InDrawingOrder())
        for (const GraphicVisit& visit : CanvasWalker::Walk(*canvas))
            if (visit.visible) AppendVisit(quads, pieces, visit);
    if (s_laidOut.Reuse(quads, pieces, list)) return;
    const std::vector<Quad2D> walked = quads;
    const std::vector<Piece> walkedPieces = pieces;
    std::vector<std::size_t> origins;
    LeaveOutCovered(quads, pieces);
    Batch(quads, pieces, list, &origins);
    s_laidOut.Remember(walked, walkedPieces, list, std::move(origins));
}
}  // namespace

void CanvasUpdateRegistry::EnsureFrameHook()
{
    if (s_hooked) return;
    s_hooked = true;
    FrameHooks::Add(FramePhase::Layout, [] { PrepareDraw(); });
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

void CanvasUpdateRegistry::PrepareDraw()
{
    UpdateOnceInDrawPhase();
    s_prepared.list = BuildDrawList();
    s_prepared.built.SetNow();
    RenderBackend& backend = Renderer::Backend();
    for (const UiDrawList::Run& run : s_prepared.list.runs)
        if (run.texture.texture) backend.Upload(*run.texture.texture);
}

namespace {
// This frame's quads: PrepareDraw's, once, else built now.
UiDrawList TakeDrawList()
{
    if (!s_prepared.built.IsNow()) return CanvasUpdateRegistry::BuildDrawList();
    s_prepared.built = {};
    return std::exchange(s_prepared.list, {});
}
}  // namespace

void CanvasUpdateRegistry::Draw()
{
    UpdateOnceInDrawPhase();
    const UiDrawList list = TakeDrawList();
    for (const UiDrawList::Run& run : list.runs) {
        QuadStyle style;
        style.texture = run.texture;
        style.material = run.material.get();
        style.clip = run.clip;
        style.opaque = run.opaque;
        Renderer::DrawQuads(std::span<const Quad2D>(list.quads.data() + run.first, run.count), style);
    }
}
