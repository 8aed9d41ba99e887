/*
 * Records a frame's draws instead of making them. BeginFrame empties the record, BeginCamera opens
 * a pass, and the batches that follow are filed under the latest pass and a running batch number.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/GpuResource.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <memory>

void NullBackend::BeginFrame(int /*screenWidth*/, int /*screenHeight*/)
{
    m_drawn.clear();
    m_passes.clear();
    m_batches = 0;
    m_quads = 0;
}

void NullBackend::BeginCamera(const CameraPass& pass) { m_passes.push_back(pass); }

void NullBackend::DrawBatch(std::span<const DrawItem* const> items)
{
    // Index of the pass opened last; a batch drawn before any BeginCamera gets -1.
    const int pass = static_cast<int>(m_passes.size()) - 1;
    for (const DrawItem* item : items) {
        const Matrix4x4& m = item->objectToWorld;
        // Column 3 of the matrix holds the translation, which is where the local origin lands.
        m_drawn.push_back({item->mesh, item->subMesh, item->material, {m.At(0, 3), m.At(1, 3), m.At(2, 3)}, m_batches, pass});
    }
    ++m_batches;
}

void NullBackend::DrawQuads(std::span<const Quad2D> quads, const QuadStyle& /*style*/)
{
    m_quads += static_cast<int>(quads.size());
}

namespace {
// Marks a render texture as made; the null backend keeps nothing for it.
struct NullRenderTarget final : GpuResource {};
}  // namespace

bool NullBackend::PrepareRenderTexture(RenderTexture& target)
{
    // The marker makes GpuData() non-null, so later calls leave the target as it is.
    if (!target.GpuData()) target.SetGpuData(std::make_shared<NullRenderTarget>(), target.antiAliasing());
    return true;
}

bool NullBackend::ReadPixels(RenderTexture* /*source*/, PixelRect rect, Texture2D& destination, int destX, int destY)
{
    const std::vector<Color32> black(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height),
                                     Color32{0, 0, 0, 0});
    return destination.SetPixels32(destX, destY, rect.width, rect.height, black);
}
