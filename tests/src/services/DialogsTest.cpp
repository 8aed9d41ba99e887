#include "src/services/ActionSheetWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/device/Device.h"
#include "engine/device/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/core/AppData.h"
#include "src/services/DialogToolWrapper.h"
#include "src/ui/kit/panels/ActionSheetTemplate.h"
#include "src/ui/kit/panels/ActionSheetUI.h"
#include "src/ui/localisation/LocalizationManager.h"
#include "tests/src/core/CoreFixture.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
// The XML declaration must be the very first text of a document, so it follows the opening
// parenthesis directly, with no line break. Several values differ from their keys, such as "Start
// over" for new and "Sure!" for yes, so a label that matches a value must have come through the
// lookup.
constexpr const char* Document = R"(<?xml version="1.0" encoding="utf-8"?>
<Texts>
  <TextPair><Key>continue</Key><Value><Text><Key>en-US</Key><Value>Continue</Value></Text></Value></TextPair>
  <TextPair><Key>new</Key><Value><Text><Key>en-US</Key><Value>Start over</Value></Text></Value></TextPair>
  <TextPair><Key>delete</Key><Value><Text><Key>en-US</Key><Value>Delete</Value></Text></Value></TextPair>
  <TextPair><Key>cancel</Key><Value><Text><Key>en-US</Key><Value>Cancel</Value></Text></Value></TextPair>
  <TextPair><Key>ok</Key><Value><Text><Key>en-US</Key><Value>OK</Value></Text></Value></TextPair>
  <TextPair><Key>yes</Key><Value><Text><Key>en-US</Key><Value>Sure!</Value></Text></Value></TextPair>
  <TextPair><Key>no</Key><Value><Text><Key>en-US</Key><Value>Not now</Value></Text></Value></TextPair>
  <TextPair><Key>delete_title</Key><Value><Text><Key>en-US</Key><Value>Delete this picture?</Value></Text></Value></TextPair>
  <TextPair><Key>delete_body</Key><Value><Text><Key>en-US</Key><Value>Your colouring will be lost.</Value></Text></Value></TextPair>
  <TextPair><Key>connectionerror</Key><Value><Text><Key>en-US</Key><Value>No internet connection.</Value></Text></Value></TextPair>
  <TextPair><Key>applike</Key><Value><Text><Key>en-US</Key><Value>Enjoying the app?</Value></Text></Value></TextPair>
  <TextPair><Key>rateus</Key><Value><Text><Key>en-US</Key><Value>Please rate us.</Value></Text></Value></TextPair>
</Texts>)";

// Notes, for every store page opened, whether the app already counted as rated.
class RatedAtOpening : public UrlOpener {
public:
    // Keeps a reference to the caller's vector, which has to outlive the last call to Open().
    explicit RatedAtOpening(std::vector<bool>& seen) : m_seen(seen) {}
    // Answers true without opening anything or calling the failure callback, so the caller sees a
    // successful opening.
    bool Open(const std::string& /*url*/, std::function<void()> /*onFailed*/) override
    {
        // Reads the flag during the call. Reading it after the dialog closes could not tell
        // whether it was set before or after the opening.
        m_seen.push_back(AppData::GetAppRated());
        return true;
    }

private:
    std::vector<bool>& m_seen;
};

