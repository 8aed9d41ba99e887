/*
 * Checks the one panel that serves both as a list of choices and as a question dialog with one or
 * two buttons. The panel is built from its template and found through the static
 * ActionSheetWrapper::actionSheet, as the game's code would reach it. A Show call fills the labels
 * and keeps the callback; a tap on a button then hides the panel and passes the answer on. Layout
 * happens in a frame, so a test steps Platform() between showing something and tapping or
 * measuring it.
 */
#include "src/ui/kit/panels/ActionSheetUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/ui/kit/panels/ActionSheetTemplate.h"
#include "tests/src/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The panel as the first scene makes it, from its template, answered by taps.
class ActionSheet : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // Registration has to come before Instantiate, which looks the template up by name.
        // Creating the panel also fills the static handle that is read next.
        ActionSheetTemplate::Register();
        ASSERT_NE(Templates::Instantiate(ActionSheetTemplate::Name), nullptr);
        m_panel = dynamic_cast<ActionSheetUI*>(ActionSheetWrapper::actionSheet.Get());
        ASSERT_NE(m_panel, nullptr);
    }

    bool Shown() const { return m_panel->GetGameObject().IsActiveInHierarchy(); }
    static bool Shown(const Handle<Button>& button) { return button->GetGameObject().IsActiveInHierarchy(); }
    static std::string LabelOf(const Handle<Button>& button)
    {
        return button->GetGameObject().GetComponentInChildren<Text>(true)->GetText();
    }
    static int IndexOf(const Handle<Button>& button)
    {
        // The index is the position of the title in the caller's list, which differs from the
        // button's own place in the row.
        return button->GetGameObject().GetComponent<ActionSheetButton>()->index;
    }
    static RectTransform& Rect(const Handle<Button>& button) { return EnsureRectTransform(button->GetGameObject()); }
    void Press(const Handle<Button>& button)
    {
        Platform().Step();   // the layout places what was just shown
        Tap(Rect(button));
    }

    // Not owned: the panel belongs to the engine, and this is only a shortcut to what the static
    // handle refers to.
    ActionSheetUI* m_panel = nullptr;
};
}  // namespace

TEST_F(ActionSheet, ThePanelStartsHiddenAndOutlivesSceneLoads)
{
    EXPECT_FALSE(Shown());
    SceneManager::Register("Elsewhere", [] {});
    ASSERT_TRUE(SceneManager::LoadScene("Elsewhere"));
    Platform().Step();
    // The load replaced the scene, yet the handle still leads to the same panel.
    EXPECT_EQ(ActionSheetWrapper::actionSheet.Get(), m_panel);
}

TEST_F(ActionSheet, TitlesFillTheButtonsInReverseSoTheFirstChoiceIsNearestTheBottom)
{
    std::vector<int> answers;
    m_panel->ShowButtons({"A", "B", "C"}, [&](int index) { answers.push_back(index); });
    ASSERT_TRUE(Shown());
    Platform().Step();
    const auto& buttons = m_panel->buttons;
    // Four are needed because the check on the unused button below reads index 3.
    ASSERT_GE(buttons.size(), 4u);
    // Button j takes title n - 1 - j: with three titles, button 0 gets index 2, "C", and button 2
    // gets index 0, "A".
    const std::pair<const char*, int> expected[] = {{"C", 2}, {"B", 1}, {"A", 0}};
    for (std::size_t j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_TRUE(Shown(buttons[j]));
        EXPECT_EQ(LabelOf(buttons[j]), expected[j].first);
        EXPECT_EQ(IndexOf(buttons[j]), expected[j].second);
    }
    EXPECT_FALSE(Shown(buttons[3]));
    // Button 0 stands highest: the first choice, A, is the one nearest the bottom.
    EXPECT_GT(ScreenCentre(Rect(buttons[0])).y, ScreenCentre(Rect(buttons[1])).y);
    EXPECT_GT(ScreenCentre(Rect(buttons[1])).y, ScreenCentre(Rect(buttons[2])).y);

    // A direct Tap is enough here, because a frame has already been stepped since the buttons were
    // shown.
    Tap(Rect(buttons[2]));
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_FALSE(Shown());
}

TEST_F(ActionSheet, WithMoreTitlesThanButtonsTheFirstOnesAreLeftOut)
{
    std::vector<int> answers;
    // Five titles for four buttons: button 0 takes index 4 and button 3 takes index 4 - 3 = 1, so
    // "t0" finds no place. The answer still counts from the start of the full list, so pressing
    // button 3 gives 1.
    m_panel->ShowButtons({"t0", "t1", "t2", "t3", "t4"}, [&](int index) { answers.push_back(index); });
    const auto& buttons = m_panel->buttons;
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(LabelOf(buttons[0]), "t4");
    EXPECT_EQ(LabelOf(buttons[3]), "t1");
    Press(buttons[3]);
    EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(ActionSheet, ASheetWithoutACallbackOnlyHides)
{
    m_panel->ShowButtons({"a", "b"}, nullptr);
    // With no callback to call, the press must still close the sheet.
    Press(m_panel->buttons[0]);
    EXPECT_FALSE(Shown());
}

TEST_F(ActionSheet, TheBackdropTakesTheTouchesOfWhatLiesBelow)
{
    int clicks = 0;
    // As large as the screen, so the tap would land on it if the backdrop let touches through.
    RectTransform* below = MakeRect(Root(), "below", {1080, 1920});
    below->GetGameObject().AddComponent<Image>();
    below->GetGameObject().AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    m_panel->ShowButtons({"a"}, nullptr);
    Platform().Step();
    Tap({270, 900});   // above the sheet, on the backdrop
    EXPECT_EQ(clicks, 0);
    // A touch on the backdrop is swallowed but does not dismiss the sheet.
    EXPECT_TRUE(Shown());
}

TEST_F(ActionSheet, ADialogAnswersOneForYesAndZeroForNo)
{
    const struct {
        const char* name;
        bool yes;
        int answer;
    } cases[] = {{"yes", true, 1}, {"no", false, 0}};
    // Both cases use the same panel, so the second also shows that an answered dialog can be
    // opened again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> answers;
        m_panel->Show2ButtonsDialog("Title", "Message", "No", "Yes", [&](int answer) { answers.push_back(answer); });
        EXPECT_EQ(LabelOf(m_panel->buttonNo), "No");
        EXPECT_EQ(LabelOf(m_panel->buttonYes), "Yes");
        // This button belongs to the one-button dialog, and the next line's to the list of
        // choices; neither may show in a two-button dialog.
        EXPECT_FALSE(Shown(m_panel->buttonYes2));
        EXPECT_FALSE(Shown(m_panel->buttons[0]));
        Press(c.yes ? m_panel->buttonYes : m_panel->buttonNo);
        EXPECT_EQ(answers, std::vector<int>{c.answer});
        EXPECT_FALSE(Shown());
        // Looks at the question's own flag, because with the whole panel hidden the hierarchy
        // check would be false anyway. Left on, the question would reappear with the next list of
        // choices.
        EXPECT_FALSE(m_panel->questionPanel->IsActiveSelf());
    }
}

