/*
 * Tells whether a byte buffer can be a voxel model by checking its length, two signatures and the
 * announced sizes in turn, stopping at the first failure with its reason in why.
 */
#include "src/data/VoxProbe.h"

#include <cstring>

namespace {
constexpr std::size_t HeaderBytes = 8;        // "VOX " and the version
constexpr std::size_t ChunkHeaderBytes = 12;  // id, content size, children size

// Reads little-endian, so 10 27 00 00 gives 10000. It checks no bounds: the caller must guarantee
// at + 4 bytes, as the 20-byte minimum does for offsets 12 and 16.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
}  // namespace

bool VoxProbe::LooksLikeVox(std::span<const std::uint8_t> bytes, std::string& why)
{
    if (bytes.size() < HeaderBytes + ChunkHeaderBytes) {
        why = "only " + std::to_string(bytes.size()) + " bytes, too short for a model";
        return false;
    }
    if (std::memcmp(bytes.data(), "VOX ", 4) != 0) {
        why = "no \"VOX \" signature";
        return false;
    }
    if (std::memcmp(bytes.data() + HeaderBytes, "MAIN", 4) != 0) {
        why = "no MAIN chunk after the header";
        return false;
    }
    const std::uint64_t content = ReadU32(bytes, HeaderBytes + 4);
    const std::uint64_t children = ReadU32(bytes, HeaderBytes + 8);
    // Summed in 64 bits, since two large 32-bit sizes could wrap round to a small total and pass.
    const std::uint64_t needed = HeaderBytes + ChunkHeaderBytes + content + children;
    if (needed > bytes.size()) {
        why = "a MAIN chunk of " + std::to_string(content + children) + " bytes in a file of " + std::to_string(bytes.size());
        return false;
    }
    return true;
}
