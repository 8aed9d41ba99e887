/*
 * Builds one share request from a text and an optional picture path and hands it to the device.
 * The public share methods all end in PlatformShare and differ only in the target and in whether
 * they pass a path. TargetPackage turns the target into a package name, and an empty name means
 * the open share sheet, which needs no installed app. Saving into the gallery is a separate path
 * that reports through a handler instead of a status.
 */
#include "src/services/ShareWrapper.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Gallery.h"
#include "engine/device/ShareIntent.h"
#include "src/services/RateUsTool.h"

#include <optional>

namespace {
constexpr const char* InstagramPackage = "com.instagram.android";
constexpr const char* FacebookPackage = "com.facebook.katana";
}  // namespace

std::string ShareWrapper::TargetPackage(SocialType socialType)
{
    switch (socialType) {
    case SocialType::Instagram: return InstagramPackage;
    case SocialType::Facebook: return FacebookPackage;
    case SocialType::NativeShare: return {};
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it is
    // treated as the share sheet.
    return {};
}

ShareWrapper::ShareStatus ShareWrapper::PlatformShare(NativeShareType /*type*/, SocialType socialType,
                                                      const std::string& text, const std::string& pathToImage)
{
    const std::string package = TargetPackage(socialType);
    // Checked before the request is built, so a missing app answers AppNotInstalled and Failure is
    // left for a send that did not start.
    if (!package.empty() && !IsAppInstalled(package)) return ShareStatus::AppNotInstalled;
    ShareRequest request;
    request.text = text;
    request.filePath = pathToImage;
    // A share without a picture is a text, and says so: a target app handed
    // "image/jpeg" with nothing attached drops it or shows a broken picture.
    request.mimeType = pathToImage.empty() ? TextMimeType : ImageMimeType;
    // Stays empty for the share sheet, which leaves the request without a target app.
    request.targetPackage = package;
    if (!Device::ShareIntent().Send(request)) {
        Log::Warning("services: the share could not be started; the player is told");
        return ShareStatus::Failure;
    }
    return ShareStatus::Success;
}

bool ShareWrapper::CanShare(SocialType socialType)
{
    const std::string package = TargetPackage(socialType);
    // The empty name is tested first, so the share sheet never causes an installed-app query.
    return package.empty() || IsAppInstalled(package);
}

bool ShareWrapper::IsAppInstalled(const std::string& bundleID)
{
    Log::Info(" ********LaunchOtherApp ");
    return Device::ShareIntent().IsAppInstalled(bundleID);
}

ShareWrapper::ShareStatus ShareWrapper::ShareImage(const std::string& /*handline*/, const std::string& /*subject*/,
                                                   const std::string& text, const std::string& filePath)
{
    return PlatformShare(NativeShareType::Image, SocialType::NativeShare, text, filePath);
}

ShareWrapper::ShareStatus ShareWrapper::ShareImageFb(const std::string& /*handline*/, const std::string& /*subject*/,
                                                     const std::string& text, const std::string& uri)
{
    return PlatformShare(NativeShareType::Image, SocialType::Facebook, text, uri);
}

ShareWrapper::ShareStatus ShareWrapper::ShareImageInstagram(const std::string& /*handline*/,
                                                            const std::string& /*subject*/, const std::string& text,
                                                            const std::string& filePath)
{
    return PlatformShare(NativeShareType::Image, SocialType::Instagram, text, filePath);
}

ShareWrapper::ShareStatus ShareWrapper::ShareText(const std::string& /*handline*/, const std::string& /*subject*/,
                                                  const std::string& text)
{
    // The empty path is what makes this a text share: PlatformShare picks "text/plain" from it and
    // ignores the Image argument.
    return PlatformShare(NativeShareType::Image, SocialType::NativeShare, text, {});
}

std::string ShareWrapper::ShareAppText()
{
    // Reads the settings at each call, so a changed title or identifier shows in the next share.
    // With the default title the text starts "Mondrake, visit us at ".
    return StoreTitle + ", visit us at " + RateUsTool::StoreDetailsPrefix + RateUsTool::PackageIdentifier;
}

ShareWrapper::ShareStatus ShareWrapper::ShareApp()
{
    return PlatformShare(NativeShareType::Image, SocialType::NativeShare, ShareAppText(), {});
}

void ShareWrapper::SaveIntoGallery(const std::string& imagePath, const std::string& title,
                                   const std::string& /*description*/, GalleryHandler handler)
{
    // Only the presence of a result is used; an empty optional means that the picture was not
    // saved.
    const std::optional<std::string> saved = Device::Gallery().SaveImage(imagePath, title, GalleryFilePattern);
    // Runs before SaveIntoGallery returns, so the handler must not count on code after the call
    // having run.
    if (handler) handler(saved.has_value());
}
