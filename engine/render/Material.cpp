/*
 * Stores a shader and a flat list of values keyed by property id and kind, and hashes them so that
 * materials that draw alike can be found. Setters call Changed() before they touch a field, which
 * takes a new content stamp and raises the version. Number reads try the material's own list first
 * and then the default its shader declares; textures and arrays have no such default.
 * BatchSignature() is worked out lazily and stays valid until the version or the shader's
 * generation moves on.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureArray.h"

#include <bit>
#include <string>

namespace {
// A texture's scale and offset live under "<name>_ST", as the shaders read them.
int TransformId(int textureId)
{
    // Shared by all materials, so the "_ST" name is built and looked up once per texture id, not
    // on every read of a scale. It grows to the highest id asked for and is not locked.
    static std::vector<int> cache;   // by texture id; -1 until asked
    if (textureId < 0) return -1;
    const auto index = static_cast<std::size_t>(textureId);
    if (index >= cache.size()) cache.resize(index + 1, -1);
    if (cache[index] < 0) cache[index] = Shader::PropertyToID(Shader::IDToProperty(textureId) + "_ST");
    return cache[index];
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value)
{
    // FNV-1a over the value's bytes: cheap, and good enough to tell draws apart.
    for (int i = 0; i < 8; ++i) {
        // Takes the lowest byte first. The product wraps at 64 bits, which is well defined for
        // unsigned numbers.
        hash ^= (value >> (i * 8)) & 0xffu;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Widened to 64 bits so that a caller can shift one float's pattern up by 32 and pack two into one
// value. Patterns are compared, not numbers, so 0.0 and -0.0 count as different.
std::uint64_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
}  // namespace

int Material::MainTexId()
{
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

int Material::ColorId()
{
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

Material::Material(std::shared_ptr<Shader> shader) : m_shader(std::move(shader)), m_contentStamp(RenderContent::Changing())
{
    // The other methods use m_shader without testing it, so a null is replaced here and refused in
    // SetShader().
    if (!m_shader) {
        Log::Error("render: a material was made without a shader; it draws with \"Unlit/Texture\"");
        m_shader = Shader::Find("Unlit/Texture");
    }
}

// Textures and arrays are shared with the original, not duplicated. The version and the cached
// signature are left out on purpose: they start afresh with the new object, whose stamp is its
// own.
Material::Material(const Material& other)
    : name(other.name), m_shader(other.m_shader), m_renderQueue(other.m_renderQueue), m_values(other.m_values),
      m_contentStamp(RenderContent::Changing())
{
}

// Draws held back by the renderer name materials by address: they are sent
// before one goes.
Material::~Material() { RenderContent::Changing(); }

// Before the change: draws held back until now are sent with the material as it was.
void Material::Changed()
{
    // This call has to come before the fields change, because draws still held back refer to this
    // material by address and would otherwise be sent with the new values.
    m_contentStamp = RenderContent::Changing();
    ++m_version;
    SceneChanges::Note();
}

void Material::SetShader(std::shared_ptr<Shader> shader)
{
    // Refused before Changed(), so a rejected call leaves the stamp and the version as they were.
    if (!shader) {
        Log::Error("render: material \"" + name + "\" was given no shader; it keeps \"" + m_shader->name() + "\"");
        return;
    }
    Changed();
    m_shader = std::move(shader);
}

// Any negative queue defers to the shader. With -1 here and a shader queue of 3000,
// IsTransparent() is true, as 3000 is above 2500.
int Material::renderQueue() const { return m_renderQueue >= 0 ? m_renderQueue : m_shader->renderQueue(); }

// Matching the kind as well lets one id hold a number, a texture and an array side by side. The
// pointer leads into m_values, so adding a value may invalidate it.
Material::Value* Material::Find(int id, Value::Kind kind)
{
    for (Value& v : m_values)
        if (v.id == id && v.kind == kind) return &v;
    return nullptr;
}

const Material::Value* Material::Find(int id, Value::Kind kind) const
{
    for (const Value& v : m_values)
        if (v.id == id && v.kind == kind) return &v;
    return nullptr;
}

const Vector4* Material::FindVector(int id) const
{
    const Value* v = Find(id, Value::Kind::Vector);
    return v ? &v->vector : nullptr;
}

void Material::SetValue(int id, Vector4 value)
{
    // There is no test for an equal value: setting the same number again still counts as a change
    // and makes the signature be worked out anew.
    Changed();
    if (Value* v = Find(id, Value::Kind::Vector)) {
        v->vector = value;
    } else {
        // A new Value starts out as Kind::Vector, so only the other setters need to set the kind.
        Value added;
        added.id = id;
        added.vector = value;
        m_values.push_back(std::move(added));
    }
}

void Material::SetTexture(int id, TextureRef texture)
{
    Changed();
    if (Value* v = Find(id, Value::Kind::Texture)) {
        v->texture = std::move(texture);
    } else {
        Value added;
        added.id = id;
        added.kind = Value::Kind::Texture;
        added.texture = std::move(texture);
        m_values.push_back(std::move(added));
    }
}

void Material::SetTextureScale(int id, Vector2 scale)
{
    // Scale and offset share one vector, so the half that is not being set is read back first. On
    // an untouched texture, scale (2, 2) stores (2, 2, 0, 0); offset (0.5, 0) after it stores (2,
    // 2, 0.5, 0).
    const Vector4 st = TextureTransform(id);
    SetValue(TransformId(id), {scale.x, scale.y, st.z, st.w});
}

void Material::SetTextureOffset(int id, Vector2 offset)
{
    const Vector4 st = TextureTransform(id);
    SetValue(TransformId(id), {st.x, st.y, offset.x, offset.y});
}

Vector4 Material::TextureTransform(int textureId) const
{
    const Vector4* st = FindVector(TransformId(textureId));
    return st ? *st : Vector4{1.0f, 1.0f, 0.0f, 0.0f};
}

// Looks through the plain properties first and then the instanced ones. An undeclared id, or a
// shader without a source, gives all zeros.
Vector4 Material::ShaderDefault(int id) const
{
    if (const ShaderSource* source = m_shader->Source()) {
        for (const auto* list : {&source->properties, &source->instanced})
            for (const ShaderProperty& p : *list)
                if (p.id == id) return p.defaultValue;
    }
    return {};
}

void Material::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
void Material::SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
void Material::SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
void Material::SetTexture(std::string_view name, TextureRef texture) { SetTexture(Shader::PropertyToID(name), std::move(texture)); }
void Material::SetTextureScale(std::string_view name, Vector2 scale) { SetTextureScale(Shader::PropertyToID(name), scale); }
void Material::SetTextureOffset(std::string_view name, Vector2 offset) { SetTextureOffset(Shader::PropertyToID(name), offset); }

void Material::SetTextureArray(std::string_view name, std::shared_ptr<TextureArray> array)
{
    const int id = Shader::PropertyToID(name);
    Changed();
    if (Value* v = Find(id, Value::Kind::Array)) {
        v->array = std::move(array);
    } else {
        Value added;
        added.id = id;
        added.kind = Value::Kind::Array;
        added.array = std::move(array);
        m_values.push_back(std::move(added));
    }
}

float Material::GetFloat(std::string_view name) const { return GetVector(name).x; }
// The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
int Material::GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

Color Material::GetColor(int id) const
{
    const Vector4* v = FindVector(id);
    const Vector4 c = v ? *v : ShaderDefault(id);
    return {c.x, c.y, c.z, c.w};
}

Color Material::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }

Vector4 Material::GetVector(std::string_view name) const
{
    const int id = Shader::PropertyToID(name);
    const Vector4* v = FindVector(id);
    return v ? *v : ShaderDefault(id);
}

TextureRef Material::GetTexture(int id) const
{
    // Only what was set on the material is found here; otherwise the caller gets an empty
    // TextureRef.
    const Value* v = Find(id, Value::Kind::Texture);
    return v ? v->texture : TextureRef{};
}

TextureRef Material::GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }

std::shared_ptr<TextureArray> Material::GetTextureArray(std::string_view name) const
{
    const Value* v = Find(Shader::PropertyToID(name), Value::Kind::Array);
    return v ? v->array : nullptr;
}

Vector2 Material::GetTextureScale(int id) const
{
    const Vector4 st = TextureTransform(id);
    return {st.x, st.y};
}

Vector2 Material::GetTextureOffset(int id) const
{
    const Vector4 st = TextureTransform(id);
    return {st.z, st.w};
}

Vector2 Material::GetTextureScale(std::string_view name) const { return GetTextureScale(Shader::PropertyToID(name)); }
Vector2 Material::GetTextureOffset(std::string_view name) const { return GetTextureOffset(Shader::PropertyToID(name)); }

// Compares ids alone, whatever the kind, so a property set to an empty texture still counts as
// present.
bool Material::HasProperty(std::string_view name) const
{
    const int id = Shader::PropertyToID(name);
    for (const Value& v : m_values)
        if (v.id == id) return true;
    if (const ShaderSource* source = m_shader->Source()) {
        for (const auto* list : {&source->properties, &source->instanced})
            for (const ShaderProperty& p : *list)
                if (p.id == id) return true;
    }
    return false;
}

std::uint64_t Material::BatchSignature() const
{
    // m_version starts at 1 and m_signatureVersion at 0, so the first call always computes. The
    // generation is checked too because the queue and the set of instanced properties come from
    // the shader, which can change without this material's version moving.
    if (m_signatureVersion == m_version && m_signatureShaderGeneration == m_shader->Generation()) return m_signature;
    constexpr std::uint64_t Seed = 14695981039346656037ull;
    std::uint64_t hash = Mix(Seed, reinterpret_cast<std::uintptr_t>(m_shader.get()));
    hash = Mix(hash, static_cast<std::uint64_t>(renderQueue()));
    // Values are summed, not chained, so the order they were set in does not matter.
    for (const Value& v : m_values) {
        // Instanced values may differ inside one draw, so two materials that differ only in an
        // instanced colour get the same signature.
        if (v.kind == Value::Kind::Vector && m_shader->IsInstanced(v.id)) continue;
        // Kinds run from 0 to 2, so multiplying by 4 keeps every pair of id and kind apart: id 5
        // gives 20 as a vector and 21 as a texture, and id 6 starts at 24.
        std::uint64_t one = Mix(Seed, static_cast<std::uint64_t>(v.id) * 4 + static_cast<std::uint64_t>(v.kind));
        switch (v.kind) {
        case Value::Kind::Vector:
            one = Mix(one, Bits(v.vector.x) | (Bits(v.vector.y) << 32));
            one = Mix(one, Bits(v.vector.z) | (Bits(v.vector.w) << 32));
            break;
        // Textures and arrays count by identity, not by content: two textures with equal pixels
        // still keep their materials apart.
        case Value::Kind::Texture: one = Mix(one, reinterpret_cast<std::uintptr_t>(v.texture.Identity())); break;
        case Value::Kind::Array: one = Mix(one, reinterpret_cast<std::uintptr_t>(v.array.get())); break;
        }
        // Each value is hashed from Seed on its own. Chaining from the previous one would make the
        // result depend on position in the list.
        hash += one;
    }
    m_signature = hash;
    m_signatureVersion = m_version;
    m_signatureShaderGeneration = m_shader->Generation();
    return hash;
}
