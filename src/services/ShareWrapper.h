#pragma once
#include <functional>
#include <string>

// Hands a picture or a text to other apps through the device's share sheet,
// optionally aimed at one app, and saves exported pictures into the gallery.
// A target app is asked for only when it is installed; a share the device
// could not start answers Failure, so the caller can tell the player.
class ShareWrapper {
public:
    enum class SocialType { Instagram = 0, Facebook = 1, NativeShare = 2 };
    enum class ShareStatus { Success = 0, Failure = 1, AppNotInstalled = 2 };
    // Changes nothing: every file is shared as a JPEG picture.
    enum class NativeShareType { Image = 0, Video = 1 };
    using GalleryHandler = std::function<void(bool saved)>;

    static constexpr const char* ImageMimeType = "image/jpeg";
    static constexpr const char* TextMimeType = "text/plain";
    // The gallery file names of one album: Capture_1.jpg, Capture_2.jpg, ...
    static constexpr const char* GalleryFilePattern = "Capture_{0}.jpg";
    // The app's name in the store, a setting of the build; ShareApp adds the store link.
    static inline std::string StoreTitle = "Mondrake";

    // Called once at start-up; sharing needs no set-up here.
    static void Init() {}

    static ShareStatus PlatformShare(NativeShareType type, SocialType socialType, const std::string& text,
                                     const std::string& pathToImage);
    // Always for the share sheet; for a target app, whether it is installed.
    static bool CanShare(SocialType socialType);
    static bool CanFbShare() { return CanShare(SocialType::Facebook); }
    static bool CanInstShare() { return CanShare(SocialType::Instagram); }
    static bool IsAppInstalled(const std::string& bundleID);
    // The package a share of that kind is aimed at; empty for the share sheet.
    static std::string TargetPackage(SocialType socialType);

    // Forwarders without the headline and subject, which no target reads.
    static ShareStatus ShareImage(const std::string& handline, const std::string& subject, const std::string& text,
                                  const std::string& filePath);
    static ShareStatus ShareImageFb(const std::string& handline, const std::string& subject, const std::string& text,
                                    const std::string& uri);
    static ShareStatus ShareImageInstagram(const std::string& handline, const std::string& subject,
                                           const std::string& text, const std::string& filePath);
    static ShareStatus ShareText(const std::string& handline, const std::string& subject, const std::string& text);
    // Videos are not shared: these do nothing.
    static void ShareVideo(const std::string&, const std::string&, const std::string&, const std::string&) {}
    static void ShareVideoFb(const std::string&, const std::string&, const std::string&, const std::string&) {}
    static void ShareVideoInstagram(const std::string&, const std::string&, const std::string&, const std::string&) {}

    // Shares the app's store title and link through the share sheet.
    // Failure when nothing could take the share (a desktop has no share sheet for a text).
    static ShareStatus ShareApp();
    // The text ShareApp shares.
    static std::string ShareAppText();

    // Copies the file into the gallery album named title, as the first free
    // "Capture_N.jpg"; the handler (when set) hears whether it was saved.
    // description is not used.
    static void SaveIntoGallery(const std::string& imagePath, const std::string& title, const std::string& description,
                                GalleryHandler handler);
};
