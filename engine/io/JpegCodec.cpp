/*
 * Turns JPEG bytes into RGBA pixels and back through libjpeg. Decoding takes two guarded stages,
 * ReadJpegHeader and then ReadJpegPixels, because DecodeJpeg must allocate the pixels in between,
 * at the size the first stage found. The stages and WriteJpeg work on a job struct that holds the
 * library's state, the jump target and the message text, and when one returns false the reason is
 * in that text. CMYK pictures get their RGBA values last, once the decoder is gone.
 */
#include "engine/io/JpegCodec.h"

#include "engine/core/Log.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

// libjpeg's own error handler ends the process. Ours formats the message and
// longjmps back into the function that called setjmp; those functions work only
// on the plain structs below, and every C++ object lives in their callers.
namespace {
constexpr int MaxProgressiveScans = 500;   // a crafted file with endless scans would take minutes

struct JpegErrorManager {
    jpeg_error_mgr base;   // first member: libjpeg passes a pointer to it
    // Set again by each guarded function, since a jump target is valid only while the function
    // that called setjmp is still running.
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

// Lives on the heap, so what was changed in it after setjmp is still reliable after a longjmp,
// which ordinary local variables do not promise.
struct JpegDecodeJob {
    jpeg_decompress_struct info;
    JpegErrorManager error;
    jpeg_progress_mgr progress;
    // A size refusal is not a libjpeg error: ReadJpegHeader sets this and still returns true, so
    // the caller must test it before using the output size.
    bool isTooLarge;
    int largestSidePixels;   // 0: full size
};

struct JpegEncodeJob {
    jpeg_compress_struct info;
    JpegErrorManager error;
    unsigned char* output;   // malloc'd by libjpeg, ours to free
    unsigned long outputBytes;
};

// libjpeg requires that error_exit does not return, as its code carries on as if the failed step
// had worked. The message is formatted before the jump, while the library's state is still there
// to read.
[[noreturn]] void OnJpegError(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, error->text);
    std::longjmp(error->jump, 1);
}

// A warning is how libjpeg reports damaged data (a file cut short, bad Huffman
// codes) before filling the rest with grey; such a picture is refused. Only
// warnings that leave the pixels intact are let through.
void OnJpegMessage(j_common_ptr info, int level)
{
    // Levels of 0 and above are trace messages; a warning comes as a negative level.
    if (level >= 0) return;   // trace output
    switch (info->err->msg_code) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
        return;
    default:
        OnJpegError(info);
    }
}

void OnJpegProgress(j_common_ptr info)
{
    if (!info->is_decompressor) return;
    // Scan 500 still passes and scan 501 stops the decode. The text is written by hand because
    // this refusal has no libjpeg message code.
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxProgressiveScans) {
        std::snprintf(reinterpret_cast<JpegErrorManager*>(info->err)->text, JMSG_LENGTH_MAX, "more than %d scans", MaxProgressiveScans);
        std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
    }
}

void InstallErrorManager(JpegErrorManager* error)
{
    // Fills the whole handler table with defaults, so our two handlers must be put in afterwards.
    jpeg_std_error(&error->base);
    error->base.error_exit = OnJpegError;
    error->base.emit_message = OnJpegMessage;
}

