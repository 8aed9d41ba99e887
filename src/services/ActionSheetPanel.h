#pragma once
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

// The app's own question panel as the dialogs and action sheets see it: a
// sheet of choice buttons or a question with one or two buttons, each show
// replacing the callback of its kind. The kit's ActionSheetUI is the panel and
// registers itself as ActionSheetWrapper::actionSheet when it is created.
class ActionSheetPanel : public Component {
public:
    // The callback gets the index of the chosen title in buttonTitles.
    virtual void ShowButtons(const std::vector<std::string>& buttonTitles, std::function<void(int)> callback) = 0;
    // The callback gets 0 for the first ("no") button and 1 for the second ("yes").
    virtual void Show2ButtonsDialog(const std::string& title, const std::string& message, const std::string& firstText,
                                    const std::string& secondText, std::function<void(int)> callback) = 0;
    // Its one button only closes the panel.
    virtual void ShowOneButtonDialog(const std::string& title, const std::string& message,
                                     const std::string& buttonText) = 0;
    // The back key's answer: true when the panel was showing and answered it.
    virtual bool OnBackKey() = 0;
};
