/*
 * Generates the full GLSL text of both stages from a parsed shader, gets a linked program for it,
 * and looks up where its uniforms live. Build drives this: VertexText and FragmentText wrap the
 * shader's own sections in matching declarations, and Link asks the program cache before it
 * compiles. Both stages have to agree on the generated names, with mk_i for instanced inputs and
 * mk_v for what is passed on to the fragments. A failure comes back as 0 or null with the reason
 * in the caller's error string.
 */
#include "engine/render/gl/GlProgram.h"

#include "engine/render/gl/GlProgramCache.h"

#include <GLES3/gl3.h>

#include <string_view>

namespace {
const char* TypeName(ShaderValueType type)
{
    switch (type) {
    case ShaderValueType::Float: return "float";
    case ShaderValueType::Vec2: return "vec2";
    case ShaderValueType::Vec3: return "vec3";
    case ShaderValueType::Vec4: return "vec4";
    case ShaderValueType::Sampler2D: return "sampler2D";
    case ShaderValueType::Sampler2DArray: return "sampler2DArray";
    }
    return "float";
}

bool IsSampler(ShaderValueType type)
{
    return type == ShaderValueType::Sampler2D || type == ShaderValueType::Sampler2DArray;
}

// Has to open the text, as GLSL ES accepts nothing but comments and white space before #version.
// Fragment shaders have no default float precision and neither stage has one for sampler2DArray,
// so declarations would fail to compile without these lines. Sharing them also keeps the precision
// of a uniform equal in both stages, which linking demands.
std::string Header()
{
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision mediump sampler2DArray;\n";
}

std::string Uniforms(const ShaderSource& source)
{
    std::string text;
    for (const ShaderProperty& p : source.properties) {
        text += "uniform " + std::string(TypeName(p.type)) + " " + p.name + ";\n";
        // Each sampler brings a vec4 with it: a sampler named _Tex also declares _Tex_ST, which
        // Build looks up by the same suffix.
        if (IsSampler(p.type)) text += "uniform vec4 " + p.name + "_ST;\n";
    }
    return text;
}

// The #line directive makes compiler messages count from the section's place in its source. A
// directive needs a line of its own, so code that another section follows must end in a newline or
// be empty.
std::string Section(const std::string& code, int firstLine)
{
    return "#line " + std::to_string(firstLine) + "\n" + code;
}

std::string VertexText(const ShaderSource& source)
{
    std::string text = Header();
    // These locations must equal the slot constants that the mesh code binds its attributes to.
    // The mat4 takes four of them, 4 to 7, so FirstInstancedSlot cannot be lower than 8.
    text += "layout(location = 0) in vec3 mk_Position;\n"
            "layout(location = 1) in vec2 mk_UV;\n"
            "layout(location = 2) in vec4 mk_Color;\n"
            "layout(location = 3) in vec3 mk_Normal;\n"
            "layout(location = 4) in mat4 mk_ObjectToWorld;\n"
            "uniform mat4 mk_MatrixVP;\n";
    text += Uniforms(source);
    // Copies each instanced input to its flat output. The generated text only defines this
    // function; the vertex section has to call it for the fragments to receive the values.
    std::string pass = "void PassInstanceData() {\n";
    std::string defines;
    for (std::size_t i = 0; i < source.instanced.size(); ++i) {
        const ShaderProperty& p = source.instanced[i];
        const std::string type = TypeName(p.type);
        text += "layout(location = " + std::to_string(GlProgram::FirstInstancedSlot + i) + ") in " + type + " mk_i" + p.name + ";\n";
        text += "flat out " + type + " mk_v" + p.name + ";\n";
        pass += "    mk_v" + p.name + " = mk_i" + p.name + ";\n";
        // Lets shader code use the plain property name: _Tint reads mk_i_Tint here and mk_v_Tint
        // in the fragment stage, so the common section works in both.
        defines += "#define " + p.name + " mk_i" + p.name + "\n";
    }
    text += pass + "}\n" + defines;
    text += "vec4 ObjectToClip(vec3 p) { return mk_MatrixVP * (mk_ObjectToWorld * vec4(p, 1.0)); }\n";
    text += Section(source.common, source.commonFirstLine);
    text += Section(source.vertex, source.vertexFirstLine);
    return text;
}

std::string FragmentText(const ShaderSource& source)
{
    std::string text = Header();
    text += Uniforms(source);
    for (const ShaderProperty& p : source.instanced) {
        text += "flat in " + std::string(TypeName(p.type)) + " mk_v" + p.name + ";\n";
        text += "#define " + p.name + " mk_v" + p.name + "\n";
    }
    text += Section(source.common, source.commonFirstLine);
    text += Section(source.fragment, source.fragmentFirstLine);
    return text;
}

std::string InfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null; with no log at all, one byte is kept and then
    // trimmed away below.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, const std::string& text, std::string& error)
{
    const GLuint shader = glCreateShader(stage);
    const char* sources[] = {text.c_str()};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// 0, with the compiler's or linker's words in error, when it fails.
GLuint CompileAndLink(const std::string& vertexText, const std::string& fragmentText, std::string& error)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexText, error);
    if (!vertex) return 0;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentText, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    // Program parameters take effect at the next link, so anything set here has to come before
    // glLinkProgram.
    GlProgramCache::PrepareToStore(id);
    glLinkProgram(id);
    // An attached shader is only marked for deletion and goes when the program does, so this is
    // right whether the link worked or not.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "link: " + InfoLog(id, true);
        glDeleteProgram(id);
        return 0;
    }
    return id;
}
}  // namespace

