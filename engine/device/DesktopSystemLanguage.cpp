/*
 * Turns the locale named by the environment into a language tag. Language takes the first variable
 * that has text and passes it to TagFromPosixLocale, which trims, splits, checks and recases it. A
 * malformed value gives the fallback tag and does not lead on to the next variable.
 */
#include "engine/device/DesktopSystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace {
constexpr const char* FallbackTag = "en-US";

// An empty text passes, so callers check the length as well.
bool IsAllLetters(std::string_view text)
{
    for (const char c : text)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

bool IsAllDigits(std::string_view text)
{
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

std::string DesktopSystemLanguage::Language() const
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return TagFromPosixLocale(value);
    }
    return FallbackTag;
}

std::string DesktopSystemLanguage::TagFromPosixLocale(std::string_view locale)
{
    // The codeset and modifier say nothing about the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t underscore = locale.find('_');
    const std::string_view language = locale.substr(0, underscore);
    // Without an underscore, npos + 1 would wrap to 0 and the whole text would count as the
    // region.
    const std::string_view region = underscore == std::string_view::npos ? std::string_view() : locale.substr(underscore + 1);

    // "C" and "POSIX" fail the length test, as does anything that is no locale.
    if (language.size() < 2 || language.size() > 3 || !IsAllLetters(language)) return FallbackTag;
    // In "de_" the region is present but empty, fails both tests and gives the fallback; "es_419"
    // passes as three digits.
    const bool hasRegion = underscore != std::string_view::npos;
    if (hasRegion && !((region.size() == 2 && IsAllLetters(region)) || (region.size() == 3 && IsAllDigits(region))))
        return FallbackTag;

    std::string tag;
    for (const char c : language) tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (hasRegion) {
        tag += '-';
        for (const char c : region) tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return tag;
}
