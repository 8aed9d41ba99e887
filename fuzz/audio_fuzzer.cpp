// Sound files (WAV, Ogg Vorbis) as clips are made from them, then decoded by
// the sound device's backend as the first play would (on SDL's dummy driver).
#include "fuzz/FuzzSupport.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioBackend.h"

#include <cstdlib>
#include <memory>

namespace {
MixerAudioBackend* Backend()
{
    static std::unique_ptr<MixerAudioBackend> backend = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string whyNot;
        return MixerAudioBackend::Open(1, whyNot);
    }();
    return backend.get();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::ResetFolders();
    const std::shared_ptr<AudioClip> clip = AudioClip::FromBytes("fuzz", Fuzz::Bytes(data, data + size));
    if (!clip) return 0;
    Fuzz::Require(clip->GetChannels() > 0 && clip->GetFrequency() > 0, "a clip was made without channels or a rate");
    clip->GetLength();
    if (MixerAudioBackend* backend = Backend()) backend->Preload(*clip);
    return 0;
}
