/*
 * Runs track changes on one audio source as request, fade, start. A request is stored in
 * pendingTrack, ProcessFadeOutTrack lowers the volume, then takes the request and lets PlayTrack
 * start it. PlayTrack refuses while a request is pending, so the fade must clear it first. The
 * first-time flag and the last game track are static and outlive any one object.
 */
#include "src/services/BackgroundMusic.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/AppData.h"
#include "src/core/PrefsStore.h"

namespace {
constexpr float FadeStep = 0.1f;          // volume per step, and seconds per step
constexpr float FadeStepSeconds = 0.1f;

bool SoundsEnabled() { return !PrefsStore::Exists(AppData::SoundsKey) || AppData::GetSoundsEnabled(); }
}  // namespace

BackgroundMusic* BackgroundMusic::musicMgr() { return s_musicMgr.Get(); }

void BackgroundMusic::SetAudioTracks(std::vector<std::shared_ptr<AudioClip>> tracks) { m_audioTracks = std::move(tracks); }

void BackgroundMusic::ResetStatics()
{
    musicPlayFirstTime = true;
    // TRACK3 counts as the last one played, so the first game request picks TRACK2.
    randomMusicTrack = MusicTrackId::TRACK3;
}

void BackgroundMusic::Awake()
{
    if (s_musicMgr.IsAlive() && s_musicMgr.Get() != this) {
        Object::Destroy(&GetGameObject());
        return;
    }
    // Written only when missing, so a stored "off" survives. A duplicate has already returned by
    // here.
    if (!PrefsStore::Exists(AppData::SoundsKey)) AppData::SetSoundsEnabled(true);
    s_musicMgr = this;
    GameObject::DontDestroyOnLoad(&GetGameObject());
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
        Log::Warning("sound: \"" + GetName() + "\" has no audio source for the music; one is added");
        source = GetGameObject().AddComponent<AudioSource>();
    }
    m_audioTrackSrc = source;
    isMuted = !SoundsEnabled();
    source->SetMute(isMuted);
}

void BackgroundMusic::OnEnable()
{
    // A change asked for while the object was inactive could not fade then.
    if (s_musicMgr.Get() == this && pendingTrack != MusicTrackId::NONE) FadeOutTrack();
}

void BackgroundMusic::Start()
{
    // A muted start leaves nothing pending; RefreshSettings starts the menu track once sound is
    // on.
    if (s_musicMgr.Get() != this || isMuted) return;   // a duplicate is on its way out
    pendingTrack = MusicTrackId::TRACK1;
    pendingTrackLoop = true;
    FadeOutTrack();
}

void BackgroundMusic::PlayMainBackground()
{
    BackgroundMusic* music = musicMgr();
    if (!music) return;
    if (musicPlayFirstTime) {
        music->PlayTrack(MusicTrackId::TRACK1, true);
        // Cleared even if PlayTrack refused, as it does while the fade from Start still has TRACK1
        // pending. That fade then brings in the menu track itself.
        musicPlayFirstTime = false;
        return;
    }
    music->StartDelayTrack(MusicTrackId::TRACK1, true);
}

void BackgroundMusic::PlayInGameBackground()
{
    BackgroundMusic* music = musicMgr();
    if (!music) return;
    // The turn advances with each call, even if a later request replaces this track before it is
    // heard.
    randomMusicTrack = randomMusicTrack == MusicTrackId::TRACK2 ? MusicTrackId::TRACK3 : MusicTrackId::TRACK2;
    music->StartDelayTrack(randomMusicTrack, true);
}

void BackgroundMusic::RefreshSettings()
{
    isMuted = !SoundsEnabled();
    if (AudioSource* source = m_audioTrackSrc.Get()) source->SetMute(isMuted);
    if (isMuted) return;
    // Forgetting the current track lets PlayTrack accept TRACK1 again if it was already playing.
    // The source must be unmuted before this, since PlayTrack refuses a muted one.
    currentTrack = MusicTrackId::NONE;
    if (BackgroundMusic* music = musicMgr()) music->PlayTrack(MusicTrackId::TRACK1, true);
}

void BackgroundMusic::PlayTrack(MusicTrackId trackID, bool loop)
{
    AudioSource* source = m_audioTrackSrc.Get();
    if (!source || source->GetMute() || trackID == currentTrack || pendingTrack != MusicTrackId::NONE) return;
    const int index = static_cast<int>(trackID);
    // The enum value is the index, so TRACK3 needs three clips. A null entry is refused like a
    // missing one, before the source is touched.
    if (index < 0 || index >= static_cast<int>(m_audioTracks.size()) || !m_audioTracks[index]) {
        Log::Error("sound: no music clip for track " + std::to_string(index) + "; the music stays as it is");
        return;
    }
    source->SetVolume(1.0f);
    source->SetLoop(loop);
    source->SetClip(m_audioTracks[index]);
    source->Play();
    currentTrack = trackID;
}

void BackgroundMusic::StartDelayTrack(MusicTrackId id, bool bLoop)
{
    // The request is stored first, because a running fade, or OnEnable on an inactive object,
    // picks it up from there.
    PreparePendingTrack(id, bLoop);
    FadeOutTrack();
}

void BackgroundMusic::PreparePendingTrack(MusicTrackId id, bool bLoop)
{
    pendingTrack = id;
    pendingTrackLoop = bLoop;
}

void BackgroundMusic::StopTrack()
{
    if (AudioSource* source = m_audioTrackSrc.Get(); source && source->IsPlaying()) source->Stop();
    // A pending request and a running fade are left alone, so a fade can still start its track
    // after this.
    currentTrack = MusicTrackId::NONE;
}

void BackgroundMusic::FadeOutTrack()
{
    // The running fade reads the pending track when it ends, so it takes the new one along.
    if (m_fade.IsRunning()) return;
    if (!GetGameObject().IsActiveInHierarchy()) return;   // OnEnable fades once the object is back
    m_fade = StartRoutine(ProcessFadeOutTrack());
}

Routine BackgroundMusic::ProcessFadeOutTrack()
{
    // A muted source only delays the fade by one frame. The source is fetched again after each
    // wait, as it may be gone by then.
    if (AudioSource* source = m_audioTrackSrc.Get(); source && source->GetMute()) co_await WaitFrame();
    // Single precision on purpose: 1.0, 0.9, ... 0.1 (0.0999999) is ten steps, one second.
    float t = 1.0f;
    while (t > 0.0f) {
        if (AudioSource* source = m_audioTrackSrc.Get()) source->SetVolume(t);
        t -= FadeStep;
        co_await WaitSeconds(FadeStepSeconds);
    }
    // Ten subtractions leave t slightly below 0, so the final volume is set to exactly 0.
    t = 0.0f;
    AudioSource* source = m_audioTrackSrc.Get();
    if (source) source->SetVolume(t);
    // With no request the fade ends in silence: the track is not stopped and currentTrack stays.
    if (pendingTrack == MusicTrackId::NONE) co_return;
    const MusicTrackId track = pendingTrack;
    const bool loop = pendingTrackLoop;
    // Cleared before PlayTrack, which would otherwise refuse. If the source is muted, PlayTrack
    // refuses anyway and the request is dropped.
    pendingTrack = MusicTrackId::NONE;
    if (source && !source->GetMute() && track == currentTrack) {
        // Back to the track that was playing: it goes on where it is, at full volume.
        source->SetVolume(1.0f);
        source->SetLoop(loop);
    } else {
        PlayTrack(track, loop);
    }
    pendingTrackLoop = false;
}
