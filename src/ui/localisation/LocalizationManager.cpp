/*
 * Init picks the locale and fills the table, and GetString answers from both, so Init has to come
 * first: until then the table is empty and a lookup gives back its own key, with the line breaks
 * at its ends trimmed.
 */
#include "src/ui/localisation/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/SystemLanguage.h"

namespace {
std::string_view TrimLineBreaks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of("\r\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of("\r\n");
    // "\r\nPlay now\n" has first = 2 and last = 9, so eight characters, "Play now", remain.
    return text.substr(first, last - first + 1);
}
}  // namespace

LocalizationManager& LocalizationManager::Instance()
{
    static LocalizationManager instance;
    return instance;
}

void LocalizationManager::Init(std::string_view documentText)
{
    // The same tag SystemToolsWrapper::GetLocale answers, read where the device gives it.
    const std::string tag = Device::SystemLanguage().Language();
    m_currentLanguage = DeviceLanguageFromTag(tag);
    m_currentLocale = tag.empty() ? DefaultLocale : tag;
    Log::Info("localisation: locale " + m_currentLocale);
    m_newLockitInfo.Build(documentText);
}

std::string LocalizationManager::GetString(std::string_view key) const
{
    const std::string text = m_newLockitInfo.Item(std::string(TrimLineBreaks(key)), m_currentLocale);
    return std::string(TrimLineBreaks(text));
}
