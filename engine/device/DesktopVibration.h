#pragma once
#include "engine/device/Vibration.h"

// A desktop has nothing to buzz, so a pulse is a log line.
class DesktopVibration : public Vibration {
public:
    void Vibrate() override;
};
