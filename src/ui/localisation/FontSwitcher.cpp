/*
 * Swaps a label's font in two cases: on Awake when the current language needs its own font, and on
 * ChangeFont when the present font is a Helvetica. Both take the replacement from FontResources.
 * ChangeFont uses the label stored by Awake and does nothing before that.
 */
#include "src/ui/localisation/FontSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "src/ui/localisation/FontResources.h"
#include "src/ui/localisation/LocalizationManager.h"

namespace {
constexpr const char* WideFont = "MyriadPro-Regular-dynamic";
constexpr const char* CondensedFont = "RobotoCondensed-Regular";
}  // namespace

bool FontSwitcher::NeedsOwnFont(DeviceLanguage language)
{
    // Chinese without a known script is not listed, so like Unknown it keeps the label's font.
    switch (language) {
    case DeviceLanguage::Arabic:
    case DeviceLanguage::Japanese:
    case DeviceLanguage::Korean:
    case DeviceLanguage::Thai:
    case DeviceLanguage::Vietnamese:
    case DeviceLanguage::ChineseSimplified:
    case DeviceLanguage::ChineseTraditional:
        return true;
    default:
        return false;
    }
}

void FontSwitcher::Awake()
{
    m_text = GetComponent<Text>();
    Text* label = m_text.Get();
    if (label == nullptr) return;
    // A font missing from the assets leaves the label with the default font.
    if (NeedsOwnFont(LocalizationManager::Instance().GetCurrentLanguage()))
        label->SetFont(FontResources::Find(WideFont));
}

void FontSwitcher::ChangeFont()
{
    Text* label = m_text.Get();
    if (label == nullptr) return;
    const std::shared_ptr<Font> font = label->GetFont();
    if (!font) return;
    // The word may stand anywhere in the name, as in "helvetica-bold". A font swapped in here
    // carries the condensed name, so a second call changes nothing.
    if (font->name.find("helvetica") != std::string::npos || font->name.find("HELVETICA") != std::string::npos)
        label->SetFont(FontResources::Find(CondensedFont));
}
