/*
 * Hands a shared file to the desktop's opener program as its single argument and refuses a share
 * that has no file. IsAppInstalled answers from the list given at construction and does not look
 * at the system.
 */
#include "engine/device/DesktopShareIntent.h"

#include "engine/core/Log.h"
#include "engine/device/ProcessLauncher.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

DesktopShareIntent::DesktopShareIntent(std::vector<std::string> installedPackages, std::string opener)
    : m_installedPackages(std::move(installedPackages)), m_opener(std::move(opener))
{
}

bool DesktopShareIntent::Send(const ShareRequest& request)
{
    if (request.filePath.empty()) {
        Log::Warning("device: a text-only share (" + std::to_string(request.text.size())
                     + " characters) has nowhere to go on a desktop; nothing is opened");
        return false;
    }
    // Absolute, so that a name starting with "-" cannot pass for an option.
    std::error_code error;
    // In the folder /tmp, "-a.png" becomes "/tmp/-a.png". This does not test whether the file
    // exists.
    const std::filesystem::path path = std::filesystem::absolute(request.filePath, error);
    if (error) {
        Log::Error("device: cannot share \"" + request.filePath + "\" (" + error.message() + "); nothing is opened");
        return false;
    }
    Log::Info("device: sharing \"" + path.string() + "\" (" + request.mimeType + ") through " + m_opener);
    // The result is that of the start; no exit handler is passed, so a later failure of the opener
    // is not reported here.
    return ProcessLauncher::Start({m_opener, path.string()});
}

bool DesktopShareIntent::IsAppInstalled(const std::string& package) const
{
    return std::find(m_installedPackages.begin(), m_installedPackages.end(), package) != m_installedPackages.end();
}
