#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class AudioClip;
class AudioSource;

// One looping music track at a time on the audio source of the same object:
// the menu track in the menus, the two game tracks taking turns in the
// colouring screens. Every change of track first fades the current one out
// over one second. Only one fade runs at a time: a change asked for while it
// runs replaces the track that follows it, and asking for the track already
// playing brings it back to full volume where it is. Follows the stored
// setting "sounds" (muted while it is off). One instance lives across scene
// loads; a later one destroys its own object.
class BackgroundMusic : public Component {
public:
    enum class MusicTrackId : int { NONE = -1, TRACK1 = 0, TRACK2 = 1, TRACK3 = 2 };

    // The packaged tracks, handed over when the object is built, indexed by
    // MusicTrackId: menu, first game track, second game track.
    void SetAudioTracks(std::vector<std::shared_ptr<AudioClip>> tracks);

    // The live instance, or nullptr when there is none.
    static BackgroundMusic* musicMgr();

    // The menu music: at once the first time, later after a fade.
    static void PlayMainBackground();
    // The next game track (TRACK2, TRACK3, TRACK2, ...), after a fade.
    static void PlayInGameBackground();

    // Reads "sounds" again; switching sound on starts the menu track from its beginning.
    void RefreshSettings();
    // Refused while muted, when the track is already the current one, or while a fade waits to start one.
    void PlayTrack(MusicTrackId trackID, bool loop);
    void StartDelayTrack(MusicTrackId id, bool bLoop);
    void PreparePendingTrack(MusicTrackId id, bool bLoop);
    void StopTrack();
    void FadeOutTrack();

    MusicTrackId GetCurrentTrack() const { return currentTrack; }
    MusicTrackId GetPendingTrack() const { return pendingTrack; }
    bool IsMuted() const { return isMuted; }
    bool IsFading() const { return m_fade.IsRunning(); }
    static bool IsFirstMusicRequestPending() { return musicPlayFirstTime; }
    static MusicTrackId LastGameTrack() { return randomMusicTrack; }
    // The values of a fresh run (tests that start the game over in one process).
    static void ResetStatics();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    Routine ProcessFadeOutTrack();

    std::vector<std::shared_ptr<AudioClip>> m_audioTracks;
    Handle<AudioSource> m_audioTrackSrc;
    MusicTrackId currentTrack = MusicTrackId::NONE;
    MusicTrackId pendingTrack = MusicTrackId::NONE;
    bool pendingTrackLoop = false;
    bool isMuted = false;
    RoutineHandle m_fade;

    static inline Handle<BackgroundMusic> s_musicMgr;
    static inline bool musicPlayFirstTime = true;
    static inline MusicTrackId randomMusicTrack = MusicTrackId::TRACK3;
};
