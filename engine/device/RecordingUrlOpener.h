#pragma once
#include "engine/device/UrlOpener.h"

#include <string>
#include <vector>

// Records the addresses; answers true unless the test makes opening fail,
// when it also runs onFailed at once.
class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url, std::function<void()> onFailed) override
    {
        m_opened.push_back(url);
        if (!m_fails) return true;
        if (onFailed) onFailed();
        return false;
    }
    void SetFails(bool fails) { m_fails = fails; }
    const std::vector<std::string>& Opened() const { return m_opened; }
private:
    bool m_fails = false;
    std::vector<std::string> m_opened;
};
