#pragma once
#include "engine/device/Permissions.h"

// A desktop asks nobody: everything is granted, unless the options deny all
// permissions to try the refused paths by hand.
class DesktopPermissions : public Permissions {
public:
    explicit DesktopPermissions(bool granted = true) : m_granted(granted) {}
    bool HasPermission(Permission) const override { return m_granted; }
    void Request(Permission, Answer onAnswer) override
    {
        if (onAnswer) onAnswer(m_granted);
    }
private:
    bool m_granted = true;
};
