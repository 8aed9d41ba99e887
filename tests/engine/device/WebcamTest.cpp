/*
 * Tests the picture sources of a desktop build without a real webcam: the decoder for raw V4L2
 * frames, the search for video devices, the gallery's list and pick, and a recording camera that
 * takes its frames from files. The inputs are made on the spot, as raw bytes or as plain-coloured
 * images run through the engine's own PNG and JPEG encoders, and files go into temporary folders
 * passed to the classes under test.
 */
#include "engine/core/Log.h"
#include "engine/device/DesktopDeviceCamera.h"
#include "engine/device/DesktopGallery.h"
#include "engine/device/RecordingDeviceCamera.h"
#include "engine/device/V4l2FrameDecoder.h"
#include "engine/io/JpegCodec.h"
#include "engine/io/PngCodec.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Binary mode keeps the bytes as given on platforms that would translate line ends.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

RgbaImage Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    // Four bytes a pixel with full alpha, row after row without padding.
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    return image;
}
}  // namespace

TEST(V4l2FrameDecoder, YuyvGivesStudioRangeColoursAndSkipsRowPadding)
{
    // Two rows of two pixels, each row padded to 8 bytes: black, white, then
    // a pure red pair (Y 81, U 90, V 240 in BT.601 studio range).
    const std::vector<std::uint8_t> frame = {16, 128, 235, 128, 0xEE, 0xEE, 0xEE, 0xEE,
                                             81, 90,  81,  240, 0xEE, 0xEE, 0xEE, 0xEE};
    // The arguments are width, height, bytes per row and data. Four bytes hold two pixels as Y, U,
    // Y, V, so a row uses 4 of its 8 bytes. Without the row length, the second row would be read
    // from the 0xEE padding.
    const std::optional<RgbaImage> image = V4l2FrameDecoder::DecodeYuyv(2, 2, 8, frame);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->rgba.size(), 16u);
    auto pixel = [&](int i) { return std::vector<int>(image->rgba.begin() + 4 * i, image->rgba.begin() + 4 * i + 4); };
    // Studio range puts black at Y 16 and white at 235, stretched to 0 and 255. U and V at 128 add
    // no colour.
    EXPECT_EQ(pixel(0), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(1), (std::vector<int>{255, 255, 255, 255}));
    // Bounds instead of exact values leave room for rounding: red comes to about 1.164 * 65 +
    // 1.596 * 112 = 254, while green and blue land near or just below 0.
    EXPECT_GE(pixel(2)[0], 250);
    EXPECT_LE(pixel(2)[1], 5);
    EXPECT_LE(pixel(2)[2], 5);
}

TEST(V4l2FrameDecoder, ShortOrBrokenFramesGiveNothing)
{
    QuietLog quiet;
    // Two rows of 4 bytes need 8, and one is missing.
    EXPECT_FALSE(V4l2FrameDecoder::DecodeYuyv(2, 2, 4, std::vector<std::uint8_t>(7, 0)));
    // Enough bytes, but a width of zero.
    EXPECT_FALSE(V4l2FrameDecoder::DecodeYuyv(0, 2, 4, std::vector<std::uint8_t>(8, 0)));
    EXPECT_FALSE(V4l2FrameDecoder::DecodeMjpeg(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0x00}));
    // A whole JPEG does decode, so the refusal above is due to the broken data and not to the
    // decoder turning everything down.
    const std::optional<RgbaImage> jpeg = V4l2FrameDecoder::DecodeMjpeg(EncodeJpeg(Solid(16, 8, 0, 0, 255), 90));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 16);
}

TEST(DesktopDeviceCamera, AComputerWithoutVideoNodesHasNoCameras)
{
    TempDir dir;
    WriteFile(dir / "video0", {1, 2, 3});   // not a device: cannot be asked what it is
    WriteFile(dir / "null", {});
    QuietLog quiet;
    DesktopDeviceCamera camera(dir.Path().string());
    EXPECT_TRUE(camera.Devices().empty());
    // With no device of that name the start fails and leaves the camera stopped and without a
    // frame.
    EXPECT_FALSE(camera.Start("webcam"));
    EXPECT_FALSE(camera.IsRunning());
    EXPECT_FALSE(camera.LatestFrame());
    // A folder that does not exist counts as having no cameras.
    DesktopDeviceCamera missing((dir / "none").string());
    EXPECT_TRUE(missing.Devices().empty());
}

TEST(DesktopGallery, ListsThePictureFilesOfThePicturesFolderForAPick)
{
    TempDir dir;
    // Opening a file for writing does not create its folder, so Album must exist before the loop
    // below.
    std::filesystem::create_directories(dir / "Album");
    // Upper case extensions count as pictures. Files with another extension or none are left out,
    // and so is a picture inside a subfolder.
    for (const char* name : {"b.PNG", "a.jpg", "c.jpeg", "notes.txt", "noext", "Album/inside.png"}) WriteFile(dir / name, {1});
    DesktopGallery gallery(dir.Path().string());
    EXPECT_FALSE(gallery.HasPickerScreen());
    std::vector<std::string> names;
    for (const std::string& path : gallery.PickablePictures()) names.push_back(std::filesystem::path(path).filename().string());
    // Directory listings come in no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.PNG", "c.jpeg"}));

    // A starting value that is neither a path nor empty, so a callback that never ran could not be
    // mistaken for an answer.
    std::optional<std::string> picked = "unanswered";
    gallery.PickImage("Select an image", "image/*", [&picked](std::optional<std::string> path) { picked = std::move(path); });
    EXPECT_TRUE(gallery.HasPendingPick());
    // The pick stays open until it is answered from outside. The answer runs the callback before
    // returning, so the result can be checked on the next line.
    EXPECT_TRUE(gallery.AnswerPick((dir / "a.jpg").string()));
    EXPECT_EQ(picked, (dir / "a.jpg").string());
    EXPECT_FALSE(gallery.AnswerPick(std::nullopt));   // nothing waits any more
}

TEST(RecordingDeviceCamera, FramesComeFromPictureFiles)
{
    TempDir dir;
    WriteFile(dir / "frame.png", EncodePng(Solid(6, 4, 10, 20, 30)));
    WriteFile(dir / "frame.jpg", EncodeJpeg(Solid(8, 8, 200, 200, 200), 95));
    // Only the start of a PNG signature, with no image after it.
    WriteFile(dir / "broken.png", {0x89, 'P', 'N', 'G'});
    RecordingDeviceCamera camera;
    camera.SetDevices({{"virtual", false}});
    ASSERT_TRUE(camera.Start("virtual"));
    // The rotation is kept beside the image and not applied to it: after 90 degrees the width is
    // still 6, not 4.
    ASSERT_TRUE(camera.PushFrameFromFile((dir / "frame.png").string(), 90));
    ASSERT_TRUE(camera.LatestFrame());
    EXPECT_EQ(camera.LatestFrame()->image.width, 6);
    EXPECT_EQ(camera.LatestFrame()->rotationDegrees, 90);
    ASSERT_TRUE(camera.PushFrameFromFile((dir / "frame.jpg").string()));
    EXPECT_EQ(camera.LatestFrame()->image.width, 8);
    QuietLog quiet;
    EXPECT_FALSE(camera.PushFrameFromFile((dir / "broken.png").string()));
    EXPECT_FALSE(camera.PushFrameFromFile((dir / "missing.png").string()));
    EXPECT_EQ(camera.LatestFrame()->image.width, 8);   // a bad file leaves the last frame
}
