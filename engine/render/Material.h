#pragma once
#include "engine/core/Math.h"
#include "engine/core/SceneChanges.h"
#include "engine/render/Color.h"
#include "engine/render/TextureRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Shader;
class TextureArray;

// A shader with the values it draws with, set by property name: floats,
// colours, vectors, textures (with a scale and offset each) and texture
// arrays. The main texture is "_MainTex" and the main colour "_Color".
// Materials are shared as std::shared_ptr<Material>; the copy constructor makes
// an object's own instance with the same shader and values. Reading a value
// that was never set gives the shader's default.
class Material {
public:
    // Transparent queues (above 2500) draw after the opaque ones, back to front.
    static constexpr int GeometryQueue = 2000;
    static constexpr int TransparentQueue = 3000;
    static constexpr int LastOpaqueQueue = 2500;

    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    ~Material();

    std::string name;

    const std::shared_ptr<Shader>& shader() const { return m_shader; }
    void SetShader(std::shared_ptr<Shader> shader);

    // -1 (the default) takes the shader's queue.
    int renderQueue() const;
    void SetRenderQueue(int queue)
    {
        Changed();
        m_renderQueue = queue;
    }
    bool IsTransparent() const { return renderQueue() > LastOpaqueQueue; }

    TextureRef mainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(TextureRef texture) { SetTexture(MainTexId(), std::move(texture)); }
    Vector2 mainTextureScale() const { return GetTextureScale(MainTexId()); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale(MainTexId(), scale); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(MainTexId()); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(MainTexId(), offset); }
    Color color() const { return GetColor(ColorId()); }
    void SetColor(Color color) { SetColor(ColorId(), color); }

    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetColor(std::string_view name, Color value);
    void SetVector(std::string_view name, Vector4 value);
    void SetTexture(std::string_view name, TextureRef texture);
    void SetTextureArray(std::string_view name, std::shared_ptr<TextureArray> array);
    void SetTextureScale(std::string_view name, Vector2 scale);
    void SetTextureOffset(std::string_view name, Vector2 offset);

    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;   // the float, truncated
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    TextureRef GetTexture(std::string_view name) const;
    std::shared_ptr<TextureArray> GetTextureArray(std::string_view name) const;
    Vector2 GetTextureScale(std::string_view name) const;
    Vector2 GetTextureOffset(std::string_view name) const;
    // Set on the material, or declared by its shader.
    bool HasProperty(std::string_view name) const;

    // By property id (Shader::PropertyToID), for code that sets values often.
    void SetFloat(int id, float value) { SetValue(id, {value, 0, 0, 0}); }
    void SetColor(int id, Color value) { SetValue(id, {value.r, value.g, value.b, value.a}); }
    void SetVector(int id, Vector4 value) { SetValue(id, value); }
    void SetTexture(int id, TextureRef texture);
    void SetTextureScale(int id, Vector2 scale);
    void SetTextureOffset(int id, Vector2 offset);
    Color GetColor(int id) const;
    TextureRef GetTexture(int id) const;
    Vector2 GetTextureScale(int id) const;
    Vector2 GetTextureOffset(int id) const;

    // What the backend reads.
    struct Value {
        int id = 0;
        Vector4 vector{};
        TextureRef texture;
        std::shared_ptr<TextureArray> array;
        enum class Kind { Vector, Texture, Array } kind = Kind::Vector;
    };
    const std::vector<Value>& Values() const { return m_values; }
    // The value set for a number property, or none.
    const Vector4* FindVector(int id) const;
    // The scale (xy) and offset (zw) of a texture; (1, 1, 0, 0) when never set.
    Vector4 TextureTransform(int textureId) const;

    // Equal for materials that draw alike apart from the shader's instanced
    // values, so their objects can share an instanced draw.
    std::uint64_t BatchSignature() const;
    std::uint64_t Version() const { return m_version; }
    // Fresh with every change of shader or value, unique across all
    // materials, textures and shaders (RenderContent). The textures it holds
    // have stamps of their own.
    std::uint64_t ContentStamp() const { return m_contentStamp; }

    static int MainTexId();
    static int ColorId();

private:
    void SetValue(int id, Vector4 value);
    Value* Find(int id, Value::Kind kind);
    const Value* Find(int id, Value::Kind kind) const;
    Vector4 ShaderDefault(int id) const;
    void Changed();   // called before each change is made

    std::shared_ptr<Shader> m_shader;
    int m_renderQueue = -1;
    std::vector<Value> m_values;
    std::uint64_t m_version = 1;
    std::uint64_t m_contentStamp = 0;
    // The signature, worked out once per version; changes nothing anyone sees.
    mutable std::uint64_t m_signature = 0;
    mutable std::uint64_t m_signatureVersion = 0;
    mutable unsigned m_signatureShaderGeneration = 0;
};
