#pragma once
#include "engine/render/Color.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class GpuResource;

enum class TextureFormat { RGBA32, RGB24 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

// A picture whose texels live on the CPU as Color32, bottom row first, each row
// left to right: texel (x, y) is at index x + width * y. Logic and tests read and
// write texels freely; Apply marks them for the GPU backend, which uploads them
// the next time the texture is drawn. Textures are shared as
// std::shared_ptr<Texture2D>, so whoever still shows one keeps it alive.
//
// Nothing here crashes on bad input: out-of-range single reads clamp or wrap
// (by the wrap mode), out-of-range single writes are dropped, and block
// operations with a wrong size log an error and change nothing.
//
// An RGB24 texture stores alpha 255 whatever is written; the format only
// matters for that and for what the GPU backend allocates.
//
// A texture that nothing reads back (a number tile) may give up its CPU copy
// (MakeNoLongerReadable) and live on the GPU alone; the place that makes it
// says so.
class Texture2D {
public:
    // Writes every texel of a block, in texel order within the block, into
    // memory that comes as it was left. It runs once, later, on whichever
    // thread sends the block (the GPU backend's loader thread where there is
    // one), so it touches only what it owns or what nobody changes meanwhile.
    using BlockPainter = std::function<void(std::span<Color32> texels)>;

    // Texels written to a texture that is no longer readable, held until the
    // GPU backend sends them: a block whose bottom-left texel is (x, y).
    struct HeldBlock {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<Color32> texels;   // in texel order within the block; empty while a painter is still to write them
        BlockPainter painter;
        std::size_t Bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(Color32); }
        // Has the painter write the texels, into buffer's memory; nothing when they are written already.
        void Paint(std::vector<Color32> buffer);
    };

    // Sides from 1 to MaxSidePixels; anything else logs an error and gives 1 x 1.
    // Texels start as (0, 0, 0, 0), or opaque black for RGB24.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    static constexpr int MaxSidePixels = 16384;

    std::string name;

    int width() const { return m_width; }
    int height() const { return m_height; }
    TextureFormat format() const { return m_format; }
    bool HasMipmaps() const { return m_mipmaps; }   // the GPU backend builds the chain at upload

