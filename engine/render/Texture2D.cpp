/*
 * Keeps a texture's texels on the CPU side and tells the renderer what has to go up. A readable
 * texture has its whole picture in m_texels; any other has only the blocks written since the last
 * take, oldest first in m_heldBlocks, where a later block covers an earlier one. Apply raises the
 * version and queues an unreadable texture once for TakeQueuedUploads, while ApplyBlock also notes
 * a rectangle that TakeChangedBlock can give out instead of the whole. Large paint buffers are
 * reused through one store shared by all textures, which is used from the game's thread.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/io/JpegCodec.h"
#include "engine/io/PngCodec.h"
#include "engine/io/RgbaImage.h"
#include "engine/render/RenderContent.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <chrono>
#include <future>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <utility>

namespace {
// Below this a buffer comes from the heap; above it, from fresh pages of its own
// (the heap would hand back used memory and clear it all at once).
constexpr std::size_t OwnPagesThreshold = std::size_t{4} << 20;

std::size_t PageSize()
{
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// With pages of 4096 bytes, 5000 becomes 8192, and 4096 stays as it is.
std::size_t RoundUpToPages(std::size_t bytes) { return (bytes + PageSize() - 1) / PageSize() * PageSize(); }

// Textures that are no longer readable and were applied since the renderer
// last asked; each takes itself out when it goes first.
std::vector<Texture2D*>& QueuedUploads()
{
    static std::vector<Texture2D*> queued;
    return queued;
}
}   // namespace

// Both ways give zeroed memory, but a fresh mapping takes no physical pages until they are
// touched, so a large texture costs little before it is painted.
void* Texture2D::AllocateZeroedTexels(std::size_t bytes)
{
    if (bytes < OwnPagesThreshold) {
        // calloc may answer null for zero bytes, so one byte is asked for and null can only mean
        // failure.
        if (void* texels = std::calloc(bytes == 0 ? 1 : bytes, 1)) return texels;
        throw std::bad_alloc();
    }
    void* mapped = mmap(nullptr, RoundUpToPages(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    return mapped;
}

// The size alone decides between free and munmap, so bytes must be the very number the buffer was
// allocated with; another number could pick the wrong call or unmap the wrong length.
void Texture2D::FreeZeroedTexels(void* texels, std::size_t bytes)
{
    if (!texels) return;
    if (bytes < OwnPagesThreshold) std::free(texels);
    else munmap(texels, RoundUpToPages(bytes));
}

// Has the kernel supply the pages behind these rows ahead of time, so that later writes to them do
// not stop for a page fault each. The texels keep their values.
void Texture2D::MapTexelRows(int y, int rowCount)
{
    if (!m_readable) return;
    y = std::clamp(y, 0, m_height);
    // Limited by what is left above y: in a texture 100 high, y 90 with 30 rows maps 10.
    rowCount = std::clamp(rowCount, 0, m_height - y);
    if (rowCount == 0 || m_texels.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(m_width) * sizeof(Color32);
    // Tests the size of the whole buffer and not of the rows, because that is what decided where
    // the memory came from.
    if (m_texels.size() * sizeof(Color32) < OwnPagesThreshold) return;   // heap memory is mapped already
    // Whole pages only: the rows' first and last pages may be shared with the neighbours, which is harmless.
    auto* first = reinterpret_cast<std::uint8_t*>(m_texels.data() + IndexOf(0, y));
    auto* const base = reinterpret_cast<std::uint8_t*>(m_texels.data());
    // The start goes down to a page and the end goes up, since madvise takes only a page-aligned
    // start. With 4096-byte pages and 4-byte texels, rows 3 and 4 of a texture 1000 wide span
    // bytes 12000 to 20000, so offset is 8192 and length 12288.
    const std::size_t offset = static_cast<std::size_t>(first - base) / PageSize() * PageSize();
    const std::size_t length = RoundUpToPages(static_cast<std::size_t>(first - base) + bytes) - offset;
#ifdef MADV_POPULATE_WRITE
    if (madvise(base + offset, length, MADV_POPULATE_WRITE) == 0) return;
#endif
    // Older kernels: touch each page; the texels there are still zero, or already written.
    for (std::size_t page = offset; page < offset + length && page < m_texels.size() * sizeof(Color32); page += PageSize()) {
        // Volatile keeps the compiler from dropping a store that changes nothing. The store is
        // needed: reading alone could leave the page backed by the kernel's shared zero page.
        volatile std::uint8_t* byte = base + page;
        *byte = *byte;
    }
}

namespace {
// Smaller buffers come from the heap's own reused memory anyway.
constexpr std::size_t SpareTexelsMinimum = (std::size_t{1} << 20) / sizeof(Color32);

// Used on the game's thread only; each preparing thread hands its buffer over through its future.
struct SpareTexelStore {
    // One buffer at most, the largest handed back since it was last taken.
    std::vector<Color32> kept;
    // Finished by a preparing thread and collected, but not yet used.
    std::vector<std::vector<Color32>> prepared;
    std::vector<std::future<std::vector<Color32>>> preparing;   // oldest first
};

// Big buffers go to the system and back whole: glibc would otherwise raise
// its threshold after the first big one is freed and keep the later ones in
// its heap, resident after they are freed. Strips piled up while a tile's
// storage was on its way, or a painter's buffer, would then stay in the peak
// for the whole opening.
void MapBigBuffersOnTheirOwn()
{
    // The static makes the call happen once. Setting the threshold by hand also stops glibc from
    // adjusting it, so it has to come before the big buffers are made.
    static const bool bigBuffersMapped = mallopt(M_MMAP_THRESHOLD, static_cast<int>(OwnPagesThreshold)) == 1;
    (void)bigBuffersMapped;
}

SpareTexelStore& Spares()
{
    MapBigBuffersOnTheirOwn();
    static SpareTexelStore store;
    return store;
}

// The buffers made ready so far, and with wait the oldest still on its way too.
void TakePrepared(SpareTexelStore& store, bool wait)
{
    for (auto it = store.preparing.begin(); it != store.preparing.end();) {
        const bool first = it == store.preparing.begin();
        if (!(wait && first) && it->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        // get() moves the buffer out and leaves the future without a state, so it has to be erased
        // before anything asks it again.
        store.prepared.push_back(it->get());
        it = store.preparing.erase(it);
    }
}
}  // namespace

// Tries the kept buffer, then the prepared ones, and allocates only when neither is large enough.
// A reused buffer still holds old colours, so whoever fills it has to write every texel.
std::vector<Color32> Texture2D::SpareTexels(std::size_t count)
{
    SpareTexelStore& store = Spares();
    std::vector<Color32> texels;
    // The exchange leaves the store empty, so the buffer has one owner. One that is too small
    // stays where it is.
    if (store.kept.capacity() >= count) texels = std::exchange(store.kept, {});
    if (texels.capacity() < count) {
        TakePrepared(store, store.prepared.empty());
        const auto fits = std::find_if(store.prepared.begin(), store.prepared.end(),
                                       [count](const std::vector<Color32>& buffer) { return buffer.capacity() >= count; });
        if (fits != store.prepared.end()) {
            texels = std::move(*fits);
            store.prepared.erase(fits);
        }
    }
    // Within the capacity this only sets the length; without a fitting spare, it is where the new
    // memory is allocated.
    texels.resize(count);
    return texels;
}

// A buffer that is too small or no larger than the kept one is not moved from; it stays with the
// caller and is freed there. The minimum is 1 MiB, which at 4 bytes a texel is 262144 texels, or
// 512 x 512.
void Texture2D::KeepSpareTexels(std::vector<Color32>&& texels)
{
    if (texels.capacity() < SpareTexelsMinimum) return;
    SpareTexelStore& store = Spares();
    if (texels.capacity() > store.kept.capacity()) store.kept = std::move(texels);
    // Buffers come back now: what was made ready and is still unused is not needed.
    TakePrepared(store, false);
    // While some are still being prepared the finished ones are left alone, as the burst they were
    // made for may not be over.
    if (store.preparing.empty()) store.prepared.clear();
}

void Texture2D::PrepareSpareTexels(std::size_t count, int buffers)
{
    SpareTexelStore& store = Spares();
    // A finished buffer that nobody has collected still counts as being prepared, so a second call
    // adds nothing until the first batch has been taken.
    if (!store.preparing.empty()) return;
    // Written once through, so their pages are mapped before the frames that
    // use them; each on a thread of its own, so the first is ready soonest.
    for (int i = 0; i < buffers; ++i)
        store.preparing.push_back(std::async(std::launch::async, [count] { return std::vector<Color32>(count); }));
}

void Texture2D::DropSpareTexels()
{
    SpareTexelStore& store = Spares();
    // The threads cannot be called off, so this blocks until each has finished; only then can
    // their memory be given back.
    for (std::future<std::vector<Color32>>& buffer : store.preparing) buffer.wait();
    store.preparing.clear();
    store.prepared.clear();
    store.kept = std::vector<Color32>();   // its memory goes too
}

namespace {
bool IsValidSide(int side) { return side >= 1 && side <= Texture2D::MaxSidePixels; }

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Texture rows run bottom first, image rows top first.
RgbaImage ToImage(int width, int height, std::span<const Color32> texels)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const Color32* row = texels.data() + static_cast<std::size_t>(width) * static_cast<std::size_t>(y);
        // Turns the rows over: in a picture 4 high, texel row 0 is written to image row 3.
        std::uint8_t* out = image.rgba.data() + static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x, out += 4) {
            out[0] = row[x].r;
            out[1] = row[x].g;
            out[2] = row[x].b;
            out[3] = row[x].a;
        }
    }
    return image;
}
}  // namespace

// A bad size gives a usable texture instead of an exception, so both sides are at least 1 from
// here on. GetPixel32 relies on that when it divides by them.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps)
    : m_format(format), m_mipmaps(mipmaps)
{
    if (!IsValidSide(width) || !IsValidSide(height)) {
        Log::Error("render: texture size " + SizeText(width, height) + " is out of range; a 1 x 1 texture is made instead");
        width = 1;
        height = 1;
    }
    Reallocate(width, height);
}

// The queue holds plain pointers, so a texture still in it must leave or TakeQueuedUploads would
// hand out a dead one. The flag saves the search for textures that are not queued.
Texture2D::~Texture2D()
{
    if (!m_queued) return;
    std::vector<Texture2D*>& queued = QueuedUploads();
    queued.erase(std::remove(queued.begin(), queued.end(), this), queued.end());
}

void Texture2D::Touch() { m_contentStamp = RenderContent::Changing(); }

void Texture2D::Apply()
{
    Touch();
    // A full Apply covers everything, so a rectangle noted earlier would now describe too little.
    m_changedBlockMarked = false;
    ++m_version;
    // Readable textures are never queued, and the flag keeps an unreadable one from being listed
    // twice however often it is applied.
    if (m_readable || m_queued) return;
    m_queued = true;
    QueuedUploads().push_back(this);
}

// Applies the texture, then notes which rectangle changed. Calls between two uploads grow one
// rectangle around all their blocks. An unreadable texture notes none, since its held blocks
// already say what changed.
void Texture2D::ApplyBlock(int x, int y, int blockWidth, int blockHeight)
{
    const int x0 = std::clamp(x, 0, m_width), y0 = std::clamp(y, 0, m_height);
    // The far edge is worked out from x before clamping, so the part beyond the edge is cut off
    // and not shifted: x -5 with width 10 gives columns 0 to 5, the end excluded. A negative size
    // gives an empty block.
    const int x1 = std::clamp(x + std::max(blockWidth, 0), x0, m_width);
    const int y1 = std::clamp(y + std::max(blockHeight, 0), y0, m_height);
    // Both are read before Apply, which raises the version and clears the mark.
    const std::uint64_t before = m_version;
    const bool marked = m_changedBlockMarked;
    Apply();
    if (!m_readable) return;
    if (!marked) {
        m_changedSince = before;
        m_changedX0 = x0;
        m_changedY0 = y0;
        m_changedX1 = x1;
        m_changedY1 = y1;
    } else {
        // The smallest rectangle around both: (0, 0) to (10, 10) and (50, 50) to (60, 60) become
        // (0, 0) to (60, 60), with the unchanged texels between them included.
        m_changedX0 = std::min(m_changedX0, x0);
        m_changedY0 = std::min(m_changedY0, y0);
        m_changedX1 = std::max(m_changedX1, x1);
        m_changedY1 = std::max(m_changedY1, y1);
    }
    m_changedBlockMarked = true;
}

// Gives the rectangle only if it holds every change since the caller's upload. With version 4
// uploaded, two ApplyBlock calls lead to version 6 with m_changedSince 4, so the block serves. A
// caller still at version 3 has missed more than the block and gets none, meaning the whole
// texture. The mark is used up either way.
std::optional<Texture2D::ChangedBlock> Texture2D::TakeChangedBlock(std::uint64_t uploadedVersion)
{
    const bool marked = std::exchange(m_changedBlockMarked, false);
    if (!marked || !m_readable || m_changedSince != uploadedVersion) return std::nullopt;
    return ChangedBlock{m_changedX0, m_changedY0, m_changedX1 - m_changedX0, m_changedY1 - m_changedY0};
}

std::vector<Texture2D*> Texture2D::TakeQueuedUploads()
{
    std::vector<Texture2D*> queued = std::exchange(QueuedUploads(), {});
    // Cleared so that a later Apply can queue the texture again. From here its destructor no
    // longer looks for it, so the returned pointers must be used while the textures are alive.
    for (Texture2D* texture : queued) texture->m_queued = false;
    return queued;
}

void Texture2D::MakeNoLongerReadable()
{
    if (!m_readable) return;
    Touch();
    std::vector<Color32> written;
    // Written texels may not have gone up yet, so they live on as one held block of the full size.
    // A texture that was never written has nothing to keep, and the copy is skipped.
    if (m_written) written.assign(m_texels.begin(), m_texels.end());
    m_texels.clear();
    // clear() alone would keep the capacity, and giving up the memory is the point of the call.
    m_texels.shrink_to_fit();
    m_readable = false;
    if (!written.empty()) Hold(0, 0, m_width, m_height, std::move(written));
}

std::vector<Texture2D::HeldBlock> Texture2D::TakeHeldBlocks()
{
    // From now on the texture no longer knows its whole picture, which is what makes
    // NoteUnreadableRead speak up.
    m_uploaded = true;
    return std::exchange(m_heldBlocks, {});
}

// Takes blocks from the oldest on, up to maxBytes, and leaves the rest for the next call. With
// blocks of 3, 3 and 4 MB and a limit of 6 MB, two go now and one later. The order matters,
// because a later block may cover an earlier one.
std::vector<Texture2D::HeldBlock> Texture2D::TakeHeldBlocks(std::size_t maxBytes)
{
    std::size_t count = 0, bytes = 0;
    // The first block goes even when it alone is over the limit; otherwise a large one would never
    // leave.
    while (count < m_heldBlocks.size() && (count == 0 || bytes + m_heldBlocks[count].Bytes() <= maxBytes))
        bytes += m_heldBlocks[count++].Bytes();
    if (count == m_heldBlocks.size()) return TakeHeldBlocks();
    m_uploaded = true;
    std::vector<HeldBlock> taken(std::make_move_iterator(m_heldBlocks.begin()),
                                 std::make_move_iterator(m_heldBlocks.begin() + static_cast<std::ptrdiff_t>(count)));
    m_heldBlocks.erase(m_heldBlocks.begin(), m_heldBlocks.begin() + static_cast<std::ptrdiff_t>(count));
    return taken;
}

bool Texture2D::HasQueuedUploads() { return !QueuedUploads().empty(); }

// Checks nothing: the caller must have made sure that the block fits and that there is one texel
// for each place in it.
void Texture2D::Hold(int x, int y, int blockWidth, int blockHeight, std::vector<Color32> texels)
{
    Touch();   // held blocks go up when next drawn, Apply or not
    if (m_format == TextureFormat::RGB24)
        for (Color32& texel : texels) texel = Stored(texel);
    m_written = true;
    m_heldBlocks.push_back({x, y, blockWidth, blockHeight, std::move(texels), {}});
}

void Texture2D::NoteUnreadableRead() const
{
    // Until the first take, the held blocks still contain everything written, so a read misses
    // nothing and no error is due. After that one error per texture is enough.
    if (!m_uploaded || m_reportedUnreadable) return;
    m_reportedUnreadable = true;
    Log::Error("render: texture \"" + name + "\" gave up its texels for the GPU's copy; reading it answers only what was "
               "written since its last upload, transparent black elsewhere");
}

// Runs the block's painter into the given buffer and keeps the result as its texels. The painter
// is moved out first, so a block is painted once and further calls return at once.
void Texture2D::HeldBlock::Paint(std::vector<Color32> buffer)
{
    if (!painter) return;
    texels = std::move(buffer);
    texels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const BlockPainter paint = std::exchange(painter, {});
    paint(texels);
}

// Reading needs real texels, so painters put off by PaintPixels32 run here. The results stay in
// the blocks and need no second painting for the upload.
void Texture2D::PaintHeldBlocks() const
{
    for (HeldBlock& block : m_heldBlocks)
        if (block.painter) block.Paint(SpareTexels(static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height)));
}

Color32 Texture2D::HeldTexel(int x, int y) const
{
    NoteUnreadableRead();
    PaintHeldBlocks();
    // Goes from newest to oldest, so the first hit is the last write to that place.
    for (auto block = m_heldBlocks.rbegin(); block != m_heldBlocks.rend(); ++block)
        if (x >= block->x && y >= block->y && x < block->x + block->width && y < block->y + block->height)
            return block->texels[static_cast<std::size_t>(x - block->x) + static_cast<std::size_t>(block->width) * static_cast<std::size_t>(y - block->y)];
    // For RGB24 this comes out as opaque black, because Stored sets alpha to 255.
    return Stored(Color32{0, 0, 0, 0});
}

std::vector<Color32> Texture2D::ComposedTexels() const
{
    NoteUnreadableRead();
    PaintHeldBlocks();
    std::vector<Color32> texels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), Stored(Color32{0, 0, 0, 0}));
    // Goes from oldest to newest, so later blocks overwrite earlier ones; the outcome is the same
    // as HeldTexel's search from the other end.
    for (const HeldBlock& block : m_heldBlocks)
        for (int row = 0; row < block.height; ++row)
            std::copy_n(block.texels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(block.width), block.width,
                        texels.data() + IndexOf(block.x, block.y + row));
    return texels;
}

// Drops the held blocks, so the texels passed in must already contain them, as those from
// ComposedTexels do.
void Texture2D::BecomeReadable(std::vector<Color32> texels)
{
    Touch();
    m_readable = true;
    m_heldBlocks.clear();
    m_texels.assign(texels.begin(), texels.end());
}

// RGB24 also takes four bytes a texel here, with alpha fixed at 255. Each way into the store has
// to keep that.
Color32 Texture2D::Stored(Color32 color) const
{
    if (m_format == TextureFormat::RGB24) color.a = 255;
    return color;
}

void Texture2D::Reallocate(int width, int height)
{
    Touch();
    // The noted rectangle belongs to the old size.
    m_changedBlockMarked = false;
    m_width = width;
    m_height = height;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The old array is released before the new one is made, so both are not in memory at once.
    // Nothing of the old picture is kept.
    m_texels.clear();
    m_texels.shrink_to_fit();
    m_texels.resize(count);   // zeroed: (0, 0, 0, 0), untouched until written
    // Only RGB24 needs a pass over the new memory, for its alpha; for RGBA32 the zeros are right
    // already and its pages stay untouched.
    if (m_format == TextureFormat::RGB24) std::fill(m_texels.begin(), m_texels.end(), Stored(Color32{0, 0, 0, 0}));
}

// Coordinates outside follow the wrap mode. At width 8, x -1 reads column 0 when clamped;
// otherwise it reads ((-1 % 8) + 8) % 8 = 7. The second % is needed because C++ gives a negative
// remainder for a negative x.
Color32 Texture2D::GetPixel32(int x, int y) const
{
    if (m_wrapMode == TextureWrapMode::Clamp) {
        x = std::clamp(x, 0, m_width - 1);
        y = std::clamp(y, 0, m_height - 1);
    } else {
        x = ((x % m_width) + m_width) % m_width;
        y = ((y % m_height) + m_height) % m_height;
    }
    if (!m_readable) return HeldTexel(x, y);
    return m_texels[IndexOf(x, y)];
}

void Texture2D::SetPixel32(int x, int y, Color32 color)
{
    // Dropped silently: painting code clips brushes against the edge this way.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_written = true;
    // Each call adds a block of one texel to an unreadable texture, and reads search them all, so
    // larger areas are better written in one SetPixels32 call.
    if (!m_readable) {
        Hold(x, y, 1, 1, {color});
        return;
    }
    m_texels[IndexOf(x, y)] = Stored(color);
}

std::vector<Color> Texture2D::GetPixels() const
{
    std::vector<Color> colors;
    colors.reserve(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    for (const Color32 texel : GetPixels32()) colors.push_back(texel.ToColor());
    return colors;
}

std::vector<Color32> Texture2D::GetPixels32() const
{
    if (!m_readable) return ComposedTexels();
    return {m_texels.begin(), m_texels.end()};
}

bool Texture2D::SetPixels(std::span<const Color> colors)
{
    return SetPixels(0, 0, m_width, m_height, colors);
}

bool Texture2D::SetPixels32(std::span<const Color32> colors)
{
    return SetPixels32(0, 0, m_width, m_height, colors);
}

// Refuses a block that sticks out instead of cutting it. At width 256, x 200 leaves 56 columns, so
// a block 100 wide fails. An empty block passes, even right at the far edge.
bool Texture2D::IsBlockInside(int x, int y, int blockWidth, int blockHeight, const char* operation) const
{
    // Written as subtractions so that huge values cannot overflow.
    if (x >= 0 && y >= 0 && blockWidth >= 0 && blockHeight >= 0 && x <= m_width && y <= m_height
        && blockWidth <= m_width - x && blockHeight <= m_height - y)
        return true;
    Log::Error(std::string("render: ") + operation + " of a " + SizeText(blockWidth, blockHeight) + " block at ("
               + std::to_string(x) + ", " + std::to_string(y) + ") does not fit texture \"" + name + "\" of "
               + SizeText(m_width, m_height) + "; nothing is done");
    return false;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const
{
    std::vector<Color> colors;
    if (!IsBlockInside(x, y, blockWidth, blockHeight, "GetPixels")) return colors;
    colors.reserve(static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight));
    for (const Color32 texel : GetPixels32(x, y, blockWidth, blockHeight)) colors.push_back(texel.ToColor());
    return colors;
}

std::vector<Color32> Texture2D::GetPixels32(int x, int y, int blockWidth, int blockHeight) const
{
    std::vector<Color32> colors;
    if (!IsBlockInside(x, y, blockWidth, blockHeight, "GetPixels32")) return colors;
    colors.reserve(static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight));
    if (!m_readable) {
        // Looks up texel by texel, which saves composing the whole texture for a small block; the
        // cost grows with the number of held blocks.
        for (int row = y; row < y + blockHeight; ++row)
            for (int column = x; column < x + blockWidth; ++column) colors.push_back(HeldTexel(column, row));
        return colors;
    }
    for (int row = y; row < y + blockHeight; ++row) {
        const auto begin = m_texels.begin() + static_cast<std::ptrdiff_t>(IndexOf(x, row));
        colors.insert(colors.end(), begin, begin + blockWidth);
    }
    return colors;
}

// Colours run row by row from the block's bottom-left, and there must be exactly one for each
// texel, or nothing is written.
bool Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors)
{
    if (!IsBlockInside(x, y, blockWidth, blockHeight, "SetPixels")) return false;
    const std::size_t expected = static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight);
    if (colors.size() != expected) {
        Log::Error("render: SetPixels got " + std::to_string(colors.size()) + " colours for a " + SizeText(blockWidth, blockHeight)
                   + " block of texture \"" + name + "\"; nothing is written");
        return false;
    }
    m_written = true;
    Touch();
    if (!m_readable) {
        std::vector<Color32> texels;
        texels.reserve(colors.size());
        for (const Color& color : colors) texels.push_back(color.ToColor32());
        // No Stored needed for these, since Hold applies it to the whole block.
        Hold(x, y, blockWidth, blockHeight, std::move(texels));
        return true;
    }
    std::size_t i = 0;
    for (int row = y; row < y + blockHeight; ++row)
        for (int column = x; column < x + blockWidth; ++column)
            m_texels[IndexOf(column, row)] = Stored(colors[i++].ToColor32());
    return true;
}

bool Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors)
{
    if (!IsBlockInside(x, y, blockWidth, blockHeight, "SetPixels32")) return false;
    const std::size_t expected = static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight);
    if (colors.size() != expected) {
        Log::Error("render: SetPixels32 got " + std::to_string(colors.size()) + " colours for a " + SizeText(blockWidth, blockHeight)
                   + " block of texture \"" + name + "\"; nothing is written");
        return false;
    }
    m_written = true;
    Touch();
    if (!m_readable) {
        Hold(x, y, blockWidth, blockHeight, {colors.begin(), colors.end()});
        return true;
    }
    for (int row = 0; row < blockHeight; ++row) {
        const Color32* from = colors.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(blockWidth);
        Color32* to = m_texels.data() + IndexOf(x, y + row);
        // RGBA32 stores colours unchanged, so its rows can be copied as they are; RGB24 has to set
        // alpha on each texel.
        if (m_format == TextureFormat::RGBA32) std::copy(from, from + blockWidth, to);   // whole rows at once
        else std::transform(from, from + blockWidth, to, [this](Color32 c) { return Stored(c); });
    }
    return true;
}

// For an unreadable texture the vector itself becomes the held block, without a copy. A readable
// one has to copy into its array anyway and uses the span overload. When the call is refused, the
// caller's vector is left as it was.
bool Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::vector<Color32>&& colors)
{
    if (m_readable) return SetPixels32(x, y, blockWidth, blockHeight, std::span<const Color32>(colors));
    if (!IsBlockInside(x, y, blockWidth, blockHeight, "SetPixels32")) return false;
    if (colors.size() != static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight))
        return SetPixels32(x, y, blockWidth, blockHeight, std::span<const Color32>(colors));   // logs the mismatch
    Hold(x, y, blockWidth, blockHeight, std::move(colors));
    return true;
}

// On a readable texture the painter runs before this returns. On any other it is stored and runs
// when the block's texels are needed, so whatever it refers to must live that long. It has to fill
// its whole span, as the buffer may hold old colours. An empty painter is refused without a log
// line.
bool Texture2D::PaintPixels32(int x, int y, int blockWidth, int blockHeight, BlockPainter painter)
{
    if (!IsBlockInside(x, y, blockWidth, blockHeight, "PaintPixels32") || !painter) return false;
    MapBigBuffersOnTheirOwn();
    // A painter writes straight into the block, past Hold and its Stored, so alpha is set to 255
    // right after it has run.
    if (m_format == TextureFormat::RGB24)
        painter = [paint = std::move(painter)](std::span<Color32> texels) {
            paint(texels);
            for (Color32& texel : texels) texel.a = 255;
        };
    m_written = true;
    Touch();
    HeldBlock block{x, y, blockWidth, blockHeight, {}, std::move(painter)};
    if (!m_readable) {
        m_heldBlocks.push_back(std::move(block));
        return true;
    }
    // Painted into a spare, copied into the array row by row, then handed back, so repeated paints
    // of similar size need no new memory.
    block.Paint(SpareTexels(static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight)));
    SetPixels32(x, y, blockWidth, blockHeight, std::span<const Color32>(block.texels));
    KeepSpareTexels(std::move(block.texels));
    return true;
}

// Nothing in the texture changes until the picture is decoded and checked, so each failure leaves
// it as it was. On success it takes the picture's size, and it becomes readable and RGBA32
// whatever it was before.
bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes)
{
    std::optional<RgbaImage> image;
    if (LooksLikePng(bytes)) {
        image = DecodePng(bytes);
    } else if (LooksLikeJpeg(bytes)) {
        image = DecodeJpeg(bytes);
    } else {
        Log::Error("render: LoadImage of " + std::to_string(bytes.size()) + " bytes into texture \"" + name
                   + "\" found neither a PNG nor a JPEG; the texture keeps its " + SizeText(m_width, m_height) + " texels");
        return false;
    }
    if (!image) return false;   // the codec logged why; the texture stays as it was
    // The byte count is checked along with the sides because the copy below reads four bytes for
    // each texel without further tests.
    if (!IsValidSide(image->width) || !IsValidSide(image->height)
        || image->rgba.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
        Log::Error("render: LoadImage got a picture of " + SizeText(image->width, image->height) + " with "
                   + std::to_string(image->rgba.size()) + " bytes for texture \"" + name + "\"; the texture keeps its "
                   + SizeText(m_width, m_height) + " texels");
        return false;
    }

    Touch();
    m_format = TextureFormat::RGBA32;
    m_width = image->width;
    m_height = image->height;
    m_readable = true;
    m_written = true;
    m_heldBlocks.clear();
    // Old texels need no clearing, as the loop writes every one.
    m_texels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    for (int y = 0; y < m_height; ++y) {
        // The picture's top row is the texture's last: with height 4, row 0 is read from image row
        // 3.
        const std::uint8_t* in = image->rgba.data() + static_cast<std::size_t>(m_width) * 4 * static_cast<std::size_t>(m_height - 1 - y);
        Color32* row = m_texels.data() + IndexOf(0, y);
        for (int x = 0; x < m_width; ++x, in += 4) row[x] = {in[0], in[1], in[2], in[3]};
    }
    // A decoded picture is shown as it is; callers do not Apply after loading.
    Apply();
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const
{
    // Without its own texels, the texture encodes what its held blocks show, with Stored black
    // wherever nothing is held.
    if (!m_readable) return EncodePng(ToImage(m_width, m_height, ComposedTexels()));
    return EncodePng(ToImage(m_width, m_height, m_texels));
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const
{
    if (!m_readable) return EncodeJpeg(ToImage(m_width, m_height, ComposedTexels()), quality);
    return EncodeJpeg(ToImage(m_width, m_height, m_texels), quality);
}

// The picture is lost, not scaled: the new texels start at zero, with alpha 255 for RGB24. An
// unreadable texture becomes readable again. Apply is left to the caller.
bool Texture2D::Resize(int width, int height)
{
    if (!IsValidSide(width) || !IsValidSide(height)) {
        Log::Error("render: Resize of texture \"" + name + "\" to " + SizeText(width, height)
                   + " is out of range; it stays " + SizeText(m_width, m_height));
        return false;
    }
    Touch();
    m_readable = true;
    m_heldBlocks.clear();
    Reallocate(width, height);
    return true;
}

bool Texture2D::ScaleNearest(int newWidth, int newHeight)
{
    if (!IsValidSide(newWidth) || !IsValidSide(newHeight)) {
        Log::Error("render: ScaleNearest of texture \"" + name + "\" to " + SizeText(newWidth, newHeight)
                   + " is out of range; it stays " + SizeText(m_width, m_height));
        return false;
    }
    // Scaling needs every source texel in one array, so an unreadable texture is composed first
    // and stays readable afterwards.
    if (!m_readable) BecomeReadable(ComposedTexels());
    m_written = true;
    Touch();
    // Integer form of floor((i + 0.5) * old / new): exact, so a picture scaled up
    // by a whole factor repeats every texel exactly that many times.
    auto source = [](int i, int oldSide, int newSide) {
        // From 2 to 4 texels, i = 0 to 3 gives 2/8, 6/8, 10/8 and 14/8, so 0, 0, 1, 1. From 4 to 2
        // it picks texels 1 and 3. The result stays below oldSide, and 64 bits leave room for the
        // product.
        return static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * oldSide / (2 * static_cast<std::int64_t>(newSide)));
    };
    // The columns are the same for every row, so they are worked out once and the inner loop does
    // no division.
    std::vector<int> columns(static_cast<std::size_t>(newWidth));
    for (int x = 0; x < newWidth; ++x) columns[static_cast<std::size_t>(x)] = source(x, m_width, newWidth);

    // A separate array, because writing in place would overwrite texels still to be read. Having
    // the type of m_texels, it can be moved in below without another copy.
    decltype(m_texels) scaled(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
    for (int y = 0; y < newHeight; ++y) {
        const Color32* from = m_texels.data() + IndexOf(0, source(y, m_height, newHeight));
        Color32* to = scaled.data() + static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(y);
        for (int x = 0; x < newWidth; ++x) to[x] = from[columns[static_cast<std::size_t>(x)]];
    }
    m_texels = std::move(scaled);
    m_width = newWidth;
    m_height = newHeight;
    return true;
}
