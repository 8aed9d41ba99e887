/*
 * Tests the settings window through the running menu, and the sliding switch on its own.
 * SettingsTab tests write a catalogue, call Start and OpenSettings, then tap rows or call button
 * handlers and compare the stored preferences, the played sounds, the dialogs and the share
 * message. SwitcherSlide tests build a single Switcher on a bare track and advance time frame by
 * frame, to check where the knob stands and when the track changes colour. In both, a stored value
 * changes at once while the picture needs frames to catch up, so the steps before a visual check
 * matter.
 */
#include "tests/src/ui/MenuFixture.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/core/PrefsStore.h"
#include "engine/device/RecordingShareIntent.h"
#include "engine/device/RecordingUrlOpener.h"
#include "src/ui/Switcher.h"
#include "src/ui/localisation/LocalizationManager.h"
#include "tests/src/ui/UiFixture.h"

namespace {
class SettingsTab : public MenuFixture {
protected:
    // Needs a started menu. The 15 frames give the change of window time to finish before the
    // current window is compared.
    void OpenSettings()
    {
        Tap(*Menu().GetSettingsTab());
        Step(15);
        ASSERT_EQ(Menu().CurrentWindow(), &Settings());
    }

    // Ties a preference key to the getter of its switch. A member pointer lets the table be a
    // constant, made before any settings window exists; SwitchOf applies it to the current window.
    struct SwitchRow {
        const char* key;
        Switcher* (SettingsWindow::*switcher)() const;
    };
    // Tests also pick rows by index, Rows[0], Rows[1] and Rows[2], so a new row belongs at the
    // end. The key bulb_mode goes with the highlight-cells switch.
    static constexpr SwitchRow Rows[] = {
        {"vibro_right", &SettingsWindow::GetVibroRightSwitcher}, {"vibro_wrong", &SettingsWindow::GetVibroWrongSwitcher},
        {"sounds", &SettingsWindow::GetSoundsSwitcher},          {"bulb_mode", &SettingsWindow::GetHighlightCellsSwitcher},
        {"loupe", &SettingsWindow::GetLoupeSwitcher},
    };

    Switcher& SwitchOf(const SwitchRow& row) { return *(Settings().*row.switcher)(); }
    // The row the switch sits on: the whole row is its button.
    GameObject& RowOf(const SwitchRow& row) { return SwitchOf(row).GetTransform().GetParent()->GetGameObject(); }

    // Describes a switch at rest: the knob stands at plus or minus the same distance from the
    // middle, and the track has the matching colour. Call it only after enough frames for a slide
    // to end, because during a slide the value is already new while the knob is still on its way.
    static void ExpectShows(Switcher& switcher, bool on)
    {
        EXPECT_EQ(switcher.Value, on);
        EXPECT_FLOAT_EQ(switcher.GetPointer()->GetAnchoredPosition().x, on ? switcher.GetSwitchDelta() : -switcher.GetSwitchDelta());
        EXPECT_EQ(switcher.GetBackground()->GetColor(), on ? switcher.GetOnColor() : switcher.GetOffColor());
    }

