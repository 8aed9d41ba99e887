#include "engine/render/gl/GlTexture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureArray.h"
#include "engine/render/gl/GlTextureLoader.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <string>

namespace {
GLint MinFilter(FilterMode mode, bool mipmaps)
{
    switch (mode) {
    case FilterMode::Point: return mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    case FilterMode::Bilinear: return mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    case FilterMode::Trilinear: return mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    }
    return GL_LINEAR;
}

int MaxTextureSide()
{
    static const GLint side = [] {
        GLint value = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
        return value;
    }();
    return side;
}

void ApplySampling(GLenum target, FilterMode filter, TextureWrapMode wrap, bool mipmaps, int& appliedFilter, int& appliedWrap)
{
    if (appliedFilter != static_cast<int>(filter)) {
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, MinFilter(filter, mipmaps));
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
        appliedFilter = static_cast<int>(filter);
    }
    if (appliedWrap != static_cast<int>(wrap)) {
        const GLint mode = wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(target, GL_TEXTURE_WRAP_S, mode);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, mode);
        appliedWrap = static_cast<int>(wrap);
    }
}
// Storage of this size and more is made on the loader's thread: below it,
// making it costs a frame less than the loader's round trip.
constexpr std::size_t LoaderStorageBytes = std::size_t{1} << 20;
// Held blocks sent in one frame at most, over all textures (one block at
// least): storage that arrived late finds several frames' blocks waiting, and
// they go up over the next frames, two 20-column strips of a 3600-texel-high
// tile (14.4 MB each) a frame, so that a backlog drains while the next strips come.
constexpr std::size_t UploadBytesPerFrame = std::size_t{30} << 20;
// A texture with a CPU copy up to this size that changed in one block while
// drawing queued may still read it goes to fresh storage whole: writing storage
// that queued drawing still reads waits for that drawing (2-17 ms here),
// sending a megabyte costs 0.5-1.5 ms. Bigger ones, and any whose drawing is
// done, send just the block in place (some 0.05 ms for a few glyphs).
constexpr std::size_t FreshStorageBytes = std::size_t{4} << 20;

// The frames that ended, the fence the last one ended with, and whether
// drawing was queued after it.
struct FrameEnds {
    std::uint64_t ended = 0;
    GlContextWatch context;
    GLsync fence = nullptr;
    bool signalled = false;
    bool drawingSince = false;
};

FrameEnds& Ends()
{
    static FrameEnds ends;
    return ends;
}

// Whether writing into the texture's storage in place would wait for queued
// drawing: it was drawn since its upload and drawing is still on its way, be
// it in the frame under way, a frame whose fence has not signalled yet, or a
// pass queued since (another context's frames this one cannot tell). Drivers
// may count storage as in use for a while after the drawing that read it, so
// any queued drawing counts.
bool WritingWouldWait(const GlTexture& gl, const GlContextLife& life)
{
    if (gl.boundInFrame == 0) return false;
    FrameEnds& ends = Ends();
    if (gl.boundInFrame > ends.ended || ends.drawingSince || !ends.fence || !BelongsTo(ends.context, life)) return true;
    if (!ends.signalled) {
        const GLenum status = glClientWaitSync(ends.fence, 0, 0);
        ends.signalled = status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
    }
    return !ends.signalled;
}

std::size_t& UploadBytesLeft()
{
    static std::size_t left = UploadBytesPerFrame;
    return left;
}

std::weak_ptr<GlTextureLoader>& CurrentLoader()
{
    static std::weak_ptr<GlTextureLoader> loader;
    return loader;
}

std::shared_ptr<Texture2D>& WhileLoading()
{
    static std::shared_ptr<Texture2D> texture;
    return texture;
}

// Storage on its way from the loader: answers whether it still is. Storage
// that arrived is adopted by the texture; storage the loader failed to make
// is logged once and made here after all.
bool StorageStillComing(Texture2D& texture, GlTexture& gl, GlTextureLoader& loader)
{
    if (gl.storageTaken) return false;
    glBindTexture(GL_TEXTURE_2D, gl.id);
    bool failed = false;
    if (!loader.TakeStorage(gl.loaderTicket, failed)) return true;
    gl.storageTaken = true;
    if (failed) {
        Log::Error("render: the storage of texture \"" + texture.name + "\" did not come from the loader thread; it is made in the frame");
        loader.Abandon(gl.loaderTicket);
        gl.loaderTicket = 0;
        gl.storageTaken = false;
        gl.width = gl.height = 0;
    }
    return false;
}
}  // namespace

// Fresh storage of a texture without a CPU copy starts transparent black, as
// a new texture's texels do.
void GlTextures::ClearToTransparent(unsigned texture)
{
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLfloat clearColour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    GLuint clearing = 0;
    glGenFramebuffers(1, &clearing);
    glBindFramebuffer(GL_FRAMEBUFFER, clearing);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glDeleteFramebuffers(1, &clearing);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
}

