#include "src/services/SystemToolsWrapper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Permissions.h"
#include "engine/device/SystemLanguage.h"
#include "src/core/AppData.h"

namespace {
constexpr const char* DefaultLocale = "en-US";
}  // namespace

void SystemToolsWrapper::Minimize()
{
    Log::Info("Minimize");
    // The platform minimises the window after this frame and pauses the game,
    // as a phone pauses an app it moves to the back; it keeps running.
    Engine::RequestMinimize();
}

std::string SystemToolsWrapper::GetUid() { return AppData::GetUid(); }

std::string SystemToolsWrapper::GetInstanceId() { return AppData::GetUid(); }

std::string SystemToolsWrapper::GetAndroidId() { return AppData::GetUid(); }

DateTime SystemToolsWrapper::GetInstallDate() { return DateTime::LocalNow(); }

std::string SystemToolsWrapper::GetLocale()
{
    std::string locale = Device::SystemLanguage().Language();
    return locale.empty() ? DefaultLocale : locale;
}

bool SystemToolsWrapper::CheckWritePermission() { return Device::Permissions().HasPermission(Permission::WriteStorage); }

void SystemToolsWrapper::RequestWritePermission() { Device::Permissions().Request(Permission::WriteStorage, {}); }