// The app's panel made from its template, answered by taps on its buttons.
class Dialogs : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // The texts are loaded before the panel is made and before a dialog asks for its labels.
        LocalizationManager::Instance().Init(Document);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        ActionSheetTemplate::Register();
        // Instantiating the template also fills the wrapper's static panel reference, which the
        // next line reads. A fatal assertion here ends the set-up, and GoogleTest then skips the
        // test body, so tests can use m_panel without checking it.
        ASSERT_NE(Templates::Instantiate(ActionSheetTemplate::Name), nullptr);
        m_panel = dynamic_cast<ActionSheetUI*>(ActionSheetWrapper::actionSheet.Get());
        ASSERT_NE(m_panel, nullptr);
        Device::SetUrlOpener(std::make_unique<RatedAtOpening>(m_storeOpenings));
    }

    void TearDown() override
    {
        // The handlers are static, while the tests' lambdas capture local variables by reference.
        // One left behind, as when a dialog was never answered, would refer to variables that no
        // longer exist.
        DialogToolWrapper::DeleteDialogCloseHandler = nullptr;
        DialogToolWrapper::RateUsDialogCloseHandler = nullptr;
        LocalizationManager::Instance().Init("");
        CoreFixture::TearDown();
    }

    // Needs a button with a Text among its children, since the result is used without a check.
    static std::string LabelOf(const Handle<Button>& button)
    {
        return button->GetGameObject().GetComponentInChildren<Text>(true)->GetText();
    }

    // Goes through touch input instead of calling the button's handler, so the tap has to land on
    // the button. The press and the release each get a frame of their own, which lets the event
    // system see them as two events.
    void Press(const Handle<Button>& button)
    {
        Platform().Step();   // the layout places what was just shown
        const auto corners = EnsureRectTransform(button->GetGameObject()).GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 40) and
        // (300, 100) give (200, 70).
        const Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        Platform().Touch(0, TouchPhase::Began, at);
        Platform().Step();
        Platform().Touch(0, TouchPhase::Ended, at);
        Platform().Step();
    }

    // The shown sheet button carrying that text.
    void PressSheetButton(const std::string& text)
    {
        // Skips inactive buttons, which the shown sheet does not use, and stops at the first
        // match. Without a match the failure is recorded but the test carries on, so the checks
        // after it fail as well.
        for (const Handle<Button>& button : m_panel->buttons)
            if (button->GetGameObject().IsActiveSelf() && LabelOf(button) == text) return Press(button);
        ADD_FAILURE() << "no sheet button reads \"" << text << "\"";
    }

    bool Shown() const { return m_panel->GetGameObject().IsActiveInHierarchy(); }

    // Not owned here. Once a test destroys the panel object, this pointer must not be used again,
    // including through Shown() and the press helpers.
    ActionSheetUI* m_panel = nullptr;
    std::vector<bool> m_storeOpenings;
};
}  // namespace

TEST_F(Dialogs, TheDeleteDialogAnswersTrueOnlyForDelete)
{
    const struct {
        bool pressDelete;
        bool answer;
    } cases[] = {{false, false}, {true, true}};
    // Both rounds use the same panel, so the second also shows that a closed dialog can be opened
    // again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressDelete);
        std::vector<bool> answers;
        DialogToolWrapper::ShowDeleteDialog([&](bool confirmed) { answers.push_back(confirmed); });
        EXPECT_EQ(m_panel->questionTitle->GetText(), "Delete this picture?");
        EXPECT_EQ(m_panel->questionMessage->GetText(), "Your colouring will be lost.");
        EXPECT_EQ(LabelOf(m_panel->buttonNo), "Cancel");
        EXPECT_EQ(LabelOf(m_panel->buttonYes), "Delete");
        Press(c.pressDelete ? m_panel->buttonYes : m_panel->buttonNo);
        // Comparing the whole list checks the number of calls as well as the value: a callback run
        // twice would give two entries.
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_FALSE(Shown());
    }
}

TEST_F(Dialogs, ASecondDeleteDialogReplacesTheFirstsCallback)
{
    std::vector<std::string> answers;
    DialogToolWrapper::ShowDeleteDialog([&](bool) { answers.push_back("first"); });
    DialogToolWrapper::ShowDeleteDialog([&](bool) { answers.push_back("second"); });
    // A single tap answers once, and only to the newer callback. The first is dropped without
    // being told anything.
    Press(m_panel->buttonYes);
    EXPECT_EQ(answers, std::vector<std::string>{"second"});
}

