#pragma once
#include "engine/render/ShaderFile.h"

#include <memory>
#include <string>
#include <vector>

// A shader file compiled and linked for GLES 3.0: the loader's declarations
// around the file's code, the locations of its uniforms and a texture unit for
// each sampler. Needs a current context.
class GlProgram {
public:
    struct Uniform {
        int propertyId = 0;
        ShaderValueType type = ShaderValueType::Float;
        int location = -1;
        int transformLocation = -1;   // <name>_ST of a sampler, or -1
        int unit = -1;                // texture unit of a sampler
        Vector4 defaultValue{};
        DefaultTexture defaultTexture = DefaultTexture::White;
    };

    // None, with the compiler's or linker's words in error, when it fails.
    static std::unique_ptr<GlProgram> Build(const std::string& shaderName, const ShaderSource& source, std::string& error);
    // The GL program of two complete GLSL texts (a stored binary when one matches); 0, with the
    // compiler's or linker's words in error, when it fails.
    static unsigned Link(const std::string& vertexText, const std::string& fragmentText, std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    unsigned id() const { return m_id; }
    int viewProjectionLocation() const { return m_viewProjection; }
    const std::vector<Uniform>& uniforms() const { return m_uniforms; }
    const std::vector<ShaderProperty>& instanced() const { return m_instanced; }
    const ShaderRenderState& state() const { return m_state; }
    // Forgets the GL object without deleting it: its context has gone.
    void Abandon() { m_id = 0; }

    // Attribute slots the loader gives every vertex shader.
    static constexpr unsigned PositionSlot = 0, UvSlot = 1, ColorSlot = 2, NormalSlot = 3;
    static constexpr unsigned ObjectToWorldSlot = 4;   // four slots, one a column
    static constexpr unsigned FirstInstancedSlot = 8;
    static constexpr unsigned MaxInstancedValues = 7;

private:
    GlProgram() = default;

    unsigned m_id = 0;
    int m_viewProjection = -1;
    std::vector<Uniform> m_uniforms;
    std::vector<ShaderProperty> m_instanced;
    ShaderRenderState m_state;
};
