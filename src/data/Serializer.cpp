/*
 * Wraps encoded records in a checksummed header, checks that header when bytes come back, and
 * passes finished files to the file layer for replacement. On a save, the templates in the header
 * encode a record, Frame puts the header before the payload and WriteFile stores the result. On a
 * load, ReadExistingFile fetches the bytes and Unframe must accept them before a codec sees the
 * payload. XML text takes a separate path through WriteXmlText, with no header or checksum.
 */
#include "src/data/Serializer.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "src/core/DebugLogger.h"

#include <array>

namespace Serialization {

namespace {
constexpr std::array<std::uint8_t, 8> Magic = {'M', 'D', 'R', 'K', 'R', 'E', 'C', 0x1a};
constexpr std::uint16_t ContainerVersion = 1;
// Limit applied by Unframe only; Frame does not test it, so a codec with a longer class name would
// write files that cannot be loaded.
constexpr std::size_t MaxClassNameBytes = 64;
// Far above any record of the game (a preview PNG, a model); a larger length is damage.
constexpr std::size_t MaxPayloadBytes = 512u * 1024u * 1024u;
constexpr std::string_view Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Builds the table for the reflected CRC-32, one entry per byte value, at compile time. Entry 128
// shifts down to 1 in seven steps, and the eighth step turns it into 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> CrcTable = MakeCrcTable();

// Standard CRC-32 with all bits set at the start and inverted at the end; an empty payload gives
// 0.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes) crc = CrcTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
}  // namespace

// The order and width of these fields must match the reads in Unframe exactly. Changing either
// makes existing files unreadable, so it calls for a new ContainerVersion.
std::vector<std::uint8_t> Serializer::Frame(std::string_view recordClass, std::uint16_t version,
                                            std::span<const std::uint8_t> payload)
{
    RecordWriter header;
    for (std::uint8_t byte : Magic) header.WriteU8(byte);
    header.WriteU16(ContainerVersion);
    // The length takes one byte, so the class name must fit in it.
    header.WriteU8(static_cast<std::uint8_t>(recordClass.size()));
    for (char c : recordClass) header.WriteU8(static_cast<std::uint8_t>(c));
    header.WriteU16(version);
    header.WriteU32(static_cast<std::uint32_t>(payload.size()));
    header.WriteU32(Crc32(payload));
    std::vector<std::uint8_t> file = header.TakeBytes();
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

// Checks run from the cheapest to the dearest, and each failure fills error with a phrase that the
// loaders place after the file name or byte count. The returned payload is a view into bytes, so
// the caller must keep that buffer alive while decoding.
std::optional<Serializer::Framed> Serializer::Unframe(std::span<const std::uint8_t> bytes, std::string& error)
{
    if (bytes.size() < Magic.size() || !std::equal(Magic.begin(), Magic.end(), bytes.begin())) {
        error = "is not a record file of this game";
        return std::nullopt;
    }
    RecordReader reader(bytes.subspan(Magic.size()));
    const std::uint16_t container = reader.ReadU16();
    const std::uint8_t classBytes = reader.ReadU8();
    if (!reader.Ok()) {
        error = "is cut short in its header";
        return std::nullopt;
    }
    if (container != ContainerVersion) {
        error = "has the container version " + std::to_string(container) + ", which this build does not read";
        return std::nullopt;
    }
    // Tested before the name is read, so a damaged length cannot drive the loop past the end of
    // the data.
    if (classBytes == 0 || classBytes > MaxClassNameBytes || classBytes > reader.Remaining()) {
        error = "has a damaged header (class name of " + std::to_string(classBytes) + " bytes)";
        return std::nullopt;
    }
    Framed framed;
    for (std::uint8_t i = 0; i < classBytes; ++i) framed.recordClass += static_cast<char>(reader.ReadU8());
    framed.version = reader.ReadU16();
    const std::uint32_t payloadBytes = reader.ReadU32();
    const std::uint32_t crc = reader.ReadU32();
    if (!reader.Ok()) {
        error = "is cut short in its header";
        return std::nullopt;
    }
    // The length must match exactly: 100 announced with 90 or 110 left is refused, which catches
    // both truncated files and trailing bytes.
    if (payloadBytes > MaxPayloadBytes || payloadBytes != reader.Remaining()) {
        error = "announces " + std::to_string(payloadBytes) + " bytes of record but holds " +
                std::to_string(reader.Remaining());
        return std::nullopt;
    }
    framed.payload = bytes.subspan(bytes.size() - payloadBytes);
    if (Crc32(framed.payload) != crc) {
        error = "fails its checksum (the " + framed.recordClass + " record is damaged)";
        return std::nullopt;
    }
    return framed;
}

bool Serializer::WriteFile(const std::string& fileName, std::span<const std::uint8_t> bytes, std::string_view what,
                           FileDurability durability)
{
    // Tests header and payload together, so a payload whose length wrapped in the 32-bit field of
    // Frame is refused here too.
    if (bytes.size() > MaxPayloadBytes) {
        LogError("data: " + std::string(what) + " record of " + std::to_string(bytes.size()) + " bytes is too large for \"" +
                 fileName + "\"; the previous file is kept");
        return false;
    }
    // The file layer has logged why the replace failed; the previous file is whole.
    return Files::ReplaceAtomically(fileName, bytes, durability);
}

std::optional<std::vector<std::uint8_t>> Serializer::ReadExistingFile(const std::string& fileName, std::size_t maxBytes)
{
    if (!Files::Exists(fileName)) {
        LogDebug("LoadFromFile NOT exist");
        return std::nullopt;
    }
    LogDebug("LoadFromFile file exists");
    return Files::ReadAllBytes(fileName, maxBytes);   // a read failure is logged by the file layer
}

bool Serializer::WriteXmlText(const std::string& fileName, const XmlDocument& document, FileDurability durability)
{
    // The first line is always exactly the declaration, whatever the XML writer puts there;
    // the text is fixed up in memory so the file is replaced once, never deleted first.
    std::string text = document.ToString();
    // Only the text before the newline is replaced, so the first line must hold nothing but the
    // writer's declaration. With no newline the whole text gives way to the declaration.
    const std::size_t firstLineEnd = text.find('\n');
    text.replace(0, firstLineEnd == std::string::npos ? text.size() : firstLineEnd, Declaration);
    if (text.empty() || text.back() != '\n') text += '\n';
    return Files::ReplaceAtomically(fileName, std::string_view(text), durability);   // failures logged by the file layer
}

// Save calls this before writing a binary record, so that a read-only flag on the old file is
// cleared before the replacement.
void Serializer::SetNormalAttributesForFile(const std::string& fileName)
{
    if (Files::Exists(fileName)) Files::ClearReadOnly(fileName);
}

void Serializer::LogError(const std::string& message) { Log::Error(message); }

void Serializer::LogDebug(const std::string& message) { DebugLogger::Log(message); }

}  // namespace Serialization