    // Read by the GPU backend when it binds the texture; no Apply needed.
    FilterMode filterMode() const { return m_filterMode; }
    void SetFilterMode(FilterMode mode)
    {
        if (mode != m_filterMode) Touch();
        m_filterMode = mode;
    }
    TextureWrapMode wrapMode() const { return m_wrapMode; }
    void SetWrapMode(TextureWrapMode mode)
    {
        if (mode != m_wrapMode) Touch();
        m_wrapMode = mode;
    }

    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, Color color) { SetPixel32(x, y, color.ToColor32()); }
    void SetPixel32(int x, int y, Color32 color);

    // Whole texture, in texel order.
    std::vector<Color> GetPixels() const;
    std::vector<Color32> GetPixels32() const;
    bool SetPixels(std::span<const Color> colors);
    bool SetPixels32(std::span<const Color32> colors);

    // A block of blockWidth x blockHeight texels whose bottom-left texel is
    // (x, y), in texel order within the block. It must lie inside the texture.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color32> GetPixels32(int x, int y, int blockWidth, int blockHeight) const;
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    bool SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors);
    // The same, handing the colours over: a texture that is no longer
    // readable keeps them as they are instead of copying them.
    bool SetPixels32(int x, int y, int blockWidth, int blockHeight, std::vector<Color32>&& colors);
    // The same, with the texels written by painter only when the block is
    // sent: a texture that is no longer readable holds the painter and no
    // texels meanwhile (a reader has it paint then); a readable one paints now.
    bool PaintPixels32(int x, int y, int blockWidth, int blockHeight, BlockPainter painter);

    // The texels in place, without a copy, for the GPU upload and for hot loops.
    // Valid until the texture's size changes. Empty once no longer readable.
    std::span<const Color32> Texels() const { return m_texels; }

    // Marks the texels for upload. Costs a counter increment, so calling it
    // on a texture nothing draws is free. Version() is 0 until the first Apply.
    // A texture that is no longer readable is queued instead, to be sent at
    // the start of the next frame's drawing whether it is drawn or not.
    void Apply();
    std::uint64_t Version() const { return m_version; }
    // Changes whenever what the texture samples as may have changed: an
    // Apply, a block written or held, a new size, filter or wrap mode, a new
    // GPU side, or the GPU backend noting that its storage or blocks came
    // (NoteSampledChange). Stamps are unique across all textures, materials
    // and shaders (RenderContent). Single texel writes to a readable texture
    // leave it: the GPU samples them only after the Apply that stamps it.
    std::uint64_t ContentStamp() const { return m_contentStamp; }
    void NoteSampledChange() { Touch(); }
    // As Apply, telling that only the block whose bottom-left texel is (x, y)
    // changed since the last Apply: a readable texture then sends just that
    // block (with the others so marked since its last upload) instead of all
    // its texels. The block is clipped to the texture; any plain Apply in
    // between sends everything again.
    void ApplyBlock(int x, int y, int blockWidth, int blockHeight);
    // For the GPU backend, once per upload: the block to send when the GPU
    // holds version uploadedVersion (the union of what ApplyBlock marked since
    // then), or none when everything is to go up.
    struct ChangedBlock { int x = 0, y = 0, width = 0, height = 0; };
    std::optional<ChangedBlock> TakeChangedBlock(std::uint64_t uploadedVersion);

    // Gives the CPU copy up for good. Block writes are then held only until
    // they are uploaded, and the upload sends just them. What was written
    // before is kept as one held block. Reads answer the held texels and
    // transparent black elsewhere: the picture while nothing was uploaded (a
    // run without a GPU), no longer the picture afterwards, and the first read
    // after an upload logs an error. Resize, ScaleNearest and LoadImage make a
    // whole CPU copy again.
    void MakeNoLongerReadable();
    bool IsReadable() const { return m_readable; }
    // For the GPU backend: the held blocks, oldest first, handed over once;
    // from then on the texture counts as uploaded. With a limit, only the
    // oldest blocks of up to maxBytes texels (one block at least).
    std::vector<HeldBlock> TakeHeldBlocks();
    std::vector<HeldBlock> TakeHeldBlocks(std::size_t maxBytes);
    bool HasHeldBlocks() const { return !m_heldBlocks.empty(); }
    std::size_t OldestHeldBlockBytes() const { return m_heldBlocks.empty() ? 0 : m_heldBlocks.front().Bytes(); }
    // For the renderer: the textures queued by Apply since the last call.
    static std::vector<Texture2D*> TakeQueuedUploads();
    static bool HasQueuedUploads();

    // Texel buffers for big block writes, kept from one upload to the next so
    // that a frame's block does not first fault in fresh pages (some 14 ms for
    // 14 MB here). SpareTexels answers count texels of unspecified value: the
    // buffer given back last when it is big enough, else one of those
    // PrepareSpareTexels made, each on a thread of its own (the oldest is
    // waited for when none is ready yet), else a new one. The GPU
    // backend gives big blocks' buffers back once sent; one is kept.
    // DropSpareTexels lets them all go.
    static std::vector<Color32> SpareTexels(std::size_t count);
    static void KeepSpareTexels(std::vector<Color32>&& texels);
    static void PrepareSpareTexels(std::size_t count, int buffers = 1);
    static void DropSpareTexels();

    // Where the GPU backend keeps its side of the texture; released with it.
    const std::shared_ptr<GpuResource>& GpuData() const { return m_gpuData; }
    void SetGpuData(std::shared_ptr<GpuResource> data)
    {
        Touch();
        m_gpuData = std::move(data);
    }

    // Decodes a PNG or a JPEG (told apart by their signatures). The texture
    // takes the picture's size and becomes RGBA32, and the texels are marked
    // for upload. On failure it logs and keeps its size, format and texels.
    bool LoadImage(std::span<const std::uint8_t> bytes);

    // Empty on failure (logged by the codec).
    std::vector<std::uint8_t> EncodeToPNG() const;
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

    // New size with cleared texels (as the constructor). A side out of range
    // logs an error and leaves the texture as it was. Call Apply to upload.
    bool Resize(int width, int height);

    // New size keeping the picture: each new texel takes the old texel under its
    // centre, old x = floor((x + 0.5) * oldWidth / newWidth), and the same for y.
    // Bad sides fail like Resize. Call Apply to upload.
    bool ScaleNearest(int newWidth, int newHeight);

    // Maps the memory of rows y .. y + rowCount - 1 now (texels unchanged), so
    // that later writes there do not stop on each fresh page. Only big textures
    // have memory left to map; for the others this does nothing.
    void MapTexelRows(int y, int rowCount);

