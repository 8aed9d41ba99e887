#pragma once
#include "engine/ui/UiDrawList.h"

// The UI's part of every frame. Before input is handled and before drawing the
// root canvases are sized to the screen and the layouts that changed are
// rebuilt; in the renderer's overlay pass the canvases draw their quads.
// Without a GPU the frame still lays out, so logic and tests see real sizes.
class CanvasUpdateRegistry {
public:
    // Hooks the UI into the frame; the first canvas does it.
    static void EnsureFrameHook();
    // Sizes and layout. Cheap when nothing changed; safe to call often.
    static void PerformUpdate();
    // Every canvas's quads as they would be drawn now (after PerformUpdate).
    static UiDrawList BuildDrawList();
    // Updates and builds the frame's quads before anything of the frame is
    // drawn: texts put the glyphs they lack into their font's atlas now, and
    // the textures the quads use go to the GPU while no drawing of the frame
    // is queued (writing a texture that queued drawing reads would wait for it).
    static void PrepareDraw();
    // Hands the quads to the renderer (its overlay pass): those PrepareDraw
    // built in this frame, else updated and built now.
    static void Draw();
};
