#pragma once
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A shader file: GLSL ES 3.00 for both stages in one file, with directives for
// the render state and the material properties. The loader adds the version
// line, the vertex inputs and the declarations, so a file holds only its own code:
//
//   #pragma queue Transparent          Background, Geometry, AlphaTest, Transparent, Overlay, or a number
//   #pragma blend SrcAlpha OneMinusSrcAlpha     or: off
//   #pragma zwrite off                 on / off
//   #pragma ztest LEqual               Less, LEqual, Equal, GEqual, Greater, NotEqual, Always
//   #pragma cull off                   back / front / off (fronts are clockwise)
//   #pragma property vec4 _Tint 1 1 1 1     a uniform with its default (float, vec2, vec3, vec4)
//   #pragma property sampler2D _MainTex white   white, black or clear when nothing is bound;
//                                                 also declares vec4 _MainTex_ST (scale xy, offset zw)
//   #pragma property sampler2DArray _Numbers white
//   #pragma instanced vec4 _Color 1 1 1 1   a value each drawn object brings (material or property block)
//   #pragma vertex                     the lines below are the vertex stage ...
//   #pragma fragment                   ... and these the fragment stage
//
// Lines before the first stage go to both stages. The vertex stage reads
// mk_Position, mk_UV, mk_Color, mk_Normal and mk_ObjectToWorld, has
// mk_MatrixVP and ObjectToClip(position), and must call PassInstanceData() so
// the fragment stage sees the instanced values under their own names.
enum class ShaderValueType { Float, Vec2, Vec3, Vec4, Sampler2D, Sampler2DArray };
enum class BlendFactor { Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha, DstColor,
                         OneMinusDstColor, DstAlpha, OneMinusDstAlpha };
enum class DepthTest { Less, LEqual, Equal, GEqual, Greater, NotEqual, Always };
enum class CullMode { Back, Front, Off };
enum class DefaultTexture { White, Black, Clear };

struct ShaderProperty {
    std::string name;
    int id = 0;                         // Shader::PropertyToID(name)
    ShaderValueType type = ShaderValueType::Float;
    Vector4 defaultValue{};             // unused components 0
    DefaultTexture defaultTexture = DefaultTexture::White;
};

struct ShaderRenderState {
    int queue = 2000;
    bool blend = false;
    BlendFactor sourceFactor = BlendFactor::One;
    BlendFactor destinationFactor = BlendFactor::Zero;
    bool zWrite = true;
    DepthTest zTest = DepthTest::LEqual;
    CullMode cull = CullMode::Back;
};

struct ShaderSource {
    std::string common;
    std::string vertex;
    std::string fragment;
    int commonFirstLine = 1, vertexFirstLine = 1, fragmentFirstLine = 1;   // in the file, for error lines
    ShaderRenderState state;
    std::vector<ShaderProperty> properties;   // uniforms
    std::vector<ShaderProperty> instanced;    // per-instance values
};

// Parses a shader file's text. A directive it does not understand, or a file
// without both stages, is logged with the shader's name and line and gives nothing.
std::optional<ShaderSource> ParseShaderFile(std::string_view text, std::string_view shaderName);
