#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

class GpuResource;

// An off-screen target a camera renders into, and a texture others can sample
// afterwards. Multisampled targets are resolved once the camera is done, so
// sampling and ReadPixels see the smoothed picture. Shared as
// std::shared_ptr<RenderTexture>; the GPU side goes with the last holder.
class RenderTexture {
public:
    // Sides from 1 to Texture2D::MaxSidePixels (others are clamped, and logged);
    // depthBits 0, 16 or 24 (others count as 24).
    RenderTexture(int width, int height, int depthBits = 24);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    ~RenderTexture();

    std::string name;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int depth() const { return m_depthBits; }

    // Samples per pixel asked for: 1, 2, 4 or 8 (others round down to one of
    // them). The GPU may give fewer: see EffectiveAntiAliasing after Create.
    int antiAliasing() const { return m_antiAliasing; }
    void SetAntiAliasing(int samples);
    int EffectiveAntiAliasing() const { return m_effectiveAntiAliasing; }

    FilterMode filterMode() const { return m_filterMode; }
    void SetFilterMode(FilterMode mode) { m_filterMode = mode; }
    TextureWrapMode wrapMode() const { return m_wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }

    // Makes the GPU side now (a camera rendering into it does it otherwise).
    bool Create();
    void Release();
    bool IsCreated() const { return static_cast<bool>(m_gpuData); }

    // The target ReadPixels reads from; none means the screen.
    static void SetActive(const std::shared_ptr<RenderTexture>& target);
    static std::shared_ptr<RenderTexture> GetActive();
    // Copies the source rectangle (pixels from the bottom-left) of the active
    // target into destination with its bottom-left texel at (destX, destY).
    // RGB24 textures keep alpha 255. A rectangle outside the target or the
    // texture is logged and copies nothing. Call Apply to upload the texels.
    static bool ReadPixels(Texture2D& destination, Rect source, int destX, int destY);

    const std::shared_ptr<GpuResource>& GpuData() const { return m_gpuData; }
    void SetGpuData(std::shared_ptr<GpuResource> data, int effectiveAntiAliasing);

private:
    int m_width = 1, m_height = 1;
    int m_depthBits = 24;
    int m_antiAliasing = 1;
    int m_effectiveAntiAliasing = 1;
    FilterMode m_filterMode = FilterMode::Bilinear;
    TextureWrapMode m_wrapMode = TextureWrapMode::Clamp;
    std::shared_ptr<GpuResource> m_gpuData;
};