bool ReadJpegHeader(JpegDecodeJob* job, const std::uint8_t* data, std::size_t size)
{
    // Must come before jpeg_create_decompress, which can already fail and jump.
    if (setjmp(job->error.jump)) return false;
    jpeg_create_decompress(&job->info);
    // Set after the create call, which zeroes the struct apart from the err and client_data
    // pointers.
    job->progress.progress_monitor = OnJpegProgress;
    job->info.progress = &job->progress;
    job->info.mem->max_memory_to_use = static_cast<long>(2 * MaxImageBytes);
    // The bytes are not copied, so they must stay in place until ReadJpegPixels is done.
    jpeg_mem_src(&job->info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&job->info, TRUE);
    // Checked before jpeg_start_decompress, so an oversized picture costs no more than its header.
    // The full size counts here, even when a smaller output is asked for.
    job->isTooLarge = !FitsImageLimits(job->info.image_width, job->info.image_height);
    if (job->isTooLarge) return true;
    // libjpeg turns YCCK into CMYK but has no conversion from CMYK to RGB, so CmykToRgba finishes
    // the work later.
    const bool isCmyk = job->info.jpeg_color_space == JCS_CMYK || job->info.jpeg_color_space == JCS_YCCK;
    job->info.out_color_space = isCmyk ? JCS_CMYK : JCS_EXT_RGBA;
    if (job->largestSidePixels > 0) {
        const JDIMENSION side = std::max(job->info.image_width, job->info.image_height);
        unsigned denominator = 1;
        // Halves until the longer side fits, rounding up as libjpeg does. For 4000 pixels and a
        // limit of 1000 it tries 4000, 2000 and 1000 and stops at 4. It goes no further than 8, so
        // 16000 pixels come out as 2000 and the result can exceed the limit.
        while (denominator < 8 && (side + denominator - 1) / denominator > static_cast<JDIMENSION>(job->largestSidePixels))
            denominator *= 2;
        job->info.scale_num = 1;
        job->info.scale_denom = denominator;
    }
    // For a file with several scans this call reads them all, so the scan limit takes effect here.
    jpeg_start_decompress(&job->info);
    // The pixel buffer is sized for four bytes a pixel, and any other count would not match its
    // rows. ERREXIT ends in the setjmp above.
    if (job->info.output_components != 4) ERREXIT(&job->info, JERR_CONVERSION_NOTIMPL);
    return true;
}

// The buffer must hold output_width * output_height * 4 bytes, which are known once ReadJpegHeader
// has succeeded.
bool ReadJpegPixels(JpegDecodeJob* job, std::uint8_t* pixels)
{
    if (setjmp(job->error.jump)) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(job->info.output_width) * 4;
    while (job->info.output_scanline < job->info.output_height) {
        // jpeg_read_scanlines advances output_scanline, which both picks the next row and ends the
        // loop.
        JSAMPROW row = pixels + job->info.output_scanline * rowBytes;
        jpeg_read_scanlines(&job->info, &row, 1);
    }
    jpeg_finish_decompress(&job->info);
    return true;
}

// Adobe's CMYK files store the inks inverted, everyone else's plainly.
void CmykToRgba(std::vector<std::uint8_t>& pixels, bool isInverted)
{
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        int c = pixels[i], m = pixels[i + 1], y = pixels[i + 2], k = pixels[i + 3];
        // From here on 255 means no ink, so colour times black gives the light left. Plain inks of
        // 127 and 55 become 128 and 200, and (128 * 200 + 127) / 255 gives 100; the 127 rounds to
        // the nearest value.
        if (!isInverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        pixels[i] = static_cast<std::uint8_t>((c * k + 127) / 255);
        pixels[i + 1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        pixels[i + 2] = static_cast<std::uint8_t>((y * k + 127) / 255);
        pixels[i + 3] = 255;
    }
}

bool WriteJpeg(JpegEncodeJob* job, const RgbaImage* image, int quality)
{
    if (setjmp(job->error.jump)) return false;
    jpeg_create_compress(&job->info);
    // libjpeg allocates the buffer and replaces it with a larger one as the file grows, so output
    // and outputBytes are final only after jpeg_finish_compress.
    jpeg_mem_dest(&job->info, &job->output, &job->outputBytes);
    job->info.image_width = static_cast<JDIMENSION>(image->width);
    job->info.image_height = static_cast<JDIMENSION>(image->height);
    job->info.input_components = 4;
    job->info.in_color_space = JCS_EXT_RGBA;   // the fourth byte is skipped
    // Picks the file's colour space and component list from in_color_space, so that must be set
    // first. Quality and sampling factors come after, or the defaults would overwrite them.
    jpeg_set_defaults(&job->info);
    jpeg_set_quality(&job->info, quality, TRUE);
    // Full-resolution colour: pictures are cells of flat colour, and halved
    // chroma would bleed each cell's colour into its neighbours.
    for (int c = 0; c < job->info.num_components; ++c) {
        job->info.comp_info[c].h_samp_factor = 1;
        job->info.comp_info[c].v_samp_factor = 1;
    }
    // Huffman tables fitted to this picture make a smaller file, at the price of an extra pass
    // with the whole picture's coefficients in memory.
    job->info.optimize_coding = TRUE;
    jpeg_start_compress(&job->info, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(image->width) * 4;
    while (job->info.next_scanline < job->info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image->rgba.data() + job->info.next_scanline * rowBytes);   // only read
        jpeg_write_scanlines(&job->info, &row, 1);
    }
    jpeg_finish_compress(&job->info);
    return true;
}
}  // namespace

