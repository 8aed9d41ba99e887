#pragma once
#include "engine/render/RenderBackend.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// The canvases' quads for one frame in screen pixels, in drawing order, cut
// into runs that share a texture, a material, a clip rectangle and whether they
// are opaque, so each run is one draw. A graphic's quads may join an earlier
// run of the same kind when nothing drawn in between overlaps them: the pixels
// come out the same with fewer draws.
struct UiDrawList {
    struct Run {
        TextureRef texture;
        std::shared_ptr<Material> material;   // none: the default UI shader
        std::optional<PixelRect> clip;
        bool opaque = false;   // every pixel of the run is fully opaque
        std::size_t first = 0;
        std::size_t count = 0;
    };
    std::vector<Quad2D> quads;
    std::vector<Run> runs;

    void Clear() { quads.clear(); runs.clear(); }
};
