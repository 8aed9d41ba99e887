/*
 * Checks the PNG encoder, the decoder and ReadPngSize against three sources: pictures the encoder
 * wrote, files of other colour types that Write makes directly with libpng, and valid files with
 * chosen bytes changed. FindChunk locates a chunk, PutUint32 edits a field and FixChunkCrc then
 * recomputes the checksum, so that a test reaches the check it is about and does not stop at a
 * wrong CRC. PNG is lossless, so pixels are compared exactly.
 */
#include "engine/io/PngCodec.h"

#include "engine/io/Files.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {
// A PNG of any colour type written straight with libpng, to feed the decoder
// files it did not make itself.
struct RawPng {
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool isInterlaced = false;
    std::vector<std::uint8_t> rows = {};   // packed rows, as the file stores them
    std::vector<png_color> palette = {};
    // One alpha for each palette entry from the first on; entries past its end are opaque.
    std::vector<png_byte> paletteAlpha = {};
    // A flag is needed because an all-zero colour is a valid key too.
    bool hasTransparentColor = false;
    // The members are palette index, red, green, blue and grey, in that order; only those of the
    // colour type in use count.
    png_color_16 transparentColor{};
};

// libpng calls this for each piece of output; the pointer is the vector handed to
// png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Kept apart from Write because a libpng error jumps back to the setjmp below and skips
// destructors. The vectors therefore belong to the caller and come in as pointers, and this
// function holds no object that needs destroying.
bool WriteRaw(png_structp png, png_infop info, const RawPng* raw, std::vector<std::uint8_t>* out, png_bytepp rows)
{
    // Returns zero at first; an error in a later libpng call arrives here again with a nonzero
    // value. The jump is valid only while this function is running, so all the writing happens
    // inside it.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, AppendToVector, nullptr);
    png_set_IHDR(png, info, raw->width, raw->height, raw->bitDepth, raw->colorType,
                 raw->isInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette is set before its transparency, and both before png_write_info, which writes the
    // chunks that precede the pixels.
    if (!raw->palette.empty()) png_set_PLTE(png, info, raw->palette.data(), static_cast<int>(raw->palette.size()));
    if (!raw->paletteAlpha.empty())
        png_set_tRNS(png, info, raw->paletteAlpha.data(), static_cast<int>(raw->paletteAlpha.size()), nullptr);
    if (raw->hasTransparentColor) png_set_tRNS(png, info, nullptr, 0, &raw->transparentColor);
    png_write_info(png, info);
    // Takes the rows of the full picture even when interlaced, and makes the passes itself.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

std::vector<std::uint8_t> Write(const RawPng& raw)
{
    std::vector<std::uint8_t> out;
    std::vector<png_bytep> rows(static_cast<std::size_t>(raw.height));
    // The row length follows from the data, so rows must hold a whole number of equal rows and
    // height can't be zero. The interlaced picture has 60 bytes in 4 rows, 15 each.
    const std::size_t rowBytes = raw.rows.size() / static_cast<std::size_t>(raw.height);
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(raw.rows.data() + y * rowBytes);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool written = WriteRaw(png, info, &raw, &out, rows.data());
    // Runs whether or not the writing succeeded, so the structs are released before a failure is
    // reported.
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(written);
    return out;
}

RgbaImage Picture(int width, int height, unsigned seed)
{
    RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4))};
    std::mt19937 random(seed);
    for (std::uint8_t& byte : image.rgba) byte = static_cast<std::uint8_t>(random());
    return image;
}

// Big-endian 32-bit field of a chunk.
void PutUint32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    // The highest byte goes first: 16384 is 0x00004000 and becomes 0, 0, 64, 0.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC. The length is read from
// the chunk itself, so it has to be right before the call.
void FixChunkCrc(std::vector<std::uint8_t>& bytes, std::size_t chunkStart)
{
    const std::uint32_t length = (std::uint32_t(bytes[chunkStart]) << 24) | (bytes[chunkStart + 1] << 16) |
                                 (bytes[chunkStart + 2] << 8) | bytes[chunkStart + 3];
    // The CRC covers type and data but not the length field. For IHDR at 8 with 13 data bytes it
    // runs over 17 bytes from 12 and is stored at 29.
    const uLong crc = crc32(0, bytes.data() + chunkStart + 4, length + 4);
    PutUint32(bytes, chunkStart + 8 + length, static_cast<std::uint32_t>(crc));
}

