/*
 * Keeps the books of a sound device without making sound: a voice is an index into m_voices,
 * holding its clips and their start times. Requests change the voice first and then append a
 * snapshot of it to m_records. Nothing ticks; whether a clip has run out is worked out from the
 * clock when asked.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace {
// A clip that does not loop runs until its start plus its length: 2 s long and started at 10 s, it
// counts at 11.9 s and no longer at 12 s.
bool StillRunning(const std::shared_ptr<AudioClip>& clip, double startedAt, bool loop)
{
    return clip && (loop || Time::UnscaledSinceStart() < startedAt + clip->GetLength());
}
}  // namespace

SilentAudioBackend::VoiceState* SilentAudioBackend::Find(Voice voice)
{
    if (voice < 0 || voice >= static_cast<Voice>(m_voices.size()) || !m_voices[voice].open) return nullptr;
    return &m_voices[voice];
}

void SilentAudioBackend::Record(const VoiceState& voice, AudioAction action, std::string clip, float volume)
{
    // The default of -1 stands for the voice's own volume; a one-shot's scale of 0 is not
    // negative, so it is recorded as 0.
    m_records.push_back({Time::UnscaledSinceStart(), voice.owner, action, std::move(clip), voice.loop,
                         volume >= 0.0f ? volume : voice.volume, voice.mute});
}

AudioBackend::Voice SilentAudioBackend::OpenVoice(const std::string& owner)
{
    VoiceState state;
    state.open = true;
    state.owner = owner;
    // The lowest closed slot is used again, so a number given to CloseVoice may later belong to
    // another owner.
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        if (!m_voices[i].open) {
            m_voices[i] = std::move(state);
            return static_cast<Voice>(i);
        }
    }
    m_voices.push_back(std::move(state));
    return static_cast<Voice>(m_voices.size() - 1);
}

void SilentAudioBackend::CloseVoice(Voice voice)
{
    if (VoiceState* state = Find(voice)) *state = VoiceState{};
}

void SilentAudioBackend::Play(Voice voice, const std::shared_ptr<AudioClip>& clip, bool loop)
{
    VoiceState* state = Find(voice);
    if (!state || !clip) return;
    state->clip = clip;
    state->loop = loop;
    state->startedAt = Time::UnscaledSinceStart();
    Record(*state, AudioAction::Play, clip->GetName());
}

void SilentAudioBackend::Stop(Voice voice)
{
    VoiceState* state = Find(voice);
    if (!state) return;
    // A clip that ran out is still held here, so stopping it later is recorded; a second Stop in a
    // row is not.
    const bool wasPlaying = state->clip || !state->oneShots.empty();
    state->clip.reset();
    state->oneShots.clear();
    if (wasPlaying) Record(*state, AudioAction::Stop);
}

void SilentAudioBackend::PlayOneShot(Voice voice, const std::shared_ptr<AudioClip>& clip, float volumeScale)
{
    VoiceState* state = Find(voice);
    if (!state || !clip) return;
    // Finished one-shots are dropped here, which keeps the list from growing on a voice that is
    // not stopped.
    std::erase_if(state->oneShots, [](const OneShot& s) { return !StillRunning(s.clip, s.startedAt, false); });
    state->oneShots.push_back({clip, Time::UnscaledSinceStart(), volumeScale});
    Record(*state, AudioAction::OneShot, clip->GetName(), volumeScale);
}

void SilentAudioBackend::SetVolume(Voice voice, float volume, bool mute)
{
    VoiceState* state = Find(voice);
    if (!state || (state->volume == volume && state->mute == mute)) return;
    state->volume = volume;
    state->mute = mute;
    Record(*state, AudioAction::Volume);
}

std::vector<AudioRecord> SilentAudioBackend::RecordsOf(AudioAction action) const
{
    std::vector<AudioRecord> found;
    std::copy_if(m_records.begin(), m_records.end(), std::back_inserter(found),
                 [action](const AudioRecord& r) { return r.action == action; });
    return found;
}

std::vector<std::string> SilentAudioBackend::AudibleClips() const
{
    std::vector<std::string> mains, shots;
    for (const VoiceState& voice : m_voices) {
        if (!voice.open || voice.mute || voice.volume <= 0.0f) continue;
        if (StillRunning(voice.clip, voice.startedAt, voice.loop)) mains.push_back(voice.clip->GetName());
        for (const OneShot& shot : voice.oneShots)
            if (shot.volumeScale > 0.0f && StillRunning(shot.clip, shot.startedAt, false)) shots.push_back(shot.clip->GetName());
    }
    mains.insert(mains.end(), shots.begin(), shots.end());
    return mains;
}
