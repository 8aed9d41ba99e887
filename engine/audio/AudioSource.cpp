/*
 * Keeps the playing state of one source and passes it on to whichever backend is in use. Voice()
 * is the way to the backend for everything but destruction: it opens a voice when there is none or
 * when the generation has changed. Whether the main clip has ended is decided by the source's own
 * clock in Update, not by asking the backend.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

// A voice number means something only in the generation that gave it; closing an old one could hit
// another source's voice. Current() is used so that destroying a source opens no device.
AudioSource::~AudioSource()
{
    if (m_voice < 0 || m_voiceGeneration != Audio::Generation()) return;
    if (AudioBackend* backend = Audio::Current()) backend->CloseVoice(m_voice);
}

// A new voice gets the volume before the clip, so it does not start at the wrong level. The clip
// begins again from its start, and earlier one-shots are not brought back.
AudioBackend* AudioSource::Voice()
{
    AudioBackend& backend = Audio::Backend();
    if (m_voice >= 0 && m_voiceGeneration == Audio::Generation()) return &backend;
    m_voice = backend.OpenVoice(GetName());
    m_voiceGeneration = Audio::Generation();
    backend.SetVolume(m_voice, m_volume, m_mute);
    if (m_playing && m_clip) {
        backend.Play(m_voice, m_clip, m_loop);
        m_backendLoops = m_loop;
    }
    return &backend;
}

bool AudioSource::CanPlay(const char* what)
{
    if (IsActiveAndEnabled()) return true;
    Log::Warning(std::string("audio: \"") + GetName() + "\" cannot " + what + " while it is inactive; nothing plays");
    return false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    if (clip == m_clip) return;
    if (m_playing) Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume)
{
    // NaN counts as 0; kept as it is, it would never compare equal to the stored volume.
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (clamped == m_volume) return;
    m_volume = clamped;
    Voice()->SetVolume(m_voice, m_volume, m_mute);
}

// The backend is not told. Update acts on the flag when the current pass ends.
void AudioSource::SetLoop(bool loop) { m_loop = loop; }

void AudioSource::SetMute(bool mute)
{
    if (mute == m_mute) return;
    m_mute = mute;
    Voice()->SetVolume(m_voice, m_volume, m_mute);
}

void AudioSource::Play()
{
    if (!CanPlay("play")) return;
    if (!m_clip) {
        if (!m_warnedNoClip) Log::Warning("audio: \"" + GetName() + "\" was asked to play without a clip; nothing plays");
        m_warnedNoClip = true;
        return;
    }
    AudioBackend* backend = Voice();   // before the flag: a fresh voice must not replay the old state
    m_playing = true;
    m_time = 0.0;
    backend->Play(m_voice, m_clip, m_loop);
    m_backendLoops = m_loop;
}

void AudioSource::Stop()
{
    const bool wasPlaying = m_playing;
    // Cleared before Voice() is called, or a newly opened voice would start the clip only to be
    // stopped.
    m_playing = false;
    m_time = 0.0;
    // One-shots may still sound with no main clip: the backend is told either way.
    if (wasPlaying || m_voice >= 0) Voice()->Stop(m_voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale)
{
    if (!CanPlay("play a one-shot")) return;
    if (!clip) {
        if (!m_warnedNoClip) Log::Warning("audio: \"" + GetName() + "\" was asked to play a one-shot without a clip; nothing plays");
        m_warnedNoClip = true;
        return;
    }
    Voice()->PlayOneShot(m_voice, clip, std::clamp(volumeScale, 0.0f, 1.0f));
}

void AudioSource::Update()
{
    if (!m_playing || !m_clip) return;
    const double length = m_clip->GetLength();
    m_time += Time::UnscaledDeltaTime();
    if (m_time < length) return;
    // A clip of no length ends even when looping, as fmod by zero gives NaN.
    if (!m_loop || length <= 0.0) {
        m_playing = false;
        m_time = 0.0;
        Voice()->Stop(m_voice);   // a backend started looping stops with the pass, as the flag now says
        return;
    }
    // Keeps the overshoot: 2.03 s into a 2 s clip becomes 0.03, and a frame spanning several
    // passes works too.
    m_time = std::fmod(m_time, length);
    if (!m_backendLoops) {
        // Looping was switched on after the start: the backend's pass has ended, so start it again.
        Voice()->Play(m_voice, m_clip, true);
        m_backendLoops = true;
    }
}

void AudioSource::OnDisable()
{
    if (m_playing || m_voice >= 0) Stop();
}