std::size_t FindChunk(const std::vector<std::uint8_t>& bytes, const char* type)
{
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = (std::uint32_t(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
        if (std::memcmp(bytes.data() + at + 4, type, 4) == 0) return at;
        // Length, type and CRC add 12 bytes to the data, so the search goes from IHDR at 8 to 8 +
        // 12 + 13 = 33.
        at += 12 + length;
    }
    ADD_FAILURE() << "no " << type << " chunk";
    // The failure is already recorded; the first chunk's position keeps the caller's indexing
    // within the file.
    return 8;
}

constexpr std::size_t IhdrAt = 8;   // the first chunk, right after the signature
}  // namespace

TEST(PngCodec, RoundTripThroughAFileKeepsEveryPixel)
{
    // The third pixel is fully transparent yet blue, so this also shows that colour under zero
    // alpha survives and is not multiplied by it.
    RgbaImage image{3, 2, {255, 0, 0, 255,   0, 255, 0, 128,   0, 0, 255, 0,
                           10, 20, 30, 40,   255, 255, 255, 255,   0, 0, 0, 1}};
    TempDir dir;
    const std::string path = (dir / "page.png").string();
    ASSERT_TRUE(Files::ReplaceAtomically(path, std::span<const std::uint8_t>(EncodePng(image))));
    const auto bytes = Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(LooksLikePng(*bytes));

    const std::optional<RgbaImage> decoded = DecodePng(*bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->rgba, image.rgba) << "rows stay top row first";

    const RgbaImage noisy = Picture(37, 23, 1);   // odd sizes, every byte value
    const std::optional<RgbaImage> noisyBack = DecodePng(EncodePng(noisy));
    ASSERT_TRUE(noisyBack.has_value());
    EXPECT_EQ(noisyBack->rgba, noisy.rgba);
}

TEST(PngCodec, RgbEncodingDecodesOpaque)
{
    const std::vector<std::uint8_t> rgb = {1, 2, 3,  200, 100, 50};
    const std::optional<RgbaImage> decoded = DecodePng(EncodePngRgb(2, 1, rgb));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->rgba, (std::vector<std::uint8_t>{1, 2, 3, 255, 200, 100, 50, 255}));
}

TEST(PngCodec, DecodesEveryColourTypeToRgba8)
{
    RawPng grey{.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .rows = {0, 200}};
    // One bit a pixel, highest first: 1 becomes 255 and 0 stays 0, so the byte gives white, black,
    // white, four black, white.
    RawPng grey1Bit{.width = 8, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 1, .rows = {0b10100001}};
    RawPng greyAlpha{.width = 1, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY_ALPHA, .rows = {50, 128}};
    // Only the value 7 is transparent; its neighbour 8 must stay opaque.
    RawPng greyKey{.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .rows = {7, 8},
                   .hasTransparentColor = true, .transparentColor = {0, 0, 0, 0, 7}};
    // Two alphas for three colours, so blue has none of its own and must come out as 255.
    RawPng palette{.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_PALETTE, .rows = {0, 1, 2},
                   .palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, .paletteAlpha = {0, 128}};
    // Two pixels share a byte, high half first: 0x10 is entries 1 and 0, and 0x20 is entry 2
    // followed by an unused half.
    RawPng palette4Bit{.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 4, .rows = {0x10, 0x20},
                       .palette = {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}};
    // The second pixel differs from the key in blue alone, so all three channels have to be
    // compared.
    RawPng rgbKey{.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_RGB, .rows = {1, 2, 3, 1, 2, 4},
                  .hasTransparentColor = true, .transparentColor = {0, 1, 2, 3, 0}};
    // Both bytes of each sample are equal, so dropping the low byte and scaling by 255 / 65535
    // give the same result: 0x8080 is 32896, and 32896 / 257 = 128.
    RawPng rgb16{.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_RGB, .bitDepth = 16,
                 .rows = {0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00,   0x01, 0x01, 0x02, 0x02, 0xFE, 0xFE}};
    RawPng rgba16{.width = 1, .height = 1, .colorType = PNG_COLOR_TYPE_RGBA, .bitDepth = 16,
                  .rows = {0x10, 0x10, 0x20, 0x20, 0x30, 0x30, 0x40, 0x40}};
    RawPng grey16{.width = 1, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 16, .rows = {0x64, 0x64}};

    RawPng interlaced{.width = 5, .height = 4, .colorType = PNG_COLOR_TYPE_RGB, .isInterlaced = true};
    std::vector<std::uint8_t> interlacedExpected;
    for (int i = 0; i < 20; ++i) {
        // The square wraps past 255, for example 16 * 16 = 256 becomes 0. Each pixel differs, so
        // one put in the wrong place by the interlacing shows up.
        const std::uint8_t r = static_cast<std::uint8_t>(i * 12), g = static_cast<std::uint8_t>(255 - i), b = static_cast<std::uint8_t>(i * i);
        interlaced.rows.insert(interlaced.rows.end(), {r, g, b});
        interlacedExpected.insert(interlacedExpected.end(), {r, g, b, 255});
    }

    const struct { const char* name; const RawPng& raw; std::vector<std::uint8_t> rgba; } cases[] = {
        {"grey", grey, {0, 0, 0, 255, 200, 200, 200, 255}},
        {"grey 1-bit", grey1Bit, {255, 255, 255, 255,  0, 0, 0, 255,  255, 255, 255, 255,  0, 0, 0, 255,
                                  0, 0, 0, 255,  0, 0, 0, 255,  0, 0, 0, 255,  255, 255, 255, 255}},
        {"grey and alpha", greyAlpha, {50, 50, 50, 128}},
        {"grey with a transparent value", greyKey, {7, 7, 7, 0, 8, 8, 8, 255}},
        {"palette with transparency", palette, {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255}},
        {"palette 4-bit", palette4Bit, {6, 5, 4, 255, 9, 8, 7, 255, 3, 2, 1, 255}},
        {"RGB with a transparent colour", rgbKey, {1, 2, 3, 0, 1, 2, 4, 255}},
        {"RGB 16-bit", rgb16, {255, 128, 0, 255, 1, 2, 254, 255}},
        {"RGBA 16-bit", rgba16, {0x10, 0x20, 0x30, 0x40}},
        {"grey 16-bit", grey16, {0x64, 0x64, 0x64, 255}},
        {"interlaced", interlaced, interlacedExpected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RgbaImage> decoded = DecodePng(Write(c.raw));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, c.raw.width);
        EXPECT_EQ(decoded->height, c.raw.height);
        EXPECT_EQ(decoded->rgba, c.rgba);
    }
}

