/*
 * Checks a message strip that slides into view over a block plane, stays for a given time and
 * slides out again. Showing a message sets the label and starts the slide, and the strip is put
 * away by its timer or by an explicit close. The tests step the platform in frames of chosen
 * length, so the strip's height at any moment can be worked out by hand from its speed of 1,000
 * units a second.
 */
#include "src/ui/kit/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/src/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A strip that waits 300 units below its place, with a block plane.
class PopupStrip : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        RectTransform* holder = MakeRect(Root(), "popup", {1080, 1920});
        m_popup = holder->GetGameObject().AddComponent<Popup>();
        m_strip = MakeRect(*holder, "strip", {900, 160});
        m_text = MakeRect(*m_strip, "message", {900, 160})->GetGameObject().AddComponent<Text>();
        m_plane = &MakeRect(*holder, "block", {1080, 1920})->GetGameObject();
        m_popup->m_messagePanel = m_strip;
        m_popup->m_message = m_text;
        m_popup->m_blockPlane = m_plane;
        m_popup->m_messageOpenedPos = {0, 0};
        m_popup->m_messageClosedPos = {0, -300};
        // Init moves the strip to its closed place, so the panel and both positions must be set
        // before it.
        m_popup->Init();
        // Hidden by hand, so that a plane found active later was switched on by showing a message.
        m_plane->SetActive(false);
    }

    float Y() const { return m_strip->GetAnchoredPosition().y; }
    bool StripShown() const { return m_strip->GetGameObject().IsActiveSelf(); }

    Popup* m_popup = nullptr;
    RectTransform* m_strip = nullptr;
    Text* m_text = nullptr;
    GameObject* m_plane = nullptr;
};
}  // namespace

TEST_F(PopupStrip, InitPutsTheStripAway)
{
    EXPECT_FALSE(StripShown());
    EXPECT_FLOAT_EQ(Y(), -300.0f);
}

TEST_F(PopupStrip, ItSlidesInOverAThirdOfASecondStaysItsTimeAndSlidesOut)
{
    // An eighth of a second is exact in binary, so adding up frames brings no rounding error. Each
    // frame moves the strip 125 units: -300, -175, -50, then stopped at 0.
    constexpr double Frame = 0.125;
    m_popup->Show("saved", 4);
    EXPECT_TRUE(StripShown());
    EXPECT_EQ(m_text->GetText(), "saved");
    Platform().Step(Frame);   // the frame after: from below, 1,000 units a second
    EXPECT_TRUE(m_plane->IsActiveSelf());
    EXPECT_NEAR(Y(), -175.0f, 0.01f);
    Platform().Step(Frame);
    EXPECT_NEAR(Y(), -50.0f, 0.01f);
    Platform().Step(Frame);   // in place at 0.375 s
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    // The 4 s run from the moment the strip is in place, so they end at 0.375 + 4 = 4.375 s, one
    // frame after this point.
    Platform().StepFrames(31, Frame);   // 4.25 s: still inside its 4 s
    EXPECT_TRUE(StripShown());
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    Platform().StepFrames(6, Frame);    // 5 s: gone
    EXPECT_FALSE(StripShown());
    EXPECT_FALSE(m_plane->IsActiveSelf());
    EXPECT_FLOAT_EQ(Y(), -300.0f);
}

TEST_F(PopupStrip, AFrameLongerThanTheSlidePutsTheStripInPlaceAtOnce)
{
    m_popup->Show("saved", 4);
    // Half a second would be worth 500 units where 300 are left, so the strip has to stop at its
    // place instead of overshooting.
    Platform().Step(0.5);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
}

TEST_F(PopupStrip, ATimeOfZeroLeavesTheStripOpen)
{
    // Zero means no timer at all and not an immediate close, so the strip waits for Close.
    m_popup->Show("Please wait...", 0);
    Platform().StepFrames(300);
    EXPECT_TRUE(StripShown());
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    m_popup->Close();
    Platform().StepFrames(12);
    EXPECT_FALSE(StripShown());
}

TEST_F(PopupStrip, ASecondMessageReplacesTheFirstWhoseTimerNoLongerRuns)
{
    constexpr double Frame = 0.125;
    m_popup->Show("Please wait...", 1);   // would close at 1.375 s
    Platform().StepFrames(8, Frame);
    m_popup->Show("saved", 4);            // at 1 s
    // Had the first timer survived, the strip would have started to leave at 1.375 s and be gone
    // by now.
    Platform().StepFrames(12, Frame);     // 2.5 s: well past the first one's end
    EXPECT_TRUE(StripShown());
    EXPECT_EQ(m_text->GetText(), "saved");
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    EXPECT_TRUE(m_plane->IsActiveSelf());
    Platform().StepFrames(22, Frame);     // 5.25 s: the second one's 4 s are not over
    EXPECT_TRUE(StripShown());
    Platform().StepFrames(6, Frame);
    EXPECT_FALSE(StripShown());
}

TEST_F(PopupStrip, APopupWithoutItsStripOrLabelShowsNothing)
{
    // Parts are taken away one at a time. Without the label the strip must not appear, and without
    // the strip the label must not change, so the text is still empty at the end.
    m_popup->m_message = nullptr;
    m_popup->Show("saved", 4);
    Platform().StepFrames(5);
    EXPECT_FALSE(StripShown());
    m_popup->m_message = m_text;
    m_popup->m_messagePanel = nullptr;
    m_popup->Show("saved", 4);
    Platform().StepFrames(5);
    EXPECT_FALSE(StripShown());
    EXPECT_EQ(m_text->GetText(), "");
}
