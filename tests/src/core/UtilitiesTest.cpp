/*
 * Tests small helpers that mostly do not depend on each other: callbacks, shuffling, screen size,
 * textures, links, grids, hashing, scrambling and logging. Many tests run a table of inputs
 * through one function, with the edge cases as rows. Where a helper keeps static state or a stored
 * setting, the test resets or changes it on purpose to show how long the value lasts.
 */
#include "src/core/CryptoScript.h"
#include "src/core/DebugLogger.h"
#include "src/core/DeepLinkWrapper.h"
#include "src/core/GameHelper.h"
#include "src/core/Helper.h"
#include "src/core/Md5Converter.h"
#include "src/core/MySystemInfo.h"
#include "src/core/ScreenDensity.h"
#include "src/core/SystemExtends.h"

#include "engine/device/RecordingScreenInfo.h"
#include "engine/render/Texture2D.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Utilities = CoreFixture;

TEST_F(Utilities, SafeInvokeCallsOnlyWhatIsSet)
{
    std::function<void(int, std::string)> none;
    SystemExtends::SafeInvoke(none, 1, std::string("x"));   // no crash, nothing to call

    std::vector<std::string> calls;
    std::function<void(int, int, int, int)> four = [&](int a, int b, int c, int d) {
        calls.push_back(std::to_string(a) + std::to_string(b) + std::to_string(c) + std::to_string(d));
    };
    SystemExtends::SafeInvoke(four, 1, 2, 3, 4);
    Event<int> multicast;
    SystemExtends::SafeInvoke(multicast, 5);   // nobody listens
    multicast.Subscribe([&](int v) { calls.push_back("first " + std::to_string(v)); });
    multicast.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    SystemExtends::SafeInvoke(multicast, 6);
    EXPECT_EQ(calls, (std::vector<std::string>{"1234", "first 6", "second 6"}));
}

