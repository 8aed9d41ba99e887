#pragma once
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlContextLife.h"

#include <cstdint>
#include <memory>
#include <vector>

class GlTextureLoader;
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
    // The frame (GlTextures' count) it was last bound in since its upload,
    // 0 when it was not: drawing of that frame may still read the storage.
    std::uint64_t boundInFrame = 0;
    // The loader making this texture's storage and writing its blocks, and
    // the ticket of its job: until the storage has come and the blocks sent
    // are written the texture draws as transparent black.
    std::weak_ptr<GlTextureLoader> loader;
    std::uint64_t loaderTicket = 0;
    bool storageTaken = false;
    bool showsStandIn = false;   // drawn as the stand-in when last bound
    bool IsLoading() const;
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
// Big textures without a CPU copy get their storage made on the loader's
// thread from now on (none: in this thread, as every other texture); until
// a texture's storage has come, whileLoading is drawn in its place.
void UseLoader(std::shared_ptr<GlTextureLoader> loader, std::shared_ptr<Texture2D> whileLoading);
// Held blocks go up a bounded amount per frame; this starts the next frame's.
void StartFrameUploads();
// A frame's drawing was sent, ending with fence (a GLsync of life's context,
// kept until the next frame ends): once it has signalled, nothing drawn up to
// then reads a texture's storage any more, so blocks can be written in place.
void FrameEnded(const GlContextLife& life, void* fence);
// Drawing is queued again (a frame or a camera pass begins): until the next
// frame ends, writing storage that frames before drew from waits for it too.
void DrawingQueued();
// Whether storage is still on its way from the loader, or blocks wait to be sent.
bool IsLoading();
// Clears the bound storage of a texture through a framebuffer of its own,
// leaving the framebuffer binding, scissor and clear colour as they were.
void ClearToTransparent(unsigned texture);
// The GPU side of a texture, uploaded when it is missing, from another
// context, or older than the texels.
GlTexture* Prepare(Texture2D& texture, const GlContextLife& life);
// What the renderer sends at the start of a frame: as Prepare, except that
// the storage of a texture without a CPU copy that holds nothing yet is made
// here only on the loader's thread; otherwise when it is drawn or written.
void Send(Texture2D& texture, const GlContextLife& life);
void Bind(Texture2D& texture, unsigned unit, const GlContextLife& life);
void Bind(const TextureArray& array, unsigned unit, const GlContextLife& life);
GlRenderTarget* Prepare(RenderTexture& target, const GlContextLife& life, int maxSamples);
void Bind(RenderTexture& target, unsigned unit, const GlContextLife& life, int maxSamples);
}  // namespace GlTextures
