/*
 * Keeps the settings of an off-screen target and its share of the GPU resource, which the backend
 * makes on request. Sides and depth are settled at construction, while the sample count can change
 * later and then drops the resource. Pixel reads go through one active target shared by the whole
 * program, or the screen when there is none, and are checked against source and destination before
 * the backend is asked.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace {
// Weak, so being active keeps no target alive: once its last holder lets go, GetActive gives null
// and ReadPixels reads the screen.
std::weak_ptr<RenderTexture> s_active;

int ClampSide(int side, const char* which)
{
    if (side >= 1 && side <= Texture2D::MaxSidePixels) return side;
    const int clamped = side < 1 ? 1 : Texture2D::MaxSidePixels;
    Log::Error(std::string("render: render texture ") + which + " of " + std::to_string(side) + " pixels is out of range; " +
               std::to_string(clamped) + " is used");
    return clamped;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : m_width(ClampSide(width, "width")), m_height(ClampSide(height, "height")),
      m_depthBits(depthBits == 0 || depthBits == 16 ? depthBits : 24)
{
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::SetAntiAliasing(int samples)
{
    // Ends at the largest step not above the request: 6 gives 4, 16 gives 8, and 1 or less stays
    // 1.
    int allowed = 1;
    for (int s : {2, 4, 8})
        if (samples >= s) allowed = s;
    if (allowed == m_antiAliasing) return;
    m_antiAliasing = allowed;
    m_gpuData.reset();   // made again with the new sample count when next used
}

bool RenderTexture::Create() { return Renderer::Backend().PrepareRenderTexture(*this); }

void RenderTexture::Release()
{
    // Drops only this object's share; the size and the requested sample count stay for a later
    // Create.
    m_gpuData.reset();
    m_effectiveAntiAliasing = 1;
}

void RenderTexture::SetGpuData(std::shared_ptr<GpuResource> data, int effectiveAntiAliasing)
{
    m_gpuData = std::move(data);
    m_effectiveAntiAliasing = effectiveAntiAliasing;
}

void RenderTexture::SetActive(const std::shared_ptr<RenderTexture>& target) { s_active = target; }

std::shared_ptr<RenderTexture> RenderTexture::GetActive() { return s_active.lock(); }

bool RenderTexture::ReadPixels(Texture2D& destination, Rect source, int destX, int destY)
{
    const std::shared_ptr<RenderTexture> active = GetActive();
    const int sourceWidth = active ? active->width() : Screen::Width();
    const int sourceHeight = active ? active->height() : Screen::Height();
    // Each value rounds by itself, halves away from zero: x 10.5 with width 4.5 becomes 11 and 5.
    const PixelRect rect{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
                         static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
    const std::string what = std::to_string(rect.width) + " x " + std::to_string(rect.height) + " at (" +
                             std::to_string(rect.x) + ", " + std::to_string(rect.y) + ")";
    if (rect.IsEmpty() || rect.x < 0 || rect.y < 0 || rect.x + rect.width > sourceWidth ||
        rect.y + rect.height > sourceHeight) {
        Log::Error("render: ReadPixels of " + what + " lies outside the " + std::to_string(sourceWidth) + " x " +
                   std::to_string(sourceHeight) + " source; nothing is read");
        return false;
    }
    if (destX < 0 || destY < 0 || destX + rect.width > destination.width() || destY + rect.height > destination.height()) {
        Log::Error("render: ReadPixels of " + what + " does not fit a " + std::to_string(destination.width()) + " x " +
                   std::to_string(destination.height()) + " texture at (" + std::to_string(destX) + ", " +
                   std::to_string(destY) + "); nothing is read");
        return false;
    }
    if (active && !Renderer::Backend().PrepareRenderTexture(*active)) return false;
    // Backend() first sends any draws the renderer still holds back, so the read comes after them.
    return Renderer::Backend().ReadPixels(active.get(), rect, destination, destX, destY);
}
