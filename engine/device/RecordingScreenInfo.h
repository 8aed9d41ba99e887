#pragma once
#include "engine/device/SettableScreenInfo.h"

// A screen whose every value a test sets; starts as a 1080 x 1920 phone
// screen of unknown density with no insets.
class RecordingScreenInfo : public SettableScreenInfo {
public:
    RecordingScreenInfo() : SettableScreenInfo(1080, 1920) {}
};