TEST(PngCodec, DamagedInputIsLoggedAndGivesNothing)
{
    const std::vector<std::uint8_t> valid = EncodePng(Picture(6, 5, 2));
    const std::string htmlText = "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body>Fatal error</body></html>";
    const std::vector<std::uint8_t> html(htmlText.begin(), htmlText.end());

    std::vector<std::uint8_t> badIhdrCrc = valid;
    // The first byte of the IHDR checksum, at 8 + 8 + 13 = 29; the header itself stays intact.
    badIhdrCrc[IhdrAt + 8 + 13] ^= 0x01;
    std::vector<std::uint8_t> badIdatCrc = valid;
    const std::size_t idat = FindChunk(valid, "IDAT");
    badIdatCrc[idat + 10] ^= 0x40;   // a byte of the data: the stored CRC no longer matches
    std::vector<std::uint8_t> garbledIdat = valid;   // CRC fixed up, so zlib has to notice
    // The data starts at +8 with the two-byte zlib header, so the overwriting begins right behind
    // it.
    for (std::size_t i = idat + 10; i < idat + 20; ++i) garbledIdat[i] = 0x5A;
    FixChunkCrc(garbledIdat, idat);
    std::vector<std::uint8_t> badSize = valid;
    PutUint32(badSize, IhdrAt + 8, 0);
    // With a matching CRC, the zero width is the only thing left to refuse.
    FixChunkCrc(badSize, IhdrAt);

    std::mt19937 random(3);
    std::vector<std::uint8_t> noise(valid.begin(), valid.begin() + 8);   // a signature, then rubbish
    for (int i = 0; i < 500; ++i) noise.push_back(static_cast<std::uint8_t>(random()));

    const struct { const char* name; std::vector<std::uint8_t> bytes; } cases[] = {
        {"nothing", {}},
        {"an HTML page", html},
        {"a bad IHDR CRC", badIhdrCrc},
        {"a bad IDAT CRC", badIdatCrc},
        {"garbled compressed data", garbledIdat},
        {"zero width", badSize},
        {"signature and noise", noise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuietLog log;
        EXPECT_FALSE(DecodePng(c.bytes).has_value());
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("io: PNG of " + std::to_string(c.bytes.size()) + " bytes"));
    }
}

// The last length tried lacks a single byte of the closing IEND chunk's CRC, so the decoder has to
// read to the end of the file and can't stop after the last row.
TEST(PngCodec, AFileCutAtAnyLengthGivesNothing)
{
    for (const RgbaImage& image : {Picture(3, 2, 4), Picture(40, 30, 5)}) {
        const std::vector<std::uint8_t> valid = EncodePng(image);
        QuietLog log;
        for (std::size_t length = 0; length < valid.size(); ++length)
            EXPECT_FALSE(DecodePng(std::span(valid.data(), length)).has_value()) << "cut at " << length << " of " << valid.size();
        EXPECT_EQ(log.ErrorCount(), static_cast<int>(valid.size()));
    }
}

