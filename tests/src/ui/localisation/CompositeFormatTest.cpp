#include "src/ui/localisation/CompositeFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(CompositeFormat, FillsPlaceholdersAndRefusesBrokenFormats)
{
    const std::vector<std::string> texts = {"Play", "Jan 05", "Grün"};
    const struct {
        const char* format;
        std::optional<std::string> expected;
    } cases[] = {
        {"{0} {1}", "Play Jan 05"},
        {"{1}: {0}, {1}", "Jan 05: Play, Jan 05"},   // any order, any number of times
        {"no placeholders", "no placeholders"},
        {"{{0}} is {0}", "{0} is Play"},
        {"[{2,6}]", "[  Grün]"},                     // width counts characters, not bytes
        {"[{2,-6}]", "[Grün  ]"},
        {"[{0,2}]", "[Play]"},                       // a text wider than its width is kept whole
        {"{0:D2}", "Play"},                          // a number format means nothing to a text
        {"{3}", std::nullopt},                       // a key that is not in the list
        {"{0", std::nullopt},
        {"0}", std::nullopt},
        {"{x}", std::nullopt},
        {"{}", std::nullopt},
        {"{0,}", std::nullopt},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CompositeFormat::Fill(c.format, texts), c.expected);
    }
}

TEST(CompositeFormat, UpperCaseCoversMoreThanAscii)
{
    const struct {
        const char* text;
        const char* upper;
    } cases[] = {
        {"play", "PLAY"},
        {"grün & süß", "GRÜN & SÜß"},   // ß has no single upper-case letter
        {"élan", "ÉLAN"},
        {"привет", "ПРИВЕТ"},
        {"αβγ", "ΑΒΓ"},
        {"日本 ok", "日本 OK"},
        {"bad \xff byte", "BAD \xff BYTE"},   // not UTF-8: passed on unchanged
        {"cut \xc3", "CUT \xc3"},
        {"\xc0\xaf long", "\xc0\xaf LONG"},   // an overlong form is no character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CompositeFormat::ToUpper(c.text), c.upper);
    }
}