namespace {
// A texture that gave up its CPU copy: storage made once (again when its size
// changes or the context is new), big storage on the loader's thread, which
// then writes the blocks too; otherwise only the blocks written since go up
// here, a frame's worth at a time.
GlTexture* PrepareWithoutTexels(Texture2D& texture, GlTexture& gl, bool isNew)
{
    bool reshape = isNew || gl.width != texture.width() || gl.height != texture.height() || gl.mipmaps != texture.HasMipmaps();
    bool loaderFailed = false;
    if (gl.loaderTicket != 0) {
        const std::shared_ptr<GlTextureLoader> loader = gl.loader.lock();
        if (loader && !reshape) {
            if (StorageStillComing(texture, gl, *loader)) {
                texture.Apply();   // looked at again next frame, drawn or not
                return &gl;
            }
            if (gl.loaderTicket != 0) {
                // Blocks held while the storage was on its way cost nothing more than their painters.
                if (texture.HasHeldBlocks()) loader->Write(gl.loaderTicket, texture.TakeHeldBlocks());
                if (loader->TakeWriteFailure(gl.loaderTicket))
                    Log::Error("render: blocks of texture \"" + texture.name + "\" could not be written on the loader thread; "
                               "they show as they were");
                if (loader->IsWriting(gl.loaderTicket)) texture.Apply();
                gl.version = texture.Version();
                return &gl;
            }
            reshape = loaderFailed = true;   // made here after all
        } else {
            if (loader) loader->Abandon(gl.loaderTicket);
            // Storage already taken stays with the texture when the loader went; otherwise it is made here.
            if (!gl.storageTaken) gl.width = gl.height = 0;
            reshape = reshape || !gl.storageTaken;
            gl.loaderTicket = 0;
            gl.storageTaken = false;
        }
    }
    if (!reshape && !texture.HasHeldBlocks()) return &gl;
    const std::size_t storageBytes = static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
    const std::shared_ptr<GlTextureLoader> loader = CurrentLoader().lock();
    if (reshape && loader && !loaderFailed && !texture.HasMipmaps() && storageBytes >= LoaderStorageBytes) {
        gl.loader = loader;
        gl.loaderTicket = loader->MakeStorage(texture.width(), texture.height());
        gl.storageTaken = false;
        gl.width = texture.width();
        gl.height = texture.height();
        gl.mipmaps = false;
        gl.appliedFilter = gl.appliedWrap = -1;
        gl.version = texture.Version();
        texture.Apply();
        return &gl;
    }
    glBindTexture(GL_TEXTURE_2D, gl.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (reshape) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        GlTextures::ClearToTransparent(gl.id);
        glBindTexture(GL_TEXTURE_2D, gl.id);
        gl.width = texture.width();
        gl.height = texture.height();
        gl.mipmaps = texture.HasMipmaps();
        gl.appliedFilter = gl.appliedWrap = -1;
    }
    // A block bigger than the whole budget goes up alone, at the start of a frame's budget.
    std::size_t& left = UploadBytesLeft();
    const bool sending = texture.HasHeldBlocks() && (texture.OldestHeldBlockBytes() <= left || left == UploadBytesPerFrame);
    for (Texture2D::HeldBlock& block : sending ? texture.TakeHeldBlocks(left) : std::vector<Texture2D::HeldBlock>{}) {
        if (block.painter) block.Paint(Texture2D::SpareTexels(static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height)));
        glTexSubImage2D(GL_TEXTURE_2D, 0, block.x, block.y, block.width, block.height, GL_RGBA, GL_UNSIGNED_BYTE, block.texels.data());
        left -= std::min(left, block.Bytes());
        Texture2D::KeepSpareTexels(std::move(block.texels));
    }
    if (texture.HasMipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    if (texture.HasHeldBlocks()) texture.Apply();   // the rest next frame
    gl.version = texture.Version();
    return &gl;
}
}  // namespace

bool GlTexture::IsLoading() const
{
    if (loaderTicket == 0) return false;
    const std::shared_ptr<GlTextureLoader> sentTo = loader.lock();
    return sentTo && (!storageTaken || sentTo->IsWriting(loaderTicket));
}

// GL names die with their context; delete them only while it lives. Storage
// still on its way is given up: the loader skips it or lets it go.
GlTexture::~GlTexture()
{
    if (context.expired() || !id) return;
    if (loaderTicket != 0)
        if (const std::shared_ptr<GlTextureLoader> sentTo = loader.lock()) sentTo->Abandon(loaderTicket);
    glDeleteTextures(1, &id);
}

