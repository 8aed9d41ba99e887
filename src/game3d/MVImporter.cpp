/*
 * Parses .vox bytes into a grid and a palette. LoadVOXFromData walks the children of "MAIN" with
 * one cursor and passes each known chunk to a reader that fills the same MVMainChunk; the first
 * refusal drops the whole model. "SIZE" has to come before "XYZI", because it creates the grid the
 * voxels go into. After a chunk the cursor is placed by the announced size, not by what the reader
 * consumed, so a reader may leave bytes unread.
 */
#include "src/game3d/MVImporter.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <cstring>
#include <string_view>

namespace {
constexpr std::size_t IdBytes = 4;
constexpr std::size_t ChunkHeaderBytes = 12;   // id, content size, children size
constexpr std::size_t SizeContentBytes = 12;
constexpr std::size_t PaletteRecords = 256;
constexpr std::size_t RecordBytes = 4;

// Bytes outside ASCII become '?', so a damaged id can still be compared and logged as plain text.
std::string IdText(std::span<const std::uint8_t> id)
{
    std::string text;
    for (std::uint8_t byte : id) text.push_back(byte < 0x80 ? static_cast<char>(byte) : '?');
    return text;
}

// A little-endian cursor over the file. A read past the end fails and sticks;
// the reader checks sizes before it reads, so that is only a last guard.
class VoxCursor {
public:
    explicit VoxCursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // Cannot wrap below zero: reads advance only after Has agrees, and SkipTo stops at the end.
    std::size_t Left() const { return m_bytes.size() - m_at; }
    std::size_t Position() const { return m_at; }
    bool Ok() const { return m_ok; }

