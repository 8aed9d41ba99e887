/*
 * Turns sound bytes into checked clips. Every route ends in FromBytes: Load hands it a file's
 * contents, and Create hands it a WAV image built in memory from float samples. FromBytes picks a
 * parser by the leading tags, and MeasureWav or MeasureOgg walks the container, taking out
 * channels, rate and length without decoding samples. The clip then keeps the encoded bytes beside
 * those numbers. Failures found here are logged through Refuse and come back as null, so no
 * half-filled clip is handed out.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {
// These two bounds are shared by both parsers and by Create, so samples refused in one form are
// refused in the others.
constexpr int MaxChannels = 8;
constexpr int MaxFrequency = 384000;
constexpr std::size_t OggPageHeaderBytes = 27;
constexpr std::size_t VorbisIdentificationBytes = 30;
// The header Create writes: 12 bytes of RIFF tags, 8 + 16 for the format chunk and 8 for the data
// chunk's own header, 44 in all.
constexpr std::size_t WavHeaderBytes = 44;

// What a parser learns from the container. Frames count one sample for each channel, so a stereo
// second at 44100 Hz is 44100 frames, not 88200.
struct Measured {
    AudioFileFormat format = AudioFileFormat::Wav;
    int channels = 0;
    int frequency = 0;
    std::int64_t frames = 0;
};

std::uint32_t ReadU16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
// Each byte is widened before its shift: a plain p[3] << 24 would work on a signed int and could
// reach its sign bit.
std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Builds the value from the highest byte down in unsigned arithmetic; eight 0xFF bytes come out as
// -1, which MeasureOgg relies on.
std::int64_t ReadI64(const std::uint8_t* p)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | p[i];
    return static_cast<std::int64_t>(value);
}
void PutU16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The size is tested before the comparison, so input shorter than the tag, even empty, gives false
// and is not read past its end.
bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t offset, const char* tag, std::size_t length)
{
    return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, tag, length) == 0;
}

void Refuse(const std::string& name, const std::string& why)
{
    Log::Error("audio: \"" + name + "\" " + why + "; the clip is not loaded");
}

// Expects the 12 bytes of RIFF and WAVE tags to have been checked by FromBytes. The format and
// data chunks may come in either order, since the frame count is worked out only after the walk,
// and chunks of other kinds are stepped over.
std::optional<Measured> MeasureWav(const std::string& name, std::span<const std::uint8_t> bytes)
{
    std::optional<Measured> format;
    std::optional<std::uint32_t> dataBytes;
    std::uint32_t blockAlign = 0;
    std::size_t offset = 12;
    // A chunk header takes 8 bytes; fewer than that left at the end are ignored. The condition
    // also keeps bodyStart within the data, so the subtraction below cannot wrap.
    while (offset + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + offset;
        const std::uint32_t size = ReadU32(chunk + 4);
        const std::size_t bodyStart = offset + 8;
        if (size > bytes.size() - bodyStart) {
            Refuse(name, "is cut short: its \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" chunk needs " +
                             std::to_string(size) + " bytes and " + std::to_string(bytes.size() - bodyStart) + " are left");
            return std::nullopt;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                Refuse(name, "has a format chunk of " + std::to_string(size) + " bytes");
                return std::nullopt;
            }
            const std::uint8_t* f = bytes.data() + bodyStart;
            std::uint32_t tag = ReadU16(f);
            if (tag == 0xFFFE && size >= 40) tag = ReadU16(f + 24);   // extensible: the sub-format names the coding
            const std::uint32_t channels = ReadU16(f + 2), rate = ReadU32(f + 4), bits = ReadU16(f + 14);
            blockAlign = ReadU16(f + 12);
            const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floats = tag == 3 && (bits == 32 || bits == 64);
            if (!pcm && !floats) {
                Refuse(name, "is a WAV of coding " + std::to_string(tag) + " with " + std::to_string(bits) +
                                 "-bit samples, which is not read (PCM or float only)");
                return std::nullopt;
            }
            // A frame must be exactly its channels' samples: 16-bit stereo needs 2 * (16 / 8) = 4
            // bytes. Passing this also means blockAlign is at least 1, which the division after
            // the loop needs.
            if (channels < 1 || channels > MaxChannels || rate < 1 || rate > MaxFrequency ||
                blockAlign != channels * (bits / 8)) {
                Refuse(name, "has an impossible format (" + std::to_string(channels) + " channels, " +
                                 std::to_string(rate) + " Hz, " + std::to_string(blockAlign) + "-byte frames)");
                return std::nullopt;
            }
            format = Measured{AudioFileFormat::Wav, static_cast<int>(channels), static_cast<int>(rate), 0};
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            dataBytes = size;
        }
        // For example, a 5-byte body starting at 44 ends at 49, and the next chunk header is read
        // from 50. A missing pad byte after the last chunk just ends the loop.
        offset = bodyStart + size + (size & 1u);   // chunks are padded to an even length
    }
    if (!format || !dataBytes) {
        Refuse(name, std::string("has no ") + (!format ? "format" : "sample") + " chunk");
        return std::nullopt;
    }
    // 176400 data bytes in 4-byte frames give 44100 frames. A trailing partial frame is dropped by
    // the integer division.
    format->frames = *dataBytes / blockAlign;
    return format;
}

// The Ogg page checksum: a CRC-32 taken from the high bit down, starting at zero and with no final
// inversion, so the common reflected CRC-32 routines give other values.
std::uint32_t OggCrc(std::span<const std::uint8_t> page)
{
    // The table holds the effect of each possible top byte and is built once, on the first call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];   // the checksum field counts as zero
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// Walks every page, checking its checksum; the last page of the first stream
// gives the length in samples.
std::optional<Measured> MeasureOgg(const std::string& name, std::span<const std::uint8_t> bytes)
{
    std::optional<Measured> format;
    std::uint32_t serial = 0;
    std::int64_t lastGranule = -1;
    std::size_t offset = 0;
    // Pages must follow each other without gaps up to the last byte, so stray bytes between or
    // after them refuse the file.
    while (offset < bytes.size()) {
        const std::string at = " at byte " + std::to_string(offset);
        if (!StartsWith(bytes, offset, "OggS", 4) || bytes.size() - offset < OggPageHeaderBytes) {
            Refuse(name, "is damaged: no page starts" + at);
            return std::nullopt;
        }
        const std::uint8_t* page = bytes.data() + offset;
        const std::size_t segments = page[26];
        if (bytes.size() - offset < OggPageHeaderBytes + segments) {
            Refuse(name, "is cut short in the page" + at);
            return std::nullopt;
        }
        std::size_t bodyBytes = 0;
        // The segment table holds one length byte per segment, and their sum is the body: segments
        // of 255 and 45 make 300 bytes, and the page is 27 + 2 + 300 = 329. The table's own
        // presence was checked just above, so this loop stays within the data.
        for (std::size_t i = 0; i < segments; ++i) bodyBytes += page[OggPageHeaderBytes + i];
        const std::size_t pageBytes = OggPageHeaderBytes + segments + bodyBytes;
        if (bytes.size() - offset < pageBytes) {
            Refuse(name, "is cut short in the page" + at);
            return std::nullopt;
        }
        if (OggCrc(bytes.subspan(offset, pageBytes)) != ReadU32(page + 22)) {
            Refuse(name, "is damaged: the page" + at + " fails its checksum");
            return std::nullopt;
        }
        const std::uint8_t* body = page + OggPageHeaderBytes + segments;
        // The first page has to open a stream (flag 0x02) and carry the Vorbis identification
        // header, packet type 1 followed by the name. Its serial number marks the stream whose
        // length is measured; pages of other streams are still checksummed but do not affect it.
        if (!format) {
            if (!(page[5] & 0x02) || bodyBytes < VorbisIdentificationBytes || body[0] != 1 ||
                std::memcmp(body + 1, "vorbis", 6) != 0) {
                Refuse(name, "is an Ogg file without a Vorbis stream");
                return std::nullopt;
            }
            serial = ReadU32(page + 14);
            const std::uint32_t channels = body[11], rate = ReadU32(body + 12);
            if (channels < 1 || channels > MaxChannels || rate < 1 || rate > MaxFrequency) {
                Refuse(name, "has an impossible Vorbis format (" + std::to_string(channels) + " channels, " +
                                 std::to_string(rate) + " Hz)");
                return std::nullopt;
            }
            format = Measured{AudioFileFormat::OggVorbis, static_cast<int>(channels), static_cast<int>(rate), 0};
        } else if (ReadU32(page + 14) == serial) {
            // -1 marks a page on which no packet ends.
            if (const std::int64_t granule = ReadI64(page + 6); granule >= 0) lastGranule = granule;
        }
        offset += pageBytes;
    }
    if (!format) {
        Refuse(name, "is empty");
        return std::nullopt;
    }
    // A granule position counts samples from the stream's start, so the last one seen is the
    // length per channel. If no later page supplied one, -1 becomes a length of 0.
    format->frames = std::max<std::int64_t>(lastGranule, 0);
    return format;
}
}  // namespace

// Divides in double, since a float cannot hold large frame counts exactly; 66150 frames at 44100
// Hz give 1.5. Without a frequency the answer is 0 instead of a division by zero.
float AudioClip::GetLength() const
{
    return m_frequency > 0 ? static_cast<float>(static_cast<double>(m_frames) / m_frequency) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path)
{
    auto bytes = Files::ReadAllBytes(path);
    if (!bytes) return nullptr;   // Files logged why
    return FromBytes(std::filesystem::path(path).stem().string(), std::move(*bytes));
}

// The parsers only look at the bytes through a span and return plain numbers, so the vector can be
// moved into the clip afterwards without a copy.
std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<std::uint8_t> bytes)
{
    std::optional<Measured> measured;
    if (StartsWith(bytes, 0, "RIFF", 4) && StartsWith(bytes, 8, "WAVE", 4)) {
        measured = MeasureWav(name, bytes);
    } else if (StartsWith(bytes, 0, "OggS", 4)) {
        measured = MeasureOgg(name, bytes);
    } else {
        Refuse(name, "is neither WAV nor Ogg Vorbis (" + std::to_string(bytes.size()) + " bytes)");
        return nullptr;
    }
    if (!measured) return nullptr;
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_format = measured->format;
    clip->m_channels = measured->channels;
    clip->m_frequency = measured->frequency;
    clip->m_frames = measured->frames;
    clip->m_bytes = std::move(bytes);
    return clip;
}

// Samples must fill whole frames: 5 samples in 2 channels are refused, while none at all makes a
// clip of length 0. Going through a WAV image lets a backend treat the result like a loaded file.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::span<const float> samples, int channels,
                                             int frequency)
{
    if (channels < 1 || channels > MaxChannels || frequency < 1 || frequency > MaxFrequency ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        Refuse(name, "cannot be made from " + std::to_string(samples.size()) + " samples in " +
                         std::to_string(channels) + " channels at " + std::to_string(frequency) + " Hz");
        return nullptr;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> wav(WavHeaderBytes + dataBytes);
    std::uint8_t* h = wav.data();
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the data.
    PutU32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);   // PCM
    PutU16(h + 22, static_cast<std::uint32_t>(channels));
    PutU32(h + 24, static_cast<std::uint32_t>(frequency));
    PutU32(h + 28, static_cast<std::uint32_t>(frequency * channels * 2));
    PutU16(h + 32, static_cast<std::uint32_t>(channels * 2));
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, dataBytes);
    std::uint8_t* out = h + WavHeaderBytes;
    for (const float sample : samples) {
        // A NaN would pass through the clamp and has no meaningful rounding, so it becomes
        // silence.
        const float clamped = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
        // 1.0 becomes 32767 and -1.0 becomes -32767; 0.5 gives 16383.5, rounded away from zero to
        // 16384. The step through int16_t keeps the two's complement bits of negative values.
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))));
        out += 2;
    }
    return FromBytes(std::move(name), std::move(wav));
}
