/*
 * Tests how the desktop's language tag is worked out from the POSIX locale variables. The first
 * variable with a non-empty value decides, and its locale name is turned into a tag, with en-US
 * for names that do not fit the pattern. One test converts names directly; the other changes the
 * real process environment.
 */
#include "engine/device/DesktopSystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {
// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // Copied into a string, because setenv may make the pointer from getenv invalid. An empty
        // m_old means the variable was not set.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};
}  // namespace

TEST(DesktopSystemLanguage, PosixLocalesBecomeLanguageRegionTags)
{
    // Encoding and modifier are dropped and case is corrected: pt_br.utf8 gives pt-BR. One bad
    // part rejects the whole name, so de_DEU gives en-US, not de.
    const struct { const char* locale; const char* tag; } cases[] = {
        {"de_DE.UTF-8", "de-DE"},   {"en_US", "en-US"},       {"pt_br.utf8", "pt-BR"},
        {"sr_RS@latin", "sr-RS"},   {"ca_ES.UTF-8@valencia", "ca-ES"}, {"es_419", "es-419"},
        {"fr", "fr"},               {"FIL_PH", "fil-PH"},     {"ja_JP.eucJP", "ja-JP"},
        {"C", "en-US"},             {"POSIX", "en-US"},       {"C.UTF-8", "en-US"},
        {"", "en-US"},              {"_DE", "en-US"},         {"de_", "en-US"},
        {"de_DEU", "en-US"},        {"d3_DE", "en-US"},       {"../../etc", "en-US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(DesktopSystemLanguage::TagFromPosixLocale(c.locale), c.tag);
    }
}

TEST(DesktopSystemLanguage, TakesTheFirstSetOfLcAllLcMessagesAndLang)
{
    // nullptr unsets a variable. An empty value is passed over in the same way, so the third row
    // reaches LANG.
    const struct { const char* all; const char* messages; const char* lang; const char* tag; } cases[] = {
        {"fr_FR.UTF-8", "it_IT", "de_DE", "fr-FR"},
        {nullptr, "it_IT", "de_DE", "it-IT"},
        {"", "", "de_DE.UTF-8", "de-DE"},
        {nullptr, nullptr, "C", "en-US"},
        {nullptr, nullptr, nullptr, "en-US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        EXPECT_EQ(DesktopSystemLanguage().Language(), c.tag);
    }
}
