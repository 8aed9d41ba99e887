#pragma once
#include "engine/device/UrlOpener.h"

#include <string>
#include <utility>

// Hands the address to the desktop's opener program (xdg-open) as its one
// argument.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string opener = "xdg-open") : m_opener(std::move(opener)) {}
    bool Open(const std::string& url) override;
private:
    std::string m_opener;
};
