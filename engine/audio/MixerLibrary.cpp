/*
 * Loads SDL_mixer at run time and gathers its functions in one table of pointers, so the program
 * can start without the library. LoadAhead and Get both go through Library(), so the early load
 * and the later use share one object.
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

#include <memory>
#include <string>

namespace {
constexpr const char* MixerFileName = "libSDL2_mixer-2.0.so.0";

SharedLibrary& Library()
{
    // C++ constructs a local static once even when threads race: a caller arriving during the
    // early load waits for it.
    static SharedLibrary library(MixerFileName);
    return library;
}

std::unique_ptr<MixerLibrary> Open()
{
    SharedLibrary& library = Library();
    auto mixer = std::make_unique<MixerLibrary>();
    library.Find(mixer->init, "Mix_Init");
    library.Find(mixer->quit, "Mix_Quit");
    library.Find(mixer->openAudio, "Mix_OpenAudio");
    library.Find(mixer->closeAudio, "Mix_CloseAudio");
    library.Find(mixer->allocateChannels, "Mix_AllocateChannels");
    library.Find(mixer->reserveChannels, "Mix_ReserveChannels");
    library.Find(mixer->loadWav, "Mix_LoadWAV_RW");
    library.Find(mixer->freeChunk, "Mix_FreeChunk");
    library.Find(mixer->playChannel, "Mix_PlayChannel");
    library.Find(mixer->haltChannel, "Mix_HaltChannel");
    library.Find(mixer->playing, "Mix_Playing");
    library.Find(mixer->volume, "Mix_Volume");
    // Asked once after all the lookups, so the table is handed out complete or not at all.
    if (!library.IsUsable()) {
        Log::Error(std::string("audio: ") + MixerFileName + " could not be loaded (" + library.Problem() + ")");
        return nullptr;
    }
    return mixer;
}
}  // namespace

void MixerLibrary::LoadAhead()
{
    if (!SharedLibrary::OpenAhead([] { Library(); }))
        Log::Warning(std::string("audio: no thread to load ") + MixerFileName + " ahead; it loads when the device opens");
}

// Open runs on the first call only. A null result is kept too, so a missing library is logged once
// and not tried again.
const MixerLibrary* MixerLibrary::Get()
{
    // Kept for the whole run: decoded clips are freed through it up to the end.
    static const MixerLibrary* const mixer = Open().release();
    return mixer;
}
