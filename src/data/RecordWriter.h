#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Builds the payload of a binary record: little-endian fixed-size numbers,
// strings and byte arrays as a 32-bit length and their bytes, and a presence
// byte in front of anything that may be absent. RecordReader reads it back.
class RecordWriter {
public:
    void WriteU8(std::uint8_t value) { m_bytes.push_back(value); }
    void WriteBool(bool value) { WriteU8(value ? 1 : 0); }
    void WriteI16(std::int16_t value) { WriteU16(static_cast<std::uint16_t>(value)); }
    void WriteU16(std::uint16_t value);
    void WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
    void WriteU32(std::uint32_t value);
    void WriteI64(std::int64_t value) { WriteU64(static_cast<std::uint64_t>(value)); }
    void WriteU64(std::uint64_t value);
    void WriteFloat(float value);

    void WriteString(std::string_view text);
    void WriteOptionalString(const std::optional<std::string>& text);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    // The element count of a list or map that follows; its elements are written by the caller.
    void WriteCount(std::size_t count);
    // True: the value follows; false: it is absent.
    void WritePresence(bool present) { WriteBool(present); }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};
