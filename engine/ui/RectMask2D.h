#pragma once
#include "engine/core/Component.h"

// Clips everything drawn under its object to its rectangle (as seen on the
// screen), for drawing and for pointers alike. Graphics wholly outside are
// not drawn and cannot be hit.
class RectMask2D : public Component {};
