/*
 * Passes the address to the device's opener, with the no-internet dialog as the callback for
 * failure.
 */
#include "src/services/BrowserWrapper.h"

#include "engine/device/Device.h"
#include "engine/device/UrlOpener.h"
#include "src/services/DialogToolWrapper.h"

void BrowserWrapper::OpenUrl(const std::string& url)
{
    Device::UrlOpener().Open(url, [] { DialogToolWrapper::ShowNoInternetDialog(); });
}
