/*
 * Holds the process's one audio backend, either a sound device or silence. It is made on first
 * use, and silence takes over when no device opens, so callers get a working reference either way.
 * Opening, switching to silence and shutting down each raise the generation number.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

#include <memory>
#include <string>

namespace {
std::unique_ptr<AudioBackend> s_backend;
int s_generation = 0;

void Replace(std::unique_ptr<AudioBackend> backend)
{
    s_backend.reset();   // the device closes before another one opens
    s_backend = std::move(backend);
}

bool OpenDeviceOrSilent()
{
    const int generation = ++s_generation;
    // Replace would close the old device too late, since Open runs before it.
    s_backend.reset();
    std::string whyNot;
    if (auto device = MixerAudioBackend::Open(generation, whyNot)) {
        Log::Info("audio: sound device opened (" + std::string(device->Name()) + ")");
        Replace(std::move(device));
        return true;
    }
    Log::Warning("audio: no sound device opened (" + whyNot + "); sounds are silent");
    Replace(std::make_unique<SilentAudioBackend>());
    return false;
}
}  // namespace

AudioBackend& Audio::Backend()
{
    if (!s_backend) OpenDeviceOrSilent();
    return *s_backend;
}

// Null until something has made a backend; unlike Backend(), this opens nothing.
AudioBackend* Audio::Current() { return s_backend.get(); }

bool Audio::OpenDevice() { return OpenDeviceOrSilent(); }

void Audio::LoadDeviceLibraryAhead() { MixerLibrary::LoadAhead(); }

SilentAudioBackend& Audio::UseSilent()
{
    ++s_generation;
    auto silent = std::make_unique<SilentAudioBackend>();
    // Valid only until the backend is next replaced or shut down.
    SilentAudioBackend& used = *silent;
    Replace(std::move(silent));
    return used;
}

SilentAudioBackend* Audio::Silent() { return dynamic_cast<SilentAudioBackend*>(s_backend.get()); }

void Audio::Shutdown()
{
    ++s_generation;
    s_backend.reset();
}

int Audio::Generation() { return s_generation; }
