#pragma once
#include <string>

// Opens a web address (or a store link) in the device's browser or the app
// that handles it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False (logged) when nothing could be started; whether the page then
    // loads is no longer the game's business.
    virtual bool Open(const std::string& url) = 0;
};
