/*
 * Checks EncodeJpeg, DecodeJpeg and LooksLikeJpeg from the outside, through pixels, sizes and log
 * messages. Pictures come from Quarters or from a generator with a fixed seed, so a failing run
 * can be repeated exactly. The tests of bad input encode a valid file, damage a copy and expect an
 * empty result, in most cases with an error on the log. JPEG is lossy, so decoded pixels are
 * compared by ExpectNear within a tolerance instead of byte by byte.
 */
#include "engine/io/JpegCodec.h"

#include "engine/io/Files.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {
// Four flat quarters, the way a coloured picture looks, with a transparent corner.
RgbaImage Quarters(int side)
{
    RgbaImage image{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4))};
    const std::uint8_t colours[4][4] = {{220, 30, 40, 255}, {20, 180, 60, 0}, {30, 60, 200, 128}, {240, 230, 90, 255}};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The row half picks 0 or 2 and the column half adds 0 or 1. With side 32, pixel (20,
            // 5) takes colour 0 + 1 = 1 and is written at byte 4 * (20 + 32 * 5) = 720.
            const std::uint8_t* colour = colours[(y < side / 2 ? 0 : 2) + (x < side / 2 ? 0 : 1)];
            std::copy(colour, colour + 4, image.rgba.begin() + 4 * (x + side * y));
        }
    return image;
}

// Files in colour spaces our encoder never writes (grey, CMYK), made with libjpeg directly.
std::vector<std::uint8_t> WriteWithLibjpeg(int width, int height, J_COLOR_SPACE space, int components, const std::vector<std::uint8_t>& pixels)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The buffer starts null, so libjpeg allocates and grows it; pointer and size are final only
    // after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on the input colour space set above and include a quality, so this call
    // sits between the two.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + static_cast<std::size_t>(y * width * components));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> file(buffer, buffer + size);
    // jpeg_destroy_compress does not release the memory destination, so the buffer is freed here,
    // after its bytes are copied.
    std::free(buffer);
    return file;
}

void ExpectNear(const RgbaImage& decoded, int x, int y, std::initializer_list<int> rgba, int tolerance)
{
    const std::uint8_t* pixel = decoded.rgba.data() + 4 * (x + decoded.width * y);
    int channel = 0;
    for (int expected : rgba) {
        // Alpha is not a lossy channel: the decoder fills it in, so it has to match exactly
        // whatever the tolerance.
        EXPECT_NEAR(pixel[channel], expected, channel == 3 ? 0 : tolerance) << "pixel " << x << "," << y << " channel " << channel;
        ++channel;
    }
}
}  // namespace

TEST(JpegCodec, RoundTripThroughAFileKeepsTheColours)
{
    TempDir dir;
    const std::string path = (dir / "Capture_1.jpg").string();
    ASSERT_TRUE(Files::ReplaceAtomically(path, std::span<const std::uint8_t>(EncodeJpeg(Quarters(32), 100))));
    const auto bytes = Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(LooksLikeJpeg(*bytes));

    const std::optional<RgbaImage> decoded = DecodeJpeg(*bytes);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, 32);
    ASSERT_EQ(decoded->height, 32);
    // Alpha is dropped and comes back opaque; the top row is the first row.
    for (int y : {0, 15, 16, 31})
        for (int x : {0, 15, 16, 31}) {
            // The quarters meet at 16, a multiple of JPEG's 8-pixel block, so each block is one
            // flat colour and even the pixels right at the edge, 15 and 16, stay close to it.
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            if (y < 16 && x < 16) ExpectNear(*decoded, x, y, {220, 30, 40, 255}, 4);
            if (y < 16 && x >= 16) ExpectNear(*decoded, x, y, {20, 180, 60, 255}, 4);
            if (y >= 16 && x < 16) ExpectNear(*decoded, x, y, {30, 60, 200, 255}, 4);
            if (y >= 16 && x >= 16) ExpectNear(*decoded, x, y, {240, 230, 90, 255}, 4);
        }
}

TEST(JpegCodec, LowerQualityMakesSmallerFiles)
{
    // Noise fills every block with detail that a low quality can discard; flat quarters would
    // leave little to tell the two qualities apart.
    std::mt19937 random(1);
    RgbaImage noisy{64, 64, std::vector<std::uint8_t>(64 * 64 * 4)};
    for (std::uint8_t& byte : noisy.rgba) byte = static_cast<std::uint8_t>(random());
    const std::size_t best = EncodeJpeg(noisy, 100).size();
    const std::size_t worst = EncodeJpeg(noisy, 10).size();
    EXPECT_LT(worst * 3, best);

    QuietLog log;
    EXPECT_EQ(EncodeJpeg(noisy, 500).size(), best) << "clamped to 100";
    // Quality 0 is raised to 1, so both calls must give the same bytes.
    EXPECT_EQ(EncodeJpeg(noisy, 0), EncodeJpeg(noisy, 1));
    EXPECT_TRUE(log.Contains("io: JPEG quality 500 is outside 1..100"));
}

TEST(JpegCodec, DecodesGreyAndCmykFiles)
{
    const std::optional<RgbaImage> grey = DecodeJpeg(WriteWithLibjpeg(16, 8, JCS_GRAYSCALE, 1, std::vector<std::uint8_t>(16 * 8, 90)));
    ASSERT_TRUE(grey.has_value());
    EXPECT_EQ(grey->width, 16);
    EXPECT_EQ(grey->height, 8);
    ExpectNear(*grey, 3, 5, {90, 90, 90, 255}, 1);

    // libjpeg marks CMYK files the Adobe way, which stores inverted inks: 255 is no ink.
    std::vector<std::uint8_t> cmyk;
    // Red is what cyan and black leave over, 255 * 255 / 255 = 255; green is 0 * 255 / 255 = 0 and
    // blue is 255 again, hence the expected {255, 0, 255}.
    for (int i = 0; i < 8 * 8; ++i) cmyk.insert(cmyk.end(), {255, 0, 255, 255});   // full magenta ink only
    const std::optional<RgbaImage> magenta = DecodeJpeg(WriteWithLibjpeg(8, 8, JCS_CMYK, 4, cmyk));
    ASSERT_TRUE(magenta.has_value());
    ExpectNear(*magenta, 4, 4, {255, 0, 255, 255}, 2);
}

