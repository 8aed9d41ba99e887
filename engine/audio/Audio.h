#pragma once

class AudioBackend;
class SilentAudioBackend;

// The one backend every audio source speaks through. The first use opens the
// sound device (SDL_AUDIODRIVER picks the driver when set); when none opens,
// as on a server or in CI, the silent backend takes over and says so once.
class Audio {
public:
    static AudioBackend& Backend();
    // The backend in use without opening one: nullptr before the first use and after Shutdown.
    static AudioBackend* Current();
    // Closes the current backend and tries the device again; false when the
    // silent backend took over.
    static bool OpenDevice();
    // Starts loading the sound library on a thread of its own, for a run
    // whose device opens a few frames on (the first use then need not wait
    // for the load); the device itself still opens at the first use.
    static void LoadDeviceLibraryAhead();
    // Switches to the silent backend, with an empty record (tests).
    static SilentAudioBackend& UseSilent();
    // The silent backend while it is the one in use, else nullptr.
    static SilentAudioBackend* Silent();
    // Closes the device; the next use opens it again.
    static void Shutdown();
    // Changes whenever the backend is replaced, so sources know to open their voices again.
    static int Generation();
};