// Compiles only when the cache yields 0, and stores only programs that linked, so a failing shader
// is compiled again at each call.
unsigned GlProgram::Link(const std::string& vertexText, const std::string& fragmentText, std::string& error)
{
    GLuint id = GlProgramCache::Load(vertexText, fragmentText);
    if (!id) {
        id = CompileAndLink(vertexText, fragmentText, error);
        if (id) GlProgramCache::Store(id, vertexText, fragmentText);
    }
    return id;
}

std::unique_ptr<GlProgram> GlProgram::Build(const std::string& /*shaderName*/, const ShaderSource& source, std::string& error)
{
    const GLuint id = Link(VertexText(source), FragmentText(source), error);
    if (!id) return nullptr;

    std::unique_ptr<GlProgram> program(new GlProgram());
    program->m_id = id;
    program->m_state = source.state;
    program->m_instanced = source.instanced;
    program->m_viewProjection = glGetUniformLocation(id, "mk_MatrixVP");
    // glUniform1i below writes to the program in use. It stays in use when Build returns,
    // replacing whatever was current.
    glUseProgram(id);
    int nextUnit = 0;
    for (const ShaderProperty& p : source.properties) {
        Uniform u;
        u.propertyId = p.id;
        u.type = p.type;
        u.location = glGetUniformLocation(id, p.name.c_str());
        u.defaultValue = p.defaultValue;
        u.defaultTexture = p.defaultTexture;
        // Skipping before a unit is handed out keeps units dense: if the first of two samplers is
        // unused, the second gets unit 0. Positions in m_uniforms can therefore differ from those
        // in source.properties.
        if (u.location < 0) continue;   // declared but unused: the compiler dropped it
        if (IsSampler(p.type)) {
            u.unit = nextUnit++;
            // May be -1 when the shader never reads the transform; GL ignores uniform writes to
            // that location.
            u.transformLocation = glGetUniformLocation(id, (p.name + "_ST").c_str());
            glUniform1i(u.location, u.unit);
        }
        program->m_uniforms.push_back(u);
    }
    return program;
}

GlProgram::~GlProgram()
{
    // A program still in use is only marked here, and GL frees it once another takes its place.
    if (m_id) glDeleteProgram(m_id);
}
