#pragma once
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlContextLife.h"

#include <cstdint>
#include <memory>
#include <vector>

class RenderTexture;
class TextureArray;

// The GPU side of a Texture2D, kept in its GPU slot.
struct GlTexture final : GlResource {
    ~GlTexture() override;
    unsigned id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    bool mipmaps = false;
    int appliedFilter = -1, appliedWrap = -1;   // sampler state last given to GL
    bool reportedTooLarge = false;
};

// The GPU side of a TextureArray.
struct GlTextureArray final : GlResource {
    ~GlTextureArray() override;
    unsigned id = 0;
    std::uint64_t version = 0;
    std::vector<std::uint64_t> layerVersions;
    int width = 0, height = 0, layers = 0;
};

// The GPU side of a RenderTexture: a texture to sample and its framebuffer,
// and when multisampled a second framebuffer of multisampled buffers that the
// camera draws into and that is resolved into the first.
struct GlRenderTarget final : GlResource {
    ~GlRenderTarget() override;
    unsigned texture = 0, depth = 0, framebuffer = 0;
    unsigned samplesColor = 0, samplesDepth = 0, samplesFramebuffer = 0;
    int width = 0, height = 0, samples = 1;
    int appliedFilter = -1, appliedWrap = -1;
    unsigned DrawFramebuffer() const { return samplesFramebuffer ? samplesFramebuffer : framebuffer; }
};

// Binds textures to units, uploading texels first when they changed. Needs
// a current context. A render target that cannot be made is logged and
// binds nothing (none from Prepare).
namespace GlTextures {
// The GPU side of a texture, uploaded when it is missing, from another
// context, or older than the texels.
GlTexture* Prepare(Texture2D& texture, const GlContextLife& life);
void Bind(Texture2D& texture, unsigned unit, const GlContextLife& life);
void Bind(const TextureArray& array, unsigned unit, const GlContextLife& life);
GlRenderTarget* Prepare(RenderTexture& target, const GlContextLife& life, int maxSamples);
void Bind(RenderTexture& target, unsigned unit, const GlContextLife& life, int maxSamples);
}  // namespace GlTextures
