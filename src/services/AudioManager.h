#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AudioClip;
class AudioSource;

// The game's sound effects: button clicks, the bomb and lasso fills, a
// finished colour, a finished picture and a painted cell, each played once
// over whatever plays, on the audio source of the same object. Follows the
// stored setting "sounds": while it is off no effect plays. One instance
// lives across scene loads; a later one destroys its own object.
class AudioManager : public Component {
public:
    // The packaged sounds, handed over when the object is built.
    struct Clips {
        std::shared_ptr<AudioClip> click;
        std::shared_ptr<AudioClip> bomb;
        std::shared_ptr<AudioClip> wand;
        std::shared_ptr<AudioClip> complete;
        std::shared_ptr<AudioClip> victory;
        std::shared_ptr<AudioClip> color;
    };
    void SetClips(const Clips& clips);

    // The live instance, or nullptr when there is none.
    static AudioManager* Instance();

    // Reads "sounds" again and mutes or unmutes the effect source.
    void RefreshSettings();

    void PlayClick();
    void PlayBomb();
    void PlayWand();
    void PlayCompleteColor();
    void PlayVictory();
    void PlayColor();
    // Any clip once, whether or not sounds are off (a muted source still keeps it silent).
    void PlayClip(std::shared_ptr<AudioClip> clip);

    bool IsMuted() const { return isMuted; }

protected:
    void Awake() override;

private:
    void PlayEffect(const std::shared_ptr<AudioClip>& clip);

    std::shared_ptr<AudioClip> m_clickClip;
    std::shared_ptr<AudioClip> m_bombClip;
    std::shared_ptr<AudioClip> m_wandClip;
    std::shared_ptr<AudioClip> m_completeClip;
    std::shared_ptr<AudioClip> m_victoryClip;
    std::shared_ptr<AudioClip> m_colorClip;

    Handle<AudioSource> m_audioTrackSrc;
    bool isMuted = false;
    static inline Handle<AudioManager> s_instance;
};