bool LooksLikeJpeg(std::span<const std::uint8_t> bytes)
{
    // The size is tested first, so input shorter than three bytes is never indexed.
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<RgbaImage> DecodeJpeg(std::span<const std::uint8_t> bytes) { return DecodeJpeg(bytes, 0); }

std::optional<RgbaImage> DecodeJpeg(std::span<const std::uint8_t> bytes, int largestSidePixels)
{
    const std::string what = "JPEG of " + std::to_string(bytes.size()) + " bytes";
    if (!LooksLikeJpeg(bytes)) {
        Log::Error("io: " + what + " is not a JPEG (no start-of-image marker); no picture is made");
        return std::nullopt;
    }

    auto job = std::make_unique<JpegDecodeJob>();   // value-initialised: libjpeg expects zeroed structs
    // Needed before the create call, which reports its own failures through this pointer.
    job->info.err = &job->error.base;
    job->largestSidePixels = std::max(largestSidePixels, 0);
    InstallErrorManager(&job->error);
    bool decoded = ReadJpegHeader(job.get(), bytes.data(), bytes.size());
    if (decoded && job->isTooLarge) {
        Log::Error("io: " + what + " is " + std::to_string(job->info.image_width) + " x " + std::to_string(job->info.image_height) +
                   " pixels, over the limit of " + std::to_string(MaxImageSidePixels) + " a side and " +
                   std::to_string(MaxImageBytes >> 20) + " MB; no picture is made");
        jpeg_destroy_decompress(&job->info);
        return std::nullopt;
    }

    RgbaImage image;
    if (decoded) {
        // This is the scaled size: a 4000 x 3000 file with a largest side of 1000 gives 1000 x
        // 750.
        image.width = static_cast<int>(job->info.output_width);
        image.height = static_cast<int>(job->info.output_height);
        try {
            // Allocated outside the functions that call setjmp, because a longjmp must not skip a
            // C++ destructor. Running out of memory then joins the same failure path as a libjpeg
            // error.
            image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
            decoded = ReadJpegPixels(job.get(), image.rgba.data());
        } catch (const std::bad_alloc&) {
            std::snprintf(job->error.text, JMSG_LENGTH_MAX, "out of memory");
            decoded = false;
        }
    }
    const bool isCmyk = job->info.out_color_space == JCS_CMYK;
    const bool isAdobe = job->info.saw_Adobe_marker != 0;
    jpeg_destroy_decompress(&job->info);
    if (!decoded) {
        Log::Error("io: " + what + " cannot be decoded (" + job->error.text + "); no picture is made");
        return std::nullopt;
    }
    if (isCmyk) CmykToRgba(image.rgba, isAdobe);
    return image;
}

std::vector<std::uint8_t> EncodeJpeg(const RgbaImage& image, int quality)
{
    // The signs are tested before the casts, which would turn a negative side into a huge number.
    // The byte count must match exactly, 400 for 10 x 10, because WriteJpeg trusts the width and
    // height when it steps through the rows.
    if (image.width <= 0 || image.height <= 0 || !FitsImageLimits(static_cast<std::uint64_t>(image.width), static_cast<std::uint64_t>(image.height)) ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        Log::Error("io: cannot encode a JPEG of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                   " pixels from " + std::to_string(image.rgba.size()) + " bytes; no file is made");
        return {};
    }
    if (quality < 1 || quality > 100) {
        Log::Warning("io: JPEG quality " + std::to_string(quality) + " is outside 1..100; " +
                     std::to_string(std::clamp(quality, 1, 100)) + " is used");
        quality = std::clamp(quality, 1, 100);
    }

    auto job = std::make_unique<JpegEncodeJob>();
    job->info.err = &job->error.base;
    InstallErrorManager(&job->error);
    const bool written = WriteJpeg(job.get(), &image, quality);
    // Runs after a failure as well; if creation itself failed, there is no memory manager yet and
    // the call does nothing.
    jpeg_destroy_compress(&job->info);
    std::vector<std::uint8_t> file;
    if (written) file.assign(job->output, job->output + job->outputBytes);
    else Log::Error("io: JPEG encode failed (" + std::string(job->error.text) + "); no file is made");
    std::free(job->output);
    return file;
}
