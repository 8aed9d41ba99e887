/*
 * Holds localised texts by key and language. Init sorts raw entries of named values into m_dict,
 * turning language names into DeviceLanguage values, and GetString reads from it with fallbacks,
 * so a lookup gives back the key itself when it finds no text to use.
 */
#include "src/ui/LockitInfo.h"

#include "engine/core/Log.h"
#include "src/ui/localisation/LocalizationManager.h"

#include <array>
#include <optional>
#include <string_view>

namespace {
constexpr const char* KeyName = "key";
constexpr const char* IdName = "id";

// The platform's language names, in the order of DeviceLanguage.
constexpr std::array<std::string_view, 44> LanguageNames{
    "Afrikaans", "Arabic",  "Basque",     "Belarusian", "Bulgarian",  "Catalan",       "Chinese",
    "ChineseSimplified",    "ChineseTraditional",       "Czech",      "Danish",        "Dutch",
    "English",   "Estonian", "Faroese",   "Finnish",    "French",     "German",        "Greek",
    "Hebrew",    "Hindi",   "Hungarian",  "Icelandic",  "Indonesian", "Italian",       "Japanese",
    "Korean",    "Latvian", "Lithuanian", "Malay",      "Norwegian",  "Polish",        "Portuguese",
    "Romanian",  "Russian", "SerboCroatian", "Slovak",  "Slovenian",  "Spanish",       "Swedish",
    "Thai",      "Turkish", "Ukrainian",  "Vietnamese"};

// The position in LanguageNames is the enum value, so "Arabic" at index 1 becomes DeviceLanguage
// 1, and both orders must change together. "Unknown" is not in the table and is matched apart.
std::optional<DeviceLanguage> LanguageNamed(std::string_view name)
{
    for (std::size_t i = 0; i < LanguageNames.size(); ++i)
        if (LanguageNames[i] == name) return static_cast<DeviceLanguage>(i);
    if (name == "Unknown") return DeviceLanguage::Unknown;
    return std::nullopt;
}
}  // namespace

void LockitInfo::Init(const std::vector<Entry>& entries)
{
    for (const Entry& entry : entries) {
        const auto key = entry.find(KeyName);
        if (key == entry.end()) {
            Log::Warning("ui: a localisation entry without a \"key\" is left out");
            continue;
        }
        // A key seen before keeps its texts: a repeated entry adds languages and overwrites those
        // it names again. Init does not clear the table either, so a second call merges in the
        // same way.
        std::map<DeviceLanguage, std::string>& texts = m_dict[key->second];
        for (const auto& [name, text] : entry) {
            if (name == KeyName || name == IdName) continue;
            if (const std::optional<DeviceLanguage> language = LanguageNamed(name))
                texts[*language] = text;
            else
                Log::Warning("ui: \"" + name + "\" of localisation entry \"" + key->second + "\" names no language; it is left out");
        }
    }
}

std::string LockitInfo::GetString(const std::string& key) const
{
    return GetString(key, LocalizationManager::Instance().GetCurrentLanguage());
}

// An empty text in the asked language counts as missing and falls through to English. An English
// text is returned even when empty, so the key comes back only if the entry is unknown or has no
// English at all.
std::string LockitInfo::GetString(const std::string& key, DeviceLanguage language) const
{
    const auto entry = m_dict.find(key);
    if (entry == m_dict.end()) return key;
    const auto own = entry->second.find(language);
    if (own != entry->second.end() && !own->second.empty()) return own->second;
    const auto english = entry->second.find(DeviceLanguage::English);
    if (english != entry->second.end()) return english->second;
    return key;
}
