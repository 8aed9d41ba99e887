#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Reads a payload written by RecordWriter. Every length and count is checked
// against the bytes that are left before anything is allocated, so damaged
// input can neither overrun the buffer nor ask for gigabytes. The first
// failure sticks: later reads answer zero or empty values, and Failure()
// says what went wrong and where.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::uint8_t ReadU8();
    bool ReadBool();   // only 0 and 1 are booleans; anything else is damage
    std::int16_t ReadI16() { return static_cast<std::int16_t>(ReadU16()); }
    std::uint16_t ReadU16();
    std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
    std::uint32_t ReadU32();
    std::int64_t ReadI64() { return static_cast<std::int64_t>(ReadU64()); }
    std::uint64_t ReadU64();
    float ReadFloat();

    std::string ReadString();
    std::optional<std::string> ReadOptionalString();
    std::vector<std::uint8_t> ReadBytes();
    // A list or map count whose elements take at least minElementBytes each:
    // a count that cannot fit in what is left fails here.
    std::size_t ReadCount(std::size_t minElementBytes);
    bool ReadPresence() { return ReadBool(); }

    // Marks the payload as damaged from the record's own checks (an enum value out of range, say).
    void Fail(const std::string& what);

    bool Ok() const { return !m_failure.has_value(); }
    bool AtEnd() const { return m_offset == m_bytes.size(); }
    std::size_t Remaining() const { return m_bytes.size() - m_offset; }
    const std::string& Failure() const;

private:
    bool Take(std::size_t count, const char* what);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
    std::optional<std::string> m_failure;
};
