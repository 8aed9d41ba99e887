#pragma once
#include "engine/core/Component.h"

// Marks a title bar that sits under the display notch; it does nothing itself.
class iPhoneXTitle : public Component {};