TEST(PngCodec, RandomDamageNeverCrashes)
{
    const std::vector<std::uint8_t> valid = EncodePng(Picture(16, 16, 6));
    std::mt19937 random(8);
    QuietLog log;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> damaged = valid;
        // The first 8 bytes, the signature, are spared so that the damage gets past the signature
        // check.
        for (int flips = 0; flips < 4; ++flips) damaged[8 + random() % (damaged.size() - 8)] = static_cast<std::uint8_t>(random());
        const std::optional<RgbaImage> decoded = DecodePng(damaged);
        if (decoded) {
            // A changed width or height no longer matches the IHDR checksum, so whatever still
            // decodes is expected to be 16 x 16.
            EXPECT_EQ(decoded->rgba.size(), 16u * 16u * 4u);
        }
    }
}

TEST(PngCodec, OversizedPicturesAreRefusedBeforeDecoding)
{
    // The third size is refused although the test below accepts a side of 16384, so the total is
    // limited as well: it would need 16384 * 16384 * 4 bytes, 1 GiB.
    const struct { std::uint32_t width, height; } sizes[] = {{16385, 1}, {1, 16385}, {16384, 16384}, {1000000, 1000000}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        std::vector<std::uint8_t> huge = EncodePng(Picture(2, 2, 9));
        PutUint32(huge, IhdrAt + 8, size.width);
        PutUint32(huge, IhdrAt + 12, size.height);
        FixChunkCrc(huge, IhdrAt);
        QuietLog log;
        EXPECT_FALSE(DecodePng(huge).has_value());
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    QuietLog log;
    std::vector<std::uint8_t> atLimit = EncodePng(Picture(2, 2, 9));
    PutUint32(atLimit, IhdrAt + 8, 16384);
    FixChunkCrc(atLimit, IhdrAt);
    EXPECT_FALSE(DecodePng(atLimit).has_value());   // allowed size, but the pixel data is far too short
    // The message tells this failure from a refusal of the size: the header passed and decoding
    // began.
    EXPECT_TRUE(log.Contains("cannot be decoded"));
}

TEST(PngCodec, MalformedImagesAreNotEncoded)
{
    // 2 x 2 needs 16 bytes and 1 x 1 needs 4, so the buffers are one byte short and one byte over.
    const struct { const char* name; RgbaImage image; } cases[] = {
        {"empty", {}},
        {"too few bytes", {2, 2, std::vector<std::uint8_t>(15)}},
        {"too many bytes", {1, 1, std::vector<std::uint8_t>(5)}},
        {"negative width", {-1, 1, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuietLog log;
        EXPECT_TRUE(EncodePng(c.image).empty());
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    QuietLog log;
    // 16 bytes would suit 2 x 2 RGBA, but RGB needs exactly 12.
    EXPECT_TRUE(EncodePngRgb(2, 2, std::vector<std::uint8_t>(16)).empty());
}

TEST(PngCodec, ReadPngSizeTakesTheSizeFromTheHeaderAlone)
{
    std::vector<std::uint8_t> png = EncodePng(Picture(3, 2, 9));
    ASSERT_TRUE(ReadPngSize(png));
    EXPECT_EQ(ReadPngSize(png)->width, 3u);
    EXPECT_EQ(ReadPngSize(png)->height, 2u);
    // The header alone is enough: a file cut right after it, or one announcing a
    // size no decoder would take, still tells its size.
    PutUint32(png, IhdrAt + 8, 16384);
    PutUint32(png, IhdrAt + 12, 4096);
    // Signature, length, type, width and height take 8 + 4 + 4 + 4 + 4 = 24 bytes. The cut drops
    // the rest of IHDR with its CRC, so the size has to be read without checking it.
    png.resize(IhdrAt + 16);
    ASSERT_TRUE(ReadPngSize(png));
    EXPECT_EQ(ReadPngSize(png)->width, 16384u);
    EXPECT_EQ(ReadPngSize(png)->height, 4096u);

    std::vector<std::uint8_t> notIhdr = EncodePng(Picture(3, 2, 9));
    // Changes the first letter of the chunk type, so the size fields are there but not in an IHDR.
    notIhdr[IhdrAt + 4] = 'X';
    // In order: no bytes, 23 bytes, which is one short of the full height, a wrong first chunk,
    // and enough bytes but no signature.
    const std::vector<std::uint8_t> cases[] = {{}, std::vector<std::uint8_t>(png.begin(), png.end() - 1), notIhdr,
                                               std::vector<std::uint8_t>(40, 0xFF)};
    for (const auto& bytes : cases) EXPECT_FALSE(ReadPngSize(bytes)) << bytes.size() << " bytes";
}
