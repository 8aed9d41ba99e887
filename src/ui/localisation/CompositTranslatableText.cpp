/*
 * Builds a label's text from several keys: each is looked up in LocalizationManager, and
 * CompositeFormat joins the results. Start does this once when automatic translation is on, and
 * Translate can be called again to rebuild the text. A format that cannot be filled is logged and
 * changes nothing.
 */
#include "src/ui/localisation/CompositTranslatableText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "src/ui/kit/BestFit.h"
#include "src/ui/localisation/CompositeFormat.h"
#include "src/ui/localisation/LocalizationManager.h"

#include <optional>

void CompositTranslatableText::Start()
{
    if (m_autoTranslate) Translate();
}

void CompositTranslatableText::Translate()
{
    m_text = GetComponent<Text>();
    Text* label = m_text.Get();
    if (label == nullptr) {
        Log::Warning("localisation: \"" + GetGameObject().GetName() +
                     "\" has a CompositTranslatableText but no Text; nothing is translated");
        return;
    }
    // The label is off while its text and size change; each path below this line ends by turning
    // it on, whatever its state was before.
    label->SetEnabled(false);
    // The template text is only tested, not used: an empty label skips the lookup but is still
    // refitted.
    if (!label->GetText().empty()) {
        std::vector<std::string> texts;
        texts.reserve(m_list.size());
        for (const std::string& key : m_list) texts.push_back(LocalizationManager::Instance().GetString(key));
        const std::optional<std::string> joined = CompositeFormat::Fill(m_format, texts);
        if (!joined)
            Log::Warning("localisation: the format \"" + m_format + "\" of \"" + GetGameObject().GetName() +
                         "\" does not fit its " + std::to_string(m_list.size()) + " keys; the label keeps its text");
        else
            label->SetText(forceUpper ? CompositeFormat::ToUpper(*joined) : *joined);
    }
    if (BestFit* fit = GetComponent<BestFit>()) fit->Refit();   // the new text may need another size
    label->SetEnabled(true);
}
