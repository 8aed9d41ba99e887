#pragma once
#include "engine/core/Component.h"
#include "src/ui/localisation/DeviceLanguage.h"

class Text;

// Gives the label on its object a font with the letters of the device's
// language when the template's font lacks them. It acts when the object is
// created, before any label on it translates at its start.
class FontSwitcher : public Component {
public:
    // Replaces a Helvetica face by the condensed face laid out for it.
    void ChangeFont();

    // Languages written in letters the template fonts lack; plain Chinese,
    // with no script named, is not among them.
    static bool NeedsOwnFont(DeviceLanguage language);

protected:
    void Awake() override;

private:
    Handle<Text> m_text;
};
