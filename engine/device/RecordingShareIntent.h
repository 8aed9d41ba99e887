#pragma once
#include "engine/device/ShareIntent.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Records what was sent; the test says which apps are installed (none at first)
// and whether sending fails.
class RecordingShareIntent : public ShareIntent {
public:
    bool Send(const ShareRequest& request) override { m_sent.push_back(request); return !m_fails; }
    bool IsAppInstalled(const std::string& package) const override
    {
        return std::find(m_installed.begin(), m_installed.end(), package) != m_installed.end();
    }

    void SetInstalledApps(std::vector<std::string> packages) { m_installed = std::move(packages); }
    void SetFails(bool fails) { m_fails = fails; }
    const std::vector<ShareRequest>& Sent() const { return m_sent; }
private:
    bool m_fails = false;
    std::vector<std::string> m_installed;
    std::vector<ShareRequest> m_sent;
};
