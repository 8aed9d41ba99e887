/*
 * Checks how ShareWrapper turns a share or a gallery save into a request to the device. For a
 * share it picks the target app, refuses if that app is not installed, and otherwise sends an
 * intent whose outcome becomes the returned status. A gallery save reports through a callback
 * instead. The recording intent and gallery keep what they were given, and can be told to fail or
 * to claim certain apps are installed.
 */
#include "src/services/ShareWrapper.h"

#include "engine/device/RecordingGallery.h"
#include "engine/device/RecordingShareIntent.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr const char* InstagramPackage = "com.instagram.android";
constexpr const char* FacebookPackage = "com.facebook.katana";

class Sharing : public CoreFixture {
protected:
    RecordingShareIntent& Intent() { return Devices().shareIntent; }
};

TEST_F(Sharing, EachTargetIsAimedAtItsAppAndTheShareSheetAtNone)
{
    // Without both apps installed, the first two cases would end in AppNotInstalled and send
    // nothing.
    Intent().SetInstalledApps({InstagramPackage, FacebookPackage});
    struct Case {
        ShareWrapper::SocialType type;
        const char* package;
    };
    // An empty package means that no app is chosen and the share sheet lets the player pick one.
    for (const Case& c : {Case{ShareWrapper::SocialType::Instagram, InstagramPackage},
                          Case{ShareWrapper::SocialType::Facebook, FacebookPackage},
                          Case{ShareWrapper::SocialType::NativeShare, ""}}) {
        EXPECT_EQ(ShareWrapper::PlatformShare(ShareWrapper::NativeShareType::Image, c.type, "look", "/tmp/w.png"),
                  ShareWrapper::ShareStatus::Success);
        // Fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(Intent().Sent().empty());
        const ShareRequest& sent = Intent().Sent().back();
        EXPECT_EQ(sent.targetPackage, c.package);
        EXPECT_EQ(sent.mimeType, "image/jpeg");
        EXPECT_EQ(sent.filePath, "/tmp/w.png");
        EXPECT_EQ(sent.text, "look");
    }
}

TEST_F(Sharing, AMissingTargetAppStartsNothingAndTheShareSheetIsAlwaysThere)
{
    // No app has been declared installed yet, so the share sheet is the only target of the three
    // that is available.
    EXPECT_TRUE(ShareWrapper::CanShare(ShareWrapper::SocialType::NativeShare));
    EXPECT_FALSE(ShareWrapper::CanFbShare());
    EXPECT_FALSE(ShareWrapper::CanInstShare());
    EXPECT_EQ(ShareWrapper::PlatformShare(ShareWrapper::NativeShareType::Image, ShareWrapper::SocialType::Instagram,
                                          "look", "/tmp/w.png"),
              ShareWrapper::ShareStatus::AppNotInstalled);
    // The missing app is noticed before an intent is made, so the refusal leaves no request
    // behind.
    EXPECT_TRUE(Intent().Sent().empty());

    // Only one app is added, which shows that each target is judged by its own package.
    Intent().SetInstalledApps({FacebookPackage});
    EXPECT_TRUE(ShareWrapper::CanFbShare());
    EXPECT_FALSE(ShareWrapper::CanInstShare());
}

TEST_F(Sharing, ATextAloneIsTypedAsTextAndAShareThatCannotStartIsAFailure)
{
    EXPECT_EQ(ShareWrapper::ShareText("head", "subject", "hello"), ShareWrapper::ShareStatus::Success);
    ASSERT_EQ(Intent().Sent().size(), 1u);
    EXPECT_EQ(Intent().Sent()[0].mimeType, "text/plain");
    // The empty path goes with the type text/plain; the request carries no file.
    EXPECT_TRUE(Intent().Sent()[0].filePath.empty());

    // Here the intent itself cannot start, which is reported as Failure and stays distinct from
    // AppNotInstalled.
    Intent().SetFails(true);
    EXPECT_EQ(ShareWrapper::ShareImage("head", "subject", "hello", "/tmp/w.png"), ShareWrapper::ShareStatus::Failure);
}

TEST_F(Sharing, TheAppIsSharedAsItsTitleAndStoreLink)
{
    ShareWrapper::ShareApp();
    ASSERT_EQ(Intent().Sent().size(), 1u);
    EXPECT_EQ(Intent().Sent()[0].text,
              "Mondrake, visit us at https://play.google.com/store/apps/details?id=org.mondrake.game");
    // No package is set, so the app's link goes to the share sheet.
    EXPECT_TRUE(Intent().Sent()[0].targetPackage.empty());
}

TEST_F(Sharing, AGallerySaveGoesIntoTheWorksAlbumAndReportsWhetherItWorked)
{
    std::vector<bool> answers;
    // The handler is called before SaveIntoGallery returns: no frame is stepped before the answers
    // are read.
    ShareWrapper::SaveIntoGallery("/tmp/w.png", "gallery_2D_flag", "unused", [&](bool ok) { answers.push_back(ok); });
    // Stays in force for the two saves that follow, so the save without a handler is also one that
    // fails.
    Devices().gallery.SetSaveFails(true);
    ShareWrapper::SaveIntoGallery("/tmp/w.png", "gallery_2D_flag", "", [&](bool ok) { answers.push_back(ok); });
    ShareWrapper::SaveIntoGallery("/tmp/w.png", "gallery_2D_flag", "", nullptr);   // no handler: no crash
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // Failed saves are recorded too, hence three saves against two answers.
    ASSERT_EQ(Devices().gallery.Saves().size(), 3u);
    EXPECT_EQ(Devices().gallery.Saves()[0].album, "gallery_2D_flag");
    // The pattern reaches the gallery with its {0} still unfilled.
    EXPECT_EQ(Devices().gallery.Saves()[0].fileNamePattern, "Capture_{0}.jpg");
}
}  // namespace