TEST_F(Dialogs, EachSheetAnswersWhatItsChosenTitleMeans)
{
    using Show = void (*)(ActionSheetWrapper::Callback);
    // The same title can stand at different places: "Start over" is second on the saved work sheet
    // but first on the empty photo sheet, and both must answer New. An answer taken from the
    // position alone, without regard to the sheet, would fail here.
    const struct {
        const char* name;
        Show show;
        const char* title;
        ActionSheetResult result;
    } cases[] = {
        {"saved work, first", ActionSheetWrapper::ShowSavedWorkActionSheet, "Continue", ActionSheetResult::Continue},
        {"saved work, second", ActionSheetWrapper::ShowSavedWorkActionSheet, "Start over", ActionSheetResult::New},
        {"saved work, third", ActionSheetWrapper::ShowSavedWorkActionSheet, "Delete", ActionSheetResult::Delete},
        {"saved work, last", ActionSheetWrapper::ShowSavedWorkActionSheet, "Cancel", ActionSheetResult::Cancel},
        {"empty photo, first", ActionSheetWrapper::ShowEmptyPhotoActionSheet, "Start over", ActionSheetResult::New},
        {"empty photo, second", ActionSheetWrapper::ShowEmptyPhotoActionSheet, "Delete", ActionSheetResult::Delete},
        {"image preview, first", ActionSheetWrapper::ShowImagePreviewActionSheet, "Continue", ActionSheetResult::Continue},
        {"image preview, last", ActionSheetWrapper::ShowImagePreviewActionSheet, "Cancel", ActionSheetResult::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ActionSheetResult> answers;
        c.show([&](ActionSheetResult result) { answers.push_back(result); });
        PressSheetButton(c.title);
        EXPECT_EQ(answers, std::vector<ActionSheetResult>{c.result});
        EXPECT_FALSE(Shown());
    }
}

TEST_F(Dialogs, TheSavedWorkSheetListsItsChoicesTopDown)
{
    // No button is pressed, so the missing callback is never needed.
    ActionSheetWrapper::ShowSavedWorkActionSheet(nullptr);
    Platform().Step();
    std::vector<std::string> topDown;
    // Walks the list backwards because the top choice is held last: "Continue" has the highest
    // index among the active buttons and "Cancel" the lowest.
    for (auto it = m_panel->buttons.rbegin(); it != m_panel->buttons.rend(); ++it)
        if ((*it)->GetGameObject().IsActiveSelf()) topDown.push_back(LabelOf(*it));
    EXPECT_EQ(topDown, (std::vector<std::string>{"Continue", "Start over", "Delete", "Cancel"}));
}

TEST_F(Dialogs, TheNoInternetDialogHasNoTitleAndItsOneButtonOnlyCloses)
{
    int deletes = 0;
    // Leaves a delete dialog unanswered, so the next one replaces both its texts and its buttons
    // while its callback is still waiting.
    DialogToolWrapper::ShowDeleteDialog([&](bool) { ++deletes; });
    DialogToolWrapper::ShowNoInternetDialog();
    EXPECT_EQ(m_panel->questionTitle->GetText(), "");
    EXPECT_EQ(m_panel->questionMessage->GetText(), "No internet connection.");
    EXPECT_EQ(LabelOf(m_panel->buttonYes2), "OK");
    Press(m_panel->buttonYes2);
    EXPECT_FALSE(Shown());
    // Closing the notice must not be taken as an answer to the delete question, neither as true
    // nor as false.
    EXPECT_EQ(deletes, 0);
}

TEST_F(Dialogs, RateUsMarksTheAppRatedBeforeOpeningTheStoreAndAlwaysRunsItsHandler)
{
    int closes = 0;
    DialogToolWrapper::ShowRateUsDialog([&] { ++closes; });
    // Two separate texts are joined by a carriage return and a line feed, so changing either text
    // or the separator breaks this match.
    EXPECT_EQ(m_panel->questionMessage->GetText(), "Enjoying the app?\r\nPlease rate us.");
    // The showing is noted as soon as the dialog opens, before a button is pressed.
    EXPECT_EQ(AppData::GetLastRateUsShows().size(), 1u);
    Press(m_panel->buttonNo);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(AppData::GetAppRated());
    EXPECT_TRUE(m_storeOpenings.empty());

    DialogToolWrapper::ShowRateUsDialog([&] { ++closes; });
    Press(m_panel->buttonYes);
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(AppData::GetAppRated());
    // One entry means one opening, and its value true means the flag was already set when the
    // store page was requested.
    EXPECT_EQ(m_storeOpenings, std::vector<bool>{true});
}

TEST_F(Dialogs, WithoutThePanelSheetsAnswerCancelAndNothingIsDeleted)
{
    QuietLog log;
    // Removes the panel at once, without waiting for a frame, so the wrapper finds none in the
    // calls below.
    Object::DestroyImmediate(&m_panel->GetGameObject());
    std::vector<ActionSheetResult> answers;
    ActionSheetWrapper::ShowImagePreviewActionSheet([&](ActionSheetResult result) { answers.push_back(result); });
    // The empty optional separates a callback that never ran from one that answered false, which a
    // plain bool could not do.
    std::optional<bool> confirmed;
    DialogToolWrapper::ShowDeleteDialog([&](bool yes) { confirmed = yes; });
    DialogToolWrapper::ShowNoInternetDialog();
    EXPECT_EQ(answers, std::vector<ActionSheetResult>{ActionSheetResult::Cancel});
    EXPECT_EQ(confirmed, std::optional<bool>(false));
    // Three requests were made without a panel, and each logs one error, including the notice that
    // has no callback to answer.
    EXPECT_EQ(log.ErrorCount(), 3);
}
