#pragma once
#include "engine/render/Texture2D.h"

#include <memory>

class RenderTexture;

// A texture a material or a quad samples: a picture with texels on the CPU, or
// what a camera rendered into a render texture (the loupe shows one). Empty
// samples as white.
struct TextureRef {
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<RenderTexture> renderTexture;

    TextureRef() = default;
    TextureRef(std::nullptr_t) {}
    TextureRef(std::shared_ptr<Texture2D> t) : texture(std::move(t)) {}        // NOLINT: either kind converts
    TextureRef(std::shared_ptr<RenderTexture> t) : renderTexture(std::move(t)) {}   // NOLINT

    bool IsEmpty() const { return !texture && !renderTexture; }
    explicit operator bool() const { return !IsEmpty(); }
    const void* Identity() const { return texture ? static_cast<const void*>(texture.get()) : static_cast<const void*>(renderTexture.get()); }
    friend bool operator==(const TextureRef& a, const TextureRef& b) { return a.Identity() == b.Identity(); }
};