void GlTextures::UseLoader(std::shared_ptr<GlTextureLoader> loader, std::shared_ptr<Texture2D> whileLoading)
{
    CurrentLoader() = loader;
    WhileLoading() = std::move(whileLoading);
}

bool GlTextures::IsLoading()
{
    const std::shared_ptr<GlTextureLoader> loader = CurrentLoader().lock();
    return (loader && loader->HasWork()) || Texture2D::HasQueuedUploads();
}

GlTextureArray::~GlTextureArray()
{
    if (!context.expired() && id) glDeleteTextures(1, &id);
}

GlRenderTarget::~GlRenderTarget()
{
    if (context.expired()) return;
    const GLuint framebuffers[] = {framebuffer, samplesFramebuffer};
    const GLuint renderbuffers[] = {depth, samplesColor, samplesDepth};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    glDeleteTextures(1, &texture);
}

GlTexture* GlTextures::Prepare(Texture2D& texture, const GlContextLife& life)
{
    GlTexture* gl = SlotObject<GlTexture>(texture.GpuData(), life);
    const bool isNew = gl == nullptr;
    if (!gl) {
        auto made = std::make_shared<GlTexture>();
        gl = made.get();
        gl->context = life;
        glGenTextures(1, &gl->id);
        texture.SetGpuData(std::move(made));
        gl->version = ~std::uint64_t{0};
    }
    if (!texture.IsReadable() && !gl->reportedTooLarge && texture.width() <= MaxTextureSide() && texture.height() <= MaxTextureSide())
        return PrepareWithoutTexels(texture, *gl, isNew);
    const bool sizeChanged = gl->width != texture.width() || gl->height != texture.height();
    if (gl->version == texture.Version() && !sizeChanged && gl->mipmaps == texture.HasMipmaps()) return gl;
    const int maxSide = MaxTextureSide();
    if (texture.width() > maxSide || texture.height() > maxSide) {
        if (!gl->reportedTooLarge)
            Log::Error("render: texture \"" + texture.name + "\" of " + std::to_string(texture.width()) + " x " +
                       std::to_string(texture.height()) + " is larger than the GPU takes (" + std::to_string(maxSide) +
                       " a side); it shows as black");
        gl->reportedTooLarge = true;
        gl->version = texture.Version();
        return gl;
    }

    const std::optional<Texture2D::ChangedBlock> changed = texture.TakeChangedBlock(gl->version);
    const bool reshaped = sizeChanged || gl->mipmaps != texture.HasMipmaps();
    const std::size_t storageBytes = static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
    const bool fresh = !reshaped && changed && storageBytes <= FreshStorageBytes && WritingWouldWait(*gl, life);
    if (fresh) {
        // The new name is made before the old one goes, so the two never share a name.
        GLuint storage = 0;
        glGenTextures(1, &storage);
        glDeleteTextures(1, &gl->id);
        gl->id = storage;
    }
    glBindTexture(GL_TEXTURE_2D, gl->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Texels run bottom row first, as GL's first row is the bottom one.
    // RGB24 textures hold alpha 255 on the CPU already, so both kinds go up as RGBA.
    if (reshaped || fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.Texels().data());
    } else if (changed) {
        // Just the block, read in place from the texels' rows.
        if (changed->width > 0 && changed->height > 0) {
            const std::size_t first = static_cast<std::size_t>(changed->x) +
                                      static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(changed->y);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.width());
            glTexSubImage2D(GL_TEXTURE_2D, 0, changed->x, changed->y, changed->width, changed->height, GL_RGBA,
                            GL_UNSIGNED_BYTE, texture.Texels().data() + first);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        texture.Texels().data());
    }
    if (texture.HasMipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    gl->width = texture.width();
    gl->height = texture.height();
    gl->mipmaps = texture.HasMipmaps();
    gl->version = texture.Version();
    gl->appliedFilter = gl->appliedWrap = -1;
    gl->boundInFrame = 0;
    return gl;
}

void GlTextures::StartFrameUploads() { UploadBytesLeft() = UploadBytesPerFrame; }

void GlTextures::FrameEnded(const GlContextLife& life, void* fence)
{
    FrameEnds& ends = Ends();
    ++ends.ended;
    ends.context = life;
    ends.fence = static_cast<GLsync>(fence);
    ends.signalled = false;
    ends.drawingSince = false;
}

void GlTextures::DrawingQueued() { Ends().drawingSince = true; }

void GlTextures::Send(Texture2D& texture, const GlContextLife& life)
{
    if (!texture.IsReadable() && !texture.HasHeldBlocks() && CurrentLoader().expired() &&
        !SlotObject<GlTexture>(texture.GpuData(), life))
        return;
    Prepare(texture, life);
}

