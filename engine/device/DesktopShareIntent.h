#pragma once
#include "engine/device/ShareIntent.h"

#include <string>
#include <vector>

// A desktop has no share sheet: a shared file goes to the desktop's opener
// (xdg-open), which shows it in the program the player uses for such files. No
// phone app is installed unless the options name some, for trying those buttons.
class DesktopShareIntent : public ShareIntent {
public:
    explicit DesktopShareIntent(std::vector<std::string> installedPackages = {}, std::string opener = "xdg-open");
    bool Send(const ShareRequest& request) override;
    bool IsAppInstalled(const std::string& package) const override;
private:
    std::vector<std::string> m_installedPackages;
    std::string m_opener;
};