TEST(JpegCodec, DamagedInputIsLoggedAndGivesNothing)
{
    const std::vector<std::uint8_t> valid = EncodeJpeg(Quarters(16), 90);
    const std::string htmlText = "<html><body><h1>Fatal error</h1></body></html>";
    std::mt19937 random(2);
    std::vector<std::uint8_t> noise = {0xFF, 0xD8, 0xFF};
    for (int i = 0; i < 400; ++i) noise.push_back(static_cast<std::uint8_t>(random()));
    std::vector<std::uint8_t> scrambledScan = valid;   // headers intact, entropy-coded data replaced
    // Setting the lowest bit rules out 0x00, so a random 0xFF can't be followed by the zero that
    // would make it plain data; it reads as a marker instead. The loop stops two bytes early to
    // keep the end marker.
    for (std::size_t i = scrambledScan.size() - 200; i < scrambledScan.size() - 2; ++i) scrambledScan[i] = static_cast<std::uint8_t>(random() | 0x01);

    const struct { const char* name; std::vector<std::uint8_t> bytes; } cases[] = {
        {"nothing", {}},
        {"an HTML page", std::vector<std::uint8_t>(htmlText.begin(), htmlText.end())},
        {"a start marker only", {0xFF, 0xD8, 0xFF}},
        {"marker and noise", noise},
        {"scrambled scan data", scrambledScan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A log for each case makes the count of one error belong to that case alone.
        QuietLog log;
        EXPECT_FALSE(DecodeJpeg(c.bytes).has_value());
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("io: JPEG of " + std::to_string(c.bytes.size()) + " bytes"));
    }
}

// libjpeg by itself only warns when data ends early and fills in the rest, so the decoder has to
// turn that into a failure, even when just the end marker is cut. Each length, zero included, must
// log exactly one error.
TEST(JpegCodec, AFileCutAtAnyLengthGivesNothing)
{
    const std::vector<std::uint8_t> valid = EncodeJpeg(Quarters(24), 80);
    QuietLog log;
    for (std::size_t length = 0; length < valid.size(); ++length)
        EXPECT_FALSE(DecodeJpeg(std::span(valid.data(), length)).has_value()) << "cut at " << length << " of " << valid.size();
    EXPECT_EQ(log.ErrorCount(), static_cast<int>(valid.size()));
}

TEST(JpegCodec, RandomDamageNeverCrashes)
{
    const std::vector<std::uint8_t> valid = EncodeJpeg(Quarters(16), 75);
    std::mt19937 random(5);
    QuietLog log;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> damaged = valid;
        // Bytes 0 to 2 are left alone so that the damage lies behind the start marker. A write may
        // repeat a position or a value, which is why a round is allowed to decode.
        for (int flips = 0; flips < 4; ++flips) damaged[3 + random() % (damaged.size() - 3)] = static_cast<std::uint8_t>(random());
        const std::optional<RgbaImage> decoded = DecodeJpeg(damaged);
        if (decoded) {
            // Damage may change the size in the header and still decode, so the buffer is held
            // against the decoded size, not against 16 x 16.
            EXPECT_EQ(decoded->rgba.size(), static_cast<std::size_t>(decoded->width * decoded->height * 4));
        }
    }
}

TEST(JpegCodec, OversizedPicturesAreRefusedBeforeDecoding)
{
    const std::vector<std::uint8_t> valid = EncodeJpeg(Quarters(8), 90);
    std::size_t frame = 2;   // the SOF0 marker holds height then width after length and precision
    while (frame + 1 < valid.size() && !(valid[frame] == 0xFF && (valid[frame + 1] == 0xC0 || valid[frame + 1] == 0xC1))) ++frame;
    ASSERT_LT(frame + 9, valid.size());
    // The first two exceed the limit on one side although they have few pixels; the last two are
    // large both ways.
    const struct { std::uint16_t width, height; } sizes[] = {{16385, 8}, {8, 20000}, {16384, 16384}, {65500, 65500}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        std::vector<std::uint8_t> huge = valid;
        // Two marker bytes, two of length and one of precision put the height at +5 and the width
        // at +7, high byte first. A height of 20000 is stored as 78, 32, since 78 * 256 + 32 =
        // 20000.
        huge[frame + 5] = static_cast<std::uint8_t>(size.height >> 8);
        huge[frame + 6] = static_cast<std::uint8_t>(size.height);
        huge[frame + 7] = static_cast<std::uint8_t>(size.width >> 8);
        huge[frame + 8] = static_cast<std::uint8_t>(size.width);
        QuietLog log;
        EXPECT_FALSE(DecodeJpeg(huge).has_value());
        EXPECT_TRUE(log.Contains("over the limit"));
    }
}

TEST(JpegCodec, MalformedImagesAreNotEncoded)
{
    QuietLog log;
    EXPECT_TRUE(EncodeJpeg(RgbaImage{}, 90).empty());
    // Three bytes a pixel give 48 where 4 x 4 RGBA needs 64.
    EXPECT_TRUE(EncodeJpeg(RgbaImage{4, 4, std::vector<std::uint8_t>(4 * 4 * 3)}, 90).empty());
    EXPECT_EQ(log.ErrorCount(), 2);
}