    // Puts a short sound into the package, 441 samples at 44,100 a second, which is 10
    // milliseconds. The file's name matters, because ClicksHeard looks for a clip called "click".
    // It is written before Start, so that the menu can find it.
    void WriteClickSound()
    {
        const std::vector<float> samples(441, 0.25f);
        auto clip = AudioClip::Create("click", samples, 1, 44100);
        std::filesystem::create_directories(m_package / "sounds");
        const auto bytes = clip->EncodedBytes();
        WriteBytes(m_package / "sounds" / "click.wav", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }

    // Counts the clicks since the records were last cleared, and leaves other one-shot sounds out.
    static int ClicksHeard()
    {
        int clicks = 0;
        for (const AudioRecord& record : Audio::Silent()->RecordsOf(AudioAction::OneShot))
            if (record.clip == "click") ++clicks;
        return clicks;
    }
};
}  // namespace

// Each setting is flipped from whatever it was, and the flipped value is expected after the
// restart. A window that fell back on the initial values would therefore fail.
TEST_F(SettingsTab, SwitchesStoreTheirSettingsAtOnceAndShowThemAgainAfterARestart)
{
    WriteCatalogue(2);
    Start();
    OpenSettings();
    EXPECT_TRUE(Settings().GetVibroRightPart()->IsActiveSelf());
    EXPECT_TRUE(Settings().GetVibroWrongPart()->IsActiveSelf());
    std::vector<bool> before;
    for (const SwitchRow& row : Rows) {
        SCOPED_TRACE(row.key);
        // The key must exist before anything is tapped, which shows that the starting value has
        // been stored and is not just assumed by the reader.
        ASSERT_TRUE(PrefsStore::Exists(row.key));
        before.push_back(PrefsStore::GetBool(row.key));
        ExpectShows(SwitchOf(row), before.back());
        Tap(RowOf(row).GetTransform());
        // Read before any frame is stepped: the setting is stored with the tap, not at the end of
        // the slide.
        EXPECT_EQ(PrefsStore::GetBool(row.key), !before.back());
        Step(10);
        ExpectShows(SwitchOf(row), !before.back());
    }

    RestartProcess();
    // Static values survive in the test process, so these two are put back by hand to make the
    // second Start look like a first one.
    BackgroundMusic::ResetStatics();
    MainMenu::FirstOpen = true;
    Start();
    OpenSettings();
    for (std::size_t i = 0; i < std::size(Rows); ++i) {
        SCOPED_TRACE(Rows[i].key);
        EXPECT_EQ(PrefsStore::GetBool(Rows[i].key), !before[i]);
        ExpectShows(SwitchOf(Rows[i]), !before[i]);
    }
}

// The click is decided by the setting as it stood before the tap. Turning sounds off is therefore
// still heard once, and turning them on again is not.
TEST_F(SettingsTab, TheSoundsSwitchClicksWhenTurnedOffAndStaysSilentWhenTurnedOn)
{
    WriteClickSound();
    WriteCatalogue(2);
    Start();
    OpenSettings();
    const SwitchRow& sounds = Rows[2];
    // The expected counts hold only if sounds start switched on.
    ASSERT_TRUE(PrefsStore::GetBool(sounds.key));
    // Drops what was recorded while the menu started and the tab was opened.
    Audio::Silent()->ClearRecords();
    Tap(RowOf(sounds).GetTransform());
    EXPECT_FALSE(PrefsStore::GetBool(sounds.key));
    EXPECT_EQ(ClicksHeard(), 1);
    Audio::Silent()->ClearRecords();
    Tap(RowOf(sounds).GetTransform());
    EXPECT_TRUE(PrefsStore::GetBool(sounds.key));
    EXPECT_EQ(ClicksHeard(), 0);
    // Sounds on again: the next switch is heard.
    Tap(RowOf(Rows[0]).GetTransform());
    // The records were not cleared after the silent tap, so the count is that tap's 0 plus this
    // one's 1.
    EXPECT_EQ(ClicksHeard(), 1);
}

// No frame is stepped between the two taps, so the second arrives before the first slide has had
// its frames. Value, knob and colour must all end where they began.
TEST_F(SettingsTab, TwoQuickClicksSlideBackFromWhereTheKnobStandsAndStoreNothingNew)
{
    WriteCatalogue(2);
    Start();
    OpenSettings();
    const SwitchRow& row = Rows[1];
    const bool before = PrefsStore::GetBool(row.key);
    Tap(RowOf(row).GetTransform());
    Tap(RowOf(row).GetTransform());
    Step(10);
    EXPECT_EQ(PrefsStore::GetBool(row.key), before);
    ExpectShows(SwitchOf(row), before);
}

// Every page button is made to fail and must bring up the same dialog, which its own button closes
// again before the next case. The handlers are called directly, so the rows' tap areas are not
// covered here.
TEST_F(SettingsTab, APageThatCannotBeOpenedShowsTheNoInternetDialog)
{
    WriteCatalogue(2);
    Start();
    OpenSettings();
    Devices().urlOpener.SetFails(true);
    const struct {
        const char* button;
        void (SettingsWindow::*click)();
    } cases[] = {{"rate", &SettingsWindow::RateUsButtonClick},
                 {"terms", &SettingsWindow::TermsButtonClick},
                 {"privacy", &SettingsWindow::PrivacyButtonClick},
                 {"more apps", &SettingsWindow::MoreAppsButtonClick}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        (Settings().*c.click)();
        Step();
        ASSERT_TRUE(SheetShown());
        EXPECT_TRUE(Sheet().buttonYes2->GetGameObject().IsActiveSelf());
        EXPECT_EQ(Sheet().questionMessage->GetText(), LocalizationManager::Instance().GetString("connectionerror"));
        Tap(*Sheet().buttonYes2.Get());
        EXPECT_FALSE(SheetShown());
    }
    // A page that opens asks nothing.
    Devices().urlOpener.SetFails(false);
    Settings().TermsButtonClick();
    Step();
    EXPECT_FALSE(SheetShown());
    // The opener records failed attempts as well: four failures and the one page that opened make
    // 5.
    EXPECT_EQ(Devices().urlOpener.Opened().size(), 5u);
}

TEST_F(SettingsTab, TellingAFriendWhereNothingCanShareSaysSo)
{
    WriteCatalogue(2);
    Start();
    OpenSettings();
    // Returns an empty string when the message is missing, hidden or has no text component, so one
    // comparison covers every way of showing nothing.
    const auto stripText = [&]() -> std::string {
        const Transform* message = Settings().GetGameObject().GetTransform().Find("Popup/Strip/Message");
        if (!message || !message->GetGameObject().IsActiveInHierarchy()) return {};
        const Text* text = message->GetGameObject().GetComponent<Text>();
        return text ? text->GetText() : std::string();
    };
    // A share that goes out says nothing more.
    Settings().ShareAppButtonClick();
    // The same 30 frames as in the failing case below, so that a message would have had equal time
    // to appear.
    Step(30);
    EXPECT_EQ(Devices().shareIntent.Sent().size(), 1u);
    EXPECT_EQ(stripText(), "");

    Devices().shareIntent.SetFails(true);
    Settings().ShareAppButtonClick();
    Step(30);
    EXPECT_EQ(stripText(), LocalizationManager::Instance().GetString("share_unavailable"));
}

// A hidden row must not leave an empty space behind. The distance from the bottom of the last link
// to the bottom of the content may be at most 40 x 0.5 = 20 pixels, plus one for rounding; a row
// still taking up room there would exceed it.
TEST_F(SettingsTab, TheTestGroupRowIsHiddenAndTheListEndsWithTheLinks)
{
    WriteCatalogue(2);
    Start();
    OpenSettings();
    EXPECT_FALSE(Settings().GetGroupText()->GetGameObject().IsActiveInHierarchy());
    // Nothing but the closing gap lies below the last link's row.
    const RectTransform* content = Settings().GetGameObject().GetComponent<ScrollRect>()->GetContent();
    GameObject* moreApps = GameObject::Find("settings_more_apps");
    ASSERT_NE(moreApps, nullptr);
    const float gapPixels = EnsureRectTransform(*moreApps).GetWorldCorners()[0].y - content->GetWorldCorners()[0].y;
    EXPECT_GT(gapPixels, 0.0f);
    EXPECT_LE(gapPixels, 40.0f * 0.5f + 1.0f);   // 40 canvas units at half a pixel each
}

// The text is filled in although the row is hidden, and a click on the change button leaves the
// group as it was.
TEST_F(SettingsTab, TheTestGroupRowShowsTheFacadesGroup)
{
    WriteCatalogue(2);
    Start();
    OpenSettings();
    EXPECT_EQ(Settings().GetGroupText()->GetText(), "RewardedYes_ContentMedium_New");
    Settings().ChangeGroupButtonClick();
    EXPECT_EQ(Settings().GetGroupText()->GetText(), "RewardedYes_ContentMedium_New");
}

namespace {
class SwitcherSlide : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        MakeScreen(540, 960, false);
        RectTransform* track = MakeRect(Root(), "Track", {300.0f, 100.0f});
        m_switcher = track->GetGameObject().AddComponent<Switcher>();
        Image* background = track->GetGameObject().AddComponent<Image>();
        // The parts have to be set before the first UpdateState, which moves the knob and colours
        // the track. That call snaps without a slide, so each test begins in a finished off state,
        // with the knob at -100.
        m_switcher->SetParts({.pointer = MakeRect(*track, "Knob", {80.0f, 80.0f}), .background = background});
        m_switcher->UpdateState(false, true);
    }
    float KnobX() const { return m_switcher->GetPointer()->GetAnchoredPosition().x; }
    Color Track() const { return m_switcher->GetBackground()->GetColor(); }
    Switcher* m_switcher = nullptr;
};
}  // namespace

