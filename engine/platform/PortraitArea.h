#pragma once
#include "engine/render/RenderBackend.h"

// The part of a window the game shows in, in pixels from the window's
// bottom-left: the game keeps a phone's portrait format, so a window wider
// than a tablet's 3:4 shows it in a centred area of full height and 3:4 width
// with bars beside it; a narrower window is used whole.
PixelRect PortraitArea(int windowWidth, int windowHeight);
