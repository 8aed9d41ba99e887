/*
 * Checks how a picture picked by the player becomes a texture: its address is turned into a path,
 * and the file is then loaded, reduced if too large, or refused.
 */
#include "engine/io/PngCodec.h"
#include "engine/render/Texture2D.h"
#include "src/photo/GalleryPicture.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Binary mode, because a platform that translates line ends would damage the PNG.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

TEST(GalleryPicture, APickedAddressBecomesAPlainPath)
{
    const struct { const char* picked; const char* path; } cases[] = {
        {"/home/ann/Pictures/a b.png", "/home/ann/Pictures/a b.png"},
        {"file:///home/ann/Pictures/a%20b.png", "/home/ann/Pictures/a b.png"},
        {"file:/home/ann/x%41.png", "/home/ann/x%41.png"},   // not an address: kept as it is
        {"file:///tmp/100%.png", "/tmp/100%.png"},          // a lone percent stays
    };
    for (const auto& c : cases) EXPECT_EQ(GalleryPicture::PathOf(c.picked), c.path) << c.picked;
}

TEST(GalleryPicture, APictureOverTheLimitIsReducedKeepingItsProportions)
{
    TempDir dir;
    RgbaImage wide;
    wide.width = 5000;
    wide.height = 100;
    for (int y = 0; y < wide.height; ++y)
        for (int x = 0; x < wide.width; ++x) {
            // Red on the left half and black on the right shows that the reduced picture is
            // neither mirrored nor cut.
            const std::uint8_t red = x < 2500 ? 255 : 0;
            wide.rgba.insert(wide.rgba.end(), {red, 0, 0, 255});
        }
    WriteFile(dir / "wide.png", EncodePng(wide));
    const std::shared_ptr<Texture2D> picture = GalleryPicture::Load((dir / "wide.png").string());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), GalleryPicture::MaxSidePixels);
    // Multiplied before dividing; in whole numbers 100 / 5000 would be 0.
    EXPECT_EQ(picture->height(), 100 * GalleryPicture::MaxSidePixels / 5000);
    EXPECT_EQ(picture->GetPixel32(0, 0).r, 255);
    EXPECT_EQ(picture->GetPixel32(picture->width() - 1, 0).r, 0);

    // The two loads below fail on purpose, one on contents that are no picture and one on a
    // missing file, and both must report an error.
    QuietLog quiet;
    WriteFile(dir / "text.png", {'h', 'i'});
    EXPECT_EQ(GalleryPicture::Load((dir / "text.png").string()), nullptr);
    EXPECT_EQ(GalleryPicture::Load((dir / "missing.png").string()), nullptr);
    EXPECT_GE(quiet.ErrorCount(), 2);
}
