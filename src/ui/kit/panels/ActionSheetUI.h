#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/services/ActionSheetPanel.h"

#include <functional>
#include <string>
#include <vector>

class Button;
class GameObject;
class Text;

// The entry index a sheet button reports: the position of its title in the
// list the sheet was shown with.
class ActionSheetButton : public Component {
public:
    int index = 0;
};

// The app's own question panel, with two faces: an action sheet (a column of
// choice buttons) and a question dialog (title, message, one or two buttons).
// It registers itself with ActionSheetWrapper when created, hides itself and
// outlives scene loads; it is shown only while it asks. Each show replaces
// the callback of its kind. The back key answers as the way out would: a
// sheet its last entry (every sheet's cancel), a question no, and a
// one-button dialog closes.
class ActionSheetUI : public ActionSheetPanel {
public:
    // What the template wires up.
    std::vector<Handle<Button>> buttons;   // the sheet's choice buttons, each with an ActionSheetButton and a label
    Handle<GameObject> questionPanel;
    Handle<Text> questionMessage;
    Handle<Text> questionTitle;
    Handle<Button> buttonNo;
    Handle<Button> buttonYes;
    Handle<Button> buttonYes2;

    // The titles fill the buttons in reverse: button 0 carries the last title,
    // so the list reads in its own order from the top and its last entry sits
    // nearest the bottom. With more titles than buttons the first ones are
    // left out. The callback gets the index of the chosen title.
    void ShowButtons(const std::vector<std::string>& buttonTitles, std::function<void(int)> callback) override;
    // Bound to sheet button `index` (its position in `buttons`).
    void OnButtonClick(int index);
    // The callback gets 0 for the first ("no") button and 1 for the second ("yes").
    void Show2ButtonsDialog(const std::string& title, const std::string& message, const std::string& firstText,
                            const std::string& secondText, std::function<void(int)> callback) override;
    // Its one button only closes the panel.
    void ShowOneButtonDialog(const std::string& title, const std::string& message,
                             const std::string& buttonText) override;
    void OnButtonOK();       // bound to buttonYes
    void OnButtonOK2();      // bound to buttonYes2
    void OnButtonCancel();   // bound to buttonNo

    bool IsShowing() const;
    // The back key's answer; false, doing nothing, while the panel is hidden.
    bool OnBackKey() override;

protected:
    void Awake() override;

private:
    void HideSheetButtons();
    void ShowPanel(bool show);
    void ShowQuestionPanel(bool show);
    void AnswerQuestion(int answer);

    std::function<void(int)> _callback;
    std::function<void(int)> _questionCallback;
};
