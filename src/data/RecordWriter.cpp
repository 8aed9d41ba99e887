/*
 * Appends values to one growing byte vector, lowest byte first whatever the platform's own byte
 * order. Wider numbers are split down to WriteU8, while texts and byte arrays are copied whole
 * behind their count.
 */
#include "src/data/RecordWriter.h"

#include <bit>
#include <limits>

void RecordWriter::WriteU16(std::uint16_t value)
{
    WriteU8(static_cast<std::uint8_t>(value));
    WriteU8(static_cast<std::uint8_t>(value >> 8));
}

void RecordWriter::WriteU32(std::uint32_t value)
{
    // 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) WriteU8(static_cast<std::uint8_t>(value >> shift));
}

void RecordWriter::WriteU64(std::uint64_t value)
{
    for (int shift = 0; shift < 64; shift += 8) WriteU8(static_cast<std::uint8_t>(value >> shift));
}

// Stores the bit pattern, so ReadFloat restores exactly the same value.
void RecordWriter::WriteFloat(float value) { WriteU32(std::bit_cast<std::uint32_t>(value)); }

void RecordWriter::WriteString(std::string_view text)
{
    WriteCount(text.size());
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void RecordWriter::WriteOptionalString(const std::optional<std::string>& text)
{
    // An absent text takes one byte and an empty one five (presence and a zero length), so the two
    // stay distinct.
    WritePresence(text.has_value());
    if (text) WriteString(*text);
}

void RecordWriter::WriteBytes(std::span<const std::uint8_t> bytes)
{
    WriteCount(bytes.size());
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void RecordWriter::WriteCount(std::size_t count)
{
    // Records of this game are far below 4 GiB; Serializer refuses a payload that large anyway.
    WriteU32(count > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                                : static_cast<std::uint32_t>(count));
}
