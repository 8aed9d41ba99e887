/*
 * Decodes numbers, texts, byte arrays and counts from a byte span through one shared cursor,
 * m_offset. Reads reach Take first, directly or through a smaller read, and move the cursor only
 * when it agrees. A stored failure makes Take refuse from then on, so a caller can read a whole
 * record and test Ok() once at the end, but must not trust the values before that test.
 */
#include "src/data/RecordReader.h"

#include <bit>

// Checks only; the caller moves m_offset after using the bytes.
bool RecordReader::Take(std::size_t count, const char* what)
{
    if (m_failure) return false;
    // Comparing with what is left, not adding to m_offset, keeps a huge count from wrapping round.
    if (count > Remaining()) {
        Fail(std::string(what) + " of " + std::to_string(count) + " bytes at byte " + std::to_string(m_offset) +
             " runs past the end (" + std::to_string(Remaining()) + " bytes left)");
        return false;
    }
    return true;
}

std::uint8_t RecordReader::ReadU8()
{
    if (!Take(1, "a byte")) return 0;
    return m_bytes[m_offset++];
}

bool RecordReader::ReadBool()
{
    const std::size_t at = m_offset;
    const std::uint8_t value = ReadU8();
    // After a failed ReadU8 the value is 0, so no second complaint arises. A stored 2 fails here
    // and reads as false.
    if (value > 1) Fail("a boolean at byte " + std::to_string(at) + " holds " + std::to_string(value));
    return value == 1;
}

std::uint16_t RecordReader::ReadU16()
{
    if (!Take(2, "a 16-bit number")) return 0;
    const std::uint16_t value = static_cast<std::uint16_t>(m_bytes[m_offset] | (m_bytes[m_offset + 1] << 8));
    m_offset += 2;
    return value;
}

std::uint32_t RecordReader::ReadU32()
{
    if (!Take(4, "a 32-bit number")) return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(m_bytes[m_offset + i]) << (8 * i);
    m_offset += 4;
    return value;
}

std::uint64_t RecordReader::ReadU64()
{
    if (!Take(8, "a 64-bit number")) return 0;
    std::uint64_t value = 0;
    // The cast comes before the shift: a plain byte would be promoted to int, too narrow for
    // shifts up to 56.
    for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(m_bytes[m_offset + i]) << (8 * i);
    m_offset += 8;
    return value;
}

float RecordReader::ReadFloat() { return std::bit_cast<float>(ReadU32()); }

std::string RecordReader::ReadString()
{
    const std::uint32_t length = ReadU32();
    // A failed length read gives 0, but the stored failure still makes Take refuse.
    if (!Take(length, "a text")) return {};
    std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_offset), length);
    m_offset += length;
    return text;
}

std::optional<std::string> RecordReader::ReadOptionalString()
{
    if (!ReadPresence()) return std::nullopt;
    return ReadString();
}

std::vector<std::uint8_t> RecordReader::ReadBytes()
{
    const std::uint32_t length = ReadU32();
    if (!Take(length, "a byte array")) return {};
    std::vector<std::uint8_t> bytes(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_offset),
                                    m_bytes.begin() + static_cast<std::ptrdiff_t>(m_offset + length));
    m_offset += length;
    return bytes;
}

std::size_t RecordReader::ReadCount(std::size_t minElementBytes)
{
    const std::size_t at = m_offset;
    const std::uint32_t count = ReadU32();
    if (m_failure) return 0;
    // Avoids dividing by zero. With 20 bytes left and 8 per element, 20 / 8 = 2, so a count of 3
    // fails; dividing cannot overflow as multiplying the count could.
    const std::size_t perElement = minElementBytes == 0 ? 1 : minElementBytes;
    if (count > Remaining() / perElement) {
        Fail("a count of " + std::to_string(count) + " at byte " + std::to_string(at) + " cannot fit in the " +
             std::to_string(Remaining()) + " bytes left");
        return 0;
    }
    return count;
}

void RecordReader::Fail(const std::string& what)
{
    if (!m_failure) m_failure = what;
}

const std::string& RecordReader::Failure() const
{
    static const std::string none;
    return m_failure ? *m_failure : none;
}
