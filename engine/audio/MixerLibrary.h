#pragma once
#include <SDL_mixer.h>

// The functions of SDL_mixer the sound device uses, from the library opened
// when the device first opens. The game does not link it: it brings the
// decoders and synthesisers of every format it knows (FluidSynth, JACK,
// modplug, FLAC, Opus...), which a start-up that plays nothing yet need not
// load. Its errors are SDL's (Mix_GetError is SDL_GetError).
struct MixerLibrary {
    // Opened once; null when it cannot be, which is logged once.
    static const MixerLibrary* Get();
    // Starts loading the library on a thread of its own, for a run that will
    // open the sound device soon: Get then finds it loaded (or waits for it).
    static void LoadAhead();

    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) reserveChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
};
