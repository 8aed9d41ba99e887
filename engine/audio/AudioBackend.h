#pragma once
#include <memory>
#include <string>
#include <string_view>

class AudioClip;

// Where audio sources' sounds go: the sound device, or nowhere (silent). Each
// source speaks through one voice, which carries its main clip (looping or
// not) and the one-shots it fired over it. Volume and mute of a voice apply
// to all of them, the one-shots already playing too.
class AudioBackend {
public:
    using Voice = int;

    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;

    virtual Voice OpenVoice(const std::string& owner) = 0;
    virtual void CloseVoice(Voice voice) = 0;   // stops whatever it plays

    // The clip from its start, replacing the voice's main clip.
    virtual void Play(Voice voice, const std::shared_ptr<AudioClip>& clip, bool loop) = 0;
    // The main clip and every one-shot of the voice.
    virtual void Stop(Voice voice) = 0;
    // Once, over whatever the voice plays already.
    virtual void PlayOneShot(Voice voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) = 0;
    virtual void SetVolume(Voice voice, float volume, bool mute) = 0;
};
