/*
 * Runs one panel object with two faces, the sheet and the question dialog, which share a root
 * whose active flag means "showing". Each show call stores its callback, puts the other face away,
 * fills in labels and activates the root. A click or the back key hides the root first and then
 * runs a local copy of the callback. Widgets are reached through handles, and one that resolves to
 * null is skipped.
 */
#include "src/ui/kit/panels/ActionSheetUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/services/ActionSheetWrapper.h"

namespace {
void SetLabel(const Handle<Button>& button, const std::string& text)
{
    if (Button* b = button.Get())
        if (Text* label = b->GetGameObject().GetComponentInChildren<Text>(true)) label->SetText(text);
}

void SetShown(const Handle<Button>& button, bool shown)
{
    if (Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}

void SetText(const Handle<Text>& label, const std::string& text)
{
    if (Text* t = label.Get()) t->SetText(text);
}

// A dialog without a title shows no empty title bar.
void SetTitle(const Handle<Text>& label, const std::string& text)
{
    if (Text* t = label.Get()) {
        t->SetText(text);
        t->GetGameObject().SetActive(!text.empty());
    }
}
}  // namespace

void ActionSheetUI::Awake()
{
    // Registering comes with hiding: the root goes inactive here, so IsShowing is false until a
    // show call activates it.
    ActionSheetWrapper::actionSheet = this;
    GameObject::DontDestroyOnLoad(&GetGameObject());
    GetGameObject().SetActive(false);
}

void ActionSheetUI::ShowPanel(bool show) { GetGameObject().SetActive(show); }

void ActionSheetUI::ShowQuestionPanel(bool show)
{
    if (GameObject* panel = questionPanel.Get()) panel->SetActive(show);
}

void ActionSheetUI::HideSheetButtons()
{
    for (const Handle<Button>& button : buttons) SetShown(button, false);
}

void ActionSheetUI::ShowButtons(const std::vector<std::string>& buttonTitles, std::function<void(int)> callback)
{
    ShowQuestionPanel(false);
    ShowPanel(true);
    _callback = std::move(callback);
    // Buttons left over from a longer sheet must go, since the loop below only turns on as many as
    // there are titles.
    HideSheetButtons();
    const std::size_t n = buttonTitles.size();
    // With four buttons and titles A, B, C, button 0 takes title 2 (C), button 2 takes title 0 (A)
    // and button 3 stays hidden. With six titles the buttons take 5, 4, 3 and 2, and titles 0 and
    // 1 are dropped.
    for (std::size_t j = 0; j < n && j < buttons.size(); ++j) {
        SetShown(buttons[j], true);
        const std::size_t title = n - 1 - j;
        if (Button* button = buttons[j].Get())
            if (auto* entry = button->GetGameObject().GetComponent<ActionSheetButton>()) entry->index = static_cast<int>(title);
        SetLabel(buttons[j], buttonTitles[title]);
    }
}

void ActionSheetUI::OnButtonClick(int index)
{
    ShowPanel(false);
    // The index passed in is a button position, while the answer is the title position stored on
    // its entry: with three titles, button 0 answers 2. The panel is already hidden when a click
    // is turned down here.
    if (!_callback || index < 0 || static_cast<std::size_t>(index) >= buttons.size()) return;
    const Button* button = buttons[static_cast<std::size_t>(index)].Get();
    const ActionSheetButton* entry = button ? button->GetGameObject().GetComponent<ActionSheetButton>() : nullptr;
    if (!entry) return;
    // A copy: the answer may show the next sheet, which replaces the stored callback.
    const std::function<void(int)> callback = _callback;
    callback(entry->index);
}

void ActionSheetUI::Show2ButtonsDialog(const std::string& title, const std::string& message, const std::string& firstText,
                                       const std::string& secondText, std::function<void(int)> callback)
{
    _questionCallback = std::move(callback);
    HideSheetButtons();
    SetTitle(questionTitle, title);
    SetText(questionMessage, message);
    SetLabel(buttonNo, firstText);
    SetLabel(buttonYes, secondText);
    // Both buttons are turned on each time because a one-button dialog shown earlier leaves them
    // off.
    SetShown(buttonYes, true);
    SetShown(buttonNo, true);
    SetShown(buttonYes2, false);
    ShowQuestionPanel(true);
    ShowPanel(true);
}

void ActionSheetUI::ShowOneButtonDialog(const std::string& title, const std::string& message, const std::string& buttonText)
{
    // Drops the callback of an earlier two-button dialog; otherwise the single button, which also
    // goes through AnswerQuestion(1), would answer that old question.
    _questionCallback = nullptr;
    HideSheetButtons();
    SetTitle(questionTitle, title);
    SetText(questionMessage, message);
    SetLabel(buttonYes2, buttonText);
    SetShown(buttonYes, false);
    SetShown(buttonNo, false);
    SetShown(buttonYes2, true);
    ShowQuestionPanel(true);
    ShowPanel(true);
}

void ActionSheetUI::AnswerQuestion(int answer)
{
    // Both faces are put away before the answer runs: an answer that asks the
    // next question must find its dialog shown, not hidden behind it.
    ShowPanel(false);
    ShowQuestionPanel(false);
    if (!_questionCallback) return;
    // The copy keeps the function alive while it runs, even if it shows a new dialog and so
    // replaces _questionCallback.
    const std::function<void(int)> callback = _questionCallback;
    callback(answer);
}

void ActionSheetUI::OnButtonOK() { AnswerQuestion(1); }

void ActionSheetUI::OnButtonOK2() { AnswerQuestion(1); }

void ActionSheetUI::OnButtonCancel() { AnswerQuestion(0); }

bool ActionSheetUI::IsShowing() const { return GetGameObject().IsActiveSelf(); }

bool ActionSheetUI::OnBackKey()
{
    if (!IsShowing()) return false;
    const GameObject* panel = questionPanel.Get();
    if (panel && panel->IsActiveSelf()) {
        // Both kinds of dialog use the same question panel, so the no button's active flag tells
        // them apart.
        const Button* no = buttonNo.Get();
        if (no && no->GetGameObject().IsActiveSelf())
            OnButtonCancel();
        else
            OnButtonOK2();   // the one button only closes
        return true;
    }
    // Button 0 carries the sheet's last entry whatever the number of titles.
    const Button* last = buttons.empty() ? nullptr : buttons.front().Get();
    // A sheet shown without titles has button 0 hidden; it then just closes and no callback runs.
    if (last && last->GetGameObject().IsActiveSelf())
        OnButtonClick(0);
    else
        ShowPanel(false);
    return true;
}
