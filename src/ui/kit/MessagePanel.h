#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class Popup;

// A message strip of the whole run: it outlives scene loads and shows texts
// through its Popup.
class MessagePanel : public Component {
public:
    Handle<Popup> messagePanel;

    static inline Handle<MessagePanel> instance;

    // Shows the text for `seconds` on the live panel; without one nothing shows.
    static void ShowMessage(const std::string& text, int seconds);

protected:
    void Awake() override;
};
