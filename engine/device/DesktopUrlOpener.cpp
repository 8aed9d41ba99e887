#include "engine/device/DesktopUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/device/ProcessLauncher.h"

bool DesktopUrlOpener::Open(const std::string& url)
{
    // A leading "-" would reach the opener as an option instead of an address.
    if (url.empty() || url.front() == '-') {
        Log::Error("device: \"" + url + "\" is no address to open; nothing is opened");
        return false;
    }
    return ProcessLauncher::Start({m_opener, url});
}
