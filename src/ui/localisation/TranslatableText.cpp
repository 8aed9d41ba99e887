#include "src/ui/localisation/TranslatableText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Text.h"
#include "src/ui/kit/BestFit.h"
#include "src/ui/localisation/LocalizationManager.h"

void TranslatableText::Start()
{
    if (m_autoTranslate) Translate();
}

void TranslatableText::Translate()
{
    m_text = GetComponent<Text>();
    Text* label = m_text.Get();
    if (label == nullptr) {
        Log::Warning("localisation: \"" + GetGameObject().GetName() +
                     "\" has a TranslatableText but no Text; nothing is translated");
        return;
    }
    // Off while the text changes, so the layout takes the new text in one go.
    label->SetEnabled(false);
    if (!label->GetText().empty()) label->SetText(LocalizationManager::Instance().GetString(label->GetText()));
    if (BestFit* fit = GetComponent<BestFit>()) fit->Refit();   // the new text may need another size
    label->SetEnabled(true);
    // A fitted label takes its new width at once, not at the next layout pass,
    // so whatever is placed beside it this frame sees the right size.
    if (ContentSizeFitter* fitter = GetComponent<ContentSizeFitter>()) fitter->SetLayoutHorizontal();
}