    // Assembles the value byte by byte, so the result does not depend on the host's byte order: 2C
    // 01 00 00 gives 300. A failed read answers 0, which only Ok() tells apart from a stored 0.
    std::int32_t ReadInt()
    {
        if (!Has(4)) return 0;
        const std::uint32_t value = static_cast<std::uint32_t>(m_bytes[m_at]) | static_cast<std::uint32_t>(m_bytes[m_at + 1]) << 8 |
                                    static_cast<std::uint32_t>(m_bytes[m_at + 2]) << 16 |
                                    static_cast<std::uint32_t>(m_bytes[m_at + 3]) << 24;
        m_at += 4;
        return static_cast<std::int32_t>(value);
    }
    // Gives a view into the file's bytes, not a copy, so it is valid only as long as the data
    // behind the cursor.
    std::span<const std::uint8_t> ReadBytes(std::size_t count)
    {
        if (!Has(count)) return {};
        const std::span<const std::uint8_t> taken = m_bytes.subspan(m_at, count);
        m_at += count;
        return taken;
    }
    // Takes an absolute position. The exact end is allowed, since the last chunk finishes there.
    void SkipTo(std::size_t position)
    {
        if (position > m_bytes.size()) {
            m_ok = false;
            m_at = m_bytes.size();
            return;
        }
        m_at = position;
    }

private:
    // Answers the sticky flag and not just this check, so after one failure even a read that would
    // fit is refused.
    bool Has(std::size_t count)
    {
        if (count > Left()) m_ok = false;
        return m_ok;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// Once ReadChunkHeader has returned it, content and children together fit in the bytes that follow
// the header.
struct ChunkHeader {
    std::string id;
    std::size_t content = 0;
    std::size_t children = 0;
};

// Reads one chunk's header; none (logged) when the sizes cannot be true.
std::optional<ChunkHeader> ReadChunkHeader(VoxCursor& cursor)
{
    if (cursor.Left() < ChunkHeaderBytes) {
        Log::Error("vox: a chunk header is cut short at byte " + std::to_string(cursor.Position()) + "; the model is not loaded");
        return std::nullopt;
    }
    ChunkHeader header;
    header.id = IdText(cursor.ReadBytes(IdBytes));
    const std::int32_t content = cursor.ReadInt();
    const std::int32_t children = cursor.ReadInt();
    if (content < 0 || children < 0) {
        Log::Error("vox: chunk \"" + header.id + "\" gives negative sizes (" + std::to_string(content) + ", " +
                   std::to_string(children) + "); the model is not loaded");
        return std::nullopt;
    }
    header.content = static_cast<std::size_t>(content);
    header.children = static_cast<std::size_t>(children);
    // Content is compared first, so the subtraction on the right cannot wrap. With 100 bytes left,
    // content 60 and children 50, the first test passes and the second refuses, as 50 exceeds 40.
    if (header.content > cursor.Left() || header.children > cursor.Left() - header.content) {
        Log::Error("vox: chunk \"" + header.id + "\" announces " + std::to_string(header.content + header.children) +
                   " bytes with only " + std::to_string(cursor.Left()) + " bytes left; the model is not loaded");
        return std::nullopt;
    }
    return header;
}

// True means refused. Content longer than needed is accepted, and the caller's skip passes over
// the rest.
bool RefuseShortContent(const ChunkHeader& header, std::size_t needed)
{
    if (header.content >= needed) return false;
    Log::Error("vox: chunk \"" + header.id + "\" holds " + std::to_string(header.content) + " bytes where " +
               std::to_string(needed) + " are needed; the model is not loaded");
    return true;
}

bool ReadSize(VoxCursor& cursor, const ChunkHeader& header, MVMainChunk& model)
{
    if (RefuseShortContent(header, SizeContentBytes)) return false;
    const std::int32_t x = cursor.ReadInt();
    const std::int32_t y = cursor.ReadInt();
    const std::int32_t z = cursor.ReadInt();
    // Each side is bounded, so the product of the three cannot overflow.
    for (const std::int32_t side : {x, y, z})
        if (side < 0 || side > MVImporter::MaxSideCells) {
            Log::Error("vox: a model of " + std::to_string(x) + " x " + std::to_string(y) + " x " + std::to_string(z) +
                       " cells is outside 0 to " + std::to_string(MVImporter::MaxSideCells) +
                       " a side; the model is not loaded");
            return false;
        }
    model.sizeX = x;
    // The file's y and z trade places here: 10 x 20 x 30 in the file becomes sizeX 10, sizeY 30,
    // sizeZ 20.
    model.sizeZ = y;
    model.sizeY = z;
    // A further "SIZE" destroys the earlier grid and puts a new one in its place, which is how the
    // last model in a file wins.
    model.voxelChunk.emplace(model.sizeX, model.sizeY, model.sizeZ);
    Log::Info("[MVImporter] Voxel Size " + std::to_string(model.sizeX) + "x" + std::to_string(model.sizeY) + "x" +
              std::to_string(model.sizeZ));
    return true;
}

bool ReadVoxels(VoxCursor& cursor, const ChunkHeader& header, MVMainChunk& model)
{
    if (!model.voxelChunk) {
        Log::Error("vox: an \"XYZI\" chunk comes before any \"SIZE\"; the model is not loaded");
        return false;
    }
    if (RefuseShortContent(header, 4)) return false;
    const std::int32_t count = cursor.ReadInt();
    // The first 4 bytes of the content are the count itself, so 24 bytes have room for (24 - 4) /
    // 4 = 5 voxels. Dividing the size, rather than multiplying an unchecked count, keeps the test
    // free of overflow.
    if (count < 0 || static_cast<std::size_t>(count) > (header.content - 4) / RecordBytes) {
        Log::Error("vox: \"XYZI\" lists " + std::to_string(count) + " voxels in " + std::to_string(header.content) +
                   " bytes; the model is not loaded");
        return false;
    }
    MVVoxelChunk& grid = *model.voxelChunk;
    const std::span<const std::uint8_t> records = cursor.ReadBytes(static_cast<std::size_t>(count) * RecordBytes);
    for (std::size_t i = 0; i < records.size(); i += RecordBytes) {
        // The file's y is the grid's third dimension, its z the second.
        const int x = records[i], fileY = records[i + 1], fileZ = records[i + 2];
        // A coordinate byte can reach 255 while the grid may be smaller, so each position is
        // checked before it is written.
        if (!grid.Contains(x, fileZ, fileY)) {
            Log::Error("vox: voxel (" + std::to_string(x) + ", " + std::to_string(fileY) + ", " + std::to_string(fileZ) +
                       ") lies outside the model's " + std::to_string(model.sizeX) + " x " + std::to_string(model.sizeZ) +
                       " x " + std::to_string(model.sizeY) + " cells; the model is not loaded");
            return false;
        }
        // The fourth byte is the colour index, stored as it is; the cube builder treats 0 as an
        // empty cell and index c as palette entry c - 1.
        grid.Set(x, fileZ, fileY, records[i + 3]);
    }
    return true;
}

// Record i becomes entry i with no shift, so colour index 1 finds its colour in the first record.
bool ReadPalette(VoxCursor& cursor, const ChunkHeader& header, MVMainChunk& model)
{
    if (RefuseShortContent(header, PaletteRecords * RecordBytes)) return false;
    auto palette = std::make_shared<MVMainChunk::Palette>();
    palette->fill(Color::white);
    const std::span<const std::uint8_t> records = cursor.ReadBytes(PaletteRecords * RecordBytes);
    for (std::size_t i = 0; i < PaletteRecords; ++i) {
        const std::uint8_t* record = records.data() + i * RecordBytes;
        (*palette)[i] = Color32{record[0], record[1], record[2], record[3]}.ToColor();
    }
    model.palatte = std::move(palette);
    return true;
}
}  // namespace

std::optional<MVMainChunk> MVImporter::LoadVOXFromData(std::span<const std::uint8_t> data, bool generateFaces)
{
    // Emptied before any check, so a refused file does not leave the previous model's counts
    // behind.
    usedPallate.clear();
    colorCountArray.fill(0);

    VoxCursor cursor(data);
    MVMainChunk model;
    // The 8 bytes of magic and version plus the header of "MAIN" make 20; with fewer, the
    // unchecked compare below could read past the data.
    if (cursor.Left() < 8 + ChunkHeaderBytes) {
        Log::Error("vox: " + std::to_string(data.size()) + " bytes are too few for a model; the model is not loaded");
        return std::nullopt;
    }
    cursor.ReadInt();   // the magic, not compared
    const std::span<const std::uint8_t> version = cursor.ReadBytes(4);
    std::memcpy(model.version.data(), version.data(), model.version.size());

    // Looks at the id without moving the cursor, because ReadChunkHeader reads the same four bytes
    // again.
    if (std::memcmp(data.data() + cursor.Position(), "MAIN", IdBytes) != 0) {
        Log::Error("[MVImport] Invalid MainChunk ID, main chunk expected");
        return std::nullopt;
    }
    const std::optional<ChunkHeader> main = ReadChunkHeader(cursor);
    if (!main) return std::nullopt;
    // Any content of "MAIN" itself is passed over; its children start right after it.
    cursor.SkipTo(cursor.Position() + main->content);

    // The children are counted by the sizes their headers give. Every header
    // takes 12 bytes and must fit in what is left, so the walk ends.
    std::size_t counted = 0;
    bool hasPalette = false;
    while (counted < main->children) {
        const std::optional<ChunkHeader> chunk = ReadChunkHeader(cursor);
        if (!chunk) return std::nullopt;
        const std::size_t contentStart = cursor.Position();
        bool read = true;
        bool known = true;
        if (chunk->id == "PACK") {
            if (RefuseShortContent(*chunk, 4)) return std::nullopt;
            cursor.ReadInt();   // the model count; the last model in the file is the one kept
        } else if (chunk->id == "SIZE") {
            read = ReadSize(cursor, *chunk, model);
        } else if (chunk->id == "XYZI") {
            read = ReadVoxels(cursor, *chunk, model);
        } else if (chunk->id == "RGBA") {
            read = ReadPalette(cursor, *chunk, model);
            // Remembers that the file brought its own colours, so the default palette is not put
            // over them at the end.
            hasPalette = read;
        } else {
            known = false;
            Log::Warning("[MVImport] Chunk ID not recognized, got " + chunk->id);
        }
        if (!read) return std::nullopt;
        // What a known chunk holds beyond the fields it is read for is passed over.
        cursor.SkipTo(contentStart + chunk->content);
        // "PACK" children, should a file have any, are read as siblings.
        if (chunk->id != "PACK" && chunk->children > 0) {
            if (known) Log::Warning("[MVImporter] Nested chunk not supported");
            cursor.SkipTo(cursor.Position() + chunk->children);
        }
        // Counts header, content and children alike: a "SIZE" chunk with 12 bytes of content and
        // no children adds 24.
        counted += ChunkHeaderBytes + chunk->content + chunk->children;
    }
    if (!cursor.Ok()) {
        Log::Error("vox: the file ends inside its chunks; the model is not loaded");
        return std::nullopt;
    }
    // Only the grid is required. A file with "SIZE" but no "XYZI" passes, with the grid as it was
    // created.
    if (!model.voxelChunk) {
        Log::Error("vox: the file has no \"SIZE\" chunk; the model is not loaded");
        return std::nullopt;
    }
    if (generateFaces) Log::Warning("vox: face meshes are not made by this game; the model has its grid only");
    if (!hasPalette) model.palatte = MVMainChunk::defaultPalatte();
    return model;
}

std::optional<MVMainChunk> MVImporter::LoadVOX(const std::string& path, bool generateFaces)
{
    const std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    // The magic is compared here because LoadVOXFromData skips it; the length test comes first so
    // that the compare stays inside the bytes.
    if (bytes->size() < IdBytes || std::memcmp(bytes->data(), "VOX ", IdBytes) != 0) {
        Log::Error("Invalid VOX file, magic number mismatch");
        return std::nullopt;
    }
    return LoadVOXFromData(*bytes, generateFaces);
}