private:
    void Touch();
    std::size_t IndexOf(int x, int y) const { return static_cast<std::size_t>(x) + static_cast<std::size_t>(m_width) * static_cast<std::size_t>(y); }
    Color32 Stored(Color32 color) const;
    bool IsBlockInside(int x, int y, int blockWidth, int blockHeight, const char* operation) const;
    void Reallocate(int width, int height);
    void Hold(int x, int y, int blockWidth, int blockHeight, std::vector<Color32> texels);
    Color32 HeldTexel(int x, int y) const;
    // Held blocks still to be painted are painted for a reader.
    void PaintHeldBlocks() const;
    void NoteUnreadableRead() const;   // logs the first read after an upload
    // The picture a reader sees of a texture that is no longer readable.
    std::vector<Color32> ComposedTexels() const;
    void BecomeReadable(std::vector<Color32> texels);

    int m_width = 1, m_height = 1;
    TextureFormat m_format = TextureFormat::RGBA32;
    bool m_mipmaps = false;
    FilterMode m_filterMode = FilterMode::Bilinear;
    TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
    // Fresh texels come from zeroed memory and are left as they are (0, 0, 0, 0):
    // a big texture's pages are then mapped when first written, not all at once.
    // Writing a 3600 x 3600 texture's fresh pages costs some 13 000 page faults,
    // tens of milliseconds: MapTexelRows lets a caller spread that over frames.
    template <typename T>
    struct ZeroedAllocator {
        using value_type = T;
        ZeroedAllocator() = default;
        template <typename U> ZeroedAllocator(const ZeroedAllocator<U>&) {}
        T* allocate(std::size_t count) { return static_cast<T*>(AllocateZeroedTexels(count * sizeof(T))); }
        void deallocate(T* texels, std::size_t count) { FreeZeroedTexels(texels, count * sizeof(T)); }
        template <typename U, typename... Args> void construct(U* where, Args&&... args)
        {
            if constexpr (sizeof...(Args) > 0) ::new (static_cast<void*>(where)) U(std::forward<Args>(args)...);
        }
        friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
    };
    static void* AllocateZeroedTexels(std::size_t bytes);
    static void FreeZeroedTexels(void* texels, std::size_t bytes);
    std::vector<Color32, ZeroedAllocator<Color32>> m_texels;
    std::uint64_t m_version = 0;
    std::uint64_t m_contentStamp = 0;
    // What ApplyBlock marked since version m_changedSince: texels [x0, x1) x [y0, y1).
    bool m_changedBlockMarked = false;
    std::uint64_t m_changedSince = 0;
    int m_changedX0 = 0, m_changedY0 = 0, m_changedX1 = 0, m_changedY1 = 0;
    std::shared_ptr<GpuResource> m_gpuData;
    bool m_readable = true;
    bool m_written = false;                  // anything but the fresh texels
    bool m_uploaded = false;                 // held blocks went to the GPU
    mutable bool m_reportedUnreadable = false;
    mutable std::vector<HeldBlock> m_heldBlocks;   // painted on a read: the same picture, written out
    bool m_queued = false;                   // in the list of uploads for the next frame
};

