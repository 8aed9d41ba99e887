#pragma once
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <vector>

class GpuResource;

// Textures of one size drawn as the layers of a single array texture, so
// objects that differ only in which picture they show (the numbers on voxel
// cubes) still draw in one instanced call; each picks its layer through its
// property block's texture index. The layers keep their own texels; the GPU
// backend uploads the array again when a layer is swapped or re-applied.
class TextureArray {
public:
    TextureArray() = default;
    TextureArray(const TextureArray&) = delete;
    TextureArray& operator=(const TextureArray&) = delete;

    // Every layer must have the first layer's size; a layer of another size
    // (or none) is logged and refused. Returns the new layer's index, or -1.
    int Add(std::shared_ptr<Texture2D> layer);
    bool Set(int index, std::shared_ptr<Texture2D> layer);
    int Count() const { return static_cast<int>(m_layers.size()); }
    const std::shared_ptr<Texture2D>& Layer(int index) const;
    int width() const { return m_layers.empty() ? 0 : m_layers.front()->width(); }
    int height() const { return m_layers.empty() ? 0 : m_layers.front()->height(); }

    // Bumped by Add and Set; the backend also watches every layer's own Version().
    std::uint64_t Version() const { return m_version; }
    const std::shared_ptr<GpuResource>& GpuData() const { return m_gpuData; }
    void SetGpuData(std::shared_ptr<GpuResource> data) const { m_gpuData = std::move(data); }

private:
    bool Fits(const std::shared_ptr<Texture2D>& layer, const char* operation) const;

    std::vector<std::shared_ptr<Texture2D>> m_layers;
    std::uint64_t m_version = 1;
    mutable std::shared_ptr<GpuResource> m_gpuData;
};
