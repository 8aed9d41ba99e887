#pragma once
#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

#include <memory>

class AudioClip;

// Plays a main clip (from its start, looping or not) and one-shots over it,
// at a volume, possibly muted. A muted source goes on playing unheard, so its
// time still runs. Time follows unscaled frame time, as the device does; a
// source whose object is deactivated or destroyed stops.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& GetClip() const { return m_clip; }
    // A different clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float GetVolume() const { return m_volume; }
    void SetVolume(float volume);   // clamped to [0, 1]
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_mute; }
    void SetMute(bool mute);

    // The clip from its start; nothing (with a warning) on an inactive object.
    void Play();
    // The main clip and every one-shot.
    void Stop();
    // Once, over whatever plays; the source's volume and mute apply to it.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // The main clip is playing (one-shots do not count).
    bool IsPlaying() const { return m_playing; }
    // Seconds into the main clip.
    float GetTime() const { return static_cast<float>(m_time); }

protected:
    void Update() override;
    void OnDisable() override;

private:
    // The backend, with this source's voice open in it: a backend that took
    // over since the last call is brought up to date with what plays.
    AudioBackend* Voice();
    bool CanPlay(const char* what);

    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playing = false;
    bool m_backendLoops = false;   // the loop flag the backend started the main clip with
    double m_time = 0.0;
    AudioBackend::Voice m_voice = -1;
    int m_voiceGeneration = -1;
    bool m_warnedNoClip = false;
};
