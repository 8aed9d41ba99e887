/*
 * Starts the opener program with an address and reports failure through onFailed, either at once
 * when the address is refused or the start fails, or from the exit handler when the opener ends
 * with a nonzero status. A true result means only that it was started.
 */
#include "engine/device/DesktopUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/device/ProcessLauncher.h"

bool DesktopUrlOpener::Open(const std::string& url, std::function<void()> onFailed)
{
    const auto failed = [&onFailed] {
        if (onFailed) onFailed();
        return false;
    };
    // A leading "-" would reach the opener as an option instead of an address.
    if (url.empty() || url.front() == '-') {
        Log::Error("device: \"" + url + "\" is no address to open; nothing is opened");
        return failed();
    }
    // The exit handler can outlive this call, so it holds copies, unlike the lambda above.
    const bool started = ProcessLauncher::Start({m_opener, url}, [opener = m_opener, url, onFailed](int exitStatus) {
        if (exitStatus == 0) return;
        Log::Warning("device: " + opener + " could not open \"" + url + "\" (exit status " + std::to_string(exitStatus) +
                     "); the player is told the page is out of reach");
        if (onFailed) onFailed();
    });
    return started || failed();
}
