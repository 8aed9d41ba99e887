/*
 * Runs the sound effects object and the music object in a headless engine with a silent audio
 * backend, then reads back what that backend recorded. Start() builds both objects from templates,
 * each platform step moves time on, and the assertions compare the recorded plays, volume changes
 * and one-shots with the current track and the source's volume. Track changes are asked for
 * through static calls, while the track, the fade and the volume belong to the one live music
 * instance. The settings store and the music class hold static state, so the fixture resets both
 * before a test builds anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/io/Folders.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "src/core/PrefsStore.h"
#include "src/services/AudioManager.h"
#include "src/services/BackgroundMusic.h"
#include "tests/support/TempDir.h"

namespace {
// Each fade step is 0.1 s: one frame at this frame time.
constexpr double Frame = 0.1;
// Ten steps of 0.1 s make the one-second fade. The frame counts in the tests derive from this
// value, so it has to change together with Frame and the fade in the music class.
constexpr int FadeFrames = 10;
using Track = BackgroundMusic::MusicTrackId;

// Builds a clip of pure silence, where only the name and the length matter to the tests. At 1000
// samples a second on one channel, 0.2 s becomes 200 samples and 30 s becomes 30000.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds)
{
    const std::vector<float> samples(static_cast<std::size_t>(seconds * 1000.0f), 0.0f);
    return AudioClip::Create(name, samples, 1, 1000);
}

// The two sound objects as the first scene builds them.
void RegisterSoundTemplates()
{
    // Registering only stores the builder. The components and clips come into being when Start()
    // instantiates the template, so a setting written before Start() is already in place for them.
    Templates::Register("effects", [](GameObject& root) {
        root.AddComponent<AudioSource>();
        auto* effects = root.AddComponent<AudioManager>();
        // The tests compare the clip names, not the field names, and two of them differ: complete
        // holds "complete_color" and color holds "paint".
        effects->SetClips({.click = Clip("click", 0.2f),
                           .bomb = Clip("bomb", 0.8f),
                           .wand = Clip("wand", 0.8f),
                           .complete = Clip("complete_color", 0.8f),
                           .victory = Clip("victory", 2.0f),
                           .color = Clip("paint", 0.2f)});
    });
    Templates::Register("music", [](GameObject& root) {
        root.AddComponent<AudioSource>();
        auto* music = root.AddComponent<BackgroundMusic>();
        // The order fixes the track numbers: "menu" is TRACK1, "game1" TRACK2 and "game2" TRACK3.
        // At 30 s each, no track reaches its end in these tests, the longest of which steps fewer
        // than 70 frames, or 7 s.
        music->SetAudioTracks({Clip("menu", 30.0f), Clip("game1", 30.0f), Clip("game2", 30.0f)});
    });
}

class SoundTest : public testing::Test {
protected:
    // The members are built before this body runs, so the temporary folder, the platform and the
    // silent backend already exist. The path is set before the shared store is reset, so that the
    // store next used belongs to this test's own folder.
    SoundTest()
    {
        Folders::SetPersistentDataPath(m_data.Path().string());
        SettingsStore::ResetShared();
        BackgroundMusic::ResetStatics();
        RegisterSoundTemplates();
    }
    // This body runs before the members are destroyed, so the store is dropped while its folder
    // still exists, and only then does the path go back to its default.
    ~SoundTest() override
    {
        SettingsStore::ResetShared();
        Folders::ResetToDefaults();
    }

    // Can be called twice in one test to imitate a second scene bringing its own copies. It steps
    // no frame, so the start-up fade has not advanced when it returns.
    void Start(bool withEffects = true)
    {
        if (withEffects) Templates::Instantiate("effects");
        Templates::Instantiate("music");
    }
    // Needs a live music object: the instance is dereferenced without a check, so Start() has to
    // come first.
    AudioSource& MusicSource() { return *BackgroundMusic::musicMgr()->GetComponent<AudioSource>(); }
    // Lists the tracks in the order they were started. A play without looping gets " (once)"
    // added, so a test expecting plain "menu" also fails if the track was not set to loop.
    std::vector<std::string> PlayedTracks() const
    {
        std::vector<std::string> names;
        for (const auto& record : m_silent.RecordsOf(AudioAction::Play)) names.push_back(record.clip + (record.loop ? "" : " (once)"));
        return names;
    }
    // Steps until the music changes track, answering how many frames that took.
    int FramesUntilTrack(Track track, int maxFrames = 40)
    {
        // Steps before it looks, so the smallest answer is 1 even when the track is already
        // current. Reaching the limit, by default 40 frames or 4 s, answers -1, which matches none
        // of the expected counts.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            m_platform.Step(Frame);
            if (BackgroundMusic::musicMgr()->GetCurrentTrack() == track) return frame;
        }
        return -1;
    }

    // Declared before the platform and therefore destroyed after it, so the folder outlasts the
    // engine objects.
    TempDir m_data;
    HeadlessPlatform m_platform;
    // Only a reference: the backend is owned by the audio system, and the fixture reads its
    // records without controlling its lifetime.
    SilentAudioBackend& m_silent = Audio::UseSilent();
};
}  // namespace

TEST_F(SoundTest, MenuTrackStartsOneSecondAfterStartUp)
{
    Start();
    // The fade begins in the first frame, before the object's first update.
    EXPECT_EQ(FramesUntilTrack(Track::TRACK1), 1 + FadeFrames);
    EXPECT_EQ(PlayedTracks(), std::vector<std::string>{"menu"});
    EXPECT_EQ(MusicSource().GetVolume(), 1.0f);
    EXPECT_TRUE(MusicSource().GetLoop());
}

TEST_F(SoundTest, FadeStepsTheVolumeDownInTenStepsOverOneSecond)
{
    Start();
    // Twelve frames are one more than the eleven the menu track needs to start, so the source is
    // back at full volume before the fade under test begins.
    m_platform.StepFrames(FadeFrames + 2, Frame);   // the menu track plays
    BackgroundMusic::PlayMainBackground();          // the first request: at once, no fade (already playing)
    BackgroundMusic::PlayInGameBackground();
    // The first value is taken before any step. With one more after each of ten frames there are
    // eleven: 1.0, 0.9 and so on down to 0.1, then the new track's 1.0.
    std::vector<float> volumes{MusicSource().GetVolume()};
    for (int frame = 0; frame < FadeFrames; ++frame) {
        m_platform.Step(Frame);
        volumes.push_back(MusicSource().GetVolume());
    }
    ASSERT_EQ(volumes.size(), 11u);
    for (int step = 0; step < FadeFrames; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Repeated float steps of 0.1 are not exact, hence the tolerance. The full volume at index
        // 10 is compared exactly.
        EXPECT_NEAR(volumes[step], 1.0f - 0.1f * step, 1e-5f);
    }
    EXPECT_EQ(volumes[10], 1.0f);   // the new track, at full volume
    EXPECT_EQ(BackgroundMusic::musicMgr()->GetCurrentTrack(), Track::TRACK2);

    // The source went quiet before the new track started.
    const auto& records = m_silent.Records();
    // The zero level never shows in the sampled volumes, because the tenth frame reaches silence,
    // switches track and restores the volume in one go. Only the backend's records reveal it:
    // volume 0, volume 1, then the play as the last entry.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().action, AudioAction::Play);
    EXPECT_EQ(records.back().clip, "game1");
    std::vector<float> levels;
    for (const auto& record : m_silent.RecordsOf(AudioAction::Volume)) levels.push_back(record.volume);
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[levels.size() - 2], 0.0f);
    EXPECT_EQ(levels.back(), 1.0f);
}

TEST_F(SoundTest, GamesAlternateTheTwoGameTracksWithTheMenuBetween)
{
    Start();
    FramesUntilTrack(Track::TRACK1);
    const std::vector<std::function<void()>> requests = {
        BackgroundMusic::PlayInGameBackground, BackgroundMusic::PlayMainBackground,
        BackgroundMusic::PlayInGameBackground, BackgroundMusic::PlayMainBackground,
        BackgroundMusic::PlayInGameBackground};
    for (const auto& request : requests) {
        request();
        // One frame more than a fade, so each request has finished before the next is made and
        // none replaces a pending track.
        m_platform.StepFrames(FadeFrames + 1, Frame);
    }
    EXPECT_EQ(PlayedTracks(), (std::vector<std::string>{"menu", "game1", "menu", "game2", "menu", "game1"}));
}

TEST_F(SoundTest, AChangeDuringAFadeReplacesItsPendingTrack)
{
    Start();
    FramesUntilTrack(Track::TRACK1);
    BackgroundMusic::PlayMainBackground();   // the first request is spent (menu already current)
    BackgroundMusic::PlayInGameBackground();
    m_platform.StepFrames(4, Frame);
    // The alternation moves on with each request, not with each track played: the first request
    // chose TRACK2, so this one chooses TRACK3 although "game1" was never heard.
    BackgroundMusic::PlayInGameBackground();   // the second game track instead, in the same fade
    EXPECT_EQ(BackgroundMusic::musicMgr()->GetPendingTrack(), Track::TRACK3);
    // Four of the ten steps are already done, so six remain. A fade started afresh would take ten.
    EXPECT_EQ(FramesUntilTrack(Track::TRACK3), FadeFrames - 4);
    EXPECT_EQ(PlayedTracks(), (std::vector<std::string>{"menu", "game2"}));
    EXPECT_EQ(MusicSource().GetVolume(), 1.0f);
    m_platform.StepFrames(FadeFrames, Frame);
    EXPECT_EQ(MusicSource().GetVolume(), 1.0f);   // no second fade took it down again
    EXPECT_FALSE(BackgroundMusic::musicMgr()->IsFading());
}

TEST_F(SoundTest, ChangingBackToThePlayingTrackEndsAtFullVolumeWithoutARestart)
{
    Start();
    FramesUntilTrack(Track::TRACK1);
    BackgroundMusic::PlayMainBackground();   // spends the first request
    m_platform.StepFrames(5, Frame);
    const float before = MusicSource().GetTime();
    BackgroundMusic::PlayMainBackground();   // the menu track again, while it plays
    m_platform.StepFrames(FadeFrames + 1, Frame);
    EXPECT_EQ(MusicSource().GetVolume(), 1.0f);
    EXPECT_TRUE(MusicSource().IsPlaying());
    // The eleven frames add about 1.1 s to the earlier position. A restart at the end of the fade
    // would have left the time near zero, far below the limit.
    EXPECT_GT(MusicSource().GetTime(), before + 1.0f);   // it went on where it was
    EXPECT_EQ(PlayedTracks(), std::vector<std::string>{"menu"});
}

TEST_F(SoundTest, FirstMenuRequestDuringTheStartUpFadeIsLeftToTheFade)
{
    Start();
    m_platform.Step(Frame);   // the start-up fade is under way
    EXPECT_TRUE(BackgroundMusic::musicMgr()->IsFading());
    BackgroundMusic::PlayMainBackground();
    EXPECT_FALSE(BackgroundMusic::IsFirstMusicRequestPending());
    EXPECT_TRUE(PlayedTracks().empty());   // refused: a fade waits to start a track
    // One frame has passed and ten more are needed, the same eleven as without a request, so the
    // request neither shortened nor restarted the fade.
    EXPECT_EQ(FramesUntilTrack(Track::TRACK1), FadeFrames);
    EXPECT_EQ(PlayedTracks(), std::vector<std::string>{"menu"});
}

TEST_F(SoundTest, EffectsPlayTheirClipsOverEachOther)
{
    Start();
    AudioManager* effects = AudioManager::Instance();
    ASSERT_NE(effects, nullptr);
    const struct {
        void (AudioManager::*play)();
        const char* clip;
    } cases[] = {{&AudioManager::PlayClick, "click"},          {&AudioManager::PlayBomb, "bomb"},
                 {&AudioManager::PlayWand, "wand"},            {&AudioManager::PlayCompleteColor, "complete_color"},
                 {&AudioManager::PlayVictory, "victory"},      {&AudioManager::PlayColor, "paint"}};
    // No frame passes between the calls, so even the 0.2 s clips are still sounding when the
    // audible ones are counted. The music is still waiting for its fade and adds nothing to the
    // six.
    for (const auto& c : cases) (effects->*c.play)();
    std::vector<std::string> shots;
    for (const auto& record : m_silent.RecordsOf(AudioAction::OneShot)) shots.push_back(record.clip);
    EXPECT_EQ(shots, (std::vector<std::string>{"click", "bomb", "wand", "complete_color", "victory", "paint"}));
    const auto audible = m_silent.AudibleClips();
    EXPECT_EQ(audible.size(), 6u);   // all at once
}

TEST_F(SoundTest, SoundsOffMutesEverythingUntilSwitchedOn)
{
    // Written before Start(), so both objects come up muted without a refresh.
    PrefsStore::SetBool("sounds", false);
    Start();
    AudioManager* effects = AudioManager::Instance();
    EXPECT_TRUE(effects->IsMuted());
    EXPECT_TRUE(BackgroundMusic::musicMgr()->IsMuted());
    effects->PlayClick();
    effects->PlayVictory();
    BackgroundMusic::PlayMainBackground();
    m_platform.StepFrames(FadeFrames + 2, Frame);
    BackgroundMusic::PlayInGameBackground();   // a fade runs, unheard, and drops its track
    m_platform.StepFrames(FadeFrames + 2, Frame);
    EXPECT_TRUE(m_silent.RecordsOf(AudioAction::OneShot).empty());
    EXPECT_TRUE(PlayedTracks().empty());
    EXPECT_EQ(BackgroundMusic::musicMgr()->GetCurrentTrack(), Track::NONE);
    EXPECT_EQ(BackgroundMusic::musicMgr()->GetPendingTrack(), Track::NONE);

    effects->PlayClip(Clip("click", 0.2f));   // not held back by the setting, only by the muted source
    EXPECT_EQ(m_silent.RecordsOf(AudioAction::OneShot).size(), 1u);
    EXPECT_TRUE(m_silent.AudibleClips().empty());
    // Three frames are 0.3 s, longer than the 0.2 s click. If it were still running, it would
    // appear a second time in the last list of audible clips.
    m_platform.StepFrames(3, Frame);   // the click has run out, unheard

    PrefsStore::SetBool("sounds", true);
    effects->RefreshSettings();
    BackgroundMusic::musicMgr()->RefreshSettings();
    // No frame is stepped after the refresh, so the menu track starts at once and not through a
    // fade.
    EXPECT_EQ(PlayedTracks(), std::vector<std::string>{"menu"});   // the menu track, though a game track was asked for
    effects->PlayClick();
    EXPECT_EQ(m_silent.AudibleClips(), (std::vector<std::string>{"menu", "click"}));
}

TEST_F(SoundTest, SwitchingSoundOnInAGameRestartsTheMenuTrack)
{
    Start();
    FramesUntilTrack(Track::TRACK1);
    BackgroundMusic::PlayInGameBackground();
    FramesUntilTrack(Track::TRACK2);
    PrefsStore::SetBool("sounds", false);
    BackgroundMusic::musicMgr()->RefreshSettings();
    EXPECT_TRUE(MusicSource().GetMute());
    m_platform.StepFrames(3, Frame);
    PrefsStore::SetBool("sounds", true);
    BackgroundMusic::musicMgr()->RefreshSettings();
    EXPECT_EQ(BackgroundMusic::musicMgr()->GetCurrentTrack(), Track::TRACK1);
    // Checked before another frame runs, so a position of exactly zero shows that the track began
    // anew.
    EXPECT_EQ(MusicSource().GetTime(), 0.0f);
    EXPECT_EQ(PlayedTracks(), (std::vector<std::string>{"menu", "game1", "menu"}));
}

TEST_F(SoundTest, FirstLaunchStoresSoundsOnAndNothingStartsMuted)
{
    // Holds because the fixture points the store at a fresh folder. Without it, the "1" read below
    // could be left over from earlier.
    ASSERT_FALSE(PrefsStore::Exists("sounds"));
    Start();
    EXPECT_EQ(PrefsStore::GetString("sounds"), "1");
    EXPECT_FALSE(AudioManager::Instance()->IsMuted());
    EXPECT_FALSE(BackgroundMusic::musicMgr()->IsMuted());

    // The setting lives in the store's file, not only in memory.
    SettingsStore::ResetShared();
    EXPECT_EQ(PrefsStore::GetString("sounds"), "1");
}

TEST_F(SoundTest, ALaterCopyDestroysItselfAndTheFirstSurvivesSceneLoads)
{
    // The scene builds nothing, so sound objects found after loading it must have survived from
    // before.
    SceneManager::Register("Other", [] {});
    Start();
    AudioManager* effects = AudioManager::Instance();
    BackgroundMusic* music = BackgroundMusic::musicMgr();
    Start();   // the next scene brings its own copies
    // Gives the engine a frame to finish removing the copies before the remaining objects are
    // counted.
    m_platform.Step(Frame);
    EXPECT_EQ(AudioManager::Instance(), effects);
    EXPECT_EQ(BackgroundMusic::musicMgr(), music);
    EXPECT_EQ(FindObjectsOfType<AudioManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<BackgroundMusic>().size(), 1u);

    ASSERT_TRUE(SceneManager::LoadScene("Other"));
    // Together with the single step above this makes eleven frames, exactly when the menu track is
    // due, so the scene load did not delay the fade.
    m_platform.StepFrames(FadeFrames, Frame);   // the start-up fade ends
    EXPECT_EQ(BackgroundMusic::musicMgr(), music);
    EXPECT_EQ(AudioManager::Instance(), effects);
    EXPECT_EQ(PlayedTracks(), std::vector<std::string>{"menu"});   // one fade at start-up, not two
}
