/*
 * Checks how clips are read from WAV and Ogg bytes, how sources play them, and how the audio
 * backend is chosen and replaced. Clips are made from generated sine tones, and Ogg files come
 * from the external sox tool, without which the Ogg checks are left out. The source tests step a
 * headless platform by fixed frames and read the silent backend's records, so play positions
 * follow from plain arithmetic. The log echo and the SDL_AUDIODRIVER variable outlive a single
 * test, so tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "tests/support/TempDir.h"

namespace {
constexpr double Frame = 0.1;   // a tenth of a second per frame keeps the arithmetic plain

// Builds a 440 Hz sine at half amplitude, the same in each channel. The frame count is rounded,
// not cut, so a float product just under a whole number loses no frame: 0.25 s at 44100 Hz gives
// 11025.
std::vector<float> Tone(float seconds, int channels, int frequency)
{
    const auto frames = static_cast<std::size_t>(std::lround(seconds * frequency));
    std::vector<float> samples(frames * channels);
    // Samples are interleaved: in stereo, frame 3 of the second channel lands at 3 * 2 + 1 = 7.
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) samples[i * channels + c] = 0.5f * std::sin(6.2831853f * 440.0f * i / frequency);
    return samples;
}

// Mono at 8000 Hz keeps clips small; 0.35 s is 2800 samples.
std::shared_ptr<AudioClip> ToneClip(const std::string& name, float seconds)
{
    const std::vector<float> samples = Tone(seconds, 1, 8000);
    return AudioClip::Create(name, samples, 1, 8000);
}

void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A real Ogg Vorbis file, encoded by sox (a build tool of the game's sounds).
bool MakeOgg(const std::filesystem::path& path, float seconds)
{
    // The quotes keep a path with spaces in one piece, and dropping the error output keeps a
    // missing sox quiet: the caller just gets false.
    const std::string command = "sox -q -n -r 22050 -c 2 \"" + path.string() + "\" synth " + std::to_string(seconds) +
                                " sine 440 2>/dev/null";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(path);
}

// Hands back two things: the object as the result, for tests that deactivate or destroy it, and
// its AudioSource through the pointer argument.
GameObject* MakeSource(const std::string& name, AudioSource** source)
{
    GameObject* object = GameObject::Create(name);
    *source = object->AddComponent<AudioSource>();
    return object;
}
}  // namespace

// A round trip: samples are encoded by Create, written out, and read back by Load, so the measured
// values must match the ones the samples were made with.
TEST(AudioClip, WavFilesAreMeasuredAndNamedAfterTheFile)
{
    TempDir dir;
    const struct {
        const char* file;
        float seconds;
        int channels;
        int frequency;
    } cases[] = {{"click.wav", 0.25f, 1, 44100}, {"loop.wav", 2.0f, 2, 22050}, {"blip.wav", 0.01f, 1, 8000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<float> samples = Tone(c.seconds, c.channels, c.frequency);
        const auto made = AudioClip::Create("made", samples, c.channels, c.frequency);
        ASSERT_TRUE(made);
        WriteBytes(dir / c.file, made->EncodedBytes());

        const auto clip = AudioClip::Load((dir / c.file).string());
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->GetName(), std::filesystem::path(c.file).stem().string());
        EXPECT_EQ(clip->GetFormat(), AudioFileFormat::Wav);
        EXPECT_EQ(clip->GetChannels(), c.channels);
        EXPECT_EQ(clip->GetFrequency(), c.frequency);
        // The length is counted in frames, not in single values: the stereo loop of 2 s at 22050
        // Hz must report 44100, not 88200.
        EXPECT_EQ(clip->GetSamples(), static_cast<std::int64_t>(std::lround(c.seconds * c.frequency)));
        EXPECT_NEAR(clip->GetLength(), c.seconds, 1e-4f);
    }
}

TEST(AudioClip, OggVorbisFilesAreMeasured)
{
    TempDir dir;
    if (!MakeOgg(dir / "menu.ogg", 1.5f)) GTEST_SKIP() << "sox with Ogg Vorbis is not installed";
    const auto clip = AudioClip::Load((dir / "menu.ogg").string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetName(), "menu");
    EXPECT_EQ(clip->GetFormat(), AudioFileFormat::OggVorbis);
    EXPECT_EQ(clip->GetChannels(), 2);
    EXPECT_EQ(clip->GetFrequency(), 22050);
    // The tolerance of a millisecond is about 22 frames at this rate.
    EXPECT_NEAR(clip->GetLength(), 1.5f, 1e-3f);
}

// Each case spoils a good file in one way and expects no clip and one log entry that names the
// clip and gives the reason.
TEST(AudioClip, DamagedFilesAreRefusedWithAReason)
{
    TempDir dir;
    const auto good = ToneClip("good", 0.5f);
    const std::vector<std::uint8_t> wav(good->EncodedBytes().begin(), good->EncodedBytes().end());
    std::vector<std::uint8_t> ogg;
    // Without sox this stays empty and the Ogg cases are skipped, while the WAV cases still run.
    if (MakeOgg(dir / "good.ogg", 0.5f)) ogg = ReadBytes(dir / "good.ogg");

    // Both helpers take the bytes by value, so the good file stays whole for the next case. The
    // min keeps a cut from lengthening short input.
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t keep) {
        bytes.resize(std::min(keep, bytes.size()));
        return bytes;
    };
    auto flip = [](std::vector<std::uint8_t> bytes, std::size_t at) {
        // XOR with a nonzero value is sure to change the byte, whatever it was.
        if (at < bytes.size()) bytes[at] ^= 0x5A;
        return bytes;
    };
    // The offsets fit a plain WAV header: 12 bytes of RIFF header, then a format chunk of 8 + 16
    // bytes. The format tag is at 20, the bits per sample at 34, and the next chunk begins at 36,
    // so keeping 36 bytes leaves a header with no samples.
    std::vector<std::uint8_t> twelveBit = wav;
    twelveBit[34] = 12;
    std::vector<std::uint8_t> compressed = wav;
    compressed[20] = 2;   // ADPCM
    std::vector<std::uint8_t> noData = cut(wav, 36);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"empty", {}, "neither WAV nor Ogg"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither WAV nor Ogg"},
        {"WAV cut inside its samples", cut(wav, wav.size() / 2), "cut short"},
        {"WAV without samples", noData, "no sample chunk"},
        {"WAV of 12-bit samples", twelveBit, "not read"},
        {"compressed WAV", compressed, "not read"},
    };
    if (!ogg.empty()) {
        cases.push_back({"Ogg cut inside a page", cut(ogg, ogg.size() - 10), "cut short"});
        cases.push_back({"Ogg with a changed byte", flip(ogg, ogg.size() / 2), "checksum"});
        cases.push_back({"Ogg with trailing junk", [&] { auto b = ogg; b.push_back('x'); return b; }(), "damaged"});
    }
    // The refusals are expected, so the echo is off for them. Only EXPECT checks follow, which do
    // not leave the test early, so the echo is turned on again at the end.
    Log::SetEcho(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the count of 1 from including earlier cases.
        LogCapture log;
        EXPECT_FALSE(AudioClip::FromBytes("broken", c.bytes));
        EXPECT_EQ(log.Count("audio: \"broken\""), 1);
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_TRUE(log.Contains("the clip is not loaded"));
    }
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load((dir / "missing.wav").string()));
    EXPECT_FALSE(log.Lines().empty());
    Log::SetEcho(true);
}

// With frames of 0.1 s a clip of 0.35 s is still playing after three frames and over after the
// fourth, while the looping one wraps round.
TEST(AudioSource, MainClipPlaysFromItsStartAndEndsUnlessLooping)
{
    HeadlessPlatform platform;
    SilentAudioBackend& silent = Audio::UseSilent();
    AudioSource* once = nullptr;
    AudioSource* looping = nullptr;
    MakeSource("once", &once);
    MakeSource("looping", &looping);
    once->SetClip(ToneClip("short", 0.35f));
    looping->SetClip(ToneClip("loop", 0.35f));
    looping->SetLoop(true);
    platform.Step(Frame);   // both start their updates

    once->Play();
    looping->Play();
    EXPECT_EQ(silent.AudibleClips(), (std::vector<std::string>{"short", "loop"}));
    platform.StepFrames(3, Frame);
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_NEAR(once->GetTime(), 0.3f, 1e-4f);
    platform.Step(Frame);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_NEAR(looping->GetTime(), 0.05f, 1e-4f);   // 0.4 s into a 0.35 s loop
    EXPECT_EQ(silent.AudibleClips(), std::vector<std::string>{"loop"});

    looping->Play();   // again: from the start
    EXPECT_EQ(looping->GetTime(), 0.0f);
    const auto plays = silent.RecordsOf(AudioAction::Play);
    // An assertion and not an expectation, because plays[2] is read next. The three records are
    // one start of the first source and two of the looping one.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[2].source, "looping");
    EXPECT_TRUE(plays[2].loop);
}

// One-shots are tracked apart from the main clip: they overlap, even when they share a clip, and
// leave IsPlaying false, yet the source's mute and Stop act on them.
TEST(AudioSource, OneShotsOverlapAndFollowTheSourcesMute)
{
    HeadlessPlatform platform;
    SilentAudioBackend& silent = Audio::UseSilent();
    AudioSource* effects = nullptr;
    MakeSource("effects", &effects);
    const auto click = ToneClip("click", 0.25f);
    platform.Step(Frame);

    effects->PlayOneShot(click);
    effects->PlayOneShot(click);
    effects->PlayOneShot(ToneClip("bomb", 1.0f), 0.5f);
    EXPECT_EQ(silent.AudibleClips(), (std::vector<std::string>{"click", "click", "bomb"}));
    EXPECT_FALSE(effects->IsPlaying());   // one-shots are not the main clip

    effects->SetMute(true);
    EXPECT_TRUE(silent.AudibleClips().empty());
    effects->SetMute(false);
    // After 0.3 s the clicks of 0.25 s are over, while the bomb of 1 s has 0.7 s left.
    platform.StepFrames(3, Frame);   // the clicks have run out
    EXPECT_EQ(silent.AudibleClips(), std::vector<std::string>{"bomb"});
    effects->Stop();
    EXPECT_TRUE(silent.AudibleClips().empty());

    const auto shots = silent.RecordsOf(AudioAction::OneShot);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[2].clip, "bomb");
    EXPECT_EQ(shots[2].volume, 0.5f);
}

// Mute silences a source without pausing it: five frames of 0.1 s move the position to 0.5 s
// although nothing is audible.
TEST(AudioSource, MutedSourceRunsOnUnheardAndVolumeChangesAreRecorded)
{
    HeadlessPlatform platform;
    SilentAudioBackend& silent = Audio::UseSilent();
    AudioSource* music = nullptr;
    MakeSource("music", &music);
    music->SetClip(ToneClip("track", 5.0f));
    platform.Step(Frame);
    music->Play();
    music->SetMute(true);
    platform.StepFrames(5, Frame);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(music->GetTime(), 0.5f, 1e-4f);
    EXPECT_TRUE(silent.AudibleClips().empty());

    music->SetMute(false);
    music->SetVolume(0.25f);
    music->SetVolume(3.0f);   // clamped
    EXPECT_EQ(music->GetVolume(), 1.0f);
    // Mute changes are recorded as volume entries as well, so there are four: mute on, mute off,
    // 0.25, and 3.0 brought down to 1.0. Comparing whole lists also checks their order and catches
    // an extra entry.
    std::vector<std::pair<float, bool>> levels;
    for (const auto& record : silent.RecordsOf(AudioAction::Volume)) levels.emplace_back(record.volume, record.mute);
    EXPECT_EQ(levels, (std::vector<std::pair<float, bool>>{{1.0f, true}, {1.0f, false}, {0.25f, false}, {1.0f, false}}));
}

TEST(AudioSource, DeactivatingOrDestroyingTheObjectStopsItsSounds)
{
    HeadlessPlatform platform;
    SilentAudioBackend& silent = Audio::UseSilent();
    AudioSource* first = nullptr;
    AudioSource* second = nullptr;
    GameObject* a = MakeSource("a", &first);
    GameObject* b = MakeSource("b", &second);
    first->SetClip(ToneClip("one", 5.0f));
    second->SetClip(ToneClip("two", 5.0f));
    first->Play();
    second->Play();
    // The second source has a main clip and a one-shot running, so destroying its object must end
    // both kinds.
    second->PlayOneShot(ToneClip("shot", 5.0f));

    a->SetActive(false);
    EXPECT_FALSE(first->IsPlaying());
    Object::Destroy(b);
    // The frame gives the destruction time to take effect; after it the test asks only the backend
    // and leaves the second pointer alone.
    platform.Step(Frame);
    EXPECT_TRUE(silent.AudibleClips().empty());

    Log::SetEcho(false);
    LogCapture log;
    first->Play();   // inactive: refused, with a warning
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(log.Contains("audio: \"a\" cannot play while it is inactive"));
    Log::SetEcho(true);
}

TEST(AudioBackend, WithoutADeviceTheSilentBackendTakesOver)
{
    HeadlessPlatform platform;
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the text getenv points to. From then on the old pointer
    // serves only to tell whether the variable was set.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::SetEcho(false);
    LogCapture log;
    EXPECT_FALSE(Audio::OpenDevice());
    EXPECT_NE(Audio::Silent(), nullptr);
    EXPECT_TRUE(log.Contains("audio: no sound device opened"));
    EXPECT_TRUE(log.Contains("sounds are silent"));

    // Sources made before the switch carry on in the new backend.
    AudioSource* source = nullptr;
    MakeSource("music", &source);
    source->SetClip(ToneClip("track", 5.0f));
    source->SetLoop(true);
    source->Play();
    // The clip was started before this switch and is not played again, so hearing it here shows
    // that the new backend took it over.
    SilentAudioBackend& silent = Audio::UseSilent();
    source->SetVolume(0.5f);
    EXPECT_EQ(silent.AudibleClips(), std::vector<std::string>{"track"});
    Log::SetEcho(true);
    // A variable that was not set before is removed, since an empty value is not the same as none.
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

// SDL's dummy driver runs the real mixer backend with no sound card: clips are
// really decoded and played, only nothing comes out.
TEST(AudioBackend, MixerBackendDecodesAndPlaysWavAndOgg)
{
    HeadlessPlatform platform;
    TempDir dir;
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    ASSERT_TRUE(Audio::OpenDevice());
    // Opening a device could still leave another backend in place; the cast proves the mixer is
    // the one in use.
    auto* mixer = dynamic_cast<MixerAudioBackend*>(&Audio::Backend());
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->Name(), "dummy");

    std::vector<std::shared_ptr<AudioClip>> clips{ToneClip("tone", 0.3f)};
    if (MakeOgg(dir / "music.ogg", 0.5f)) clips.push_back(AudioClip::Load((dir / "music.ogg").string()));
    AudioSource* source = nullptr;
    MakeSource("player", &source);
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->GetName());
        EXPECT_TRUE(mixer->Preload(*clip));
        source->SetClip(clip);
        source->SetLoop(true);
        source->Play();
        // With the looping main clip this asks for 31 sounds at once.
        for (int i = 0; i < 30; ++i) source->PlayOneShot(clip, 0.5f);   // more than the channels it starts with
        source->SetVolume(0.3f);
        source->SetMute(true);
        platform.StepFrames(2, Frame);
        source->Stop();
    }
    // Decoding and start failures show up in the log, so their absence over the whole run is the
    // check.
    EXPECT_FALSE(log.Contains("could not be decoded"));
    EXPECT_FALSE(log.Contains("did not start"));
    // Leaves the mixer before the driver variable gets its old value back.
    Audio::UseSilent();
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}
