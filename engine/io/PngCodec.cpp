/*
 * Turns PNG bytes in memory into RGBA pixels and back through libpng, with callbacks in place of
 * files. DecodePng checks the signature, lets ReadHeader read the size and set up the conversion,
 * allocates the image and has ReadPixels fill it through a table of row pointers. Encode serves
 * both public encoders: it checks the input, runs WritePng into a growing buffer and copies the
 * result into a vector. A libpng error leaves its text in a PngErrorText and makes the running
 * helper return false; the caller then frees the libpng structs and logs.
 */
#include "engine/io/PngCodec.h"

#include "engine/core/Log.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

// libpng reports errors by longjmp. Every function below that calls setjmp holds
// only plain locals, and all C++ objects live in the callers, so no destructor
// is ever skipped by the jump.
namespace {
constexpr std::size_t PngSignatureBytes = 8;
constexpr std::size_t ErrorTextBytes = 256;
constexpr int PngCompressionLevel = 3;

// Callers zero it first, so an empty text means that libpng reported nothing.
struct PngErrorText {
    char text[ErrorTextBytes];
};

struct PngMemorySource {
    const std::uint8_t* data;
    std::size_t size;
    // Never passes size, which keeps the subtraction in ReadFromMemory from wrapping.
    std::size_t offset;
};

struct PngMemorySink {
    std::uint8_t* data;   // malloc'd: it grows inside a libpng callback, where nothing may throw
    std::size_t size;
    std::size_t capacity;
};

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    bool isTooLarge;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
    // Copied before the jump, which abandons the stack frames that may hold the message. Text past
    // 255 characters is cut.
    std::snprintf(error->text, sizeof error->text, "%s", message != nullptr ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings (odd colour profiles, bad ancillary chunks) do not spoil the pixels.
void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PngMemorySource*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to the offset, so a huge length cannot
    // overflow. With 100 bytes and offset 90, a request for 10 passes and one for 11 ends in
    // png_error, which does not return.
    if (length > source->size - source->offset) png_error(png, "file cut short");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<PngMemorySink*>(png_get_io_ptr(png));
    if (length > sink->capacity - sink->size) {
        // Doubles until the data fits: with 4000 of 4096 bytes used and 5000 to add, 8192 leaves
        // only 4192 free, so the capacity becomes 16384.
        std::size_t capacity = sink->capacity > 0 ? sink->capacity : 4096;
        while (capacity - sink->size < length) capacity *= 2;
        // Kept in a pointer of its own: when realloc fails, the old block is still in the sink for
        // Encode to free.
        auto* grown = static_cast<std::uint8_t*>(std::realloc(sink->data, capacity));
        if (grown == nullptr) png_error(png, "out of memory");
        sink->data = grown;
        sink->capacity = capacity;
    }
    std::memcpy(sink->data + sink->size, data, length);
    sink->size += length;
}

// Given to libpng in place of null, which would select its default flush, one that takes the io
// pointer for a FILE.
void FlushMemory(png_structp) {}

// Reads the header and sets the transforms to 8-bit RGBA. Stops after the header
// when the picture is over the limits, before anything large is allocated.
bool ReadHeader(png_structp png, png_infop info, PngMemorySource* source, PngHeader* header)
{
    // Each helper sets its own jump target, because one set in a function that has returned must
    // not be jumped to.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, ReadFromMemory);
    png_read_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->isTooLarge = !FitsImageLimits(header->width, header->height);
    // True means only that the header was readable; the caller must test isTooLarge before reading
    // pixels, as no transforms are set here.
    if (header->isTooLarge) return true;

    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool hasTransparencyChunk = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Scales the values as well as unpacking them: a 4-bit grey of 5 becomes 85.
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparencyChunk) png_set_tRNS_to_alpha(png);
    // Scales to the nearest 8-bit value rather than dropping the low byte: 0x00FF becomes 1, not
    // 0.
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Only files with neither an alpha channel nor a transparency chunk need the filler; an opaque
    // palette picture is among them.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparencyChunk) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // DecodePng spaces its row pointers width * 4 bytes apart, so longer rows would run into the
    // next one and past the end of the buffer.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(header->width) * 4) png_error(png, "unexpected row layout");
    return true;
}

// Reading to the end checks the CRC of every chunk after the pixels too.
bool ReadPixels(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

bool WritePng(png_structp png, png_infop info, PngMemorySink* sink, int width, int height, int colorType, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, sink, WriteToMemory, FlushMemory);
    // zlib's level 6 spends three times as long for files a sixth smaller; saves happen mid-game.
    png_set_compression_level(png, PngCompressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

std::string FirstBytesInHex(std::span<const std::uint8_t> bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) {
        if (i > 0) hex += ' ';
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0x0F];
    }
    return hex.empty() ? "nothing" : hex;
}