// Twelve frames of a sixtieth make 0.2 seconds, by which time the knob must have gone from -100 to
// 100. On every frame before it passes 0 the track must keep the off colour, and after the one
// skipped frame it must have the on colour.
TEST_F(SwitcherSlide, TheTrackTurnsWhenTheKnobPassesTheMiddleNotAtTheStart)
{
    EXPECT_FLOAT_EQ(KnobX(), -100.0f);
    EXPECT_EQ(Track(), m_switcher->GetOffColor());
    m_switcher->UpdateState(true, false);
    bool crossed = false;
    for (int frame = 0; frame < 12; ++frame) {
        Platform().Step(1.0 / 60.0);
        if (KnobX() > 0.0f && !crossed) {
            crossed = true;
            continue;   // the colour follows on the frame after the knob is seen past the middle
        }
        if (!crossed) EXPECT_EQ(Track(), m_switcher->GetOffColor()) << frame;
        else EXPECT_EQ(Track(), m_switcher->GetOnColor()) << frame;
    }
    EXPECT_FLOAT_EQ(KnobX(), 100.0f);
    EXPECT_EQ(Track(), m_switcher->GetOnColor());
}

// Three frames leave the knob somewhere between the ends. A slide back that restarted from the on
// end would put it near 100 on the next frame, above the remembered position.
TEST_F(SwitcherSlide, AReversedSlideStartsWhereTheKnobStands)
{
    m_switcher->UpdateState(true, false);
    Platform().StepFrames(3, 1.0 / 60.0);
    const float halfway = KnobX();
    // If the knob were still at one end or had already arrived at the other, the reversal would
    // prove nothing.
    ASSERT_GT(halfway, -100.0f);
    ASSERT_LT(halfway, 100.0f);
    m_switcher->UpdateState(false, false);
    Platform().Step(1.0 / 60.0);
    EXPECT_LE(KnobX(), halfway);   // from where it stood, not from an end
    Platform().StepFrames(12, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(KnobX(), -100.0f);
    EXPECT_EQ(Track(), m_switcher->GetOffColor());
}

// The position 12 and the colour red belong to neither state, so any touch by the switch would
// show. Asking for the current value without the fast flag must start no slide, while the fast
// flag restores the knob and colour even though the value is the same.
TEST_F(SwitcherSlide, SameValueWithoutFastLeavesItAndFastSnapsItAgain)
{
    m_switcher->GetPointer()->SetAnchoredPosition({12.0f, 0.0f});
    m_switcher->GetBackground()->SetColor(Color::red);
    m_switcher->UpdateState(false, false);
    Platform().StepFrames(5, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(KnobX(), 12.0f);
    EXPECT_EQ(Track(), Color::red);
    m_switcher->UpdateState(false, true);
    EXPECT_FLOAT_EQ(KnobX(), -100.0f);
    EXPECT_EQ(Track(), m_switcher->GetOffColor());
}

// One frame here lasts 0.2 seconds, as long as the twelve frames of the first slide test together.
// The knob may jump from end to end without being seen near the middle, and the colour still has
// to change.
TEST_F(SwitcherSlide, OnSlowFramesTheSlideStillEndsInTheRightColour)
{
    m_switcher->UpdateState(true, false);
    Platform().StepFrames(6, 0.2);
    EXPECT_FLOAT_EQ(KnobX(), 100.0f);
    EXPECT_EQ(Track(), m_switcher->GetOnColor());
}