void GlTextures::Bind(Texture2D& texture, unsigned unit, const GlContextLife& life)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    GlTexture* gl = Prepare(texture, life);
    const bool standIn = gl->IsLoading() && WhileLoading() && WhileLoading().get() != &texture;
    // Storage or blocks that came from the loader change what the texture
    // shows without an Apply: the frame after this one is not the same.
    if (standIn != gl->showsStandIn) texture.NoteSampledChange();
    gl->showsStandIn = standIn;
    if (standIn) {
        Bind(*WhileLoading(), unit, life);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, gl->id);
    gl->boundInFrame = Ends().ended + 1;
    ApplySampling(GL_TEXTURE_2D, texture.filterMode(), texture.wrapMode(), gl->mipmaps, gl->appliedFilter, gl->appliedWrap);
}

void GlTextures::Bind(const TextureArray& array, unsigned unit, const GlContextLife& life)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    GlTextureArray* gl = SlotObject<GlTextureArray>(array.GpuData(), life);
    if (!gl) {
        auto made = std::make_shared<GlTextureArray>();
        gl = made.get();
        gl->context = life;
        glGenTextures(1, &gl->id);
        array.SetGpuData(std::move(made));
        gl->version = ~std::uint64_t{0};
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, gl->id);
    const bool reshaped = gl->version != array.Version() || gl->width != array.width() ||
                          gl->height != array.height() || gl->layers != array.Count();
    if (reshaped && array.Count() > 0) {
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, array.width(), array.height(), array.Count(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        gl->layerVersions.assign(static_cast<std::size_t>(array.Count()), ~std::uint64_t{0});
        gl->width = array.width();
        gl->height = array.height();
        gl->layers = array.Count();
        gl->version = array.Version();
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < gl->layers; ++i) {
        const Texture2D& layer = *array.Layer(i);
        auto& uploaded = gl->layerVersions[static_cast<std::size_t>(i)];
        if (uploaded == layer.Version()) continue;
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, layer.width(), layer.height(), 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        layer.Texels().data());
        uploaded = layer.Version();
    }
    // The first layer decides how the whole array is sampled.
    const FilterMode filter = gl->layers > 0 ? array.Layer(0)->filterMode() : FilterMode::Bilinear;
    const GLint mag = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, mag);
}

GlRenderTarget* GlTextures::Prepare(RenderTexture& target, const GlContextLife& life, int maxSamples)
{
    if (GlRenderTarget* gl = SlotObject<GlRenderTarget>(target.GpuData(), life)) return gl;

    auto owned = std::make_shared<GlRenderTarget>();   // a target that cannot be made frees its names here
    GlRenderTarget* gl = owned.get();
    gl->context = life;
    gl->width = target.width();
    gl->height = target.height();
    gl->samples = std::max(1, std::min(target.antiAliasing(), maxSamples));

    const GLenum depthFormat = target.depth() == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
    glGenTextures(1, &gl->texture);
    glBindTexture(GL_TEXTURE_2D, gl->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gl->width, gl->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &gl->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->texture, 0);
    if (target.depth() > 0 && gl->samples == 1) {
        glGenRenderbuffers(1, &gl->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, gl->depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, gl->width, gl->height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gl->depth);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && gl->samples > 1) {
        glGenRenderbuffers(1, &gl->samplesColor);
        glBindRenderbuffer(GL_RENDERBUFFER, gl->samplesColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, gl->samples, GL_RGBA8, gl->width, gl->height);
        glGenFramebuffers(1, &gl->samplesFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, gl->samplesFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl->samplesColor);
        if (target.depth() > 0) {
            glGenRenderbuffers(1, &gl->samplesDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, gl->samplesDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, gl->samples, depthFormat, gl->width, gl->height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gl->samplesDepth);
        }
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (complete) {
        // Sampled before any camera drew into it, it shows nothing rather than old memory.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | (target.depth() > 0 ? GL_DEPTH_BUFFER_BIT : 0));
        if (gl->samplesFramebuffer) {
            glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("render: render texture \"" + target.name + "\" of " + std::to_string(gl->width) + " x " +
                   std::to_string(gl->height) + " with " + std::to_string(gl->samples) +
                   " samples could not be made; cameras drawing into it draw nothing");
        return nullptr;
    }
    target.SetGpuData(std::move(owned), gl->samples);
    return gl;
}

void GlTextures::Bind(RenderTexture& target, unsigned unit, const GlContextLife& life, int maxSamples)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    GlRenderTarget* gl = Prepare(target, life, maxSamples);
    glBindTexture(GL_TEXTURE_2D, gl ? gl->texture : 0);
    if (gl) ApplySampling(GL_TEXTURE_2D, target.filterMode(), target.wrapMode(), false, gl->appliedFilter, gl->appliedWrap);
}
