#pragma once
#include "engine/core/Component.h"

class Text;

// Translates the label on its object when it starts: the text the template
// gives the label is its localisation key. A label with no text is left
// alone, so an empty label stays empty. Translating again looks up the text
// the label shows now, which is no key any more; templates translate once,
// and a new copy of a template translates again.
class TranslatableText : public Component {
public:
    void Translate();

    bool GetAutoTranslate() const { return m_autoTranslate; }
    void SetAutoTranslate(bool autoTranslate) { m_autoTranslate = autoTranslate; }

protected:
    void Start() override;

private:
    bool m_autoTranslate = true;
    Handle<Text> m_text;
};
