#pragma once
#include "engine/core/Component.h"

// A marker on objects that stop touches from reaching what lies behind them.
class InputBlocker : public Component {};
