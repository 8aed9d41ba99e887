#pragma once
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

// The sound device through SDL_mixer: a few reserved channels for sources'
// main clips (the music loop), the rest for one-shot effects, grown when a
// burst of effects fills them. Clips are decoded once, on first play, in the
// device's format.
class MixerAudioBackend final : public AudioBackend {
public:
    // Empty when no device opens; `whyNot` says why.
    static std::unique_ptr<MixerAudioBackend> Open(int owner, std::string& whyNot);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    std::string_view Name() const override { return m_driver; }
    Voice OpenVoice(const std::string& owner) override;
    void CloseVoice(Voice voice) override;
    void Play(Voice voice, const std::shared_ptr<AudioClip>& clip, bool loop) override;
    void Stop(Voice voice) override;
    void PlayOneShot(Voice voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) override;
    void SetVolume(Voice voice, float volume, bool mute) override;

    // Decodes the clip now (it would be on first play); false when it cannot be.
    bool Preload(const AudioClip& clip);

private:
    MixerAudioBackend(int owner, std::string driver);
    struct VoiceState {
        bool open = false;
        std::string owner;
        int mainChannel = -1;
        float volume = 1.0f;
        bool mute = false;
    };
    struct ChannelUse {
        Voice voice = -1;
        float volumeScale = 1.0f;
        std::shared_ptr<AudioClip> clip;   // keeps the decoded sound alive while it plays
    };
    VoiceState* Find(Voice voice);
    void* Chunk(const AudioClip& clip);
    int FreeChannel(int first, int end) const;
    int FreeEffectChannel();   // grows the channel set when every effect channel is busy
    bool StartOnChannel(int channel, Voice voice, const std::shared_ptr<AudioClip>& clip, int loops, float volumeScale);
    void ApplyVolume(int channel);

    int m_owner = 0;
    std::string m_driver;
    std::vector<VoiceState> m_voices;
    std::vector<ChannelUse> m_channels;
    bool m_warnedFull = false;
};
