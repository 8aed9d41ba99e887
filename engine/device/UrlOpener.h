#pragma once
#include <functional>
#include <string>

// Opens a web address (or a store link) in the device's browser or the app
// that handles it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False (logged) when nothing could be started. onFailed, when given,
    // runs once whenever the address could not be opened: inside the call
    // when nothing could be started, or in a later frame on the main thread
    // when the opener gave up. Whether the page then loads is no longer the
    // game's business.
    virtual bool Open(const std::string& url, std::function<void()> onFailed) = 0;
};