TEST_F(Utilities, ShuffleDrawsOneNumberPerItemButTheLast)
{
    // A list of n items needs n - 1 draws, and none when it is empty or has one item, because the
    // last item left has nowhere else to go.
    const struct { std::vector<int> items; int draws; } cases[] = {{{}, 0}, {{7}, 0}, {{1, 2, 3, 4, 5}, 4}};
    for (const auto& c : cases) {
        std::vector<int> list = c.items;
        std::vector<int> bounds;
        SystemExtends::Shuffle(list, [&](int exclusiveMax) {
            bounds.push_back(exclusiveMax);
            return 0;
        });
        EXPECT_EQ(static_cast<int>(bounds.size()), c.draws);
        if (c.items.size() == 5) {
            // Each draw's upper limit shrinks by one, as places at the end become final.
            EXPECT_EQ(bounds, (std::vector<int>{5, 4, 3, 2}));
            // Always drawing 0 swaps the front with the last unshuffled place.
            EXPECT_EQ(list, (std::vector<int>{2, 3, 4, 5, 1}));
        } else {
            EXPECT_EQ(list, c.items);
        }
    }
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    SystemExtends::Shuffle(many);
    // The default draw is random, so the order cannot be checked; sorting shows that no item was
    // lost or doubled.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(Utilities, TabletByDiagonalDecidedOncePerRun)
{
    // The diagonal of 1080 x 1920 is about 2203 pixels: at 420 dpi that is 5.2 inches, at 200 dpi
    // 11 inches. A dpi of 0 is taken as 160, which gives 13.8 inches.
    const struct { float dpi; bool tablet; } cases[] = {{420.0f, false}, {200.0f, true}, {0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        // The answer is remembered, so without this reset each later case would repeat the first
        // one's result.
        MySystemInfo::ResetForNewScreen();
        Devices().screen.SetSize(1080, 1920);
        Devices().screen.SetDpi(c.dpi);
        EXPECT_EQ(MySystemInfo::IsTablet(), c.tablet);
        // The new density would give the opposite answer if it were computed again: about 2.2
        // inches for a tablet and 44 for a phone.
        Devices().screen.SetDpi(c.tablet ? 1000.0f : 50.0f);   // the answer holds for the run
        EXPECT_EQ(MySystemInfo::IsTablet(), c.tablet);
    }
    Devices().screen.SetDpi(420.0f);
    // The diagonal itself is not remembered and follows the density set just before.
    EXPECT_NEAR(MySystemInfo::DeviceDiagonalSizeInInches(), 5.245f, 0.01f);
}

TEST_F(Utilities, UnknownDensityCountsAsTheBaseline)
{
    // The scale is the density divided by 160, so 480 gives 3; zero and negative densities count
    // as 160.
    const struct { float dpi; float dotsPerInch; float scale; } cases[] = {
        {0.0f, 160.0f, 1.0f}, {-3.0f, 160.0f, 1.0f}, {480.0f, 480.0f, 3.0f}, {240.0f, 240.0f, 1.5f}};
    for (const auto& c : cases) {
        Devices().screen.SetDpi(c.dpi);
        EXPECT_FLOAT_EQ(ScreenDensity::DotsPerInch(), c.dotsPerInch);
        EXPECT_FLOAT_EQ(ScreenDensity::Scale(), c.scale);
    }
    Devices().screen.SetDpi(0.0f);
    EXPECT_NEAR(MySystemInfo::DeviceDiagonalSizeInInches(), 13.77f, 0.01f);   // 1080 x 1920 at 160
}

TEST_F(Utilities, RotateTurnsAndTurnsBack)
{
    Texture2D source(4, 2);
    // Each texel stores its own coordinates, so one that lands in the wrong place can be told
    // apart.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            source.SetPixel32(x, y, Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9, 255});
    auto clockwise = GameHelper::Rotate(source, true);
    ASSERT_EQ(clockwise->width(), 2);
    ASSERT_EQ(clockwise->height(), 4);
    EXPECT_GT(clockwise->Version(), 0u);
    // The bottom-left texel ends at the top-left; the bottom-right one at the bottom-left.
    EXPECT_EQ(clockwise->GetPixel32(0, 3), source.GetPixel32(0, 0));
    // Row 0 is the bottom. A clockwise turn moves source (x, y) to (y, 3 - x), so (3, 0) lands on
    // (0, 0) and (0, 1) on (1, 3).
    EXPECT_EQ(clockwise->GetPixel32(0, 0), source.GetPixel32(3, 0));
    EXPECT_EQ(clockwise->GetPixel32(1, 3), source.GetPixel32(0, 1));
    auto back = GameHelper::Rotate(*clockwise, false);
    EXPECT_EQ(back->GetPixels32(), source.GetPixels32());
}

TEST_F(Utilities, CamScaleTruncatesEachSide)
{
    Texture2D texture(8, 8);
    GameHelper::CamScaleTexture(texture, 100, 0.75f, 0.5f);
    // 100 x 0.5 gives a height of 50, and 50 x 0.75 = 37.5 is cut to a width of 37.
    EXPECT_EQ(texture.width(), 37);
    EXPECT_EQ(texture.height(), 50);
    GameHelper::CamScaleTexture(texture, 1, 1.0f, 0.2f);   // would be 0 x 0
    // A size that would come to zero is refused, and the texture keeps its earlier size.
    EXPECT_EQ(texture.width(), 37);
    EXPECT_EQ(texture.height(), 50);
}

TEST_F(Utilities, DeepLinksOfTheAppHostOnly)
{
    using Map = std::map<std::string, std::string>;
    // The rows fix the parsing rules. A value ends at a second "=", so a=1=x=y gives 1, and a name
    // without "=" gets an empty value. The first use of a name wins, so neither a=9 nor host=evil
    // replaces what is there. Percent escapes stay as written, and question marks at the end are
    // dropped. A foreign host or a text that is no link gives nullopt, not an empty map.
    const struct { const char* link; std::optional<Map> expected; } cases[] = {
        {"mondrake://main?a=1&b=2", Map{{"host", "main"}, {"a", "1"}, {"b", "2"}}},
        {"mondrake://main/path?a=1=x=y&b&a=9&host=evil", Map{{"host", "main"}, {"a", "1"}, {"b", ""}}},
        {"mondrake://main?q=%20x??", Map{{"host", "main"}, {"q", "%20x"}}},
        {"mondrake://main", Map{{"host", "main"}}},
        {"mondrake://other?a=1", std::nullopt},
        {"not a link", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(DeepLinkWrapper::Parse(std::string(c.link)), c.expected);
    }
    EXPECT_EQ(DeepLinkWrapper::Parse(std::nullopt), std::nullopt);
}

TEST_F(Utilities, GridOperations)
{
    // A border of zeros one cell wide turns the 1 x 1 grid into 3 x 3, with the 7 in the middle at
    // index 4.
    EXPECT_EQ(Helper::Around({7}, 1, 1), (std::vector<std::int16_t>{0, 0, 0, 0, 7, 0, 0, 0, 0}));
    // Each cell becomes a 2 x 2 block, so the row 1 2 widens to 1 1 2 2 and then appears twice.
    EXPECT_EQ(Helper::Double({1, 2}, 2, 1), (std::vector<std::int16_t>{1, 1, 2, 2, 1, 1, 2, 2}));
    std::vector<std::int16_t> rows{1, 2, 3, 4, 5, 6};   // 2 wide, 3 high
    // The grid is changed in place and the same vector is returned, so no copy keeps the old
    // order.
    EXPECT_EQ(&Helper::ReverseX(rows, 2, 3), &rows);
    // The rows change places, while the cells within a row keep their order.
    EXPECT_EQ(rows, (std::vector<std::int16_t>{5, 6, 3, 4, 1, 2}));
    std::vector<std::int16_t> misfit{1, 2, 3};
    // Three cells cannot fill a 2 x 2 grid, so the data comes back unchanged; Double treats a
    // misfit the same way.
    EXPECT_EQ(Helper::ReverseX(misfit, 2, 2), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(Helper::Double(misfit, 2, 2), misfit);
}

TEST_F(Utilities, Md5OfAsciiBytes)
{
    EXPECT_EQ(Md5Converter::CreateMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Converter::CreateMD5("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // A character outside ASCII is hashed as one question mark, although it takes two bytes here,
    // so different accented texts can share a hash.
    EXPECT_EQ(Md5Converter::CreateMD5("caf\xC3\xA9"), Md5Converter::CreateMD5("caf?"));
}

TEST_F(Utilities, ScramblerKeyIsASettingAndTwiceGivesBack)
{
    const std::string defaultKey = CryptoScript::Key();
    EXPECT_FALSE(defaultKey.empty());
    // Asking for the default key does not store it, so an absent setting still means that the
    // default is in use.
    EXPECT_FALSE(Store().HasKey(CryptoScript::KeySetting));

    const std::string text = "progress 42 \xC3\xA9t\xC3\xA9";
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Latin1}) {
        const std::string scrambled = CryptoScript::Crypt(text, encoding);
        EXPECT_NE(scrambled, text);
        // Scrambling is its own inverse as long as the key and the encoding are the same both
        // times.
        EXPECT_EQ(CryptoScript::Crypt(scrambled, encoding), text);
    }
    const std::string withDefault = CryptoScript::Crypt(text);
    CryptoScript::SetKey("other");
    EXPECT_EQ(CryptoScript::Key(), "other");
    EXPECT_NE(CryptoScript::Crypt(text), withDefault);
    // Shows that the key was stored and not just held in memory.
    RestartProcess();
    EXPECT_EQ(CryptoScript::Key(), "other");

    const std::vector<std::uint8_t> input{0x10, 0x20, 0x30}, password{0x01, 0x02};
    // Each byte is XORed with the key, which repeats after two bytes: 0x10 ^ 0x01 = 0x11, 0x20 ^
    // 0x02 = 0x22, 0x30 ^ 0x01 = 0x31.
    EXPECT_EQ(CryptoScript::Algorithm(input, password, 2, TextEncoding::Utf8), std::string("\x11\x22\x31"));
    LogCapture log;
    // A length of 5 is more than the 2 key bytes given, so the input passes through unscrambled
    // and one line is logged.
    EXPECT_EQ(CryptoScript::Algorithm(input, password, 5, TextEncoding::Utf8), std::string("\x10\x20\x30"));
    EXPECT_EQ(log.Count("scrambler key length"), 1);
}

TEST_F(Utilities, DebugLinesPassOnlyWhileTheFlagIsSet)
{
    LogCapture log;
    DebugLogger::Log("[MVImport] one");
    DebugLogger::LogError("two");
    DebugLogger::IsDevelopmentBuild = false;
    DebugLogger::LogWarning("three");
    // The flag is static, so it is set back for the next call and for later tests.
    DebugLogger::IsDevelopmentBuild = true;
    DebugLogger::LogException(std::runtime_error("four"));
    // Four calls give three lines, as "three" came while the flag was off. This is an ASSERT
    // because the lines below index into the list.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0], std::make_pair(LogLevel::Debug, std::string("[MVImport] one")));
    EXPECT_EQ(log.Lines()[1].first, LogLevel::Error);
    EXPECT_EQ(log.Lines()[2], std::make_pair(LogLevel::Exception, std::string("four")));
}
