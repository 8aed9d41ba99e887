#pragma once
#include <string>

// What the game hands to another app: a text, optionally a file, typed by a
// MIME type, optionally aimed at one app by its package name.
struct ShareRequest {
    std::string text;
    std::string filePath;        // empty: text only
    std::string mimeType;
    std::string targetPackage;   // empty: the player chooses the app
    friend bool operator==(const ShareRequest&, const ShareRequest&) = default;
};

// The system's share sheet, and whether a given app is installed.
class ShareIntent {
public:
    virtual ~ShareIntent() = default;
    // False (logged) when nothing could be started.
    virtual bool Send(const ShareRequest& request) = 0;
    virtual bool IsAppInstalled(const std::string& package) const = 0;
};
