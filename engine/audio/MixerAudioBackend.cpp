/*
 * Maps voices onto SDL_mixer channels. A voice is an index into m_voices, and m_channels records,
 * for each mixer channel, which voice and clip last used it. Play and PlayOneShot choose a channel
 * from separate ranges and meet in StartOnChannel, which decodes, records, sets the level and
 * starts. Stop and SetVolume find a voice's sounds by scanning those records.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr int DeviceFrequency = 44100;
constexpr int DeviceChannels = 2;
constexpr int DeviceBufferFrames = 1024;
// Channels 0 to 3 carry main clips and 4 upwards carry one-shots, so at the start 20 are open to
// effects.
constexpr int MainChannels = 4;        // reserved: effects never take them
constexpr int StartChannels = 24;
constexpr int MostChannels = 64;
constexpr int GrowChannels = 8;

// A backend exists only once Open has found the library.
const MixerLibrary& Mixer() { return *MixerLibrary::Get(); }
}  // namespace

// The owner must not be 0, the value in a clip's untouched cache, or Chunk would take a new clip
// for one that failed to decode. It must also differ from earlier backends' numbers. Each failure
// undoes the steps before it.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(int owner, std::string& whyNot)
{
    const MixerLibrary* mixer = MixerLibrary::Get();
    if (!mixer) {
        whyNot = "SDL_mixer could not be loaded";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    if (mixer->openAudio(DeviceFrequency, MIX_DEFAULT_FORMAT, DeviceChannels, DeviceBufferFrames) != 0) {
        whyNot = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if ((mixer->init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("audio: Ogg Vorbis decoding is not available (") + Mix_GetError() +
                     "); Ogg clips play silently");
    const char* driver = SDL_GetCurrentAudioDriver();
    auto backend = std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(owner, driver ? driver : "sdl"));
    // The mixer's channel count and the size of m_channels must stay equal, since one number
    // indexes both.
    mixer->allocateChannels(StartChannels);
    mixer->reserveChannels(MainChannels);
    backend->m_channels.resize(StartChannels);
    return backend;
}

MixerAudioBackend::MixerAudioBackend(int owner, std::string driver) : m_owner(owner), m_driver(std::move(driver)) {}

MixerAudioBackend::~MixerAudioBackend()
{
    // Playback halts before the records go, because they may hold the last reference to a clip
    // whose samples are being mixed. The rest undoes Open in reverse.
    Mixer().haltChannel(-1);
    m_channels.clear();
    Mixer().closeAudio();
    Mixer().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Gives null for a number out of range or a closed voice. The pointer leads into m_voices, so it
// does not outlast an OpenVoice that makes the vector grow.
MixerAudioBackend::VoiceState* MixerAudioBackend::Find(Voice voice)
{
    if (voice < 0 || voice >= static_cast<Voice>(m_voices.size()) || !m_voices[voice].open) return nullptr;
    return &m_voices[voice];
}

void* MixerAudioBackend::Chunk(const AudioClip& clip)
{
    AudioClip::DecodedCache& cache = clip.Decoded();
    if (cache.owner == m_owner) return cache.data.get();   // null: it failed before, and was logged then
    const auto bytes = clip.EncodedBytes();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 has the mixer close the stream, on failure too. The result is fully decoded, so it
    // does not refer back to the clip's bytes.
    Mix_Chunk* chunk = stream ? Mixer().loadWav(stream, 1) : nullptr;
    // Set on failure as well, so a clip that cannot be decoded is tried once per backend and not
    // at every play.
    cache.owner = m_owner;
    if (!chunk) {
        Log::Error("audio: \"" + clip.GetName() + "\" could not be decoded (" + Mix_GetError() + "); it plays silently");
        cache.data.reset();
        return nullptr;
    }
    cache.data = std::shared_ptr<void>(chunk, [](void* c) { Mixer().freeChunk(static_cast<Mix_Chunk*>(c)); });
    return chunk;
}

bool MixerAudioBackend::Preload(const AudioClip& clip) { return Chunk(clip) != nullptr; }

AudioBackend::Voice MixerAudioBackend::OpenVoice(const std::string& owner)
{
    VoiceState state;
    state.open = true;
    state.owner = owner;
    // The first closed slot is used again: with 0 and 2 open, the new voice is 1. Slots are not
    // removed, so the numbers of open voices stay valid.
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        if (!m_voices[i].open) {
            m_voices[i] = std::move(state);
            return static_cast<Voice>(i);
        }
    }
    m_voices.push_back(std::move(state));
    return static_cast<Voice>(m_voices.size() - 1);
}

void MixerAudioBackend::CloseVoice(Voice voice)
{
    if (!Find(voice)) return;
    // Must come before the slot is cleared: channels still recorded under this number would pass
    // to the next voice that gets it.
    Stop(voice);
    m_voices[voice] = VoiceState{};
}

// Searches from first up to but not including end. The mixer is asked because a record in
// m_channels stays after its sound has run out.
int MixerAudioBackend::FreeChannel(int first, int end) const
{
    for (int channel = first; channel < end; ++channel)
        if (!Mixer().playing(channel)) return channel;
    return -1;
}

int MixerAudioBackend::FreeEffectChannel()
{
    if (const int channel = FreeChannel(MainChannels, static_cast<int>(m_channels.size())); channel >= 0) return channel;
    if (static_cast<int>(m_channels.size()) >= MostChannels) return -1;
    const int before = static_cast<int>(m_channels.size());
    const int grown = std::min(MostChannels, before + GrowChannels);
    Mixer().allocateChannels(grown);
    m_channels.resize(grown);
    // The old size is the first new channel: with 24 busy the set grows to 32 and 24 is returned.
    // At 64 there is no more growth and the caller gets -1.
    return before;
}

bool MixerAudioBackend::StartOnChannel(int channel, Voice voice, const std::shared_ptr<AudioClip>& clip, int loops,
                                       float volumeScale)
{
    if (channel < 0) {
        if (!m_warnedFull)
            Log::Warning("audio: every channel is busy; \"" + clip->GetName() + "\" and later sounds like it are dropped");
        m_warnedFull = true;
        return false;
    }
    // Decoding comes before the channel is claimed, so a failure leaves its record alone.
    auto* chunk = static_cast<Mix_Chunk*>(Chunk(*clip));
    if (!chunk) return false;
    // The level is set before the sound starts, so its first buffer is already right.
    m_channels[channel] = ChannelUse{voice, volumeScale, clip};
    ApplyVolume(channel);
    if (Mixer().playChannel(channel, chunk, loops) < 0) {
        Log::Error("audio: \"" + clip->GetName() + "\" did not start (" + Mix_GetError() + "); it is not heard");
        m_channels[channel] = ChannelUse{};
        return false;
    }
    return true;
}

void MixerAudioBackend::ApplyVolume(int channel)
{
    const ChannelUse& use = m_channels[channel];
    const VoiceState* voice = Find(use.voice);
    const float level = voice && !voice->mute ? voice->volume * use.volumeScale : 0.0f;
    // With MIX_MAX_VOLUME at 128, a voice at 0.5 and a one-shot scaled by 0.5 give 0.25, so 32.
    Mixer().volume(channel, static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::Play(Voice voice, const std::shared_ptr<AudioClip>& clip, bool loop)
{
    VoiceState* state = Find(voice);
    if (!state || !clip) return;
    // A main channel that ran out may have gone to another voice since: halt it only while it is ours.
    if (state->mainChannel >= 0 && m_channels[state->mainChannel].voice == voice) {
        Mixer().haltChannel(state->mainChannel);
        m_channels[state->mainChannel] = ChannelUse{};
    }
    state->mainChannel = -1;
    // Searched after the halt, so a voice restarting its clip can take its own channel back even
    // when the other three are busy.
    const int channel = FreeChannel(0, MainChannels);
    if (StartOnChannel(channel, voice, clip, loop ? -1 : 0, 1.0f)) state->mainChannel = channel;
}

void MixerAudioBackend::Stop(Voice voice)
{
    VoiceState* state = Find(voice);
    if (!state) return;
    // One-shots are not listed in the voice, so all channels are looked through. Clearing a record
    // also releases its clip.
    for (int channel = 0; channel < static_cast<int>(m_channels.size()); ++channel) {
        if (m_channels[channel].voice != voice) continue;
        Mixer().haltChannel(channel);
        m_channels[channel] = ChannelUse{};
    }
    state->mainChannel = -1;
}

void MixerAudioBackend::PlayOneShot(Voice voice, const std::shared_ptr<AudioClip>& clip, float volumeScale)
{
    if (!Find(voice) || !clip) return;
    StartOnChannel(FreeEffectChannel(), voice, clip, 0, volumeScale);
}

void MixerAudioBackend::SetVolume(Voice voice, float volume, bool mute)
{
    VoiceState* state = Find(voice);
    if (!state) return;
    state->volume = volume;
    state->mute = mute;
    // Channels that have run out are skipped; later sounds take the stored level in
    // StartOnChannel.
    for (int channel = 0; channel < static_cast<int>(m_channels.size()); ++channel)
        if (m_channels[channel].voice == voice && Mixer().playing(channel)) ApplyVolume(channel);
}
