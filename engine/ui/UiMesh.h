#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"

#include <optional>
#include <vector>

// What a graphic draws, in its rectangle's local space: textured quads with a
// colour each (multiplied by the graphic's colour when drawn).
struct UiQuad {
    Vector2 corners[4];   // bottom-left, bottom-right, top-right, top-left
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    Color color = Color::white;
    // Every texel the quad samples is fully opaque (a sliced sprite's solid
    // centre): with an opaque colour it covers what lies behind.
    bool opaqueTexels = false;
    // Every texel the quad samples is `texelColour`: it may draw as that
    // colour alone, with no texture read.
    std::optional<Color32> texelColour;
};

class UiMesh {
public:
    void Clear() { m_quads.clear(); }
    void AddQuad(const UiQuad& quad) { m_quads.push_back(quad); }
    // An axis-aligned rectangle from min to max.
    void AddRect(Vector2 min, Vector2 max, Rect uv = {0.0f, 0.0f, 1.0f, 1.0f}, Color color = Color::white,
                 bool opaqueTexels = false)
    {
        m_quads.push_back({{min, {max.x, min.y}, max, {min.x, max.y}}, uv, color, opaqueTexels, std::nullopt});
    }
    const std::vector<UiQuad>& Quads() const { return m_quads; }
    UiQuad& LastQuad() { return m_quads.back(); }
    bool IsEmpty() const { return m_quads.empty(); }

private:
    std::vector<UiQuad> m_quads;
};
