/*
 * Feeds argument lists to ParseCommandLine and checks the two outcomes it reports: options
 * present, or options absent with an error text. One test parses a full valid line and reads the
 * fields back, then parses an empty list for the defaults of three flags. The other runs malformed
 * lists one by one.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLine, ReadsEveryOption)
{
    const auto result = ParseCommandLine({"--headless", "--frames", "120", "--data-dir", "/tmp/d", "--server",
                                          "http://127.0.0.1:8765", "--size", "720x1280", "--dpi", "320",
                                          "--screenshot", "shot.png", "--open", "gallery_2D_cat", "--verbose", "--console",
                                          "--until-library"});
    // Stops the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(result.options) << result.error;
    const GameOptions& o = *result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.serverUrl, "http://127.0.0.1:8765/") << "the base address ends in a slash";
    EXPECT_EQ(o.widthPixels, 720);
    EXPECT_EQ(o.heightPixels, 1280);
    EXPECT_FLOAT_EQ(o.dpi, 320.0f);
    EXPECT_EQ(o.screenshotPath, "shot.png");
    EXPECT_EQ(o.openPictureId, "gallery_2D_cat");
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(o.showConsole);
    EXPECT_TRUE(o.untilLibrary);
    EXPECT_FALSE(ParseCommandLine({}).options->untilLibrary);
    EXPECT_FALSE(ParseCommandLine({}).options->verbose);
    EXPECT_FALSE(ParseCommandLine({}).options->showConsole);
}

TEST(CommandLine, BadOptionsGiveOneLineErrors)
{
    // The lists cover a missing value, text where a number belongs (ten, axb), numbers out of
    // range (-3, 0, 0x960), a size without its second half and an unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--size", "540"}, {"--size", "0x960"},
        {"--size", "axb"}, {"--dpi", "0"}, {"--bogus"}, {"--data-dir"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.front());
        const auto result = ParseCommandLine(arguments);
        EXPECT_FALSE(result.options);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}
