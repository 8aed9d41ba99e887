/*
 * Writes one log line per pulse and keeps no state.
 */
#include "engine/device/DesktopVibration.h"

#include "engine/core/Log.h"

void DesktopVibration::Vibrate() { Log::Info("device: vibrate"); }
