/*
 * Parses a .vox file held in memory into a VoxFile by moving one read position through the bytes.
 * It checks the fixed opening first, then walks the chunks inside MAIN, storing sizes, voxels and
 * palette as they come. The first mismatch ends the reading with `error` set, so callers must see
 * an empty `error` before relying on the rest.
 */
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// A strict reader of the .vox files our writer makes, for checking them in
// tests: every chunk size must add up exactly, or `error` says where not.
struct VoxFile {
    struct Voxel {
        std::uint8_t x, y, z, index;   // file axes: z is up
    };
    std::string error{};
    std::vector<std::string> chunkIds{};   // children of MAIN, in file order
    int sizeX = 0, sizeY = 0, sizeZ = 0;
    std::vector<Voxel> voxels{};
    // Stays all zero until an RGBA chunk is read; hasPalette tells the two apart.
    std::array<std::array<std::uint8_t, 4>, 256> palette{};
    bool hasPalette = false;
};

inline VoxFile ReadVoxFile(const std::vector<std::uint8_t>& bytes)
{
    VoxFile file;
    // Returns what has been parsed so far together with the message.
    const auto fail = [&file](std::string what) {
        file.error = std::move(what);
        return file;
    };
    std::size_t at = 0;
    const auto has = [&](std::size_t count) { return at + count <= bytes.size(); };
    // Neither this nor readId checks the range, so has() must have covered the bytes first. memcpy
    // is used because the position need not be aligned for an int.
    const auto readInt = [&]() {
        std::int32_t value;
        std::memcpy(&value, &bytes[at], 4);
        at += 4;
        return value;
    };
    const auto readId = [&]() {
        std::string id(reinterpret_cast<const char*>(&bytes[at]), 4);
        at += 4;
        return id;
    };
    // The 20 bytes are the magic, the version and MAIN's id with its two sizes, so the reads up to
    // the loop need no further check.
    if (!has(20) || readId() != "VOX ") return fail("no VOX magic");
    readInt();
    if (readId() != "MAIN") return fail("no MAIN chunk");
    const std::int32_t mainContent = readInt(), mainChildren = readInt();
    // A negative size turns into a huge unsigned number and fails the comparison too.
    if (mainContent != 0 || std::size_t(mainChildren) != bytes.size() - 20)
        return fail("MAIN sizes do not match the file");
    while (at < bytes.size()) {
        if (!has(12)) return fail("chunk header cut short");
        const std::string id = readId();
        const std::int32_t content = readInt(), children = readInt();
        // Chunks with children of their own are refused, so one flat loop is enough.
        if (content < 0 || children != 0 || !has(std::size_t(content))) return fail("bad sizes in " + id);
        const std::size_t end = at + std::size_t(content);
        file.chunkIds.push_back(id);
        if (id == "SIZE") {
            if (content != 12) return fail("SIZE is not 12 bytes");
            file.sizeX = readInt();
            file.sizeY = readInt();
            file.sizeZ = readInt();
        } else if (id == "XYZI") {
            const std::int32_t count = readInt();
            // Four bytes for the count and four a voxel: 216 voxels need 868 bytes.
            if (count < 0 || content != 4 + 4 * count) return fail("XYZI count does not match its size");
            for (std::int32_t i = 0; i < count; ++i, at += 4)
                file.voxels.push_back({bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]});
        } else if (id == "RGBA") {
            if (content != 1024) return fail("RGBA is not 1024 bytes");
            for (auto& entry : file.palette) {
                std::memcpy(entry.data(), &bytes[at], 4);
                at += 4;
            }
            file.hasPalette = true;
        }
        // Steps over the content of chunks that are listed in chunkIds but not parsed.
        at = end;
    }
    return file;
}
