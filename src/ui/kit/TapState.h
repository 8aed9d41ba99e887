#pragma once

// Where a gesture on a picture stands, shared by the 2D game's touch input and
// the filter window's: pressed, dragging, two fingers, or painting with the brush.
enum class TapState { None = 0, Down = 1, Drag = 2, Multitouch = 3, BrushMode = 4 };
