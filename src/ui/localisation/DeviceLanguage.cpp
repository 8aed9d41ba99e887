/*
 * Maps a language tag to a DeviceLanguage. The tag is split into lower-case subtags and the first
 * is looked up in a fixed table; Chinese alone goes on to examine the remaining subtags. Nothing
 * is stored between calls.
 */
#include "src/ui/localisation/DeviceLanguage.h"

#include <cctype>
#include <string>
#include <vector>

namespace {
// One row of the lookup table. Codes are compared with lowered subtags, so they must be written in
// lower case; several rows may share a language, as "he" and "iw" do.
struct LanguageCode {
    std::string_view code;
    DeviceLanguage language;
};

// ISO 639-1 codes, with the three-letter ones devices send for a few of them.
constexpr LanguageCode Codes[] = {
    {"af", DeviceLanguage::Afrikaans},   {"ar", DeviceLanguage::Arabic},      {"eu", DeviceLanguage::Basque},
    {"be", DeviceLanguage::Belarusian},  {"bg", DeviceLanguage::Bulgarian},   {"ca", DeviceLanguage::Catalan},
    {"cs", DeviceLanguage::Czech},       {"da", DeviceLanguage::Danish},      {"nl", DeviceLanguage::Dutch},
    {"en", DeviceLanguage::English},     {"et", DeviceLanguage::Estonian},    {"fo", DeviceLanguage::Faroese},
    {"fi", DeviceLanguage::Finnish},     {"fr", DeviceLanguage::French},      {"de", DeviceLanguage::German},
    {"el", DeviceLanguage::Greek},       {"he", DeviceLanguage::Hebrew},      {"iw", DeviceLanguage::Hebrew},
    {"hi", DeviceLanguage::Hindi},       {"hu", DeviceLanguage::Hungarian},   {"is", DeviceLanguage::Icelandic},
    {"id", DeviceLanguage::Indonesian},  {"in", DeviceLanguage::Indonesian},  {"it", DeviceLanguage::Italian},
    {"ja", DeviceLanguage::Japanese},    {"ko", DeviceLanguage::Korean},      {"lv", DeviceLanguage::Latvian},
    {"lt", DeviceLanguage::Lithuanian},  {"ms", DeviceLanguage::Malay},       {"no", DeviceLanguage::Norwegian},
    {"nb", DeviceLanguage::Norwegian},   {"nn", DeviceLanguage::Norwegian},   {"pl", DeviceLanguage::Polish},
    {"pt", DeviceLanguage::Portuguese},  {"ro", DeviceLanguage::Romanian},    {"ru", DeviceLanguage::Russian},
    {"sh", DeviceLanguage::SerboCroatian}, {"sr", DeviceLanguage::SerboCroatian}, {"hr", DeviceLanguage::SerboCroatian},
    {"bs", DeviceLanguage::SerboCroatian}, {"sk", DeviceLanguage::Slovak},    {"sl", DeviceLanguage::Slovenian},
    {"es", DeviceLanguage::Spanish},     {"sv", DeviceLanguage::Swedish},     {"th", DeviceLanguage::Thai},
    {"tr", DeviceLanguage::Turkish},     {"uk", DeviceLanguage::Ukrainian},   {"vi", DeviceLanguage::Vietnamese},
    {"zh", DeviceLanguage::Chinese},     {"zho", DeviceLanguage::Chinese},
};

std::string Lower(std::string_view text)
{
    std::string lower;
    // std::tolower is undefined for negative values, which a plain char above 0x7F may have, hence
    // the cast to unsigned char.
    for (const char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// "zh-Hant_TW" becomes "zh", "hant", "tw". Separators next to each other leave an empty subtag
// between them.
std::vector<std::string> Subtags(std::string_view tag)
{
    std::vector<std::string> parts;
    std::string current;
    for (const char c : tag) {
        if (c == '-' || c == '_') {
            parts.push_back(Lower(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // Pushes the last subtag, which no separator ends. It also means that the list has at least
    // one element, even for an empty tag, and the caller's front() relies on that.
    parts.push_back(Lower(current));
    return parts;
}

DeviceLanguage ChineseScript(const std::vector<std::string>& subtags)
{
    // Scripts are sought in the whole tag before any region is considered, so "zh-Hans-HK" is
    // simplified although "hk" alone means traditional. Index 0 is the language itself and is
    // skipped.
    for (std::size_t i = 1; i < subtags.size(); ++i) {
        const std::string& subtag = subtags[i];
        if (subtag == "hant") return DeviceLanguage::ChineseTraditional;
        if (subtag == "hans") return DeviceLanguage::ChineseSimplified;
    }
    for (std::size_t i = 1; i < subtags.size(); ++i) {
        const std::string& subtag = subtags[i];
        if (subtag == "tw" || subtag == "hk" || subtag == "mo") return DeviceLanguage::ChineseTraditional;
        if (subtag == "cn" || subtag == "sg" || subtag == "my") return DeviceLanguage::ChineseSimplified;
    }
    // Reached by a bare "zh" and by regions not named above, such as "zh-US".
    return DeviceLanguage::Chinese;
}
}  // namespace

DeviceLanguage DeviceLanguageFromTag(std::string_view tag)
{
    const std::vector<std::string> subtags = Subtags(tag);
    for (const LanguageCode& entry : Codes) {
        // The whole subtag must match, so "eng" does not count as "en" and ends as Unknown.
        if (entry.code != subtags.front()) continue;
        // Both "zh" and "zho" lead here. For other languages the rest of the tag is ignored:
        // "pt-BR" is simply Portuguese.
        if (entry.language == DeviceLanguage::Chinese) return ChineseScript(subtags);
        return entry.language;
    }
    return DeviceLanguage::Unknown;
}
