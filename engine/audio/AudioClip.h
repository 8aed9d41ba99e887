#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

enum class AudioFileFormat { Wav, OggVorbis };

// A sound as its file holds it: WAV (PCM or float samples) or Ogg Vorbis. The
// file is checked whole when the clip is made, so a truncated or damaged file
// is refused at load rather than heard as a click; the backend that plays it
// decodes it once, on first use. Clips are shared: hold a shared_ptr.
class AudioClip {
public:
    // The clip is named after the file, without folder and extension. Empty,
    // with the reason logged, when the file cannot be read or is not a sound.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // Sniffs the format from the first bytes.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<std::uint8_t> bytes);
    // A clip from interleaved samples in [-1, 1] (clamped), kept as 16-bit PCM.
    static std::shared_ptr<AudioClip> Create(std::string name, std::span<const float> samples, int channels,
                                             int frequency);

    const std::string& GetName() const { return m_name; }
    float GetLength() const;                              // seconds
    std::int64_t GetSamples() const { return m_frames; }  // per channel
    int GetChannels() const { return m_channels; }
    int GetFrequency() const { return m_frequency; }
    AudioFileFormat GetFormat() const { return m_format; }
    std::span<const std::uint8_t> EncodedBytes() const { return m_bytes; }

    // Where a backend keeps its decoded copy; `owner` tells which backend made
    // it, so a copy made for a closed device is not handed to a new one.
    struct DecodedCache {
        int owner = 0;
        std::shared_ptr<void> data;
    };
    DecodedCache& Decoded() const { return m_decoded; }

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:
    AudioClip() = default;

    std::string m_name;
    AudioFileFormat m_format = AudioFileFormat::Wav;
    int m_channels = 0;
    int m_frequency = 0;
    std::int64_t m_frames = 0;
    std::vector<std::uint8_t> m_bytes;
    mutable DecodedCache m_decoded;   // a cache: playing a clip changes nothing anyone reads
};