TEST_F(ActionSheet, TheSecondDialogsCallbackReplacesTheFirsts)
{
    std::vector<std::string> answers;
    m_panel->Show2ButtonsDialog("1", "first", "no", "yes", [&](int) { answers.push_back("first"); });
    // Opened while the first is unanswered: dialogs do not queue, and the first callback is given
    // up without being called.
    m_panel->Show2ButtonsDialog("2", "second", "no", "yes", [&](int) { answers.push_back("second"); });
    EXPECT_EQ(m_panel->questionMessage->GetText(), "second");
    Press(m_panel->buttonYes);
    EXPECT_EQ(answers, std::vector<std::string>{"second"});
}

TEST_F(ActionSheet, AOneButtonDialogAfterATwoButtonDialogCallsNothing)
{
    int calls = 0;
    m_panel->Show2ButtonsDialog("", "two", "no", "yes", [&](int) { ++calls; });
    // Passes no callback, so it has to clear the one left by the dialog before; otherwise OK would
    // raise calls to 1.
    m_panel->ShowOneButtonDialog("", "one", "OK");
    EXPECT_FALSE(Shown(m_panel->buttonYes));
    EXPECT_FALSE(Shown(m_panel->buttonNo));
    EXPECT_EQ(LabelOf(m_panel->buttonYes2), "OK");
    Press(m_panel->buttonYes2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Shown());
}

TEST_F(ActionSheet, AnAnswerThatAsksTheNextQuestionFindsItShown)
{
    std::vector<int> answers;
    // The callback opens a new dialog while the panel is still handling the press. The panel must
    // therefore hide itself and let go of the old callback before calling it; done afterwards,
    // this would close the second question or lose its callback.
    m_panel->Show2ButtonsDialog("Delete?", "", "Cancel", "Delete", [&](int) {
        m_panel->Show2ButtonsDialog("Sure?", "", "No", "Yes", [&](int answer) { answers.push_back(answer); });
    });
    Press(m_panel->buttonYes);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(m_panel->questionPanel->IsActiveInHierarchy());
    EXPECT_EQ(m_panel->questionTitle->GetText(), "Sure?");
    Press(m_panel->buttonNo);
    // Only the second question records an answer, so a single 0 means that its own callback was
    // the one called.
    EXPECT_EQ(answers, std::vector<int>{0});
}

TEST_F(ActionSheet, ADialogWithoutATitleShowsNoTitleBarAndItsMessageTakesTheRoom)
{
    // Uses the y of corner 1 as the top edge. y grows upwards, so a text lower on the screen has
    // the smaller value.
    const auto top = [](const Text& text) { return text.GetRectTransform().GetWorldCorners()[1].y; };
    m_panel->Show2ButtonsDialog("Delete?", "Gone for good", "Cancel", "Delete", nullptr);
    Platform().Step();
    ASSERT_TRUE(m_panel->questionTitle->GetGameObject().IsActiveInHierarchy());
    // Both heights are noted while the title is visible, as the reference for the two layouts that
    // follow.
    const float titleTop = top(*m_panel->questionTitle.Get());
    const float messageTopUnderATitle = top(*m_panel->questionMessage.Get());
    EXPECT_LT(messageTopUnderATitle, titleTop);

    m_panel->ShowOneButtonDialog("", "connectionerror", "ok");
    // The positions change only when the layout runs, so without this frame the old ones would be
    // measured.
    Platform().Step();
    EXPECT_FALSE(m_panel->questionTitle->GetGameObject().IsActiveInHierarchy());
    // The message moves up to exactly where the title began, so the hidden bar leaves no gap.
    EXPECT_FLOAT_EQ(top(*m_panel->questionMessage.Get()), titleTop);

    // The next dialog with a title has its bar again.
    m_panel->Show2ButtonsDialog("Delete?", "Gone for good", "Cancel", "Delete", nullptr);
    Platform().Step();
    EXPECT_TRUE(m_panel->questionTitle->GetGameObject().IsActiveInHierarchy());
    // Back at its first height, which shows that the dialog without a title left no lasting
    // change.
    EXPECT_FLOAT_EQ(top(*m_panel->questionMessage.Get()), messageTopUnderATitle);
}
