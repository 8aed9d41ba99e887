/*
 * Plays one-shot effects through a single audio source that survives scene loads. The named Play
 * methods go through PlayEffect, which stops at isMuted, and then PlayClip. isMuted is a copy of
 * the stored setting taken in Awake, so RefreshSettings must run after the setting changes.
 */
#include "src/services/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/AppData.h"
#include "src/core/PrefsStore.h"

namespace {
// "sounds" not stored yet counts as on: that is the default the music
// component stores when it wakes first, and the effects must not start muted
// only because they woke before it.
bool SoundsEnabled() { return !PrefsStore::Exists(AppData::SoundsKey) || AppData::GetSoundsEnabled(); }
}  // namespace

AudioManager* AudioManager::Instance() { return s_instance.Get(); }

void AudioManager::SetClips(const Clips& clips)
{
    m_clickClip = clips.click;
    m_bombClip = clips.bomb;
    m_wandClip = clips.wand;
    m_completeClip = clips.complete;
    m_victoryClip = clips.victory;
    m_colorClip = clips.color;
}

void AudioManager::Awake()
{
    // A duplicate leaves before it touches s_instance, so the first instance stays registered. Its
    // own source handle stays empty, and PlayClip on it does nothing.
    if (s_instance.IsAlive() && s_instance.Get() != this) {
        Object::Destroy(&GetGameObject());
        return;
    }
    s_instance = this;
    GameObject::DontDestroyOnLoad(&GetGameObject());
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
        Log::Warning("sound: \"" + GetName() + "\" has no audio source for the effects; one is added");
        source = GetGameObject().AddComponent<AudioSource>();
    }
    m_audioTrackSrc = source;
    isMuted = !SoundsEnabled();
    // The source is muted as well as the flag set, because PlayClip does not look at isMuted.
    source->SetMute(isMuted);
}

void AudioManager::RefreshSettings()
{
    isMuted = !SoundsEnabled();
    if (AudioSource* source = m_audioTrackSrc.Get()) source->SetMute(isMuted);
}

void AudioManager::PlayEffect(const std::shared_ptr<AudioClip>& clip)
{
    if (isMuted) return;
    PlayClip(clip);
}

void AudioManager::PlayClip(std::shared_ptr<AudioClip> clip)
{
    // The handle gives nullptr once the source is gone; the clip is then dropped silently.
    if (AudioSource* source = m_audioTrackSrc.Get()) source->PlayOneShot(std::move(clip));
}

void AudioManager::PlayClick() { PlayEffect(m_clickClip); }
void AudioManager::PlayBomb() { PlayEffect(m_bombClip); }
void AudioManager::PlayWand() { PlayEffect(m_wandClip); }
void AudioManager::PlayCompleteColor() { PlayEffect(m_completeClip); }
void AudioManager::PlayVictory() { PlayEffect(m_victoryClip); }
void AudioManager::PlayColor() { PlayEffect(m_colorClip); }
