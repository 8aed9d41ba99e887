#pragma once
#include "engine/core/Math.h"
#include "engine/core/SceneChanges.h"
#include "engine/render/Color.h"

#include <string_view>
#include <vector>

// Values one renderer draws with instead of its material's, without a
// material of its own: so thousands of cubes can share one material (and one
// instanced draw) and still each have their colour, fade and number picture.
// Only the shader's instanced values can differ inside one draw; a block that
// sets anything else is still honoured, by drawing that object on its own.
class MaterialPropertyBlock {
public:
    MaterialPropertyBlock() = default;
    MaterialPropertyBlock(const MaterialPropertyBlock&) = default;
    // A renderer's block replaced whole through PropertyBlock() is a change the renderer must see.
    MaterialPropertyBlock& operator=(const MaterialPropertyBlock& other)
    {
        m_values = other.m_values;
        SceneChanges::Note();
        return *this;
    }

    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);
    void SetVector(std::string_view name, Vector4 value);
    // The layer of the material's texture array to show (its "_TextureIndex").
    void SetTextureIndex(int layer);
    void SetFloat(int propertyId, float value) { Set(propertyId, {value, 0.0f, 0.0f, 0.0f}); }
    void SetColor(int propertyId, Color value) { Set(propertyId, {value.r, value.g, value.b, value.a}); }
    void SetVector(int propertyId, Vector4 value) { Set(propertyId, value); }

    float GetFloat(std::string_view name) const;   // 0 when not set
    Color GetColor(std::string_view name) const;   // clear when not set
    bool Has(int propertyId) const { return Find(propertyId) != nullptr; }
    // The value by property id, or none: the renderer's hot path.
    const Vector4* Find(int propertyId) const;

    bool IsEmpty() const { return m_values.empty(); }
    void Clear()
    {
        m_values.clear();
        SceneChanges::Note();
    }
    struct Value { int id; Vector4 value; };
    // In property id order.
    const std::vector<Value>& Values() const { return m_values; }

private:
    void Set(int propertyId, Vector4 value);

    std::vector<Value> m_values;   // sorted by id, so a look-up is a binary search
};
