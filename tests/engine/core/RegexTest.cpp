/*
 * Checks the regular expression wrapper on UTF-8 text: where matches lie, what groups took, and
 * how empty matches, stray bytes and broken patterns are handled. A Regex is compiled once from
 * its pattern; Match then gives the first match or nothing, and Matches gives them all from left
 * to right. A missing match or group shows as an empty optional rather than an error.
 */
#include "engine/core/Regex.h"

#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> ValuesOf(const std::vector<RegexMatch>& matches)
{
    std::vector<std::string> values;
    for (const RegexMatch& match : matches) values.push_back(match.Value());
    return values;
}
}  // namespace

TEST(Regex, FindsEveryMatchWithItsPlaceFromLeftToRight)
{
    const Regex words("[a-z]+");
    const std::vector<RegexMatch> matches = words.Matches("one, two; three");
    EXPECT_EQ(ValuesOf(matches), (std::vector<std::string>{"one", "two", "three"}));
    ASSERT_EQ(matches.size(), 3u);
    // "one, " takes up places 0 to 4, so "two" starts at 5.
    EXPECT_EQ(matches[1].Index(), 5u);
    EXPECT_EQ(matches[1].Length(), 3u);
    EXPECT_FALSE(words.Match("123").has_value());
}

TEST(Regex, NamedAndNumberedGroupsAnswerWhatTheyTook)
{
    // Named groups are numbered along with plain ones: text is 1, url is 2 and the optional (x) is
    // 3, while 0 is the whole match.
    const Regex link("(?<text>[^~]*)<a>(?<url>[^~]+)</a>(x)?");
    const std::optional<RegexMatch> match = link.Match("Visit <a>https://example.org</a>");
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->Group("text"), "Visit ");
    EXPECT_EQ(match->Group("url"), "https://example.org");
    EXPECT_EQ(match->Group(2), "https://example.org");
    EXPECT_EQ(match->Group(0), "Visit <a>https://example.org</a>");
    EXPECT_FALSE(match->Group(3).has_value());        // took no part
    EXPECT_FALSE(match->Group("missing").has_value());
    EXPECT_FALSE(match->Group(9).has_value());
}

TEST(Regex, WordClassesKnowUnicodeLettersAndBadBytesAreNoMatch)
{
    const Regex word("\\w+");
    EXPECT_EQ(ValuesOf(word.Matches("Grüße aus Köln")), (std::vector<std::string>{"Grüße", "aus", "Köln"}));
    // A stray byte that is no UTF-8 splits the text but is searched around.
    EXPECT_EQ(ValuesOf(word.Matches(std::string("ab\xFF" "cd"))), (std::vector<std::string>{"ab", "cd"}));
}

TEST(Regex, EmptyMatchesMoveOnByOneCharacter)
{
    const Regex nothing("x*");
    // Moving on byte by byte would stop inside the ü and find a fourth empty match.
    EXPECT_EQ(nothing.Matches("aü").size(), 3u);   // before a, before ü (two bytes), at the end
}

TEST(Regex, APatternThatDoesNotCompileIsLoggedAndMatchesNothing)
{
    QuietLog log;
    const Regex broken("(unclosed");
    // The constructor logs one error and still leaves an object that can be used; its searches
    // simply find nothing.
    EXPECT_FALSE(broken.IsValid());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_FALSE(broken.Match("unclosed").has_value());
    EXPECT_TRUE(broken.Matches("unclosed").empty());
}