std::vector<std::uint8_t> Encode(int width, int height, int colorType, std::size_t bytesPerPixel, std::span<const std::uint8_t> pixels)
{
    const char* kind = colorType == PNG_COLOR_TYPE_RGBA ? "RGBA" : "RGB";
    // The sign tests come before the casts, which would turn a negative side into a huge number.
    // The limits come before the product, which they keep small enough not to overflow.
    if (width <= 0 || height <= 0 || !FitsImageLimits(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)) ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel) {
        Log::Error("io: cannot encode a " + std::string(kind) + " PNG of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels from " + std::to_string(pixels.size()) + " bytes; no file is made");
        return {};
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(pixels.data() + y * rowBytes);  // libpng only reads them

    PngErrorText error{};
    // Starts with a null buffer, which realloc treats as a first allocation and free accepts if
    // nothing was written.
    PngMemorySink sink{};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // The helper is skipped when either struct could not be made; the text may then be empty, and
    // the log says out of memory.
    const bool written = info != nullptr && WritePng(png, info, &sink, width, height, colorType, rows.data());
    png_destroy_write_struct(&png, &info);

    std::vector<std::uint8_t> file;
    if (written) file.assign(sink.data, sink.data + sink.size);
    else Log::Error("io: PNG encode failed (" + std::string(error.text[0] != '\0' ? error.text : "out of memory") + "); no file is made");
    std::free(sink.data);
    return file;
}
}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> bytes)
{
    // The length test comes first because png_sig_cmp reads all eight bytes.
    return bytes.size() >= PngSignatureBytes && png_sig_cmp(bytes.data(), 0, PngSignatureBytes) == 0;
}

std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> bytes)
{
    // Signature, then the header chunk: its length (13), "IHDR", width and height big-endian.
    constexpr std::size_t HeaderEndBytes = PngSignatureBytes + 4 + 4 + 4 + 4;
    constexpr std::uint8_t HeaderChunk[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (!LooksLikePng(bytes) || bytes.size() < HeaderEndBytes ||
        !std::equal(std::begin(HeaderChunk), std::end(HeaderChunk), bytes.begin() + PngSignatureBytes))
        return std::nullopt;
    // The bytes 00 00 04 00 give 1024. Each byte is widened to unsigned before the shift, since a
    // first byte of 0x80 or more would not fit a signed int.
    const auto bigEndian = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
    };
    // Width lies at byte 16 and height at byte 20. Both are returned as stored, zero or oversized
    // values included, so the caller applies its own limits.
    return PngSize{bigEndian(PngSignatureBytes + 8), bigEndian(PngSignatureBytes + 12)};
}

std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes)
{
    const std::string what = "PNG of " + std::to_string(bytes.size()) + " bytes";
    if (!LooksLikePng(bytes)) {
        Log::Error("io: " + what + " is not a PNG (it starts with " + FirstBytesInHex(bytes) + "); no picture is made");
        return std::nullopt;
    }

    PngErrorText error{};
    PngMemorySource source{bytes.data(), bytes.size(), 0};
    PngHeader header{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        Log::Error("io: " + what + " cannot be decoded (out of memory); no picture is made");
        return std::nullopt;
    }

    bool decoded = ReadHeader(png, info, &source, &header);
    if (decoded && header.isTooLarge) {
        png_destroy_read_struct(&png, &info, nullptr);
        Log::Error("io: " + what + " is " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                   " pixels, over the limit of " + std::to_string(MaxImageSidePixels) + " a side and " +
                   std::to_string(MaxImageBytes >> 20) + " MB; no picture is made");
        return std::nullopt;
    }

    RgbaImage image;
    if (decoded) {
        image.width = static_cast<int>(header.width);
        image.height = static_cast<int>(header.height);
        std::vector<png_bytep> rows;
        // Running out of memory becomes an ordinary decode failure, so the libpng structs below
        // are still freed.
        try {
            image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
            rows.resize(static_cast<std::size_t>(image.height));
        } catch (const std::bad_alloc&) {
            std::snprintf(error.text, sizeof error.text, "out of memory");
            decoded = false;
        }
        // Row 2 of a picture 100 pixels wide starts at byte 800. After a failed allocation rows is
        // empty and the loop does nothing.
        for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = image.rgba.data() + y * static_cast<std::size_t>(image.width) * 4;
        decoded = decoded && ReadPixels(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        Log::Error("io: " + what + " cannot be decoded (" + error.text + "); no picture is made");
        return std::nullopt;
    }
    return image;
}

std::vector<std::uint8_t> EncodePng(const RgbaImage& image)
{
    return Encode(image.width, image.height, PNG_COLOR_TYPE_RGBA, 4, image.rgba);
}

std::vector<std::uint8_t> EncodePngRgb(int width, int height, std::span<const std::uint8_t> rgb)
{
    return Encode(width, height, PNG_COLOR_TYPE_RGB, 3, rgb);
}
