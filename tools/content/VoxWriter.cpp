/*
 * Encodes a voxel model as the bytes of a .vox file, or logs an error and returns no bytes when
 * the sides or the cell count do not fit. The chunk contents are built first, because each chunk
 * states its size ahead of its content, and are then wrapped in one MAIN chunk.
 */
#include "tools/content/VoxWriter.h"

#include "engine/core/Log.h"

#include <string>
#include <string_view>

namespace {
constexpr int FormatVersion = 150;
// Coordinates are stored in one byte each, 0 to 255.
constexpr int MaxSideCells = 256;
// A four-character id, the content size and the size of the children, 4 bytes each.
constexpr int ChunkHeaderBytes = 12;
constexpr int PaletteEntries = 256;

// Lowest byte first, whatever the machine: 150 becomes 150, 0, 0, 0.
void PutInt(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(value >> shift));
}

void PutId(std::vector<std::uint8_t>& out, std::string_view id) { out.insert(out.end(), id.begin(), id.end()); }

void PutChunk(std::vector<std::uint8_t>& out, std::string_view id, const std::vector<std::uint8_t>& content)
{
    PutId(out, id);
    PutInt(out, std::uint32_t(content.size()));
    // These chunks have no children of their own.
    PutInt(out, 0);
    out.insert(out.end(), content.begin(), content.end());
}
}  // namespace

std::vector<std::uint8_t> EncodeVox(const VoxModel& model)
{
    const auto badSide = [](int side) { return side < 1 || side > MaxSideCells; };
    // The sides are tested first, so the product is taken of sides from 1 to 256 only.
    if (badSide(model.sizeX) || badSide(model.sizeY) || badSide(model.sizeZ) ||
        model.cells.size() != std::size_t(model.sizeX) * model.sizeY * model.sizeZ) {
        Log::Error("vox: model \"" + model.name + "\" of " + std::to_string(model.sizeX) + " x " +
                   std::to_string(model.sizeY) + " x " + std::to_string(model.sizeZ) + " with " +
                   std::to_string(model.cells.size()) + " cells cannot be written; no file is made");
        return {};
    }

    std::vector<std::uint8_t> pack;
    PutInt(pack, 1);

    std::vector<std::uint8_t> size;
    PutInt(size, std::uint32_t(model.sizeX));
    // The file has z up where the model has y up, so depth goes second and height third: 20 x 18 x
    // 16 is written as 20, 16, 18. The voxels below swap the same way.
    PutInt(size, std::uint32_t(model.sizeZ));
    PutInt(size, std::uint32_t(model.sizeY));

    std::vector<std::uint8_t> voxels;
    // The count goes in front of the voxels but is known only after the loop, hence the separate
    // buffer.
    std::uint32_t count = 0;
    for (int x = 0; x < model.sizeX; ++x)
        for (int y = 0; y < model.sizeY; ++y)
            for (int z = 0; z < model.sizeZ; ++z) {
                const std::uint8_t index = model.At(x, y, z);
                if (index == 0) continue;
                voxels.insert(voxels.end(), {std::uint8_t(x), std::uint8_t(z), std::uint8_t(y), index});
                ++count;
            }
    std::vector<std::uint8_t> xyzi;
    PutInt(xyzi, count);
    xyzi.insert(xyzi.end(), voxels.begin(), voxels.end());

    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < PaletteEntries; ++i) {
        // Entry i belongs to index i + 1 in the model and the file alike, so the palette is
        // written unshifted.
        const RecipeColour& colour = model.palette[std::size_t(i)];
        rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    }

    std::vector<std::uint8_t> children;
    PutChunk(children, "PACK", pack);
    PutChunk(children, "SIZE", size);
    PutChunk(children, "XYZI", xyzi);
    PutChunk(children, "RGBA", rgba);

    std::vector<std::uint8_t> file;
    file.reserve(8 + ChunkHeaderBytes + children.size());
    PutId(file, "VOX ");
    PutInt(file, FormatVersion);
    PutId(file, "MAIN");
    // MAIN has no content, only children.
    PutInt(file, 0);
    PutInt(file, std::uint32_t(children.size()));
    file.insert(file.end(), children.begin(), children.end());
    return file;
}
