#pragma once
#include "engine/device/UrlOpener.h"

#include <string>
#include <utility>

// Hands the address to the desktop's opener program (xdg-open) as its one
// argument. An opener that ends with a failure (no browser, no desktop to ask)
// is one logged line and onFailed.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string opener = "xdg-open") : m_opener(std::move(opener)) {}
    bool Open(const std::string& url, std::function<void()> onFailed) override;
private:
    std::string m_opener;
};
