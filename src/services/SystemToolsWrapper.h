#pragma once
#include "src/core/DateText.h"

#include <string>

// Device facilities behind plain calls.
class SystemToolsWrapper {
public:
    // Sends the app to the background; it keeps running.
    static void Minimize();
    // The device's identifier. The desktop has none of its own, so these give
    // the install identifier; nothing relies on the answer.
    static std::string GetUid();
    static std::string GetInstanceId();
    static std::string GetAndroidId();
    // Read as the install date by the day bookkeeping: the current local time.
    static DateTime GetInstallDate();
    // "ll-RR", "en-US" when the device does not say.
    static std::string GetLocale();
    static bool CheckWritePermission();
    static void RequestWritePermission();
    static void TestCrash() {}
};
