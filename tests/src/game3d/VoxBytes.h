#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Writes .vox files chunk by chunk for the tests, sizes as given: a test can
// state any chunk a real file has, and any lie a hostile one tells.
class VoxBytes {
public:
    using Bytes = std::vector<std::uint8_t>;

    static void PutInt(Bytes& out, std::int32_t value)
    {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    static Bytes Ints(std::initializer_list<std::int32_t> values)
    {
        Bytes out;
        for (std::int32_t value : values) PutInt(out, value);
        return out;
    }

    // A chunk whose header states the true sizes of its content and children.
    static Bytes Chunk(const std::string& id, const Bytes& content, const Bytes& children = {})
    {
        return ChunkWithSizes(id, static_cast<std::int32_t>(content.size()), static_cast<std::int32_t>(children.size()),
                              content, children);
    }
    // A chunk whose header states whatever sizes the test gives.
    static Bytes ChunkWithSizes(const std::string& id, std::int32_t contentSize, std::int32_t childrenSize,
                                const Bytes& content, const Bytes& children = {})
    {
        Bytes out(id.begin(), id.end());
        PutInt(out, contentSize);
        PutInt(out, childrenSize);
        out.insert(out.end(), content.begin(), content.end());
        out.insert(out.end(), children.begin(), children.end());
        return out;
    }

    static Bytes Size(std::int32_t x, std::int32_t y, std::int32_t z) { return Chunk("SIZE", Ints({x, y, z})); }
    struct Voxel {
        std::uint8_t x, y, z, index;   // file axes: z is up
    };
    static Bytes Xyzi(const std::vector<Voxel>& voxels)
    {
        Bytes content;
        PutInt(content, static_cast<std::int32_t>(voxels.size()));
        for (const Voxel& v : voxels) content.insert(content.end(), {v.x, v.y, v.z, v.index});
        return Chunk("XYZI", content);
    }
    // 256 records; the given ones first, the rest opaque grey.
    static Bytes Rgba(const std::vector<std::vector<std::uint8_t>>& first)
    {
        Bytes content;
        for (std::size_t i = 0; i < 256; ++i) {
            if (i < first.size()) content.insert(content.end(), first[i].begin(), first[i].end());
            else content.insert(content.end(), {128, 128, 128, 255});
        }
        return Chunk("RGBA", content);
    }

    // A model in the game's axes (y up): cell (x, y, z) holds colorIndex(x, y, z),
    // 0 for empty; the file gets its y and z swapped, and the given palette.
    template <typename Cells>
    static Bytes Model(int sizeX, int sizeY, int sizeZ, Cells colorIndex,
                       const std::vector<std::vector<std::uint8_t>>& palette = {})
    {
        std::vector<Voxel> voxels;
        for (int x = 0; x < sizeX; ++x)
            for (int y = 0; y < sizeY; ++y)
                for (int z = 0; z < sizeZ; ++z)
                    if (const int index = colorIndex(x, y, z); index != 0)
                        voxels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(z),
                                          static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(index)});
        return File({Size(sizeX, sizeZ, sizeY), Xyzi(voxels), Rgba(palette)});
    }

    // "VOX ", version 150, then MAIN with these children.
    static Bytes File(std::initializer_list<Bytes> children)
    {
        Bytes all;
        for (const Bytes& child : children) all.insert(all.end(), child.begin(), child.end());
        Bytes out{'V', 'O', 'X', ' '};
        PutInt(out, 150);
        const Bytes main = Chunk("MAIN", {}, all);
        out.insert(out.end(), main.begin(), main.end());
        return out;
    }
};
