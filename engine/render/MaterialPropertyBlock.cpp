/*
 * Keeps a list of values sorted by property id, which setters reach through Set() and getters
 * through Find(), both by binary search. Changes are reported to SceneChanges in two ways:
 * NoteValue() when a property already held gets a new value, Note() when one is added.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Shader.h"

#include <algorithm>

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }

void MaterialPropertyBlock::SetTextureIndex(int layer)
{
    static const int textureIndexId = Shader::PropertyToID("_TextureIndex");
    SetFloat(textureIndexId, static_cast<float>(layer));
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const
{
    const Vector4* value = Find(Shader::PropertyToID(name));
    return value ? value->x : 0.0f;
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const
{
    const Vector4* value = Find(Shader::PropertyToID(name));
    return value ? Color{value->x, value->y, value->z, value->w} : Color::clear;
}

namespace {
template <typename Values>
auto LowerBound(Values& values, int propertyId)
{
    return std::lower_bound(values.begin(), values.end(), propertyId,
                            [](const MaterialPropertyBlock::Value& v, int id) { return v.id < id; });
}
}  // namespace

const Vector4* MaterialPropertyBlock::Find(int propertyId) const
{
    const auto at = LowerBound(m_values, propertyId);
    return at != m_values.end() && at->id == propertyId ? &at->value : nullptr;
}

void MaterialPropertyBlock::Set(int propertyId, Vector4 value)
{
    const auto at = LowerBound(m_values, propertyId);
    if (at != m_values.end() && at->id == propertyId) {
        // Writing the same value every frame reports no change.
        if (at->value == value) return;
        at->value = value;
        SceneChanges::NoteValue();
    } else {
        // The search stopped at the first id not below the new one, so inserting here keeps the
        // order: 5 goes between 2 and 7. Pointers from an earlier Find() may no longer hold after
        // this.
        m_values.insert(at, {propertyId, value});
        SceneChanges::Note();
    }
}
