#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Shader.h"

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

const Vector4* MaterialPropertyBlock::Find(int propertyId) const
{
    for (const Value& v : m_values)
        if (v.id == propertyId) return &v.value;
    return nullptr;
}

void MaterialPropertyBlock::Set(int propertyId, Vector4 value)
{
    for (Value& v : m_values) {
        if (v.id == propertyId) {
            v.value = value;
            return;
        }
    }
    m_values.push_back({propertyId, value});
}
