#pragma once
#include "src/game3d/MVImporter.h"
#include "src/game3d/MVMainChunk.h"

#include <cstdint>
#include <optional>
#include <span>

// Reads a model's bytes and builds its cubes under the scene object "3DVox",
// reporting the colours of the numbers and then the cubes through the
// callbacks given to Init. A new loader serves each load.
class Loader3D {
public:
    // The selected number of the 3D game, 0 before the first selection. It
    // outlives the scene: the next model opens with it still set.
    static inline int CurrentIndex = 0;

    void Init(MVImporter::ColorsHandler colorsLoaded, MVImporter::CubesHandler cubesLoaded);
    // Each failure is logged and builds nothing.
    void Load(std::span<const std::uint8_t> data);

    // The model of the last load; none when it was refused.
    const std::optional<MVMainChunk>& MV() const { return v; }
    float sizePerVox = 1.0f;

private:
    std::optional<MVMainChunk> v;
    MVImporter::ColorsHandler ColorsPalleteLoadComplete;
    MVImporter::CubesHandler CubesDataLoadComplete;
    bool isInit = false;
};
