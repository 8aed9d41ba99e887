#pragma once
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

enum class AudioAction { Play, Stop, OneShot, Volume };

// One thing a source asked of the backend, at an unscaled time since start.
struct AudioRecord {
    double atSeconds = 0.0;
    std::string source;   // the name of the source's object
    AudioAction action = AudioAction::Play;
    std::string clip;     // Play and OneShot
    bool loop = false;    // Play
    float volume = 1.0f;  // the voice's volume after the action (a one-shot's own scale for OneShot)
    bool mute = false;
};

// The backend when no sound device opens (servers, CI) and in tests: nothing
// is heard, but every request is recorded and what would be heard can be
// asked, so tests read which clips play, how loud, and whether they loop.
class SilentAudioBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "silent"; }
    Voice OpenVoice(const std::string& owner) override;
    void CloseVoice(Voice voice) override;
    void Play(Voice voice, const std::shared_ptr<AudioClip>& clip, bool loop) override;
    void Stop(Voice voice) override;
    void PlayOneShot(Voice voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) override;
    void SetVolume(Voice voice, float volume, bool mute) override;

    const std::vector<AudioRecord>& Records() const { return m_records; }
    std::vector<AudioRecord> RecordsOf(AudioAction action) const;
    void ClearRecords() { m_records.clear(); }

    // Clips that would be heard now (not muted, volume above 0, not run out),
    // main clips first, each as often as it plays.
    std::vector<std::string> AudibleClips() const;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double startedAt = 0.0;
        float volumeScale = 1.0f;
    };
    struct VoiceState {
        bool open = false;
        std::string owner;
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        double startedAt = 0.0;
        float volume = 1.0f;
        bool mute = false;
        std::vector<OneShot> oneShots;
    };
    VoiceState* Find(Voice voice);
    void Record(const VoiceState& voice, AudioAction action, std::string clip = {}, float volume = -1.0f);

    std::vector<VoiceState> m_voices;
    std::vector<AudioRecord> m_records;
};
