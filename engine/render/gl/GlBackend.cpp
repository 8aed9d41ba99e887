/*
 * Draws frames through OpenGL ES 3 and needs its context current for every GL call made here. A
 * frame runs from BeginFrame through camera passes, each opened by BeginCamera and closed by
 * EndCamera, to EndFrame. Inside a pass, DrawBatch and DrawQuads get a program from ProgramFor,
 * lay out vertex or instance data, and let SetUniforms fill in the rest from the stored pass and
 * the material. Programs are kept in the shaders' GPU slots and tied to m_life, which stands for
 * this backend's lifetime. When nothing has changed, CaptureScreen and ShowCapturedScreen can
 * replace the drawing of a frame with a kept copy.
 */
#include "engine/render/gl/GlBackend.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureArray.h"
#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTexture.h"
#include "engine/render/gl/GlTextureLoader.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

namespace {
// ProgramFor sends a shader without a usable program here, and compares names with it to know when
// only the built-in source is left to try.
constexpr const char* FallbackShaderName = "Unlit/Texture";

// The program of a shader, or the note that it could not be made, kept in
// the shader's GPU slot so a broken shader is reported and tried only once.
struct GlShaderProgram final : GlResource {
    // ProgramFor sets context from m_life, so it expires once m_life has no owner. A program that
    // outlives the backend is abandoned first, before the unique_ptr destroys it.
    ~GlShaderProgram() override
    {
        if (program && context.expired()) program->Abandon();   // its context took the program along
    }
    std::unique_ptr<GlProgram> program;
};

// Drawn when even the fallback file cannot be used, so objects still show.
ShaderSource BuiltInFallbackSource()
{
    ShaderSource source;
    ShaderProperty mainTex;
    mainTex.name = "_MainTex";
    // SetUniforms looks values up in materials by id and not by name, so the id has to come from
    // the same mapping the materials use.
    mainTex.id = Shader::PropertyToID(mainTex.name);
    mainTex.type = ShaderValueType::Sampler2D;
    source.properties.push_back(mainTex);
    ShaderProperty color;
    color.name = "_Color";
    color.id = Shader::PropertyToID(color.name);
    color.type = ShaderValueType::Vec4;
    color.defaultValue = {1, 1, 1, 1};
    // Listed as instanced, so DrawBatch reads it per object through InstancedValue; an object that
    // sets no colour gets this white, which leaves the texel unchanged when multiplied.
    source.instanced.push_back(color);
    source.state.cull = CullMode::Off;
    // The text uses mk_UV, mk_Position, _MainTex_ST, PassInstanceData and ObjectToClip without
    // declaring them, so it relies on GlProgram::Build to supply those names.
    source.vertex = "out vec2 uv;\n"
                    "void main() { PassInstanceData(); uv = mk_UV * _MainTex_ST.xy + _MainTex_ST.zw;"
                    " gl_Position = ObjectToClip(mk_Position); }\n";
    source.fragment = "in vec2 uv; out vec4 fragColor;\n"
                      "void main() { fragColor = texture(_MainTex, uv) * _Color; }\n";
    return source;
}

GLenum Factor(BlendFactor f)
{
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    }
    // Reached only by a value outside the cases above; every path has to return a factor GL
    // accepts.
    return GL_ONE;
}

GLenum DepthFunction(DepthTest test)
{
    switch (test) {
    case DepthTest::Less: return GL_LESS;
    case DepthTest::LEqual: return GL_LEQUAL;
    case DepthTest::Equal: return GL_EQUAL;
    case DepthTest::GEqual: return GL_GEQUAL;
    case DepthTest::Greater: return GL_GREATER;
    case DepthTest::NotEqual: return GL_NOTEQUAL;
    case DepthTest::Always: return GL_ALWAYS;
    }
    return GL_LEQUAL;
}

// The count handed to glVertexAttribPointer for an instanced value. The buffer stores four floats
// for each value whatever its type, so for a Vec3 the attribute reads three and the stride carries
// it past the fourth.
int Components(ShaderValueType type)
{
    switch (type) {
    case ShaderValueType::Float: return 1;
    case ShaderValueType::Vec2: return 2;
    case ShaderValueType::Vec3: return 3;
    default: return 4;
    }
}

std::shared_ptr<Texture2D> SolidTexture(Color32 colour, const char* name)
{
    auto texture = std::make_shared<Texture2D>(1, 1);
    texture->name = name;
    // One texel reads the same either way; the nearest sample is the cheaper
    // one for a software rasteriser (flat colour quads sample it).
    texture->SetFilterMode(FilterMode::Point);
    texture->SetPixel32(0, 0, colour);
    texture->Apply();
    return texture;
}

// Id and kind must both match, so a plain texture or a number under the same id is passed over.
// The pointer is borrowed from the material's shared_ptr and holds only as long as the material
// keeps that value.
const TextureArray* FindArray(const Material& material, int id)
{
    for (const Material::Value& v : material.Values())
        if (v.id == id && v.kind == Material::Value::Kind::Array) return v.array.get();
    return nullptr;
}

// For {0, 0, 100, 50} and {80, 10, 40, 100} the corners are 80, 10 and 100, 50, which gives {80,
// 10, 20, 40}. Rectangles that don't meet would give a negative size, which glScissor refuses, so
// it is held at 0 and nothing gets drawn.
PixelRect Intersect(PixelRect a, PixelRect b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

std::unique_ptr<GlBackend> GlBackend::Create()
{
    // glGetString gives null when no context is current. The comparison covers the first 11
    // characters, so "OpenGL ES 3.2" passes, while "OpenGL ES 2.0" or a desktop string that starts
    // with a number does not.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
        Log::Error(std::string("render: no OpenGL ES 3 context is current (") + (version ? version : "none") +
                   "); nothing will be drawn");
        return nullptr;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("render: ") + version + " on " + (renderer ? renderer : "an unknown renderer"));
    return std::unique_ptr<GlBackend>(new GlBackend());
}

GlBackend::GlBackend()
{
    glGetIntegerv(GL_MAX_SAMPLES, &m_maxSamples);
    m_maxSamples = std::max(1, m_maxSamples);
    glGenBuffers(1, &m_instanceBuffer);
    glGenVertexArrays(1, &m_quadArray);
    glGenBuffers(1, &m_quadVertices);
    glGenBuffers(1, &m_quadIndices);
    glFrontFace(GL_CW);   // fronts run clockwise as the camera sees them

    m_white = SolidTexture({255, 255, 255, 255}, "white");
    m_black = SolidTexture({0, 0, 0, 255}, "black");
    m_clear = SolidTexture({0, 0, 0, 0}, "clear");
    m_whiteArray = std::make_shared<TextureArray>();
    // A 2D texture can't be bound to an array sampler, so BindDefault needs this one-layer array
    // for materials that set none. It takes m_white, which must exist by now.
    m_whiteArray->Add(m_white);
    m_quadMaterial = std::make_shared<Material>(Shader::Find("UI/Default"));
    m_untexturedQuadMaterial = std::make_shared<Material>(Shader::Find("UI/Untextured"));
}

GlBackend::~GlBackend()
{
    // The loader finishes what it was sent (names it deletes included) before the context goes.
    GlTextures::UseLoader(nullptr, nullptr);
    // UseLoader(nullptr, nullptr) comes first so that GlTextures no longer refers to the loader
    // being released here.
    m_loader.reset();
    if (m_lastFrameFence) glDeleteSync(static_cast<GLsync>(m_lastFrameFence));
    // Our own GL objects go now, while the context is still current; the
    // objects in textures, meshes and shaders go with them, unused.
    glDeleteBuffers(1, &m_instanceBuffer);
    glDeleteVertexArrays(1, &m_quadArray);
    // These stay zero until PrepareScreenCopy has made them, which never happens if no screen is
    // captured.
    if (m_captured.program) glDeleteProgram(m_captured.program);
    if (m_captured.noVertices) glDeleteVertexArrays(1, &m_captured.noVertices);
    if (m_captured.texture) glDeleteTextures(1, &m_captured.texture);
    const GLuint buffers[] = {m_quadVertices, m_quadIndices};
    glDeleteBuffers(2, buffers);
    m_white.reset();
    m_black.reset();
    m_clear.reset();
    m_whiteArray.reset();
    m_builtInFallback.reset();
    // Must come last: what is dropped above is destroyed while m_life still stands. A
    // GlShaderProgram destroyed after m_life has gone finds its context expired and abandons its
    // program instead.
    m_life.reset();
}

// Calls back into ProgramFor, which does not come here again for this shader name, so the two go
// round at most once.
const GlProgram& GlBackend::Fallback() { return ProgramFor(*Shader::Find(FallbackShaderName)); }

// Finds a program in up to three steps: the shader's own, then that of the fallback shader, then
// one built from the source in this file. The result can therefore belong to another shader, and
// callers must take uniforms, instanced values and render state from the program, not from the
// shader they asked for.
const GlProgram& GlBackend::ProgramFor(const Shader& shader)
{
    GlShaderProgram* data = SlotObject<GlShaderProgram>(shader.GpuData(), m_life);
    if (!data) {
        auto made = std::make_shared<GlShaderProgram>();
        data = made.get();
        data->context = m_life;
        // The slot is filled before the build is tried. After a failure it holds an object with no
        // program, so later calls find it and go straight to the fallback without building or
        // logging again.
        shader.SetGpuData(std::move(made));
        std::string problem;
        if (const ShaderSource* source = shader.Source()) {
            data->program = GlProgram::Build(shader.name(), *source, problem);
        } else {
            problem = shader.LoadError();
        }
        // insert reports true only the first time a name is seen, so several shader objects with
        // the same name give one message.
        if (!data->program && m_reportedShaders.insert(shader.name()).second) {
            Log::Error("render: shader \"" + shader.name() + "\" cannot be used: " + problem +
                       "; its objects draw with " + FallbackShaderName);
        }
    }
    if (data->program) return *data->program;
    // This test ends the recursion: when the fallback shader itself has no program, control goes
    // on to the built-in source instead of calling Fallback forever.
    if (shader.name() != FallbackShaderName) return Fallback();
    if (!m_builtInFallback) {
        std::string problem;
        m_builtInFallback = GlProgram::Build("built-in", BuiltInFallbackSource(), problem);
        if (!m_builtInFallback) Log::Error("render: the built-in shader failed too: " + problem);
    }
    return *m_builtInFallback;
}

void GlBackend::SetScreenArea(PixelRect area, int windowWidth, int windowHeight)
{
    // A kept copy covers the whole framebuffer with the picture at its old place, so a moved area
    // or resized window makes it useless.
    if (m_screenArea != area || m_windowWidth != windowWidth || m_windowHeight != windowHeight) m_captured.valid = false;
    m_screenArea = area;
    m_windowWidth = windowWidth;
    m_windowHeight = windowHeight;
}

// Turns coordinates of the game's area into window coordinates by shifting only; the size is kept
// and nothing is clipped. With the area at 240, 0, a rectangle at 10, 20 lands at 250, 20. It
// applies to the window's framebuffer alone, as render textures count from their own corner.
PixelRect GlBackend::OnScreen(PixelRect rect) const
{
    if (m_screenArea) {
        rect.x += m_screenArea->x;
        rect.y += m_screenArea->y;
    }
    return rect;
}

void GlBackend::BeginFrame(int screenWidth, int screenHeight)
{
    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
    GlTextures::DrawingQueued();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor box, so a box left on would keep the clear from part of the
    // window.
    glDisable(GL_SCISSOR_TEST);
    // The whole window, bars beside the game's area included.
    if (m_screenArea)
        glViewport(0, 0, m_windowWidth, m_windowHeight);
    else
        glViewport(0, 0, screenWidth, screenHeight);
    // A depth clear does nothing while depth writes are masked off, and quads leave them off.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::EndFrame()
{
    // Binding an index buffer changes whichever vertex array is bound, so the last one used is let
    // go before any upload work runs.
    glBindVertexArray(0);
    if (m_lastFrameFence) {
        auto fence = static_cast<GLsync>(m_lastFrameFence);
        constexpr GLuint64 FrameWaitNanoseconds = 1'000'000'000;   // a hung driver must not hang the game for good
        // Waits for the frame before this one, so the CPU does not keep queuing frames the GPU has
        // yet to reach. The flush bit makes sure the fence itself has been sent. The wait gives up
        // after 1,000,000,000 ns, one second, and the result is not looked at: the frame goes on
        // either way.
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, FrameWaitNanoseconds);
        glDeleteSync(fence);
    }
    // Marks the end of this frame's commands. The backend stays the owner of the fence: the next
    // EndFrame deletes it, or the destructor does.
    m_lastFrameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    GlTextures::FrameEnded(m_life, m_lastFrameFence);
    GlTextures::StartFrameUploads();
}

void GlBackend::SetViewport(PixelRect rect, std::optional<PixelRect> clip)
{
    // The viewport keeps the full rectangle and only the scissor shrinks, so a clip cuts the
    // picture without squeezing it. Both rectangles are in the pass's own coordinates here and are
    // shifted together afterwards; shifting only one before the intersection would cut in the
    // wrong place.
    PixelRect scissor = clip ? Intersect(rect, *clip) : rect;
    if (!m_pass.target) {
        rect = OnScreen(rect);
        scissor = OnScreen(scissor);
    }
    glViewport(rect.x, rect.y, rect.width, rect.height);
    // The viewport alone does not limit glClear, so the scissor test is on for the whole pass,
    // even without a clip.
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
}

void GlBackend::BeginCamera(const CameraPass& pass)
{
    // Stored before anything else because SetViewport reads the target from m_pass, and the draw
    // calls take the viewport and the view-projection matrix from it.
    m_pass = pass;
    m_passDrawable = true;
    GlTextures::DrawingQueued();
    GLuint framebuffer = 0;
    if (pass.target) {
        GlRenderTarget* target = GlTextures::Prepare(*pass.target, m_life, m_maxSamples);
        if (!target) {
            // With the flag down, DrawBatch, DrawBatchUnseen and DrawQuads return at once and
            // EndCamera skips its blit, so the caller can go through the pass as usual.
            m_passDrawable = false;
            return;
        }
        framebuffer = target->DrawFramebuffer();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFrontFace(GL_CW);
    SetViewport(pass.viewport, std::nullopt);
    GLbitfield clear = 0;
    if (pass.clearColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) {
        glDepthMask(GL_TRUE);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (!pass.clearColor && !pass.clearDepth) return;
    // A clear limited to part of the screen is drawn by the driver as a quad
    // of its own shader (several milliseconds to make, the first time, on a
    // software GL); the quad shader the interface draws with costs nothing more.
    // A game area that fills the window is still the whole framebuffer, which
    // the driver clears without drawing.
    const PixelRect onScreen = OnScreen(pass.viewport);
    const int framebufferWidth = m_screenArea ? m_windowWidth : m_screenWidth;
    const int framebufferHeight = m_screenArea ? m_windowHeight : m_screenHeight;
    // With a window of 1920 x 1080, a viewport at 0, 0 of that size is the whole framebuffer,
    // while one at 240, 0 of 1440 x 1080 fails the first test and gets the quad. Passes into a
    // render texture use glClear whatever their viewport is, held to it by the scissor box.
    const bool wholeScreen = pass.target || (onScreen.x <= 0 && onScreen.y <= 0 &&
                                              onScreen.x + onScreen.width >= framebufferWidth &&
                                              onScreen.y + onScreen.height >= framebufferHeight);
    if (wholeScreen) glClear(clear);
    else ClearWithQuad(pass);
}

void GlBackend::ClearWithQuad(const CameraPass& pass)
{
    const GlProgram& program = ProgramFor(*m_quadMaterial->shader());
    // Without a program glClear does the job instead, limited by the scissor box that SetViewport
    // has set.
    if (!program.id()) {
        glClear((pass.clearColor ? GL_COLOR_BUFFER_BIT : 0u) | (pass.clearDepth ? GL_DEPTH_BUFFER_BIT : 0u));
        return;
    }
    glUseProgram(program.id());
    // The whole viewport at the far plane, in clip space.
    Quad2D quad;
    // With w at 1, a z of 1 comes out as depth 1.0 in the default depth range, the same value
    // glClear writes unless told otherwise.
    quad.corners[0] = {-1.0f, -1.0f, 1.0f};
    quad.corners[1] = {1.0f, -1.0f, 1.0f};
    quad.corners[2] = {1.0f, 1.0f, 1.0f};
    quad.corners[3] = {-1.0f, 1.0f, 1.0f};
    quad.color = pass.background;
    BindQuads({&quad, 1}, program, *m_quadMaterial);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (pass.clearDepth) {
        // GL writes depth only while the depth test is enabled, so it has to be on even though
        // nothing is to be compared; GL_ALWAYS lets each pixel through whatever depth it held.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }
    // For a clear of depth alone the quad must still be drawn, so its colour is masked off, and
    // the mask is opened again below because the other draws in a pass do not set it.
    if (!pass.clearColor) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Stands in for the material's main texture, so no picture set there can tint the background
    // colour.
    const TextureRef white{m_white};
    SetUniforms(program, *m_quadMaterial, nullptr, &white);
    const Matrix4x4 identity;
    // Must follow SetUniforms, which has just loaded the camera's matrix: the corners are in clip
    // space already and have to pass through unchanged.
    glUniformMatrix4fv(program.viewProjectionLocation(), 1, GL_FALSE, identity.m);
    // With an index buffer bound, the last argument is a byte offset into it, so null means its
    // start.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    if (!pass.clearColor) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlBackend::EndCamera()
{
    if (m_passDrawable && m_pass.target) {
        // Reads the slot instead of preparing the target again; BeginCamera has done that for this
        // pass. Only a target with a separate multisampled framebuffer needs the copy below.
        auto* target = dynamic_cast<GlRenderTarget*>(m_pass.target->GpuData().get());
        if (target && target->samplesFramebuffer) {
            // The smoothed picture goes to the texture that is sampled and read back.
            glDisable(GL_SCISSOR_TEST);
            // The scissor test is off by now because it also limits what a blit writes, which
            // would leave the parts outside the camera's viewport out of date.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target->samplesFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->framebuffer);
            // Resolving samples in ES 3 needs source and destination rectangles of the same size
            // and place, so both are the full target. Only colour is copied; depth stays behind.
            glBlitFramebuffer(0, 0, target->width, target->height, 0, 0, target->width, target->height,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    m_passDrawable = false;
}

void GlBackend::ApplyState(const GlProgram& program, bool forQuads)
{
    const ShaderRenderState& state = program.state();
    if (state.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(Factor(state.sourceFactor), Factor(state.destinationFactor));
    } else {
        glDisable(GL_BLEND);
    }
    // Quads neither test nor write depth, so a later one covers an earlier one whatever their z,
    // and the shader's own depth settings are not used.
    if (forQuads) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(DepthFunction(state.zTest));
        glDepthMask(state.zWrite ? GL_TRUE : GL_FALSE);
    }
    if (state.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Which side counts as the front follows from the GL_CW winding set in the constructor and
        // again in BeginCamera.
        glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

// Fills a sampler the material leaves empty, so it does not sample whatever an earlier draw left
// on that unit. The sampler's type decides first, then the default the shader names; anything but
// black or clear ends up white.
void GlBackend::BindDefault(const GlProgram& program, int uniformIndex)
{
    const GlProgram::Uniform& u = program.uniforms()[static_cast<std::size_t>(uniformIndex)];
    const auto unit = static_cast<unsigned>(u.unit);
    if (u.type == ShaderValueType::Sampler2DArray) {
        GlTextures::Bind(*m_whiteArray, unit, m_life);
        return;
    }
    Texture2D& texture = u.defaultTexture == DefaultTexture::Black ? *m_black
                       : u.defaultTexture == DefaultTexture::Clear ? *m_clear
                                                                   : *m_white;
    GlTextures::Bind(texture, unit, m_life);
}

// Fills every uniform of a program, which must already be the one in use, since glUniform calls
// act on the current program. A plain value comes from the property block if it has one, else from
// the material, else from the shader's default. Textures are taken from the material alone, apart
// from the override.
void GlBackend::SetUniforms(const GlProgram& program, const Material& material, const MaterialPropertyBlock* block,
                            const TextureRef* mainTextureOverride)
{
    glUniformMatrix4fv(program.viewProjectionLocation(), 1, GL_FALSE, m_pass.viewProjection.m);
    const auto& uniforms = program.uniforms();
    for (std::size_t i = 0; i < uniforms.size(); ++i) {
        const GlProgram::Uniform& u = uniforms[i];
        if (u.type == ShaderValueType::Sampler2D) {
            // The override replaces only the main texture, and an empty one counts as none, so
            // DrawQuads can pass its style's texture without checking it.
            const TextureRef texture = mainTextureOverride && !mainTextureOverride->IsEmpty() && u.propertyId == Material::MainTexId()
                                           ? *mainTextureOverride
                                           : material.GetTexture(u.propertyId);
            if (texture.texture) {
                GlTextures::Bind(*texture.texture, static_cast<unsigned>(u.unit), m_life);
            } else if (texture.renderTexture) {
                GlTextures::Bind(*texture.renderTexture, static_cast<unsigned>(u.unit), m_life, m_maxSamples);
            } else {
                BindDefault(program, static_cast<int>(i));
            }
            // The scale in x, y and offset in z, w come from the material even when the texture
            // itself was overridden. The location is negative when the program has no such
            // uniform.
            if (u.transformLocation >= 0) {
                const Vector4 st = material.TextureTransform(u.propertyId);
                glUniform4f(u.transformLocation, st.x, st.y, st.z, st.w);
            }
            continue;
        }
        if (u.type == ShaderValueType::Sampler2DArray) {
            const TextureArray* array = FindArray(material, u.propertyId);
            if (array && array->Count() > 0) {
                GlTextures::Bind(*array, static_cast<unsigned>(u.unit), m_life);
            } else {
                BindDefault(program, static_cast<int>(i));
            }
            continue;
        }
        const Vector4* value = block ? block->Find(u.propertyId) : nullptr;
        if (!value) value = material.FindVector(u.propertyId);
        const Vector4 v = value ? *value : u.defaultValue;
        switch (u.type) {
        case ShaderValueType::Float: glUniform1f(u.location, v.x); break;
        case ShaderValueType::Vec2: glUniform2f(u.location, v.x, v.y); break;
        case ShaderValueType::Vec3: glUniform3f(u.location, v.x, v.y, v.z); break;
        default: glUniform4f(u.location, v.x, v.y, v.z, v.w); break;
        }
    }
    // Binding textures can leave a higher unit active; later code that binds a texture without
    // choosing a unit should find unit 0.
    glActiveTexture(GL_TEXTURE0);
}

// Looks in the same order as SetUniforms: block, material, default. DrawBatch asks for each item,
// while BindQuads asks once with no block, so all quads of a run share the value.
Vector4 GlBackend::InstancedValue(const ShaderProperty& property, const Material& material,
                                  const MaterialPropertyBlock* block) const
{
    if (block)
        if (const Vector4* v = block->Find(property.id)) return *v;
    if (const Vector4* v = material.FindVector(property.id)) return *v;
    return property.defaultValue;
}

// Draws all items with one instanced call. Shader, mesh, submesh, textures and ordinary uniforms
// are read from the first item only, so the caller must pass items that agree on them. Matrices
// and instanced values are read from each item and may differ.
void GlBackend::DrawBatch(std::span<const DrawItem* const> items)
{
    if (!m_passDrawable || items.empty()) return;
    const DrawItem& first = *items.front();
    const GlProgram& program = ProgramFor(*first.shader);
    if (!program.id()) return;
    glUseProgram(program.id());
    // The mesh's vertex array must be bound before the instance attributes
    // are pointed at the instance buffer: they are part of its state.
    const GlMesh* mesh = GlMesh::Prepare(*first.mesh, m_life);
    if (!mesh) return;
    const auto subMesh = static_cast<std::size_t>(first.subMesh);
    // An index past the mesh's submeshes, or a submesh without indices, draws nothing.
    if (subMesh >= mesh->subMeshCount.size() || mesh->subMeshCount[subMesh] == 0) return;
    ApplyState(program, false);
    SetUniforms(program, *first.material, first.properties, nullptr);
    // A disabled attribute array makes the shader read the slot's constant value. Those constants
    // belong to the context and not to the vertex array, so another draw may have changed them and
    // they are set each time.
    if (!mesh->hasUv) glVertexAttrib2f(GlProgram::UvSlot, 0.0f, 0.0f);
    if (!mesh->hasColors) glVertexAttrib4f(GlProgram::ColorSlot, 1.0f, 1.0f, 1.0f, 1.0f);
    if (!mesh->hasNormals) glVertexAttrib3f(GlProgram::NormalSlot, 0.0f, 0.0f, -1.0f);

    // Per instance: the object-to-world matrix, then each instanced value as a vec4.
    const auto& instanced = program.instanced();
    // With two instanced values this is 16 + 4 * 2 = 24 floats, a stride of 96 bytes; the second
    // value starts at float 20, which is byte 80. The writing loop and the attribute pointers
    // below both depend on this layout.
    const std::size_t floatsPerInstance = 16 + 4 * instanced.size();
    m_instanceData.resize(items.size() * floatsPerInstance);
    float* out = m_instanceData.data();
    for (const DrawItem* item : items) {
        std::memcpy(out, item->objectToWorld.m, sizeof(float) * 16);
        out += 16;
        // The order here must be that of program.instanced(), since the slots below are matched to
        // the values by position.
        for (const ShaderProperty& p : instanced) {
            const Vector4 v = InstancedValue(p, *item->material, item->properties);
            out[0] = v.x;
            out[1] = v.y;
            out[2] = v.z;
            out[3] = v.w;
            out += 4;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    // New storage for each batch lets the driver leave the old contents to draws still under way
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceData.size() * sizeof(float)), m_instanceData.data(),
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(floatsPerInstance * sizeof(float));
    // A mat4 attribute takes four slots in a row, one per column; column 2 starts 2 * 4 * 4 = 32
    // bytes in. The divisor of 1 moves on once per instance and not per vertex.
    for (unsigned column = 0; column < 4; ++column) {
        const unsigned slot = GlProgram::ObjectToWorldSlot + column;
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(column * 4 * sizeof(float)));
        glVertexAttribDivisor(slot, 1);
    }
    // Goes through every possible slot and not just those in use: the settings stay in the mesh's
    // vertex array, and an earlier program with more values may have left some enabled.
    for (unsigned i = 0; i < GlProgram::MaxInstancedValues; ++i) {
        const unsigned slot = GlProgram::FirstInstancedSlot + i;
        if (i >= instanced.size()) {
            glDisableVertexAttribArray(slot);
            continue;
        }
        glEnableVertexAttribArray(slot);
        // A merged mesh brings the value on its vertices instead.
        if (const GlMesh::ValueList* values = mesh->FindValues(instanced[i].id)) {
            // glVertexAttribPointer remembers the buffer bound at the time of the call, so the
            // mesh's own buffer is bound for this one slot and the instance buffer is put back for
            // the next.
            glBindBuffer(GL_ARRAY_BUFFER, mesh->valuesBuffer);
            // Colours are four bytes scaled so that 255 reads as 1.0; any other value is a single
            // float per vertex. A stride of 0 means the entries lie tightly packed.
            if (values->isColor)
                glVertexAttribPointer(slot, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, reinterpret_cast<const void*>(values->offset));
            else
                glVertexAttribPointer(slot, 1, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(values->offset));
            // Back to one step per vertex; a divisor of 1 left from an earlier draw would give the
            // whole mesh its first value.
            glVertexAttribDivisor(slot, 0);
            glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
            continue;
        }
        glVertexAttribPointer(slot, Components(instanced[i].type), GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>((16 + 4 * i) * sizeof(float)));
        glVertexAttribDivisor(slot, 1);
    }
    // The draw call wants a byte offset, not an index number: a submesh starting at index 300
    // begins at byte 600 with 16-bit indices and at byte 1200 with 32-bit ones.
    const std::size_t indexBytes = mesh->wideIndices ? 4 : 2;
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->subMeshCount[subMesh]),
                            mesh->wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                            reinterpret_cast<const void*>(mesh->subMeshFirst[subMesh] * indexBytes),
                            static_cast<GLsizei>(items.size()));
}

// A scissor box of no pixel: the draw goes through the driver as any other
// (programs, textures and the variants for this state made ready) and is
// clipped away before it touches the framebuffer.
void GlBackend::DrawBatchUnseen(std::span<const DrawItem* const> items)
{
    if (!m_passDrawable || items.empty()) return;
    // The pass has a scissor box of its own, so both switch and box are noted here and put back at
    // the end, leaving later draws in the pass unaffected.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    DrawBatch(items);
    // What is drawn unseen shows from the next frames on, mostly through a
    // camera on part of the screen, whose clear is drawn as a quad: that too.
    if (!m_partClearPrepared) {
        // Done once in the backend's lifetime, and after DrawBatch, so the clear's state changes
        // can't disturb that draw.
        m_partClearPrepared = true;
        // Works on a copy, so m_pass keeps what the camera asked for. Both clears are turned on to
        // take in the colour and the depth writes together.
        CameraPass clear = m_pass;
        clear.clearColor = clear.clearDepth = true;
        ClearWithQuad(clear);
    }
    glScissor(box[0], box[1], box[2], box[3]);
    if (!scissor) glDisable(GL_SCISSOR_TEST);
}

void GlBackend::DrawQuads(std::span<const Quad2D> quads, const QuadStyle& style)
{
    if (!m_passDrawable || quads.empty()) return;
    const Material& material = QuadMaterial(style);
    const GlProgram& program = ProgramFor(*material.shader());
    if (!program.id()) return;
    glUseProgram(program.id());
    // Comes before the draw with the same program that was just made current, because the
    // constants it sets for the instanced slots follow that program's list.
    BindQuads(quads, program, material);
    ApplyState(program, true);
    // Must follow ApplyState, which turns blending on when the shader asks for it.
    if (style.opaque) glDisable(GL_BLEND);
    SetUniforms(program, material, nullptr, &style.texture);
    // Narrows the scissor for this run only. The second call widens it to the full viewport again,
    // or the next draw in the pass would be cut as well.
    if (style.clip) SetViewport(m_pass.viewport, style.clip);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.size() * 6), GL_UNSIGNED_INT, nullptr);
    if (style.clip) SetViewport(m_pass.viewport, std::nullopt);
}

// A material given by the style wins, then the textured one if there is a texture. Plain colour
// quads get a program that need not sample, provided it really built.
const Material& GlBackend::QuadMaterial(const QuadStyle& style)
{
    if (style.material) return *style.material;
    if (!style.texture.IsEmpty()) return *m_quadMaterial;
    // A package without the untextured program (or a driver refusing it)
    // still draws these quads, on the white texel as before.
    if (!m_untexturedQuadsChecked) {
        m_untexturedQuadsChecked = true;
        const Shader& shader = *m_untexturedQuadMaterial->shader();
        // Called for what it leaves in the shader's slot. Its return value can't answer the
        // question, because after a failure it is the fallback's program; the slot tells whether
        // the shader has one of its own. The answer is kept, so this runs once.
        ProgramFor(shader);
        const GlShaderProgram* built = SlotObject<GlShaderProgram>(shader.GpuData(), m_life);
        m_untexturedQuadsOwnProgram = built && built->program && built->program->id();
    }
    return m_untexturedQuadsOwnProgram ? *m_untexturedQuadMaterial : *m_quadMaterial;
}

// Writes all quads into one buffer and leaves m_quadArray bound, ready for a glDrawElements of 6
// indices per quad. The program decides which instanced slots get a value and the material
// supplies those values.
void GlBackend::BindQuads(std::span<const Quad2D> quads, const GlProgram& program, const Material& material)
{
    // Bound first because the attribute pointers and the index buffer binding below are recorded
    // in whichever vertex array is current.
    glBindVertexArray(m_quadArray);

    // position 3 floats, uv 2 floats, colour 4 bytes
    constexpr std::size_t VertexBytes = 24;
    // Three quads need 3 * 4 * 24 = 288 bytes. The vector is a member, so its memory is reused
    // from run to run.
    m_quadData.resize(quads.size() * 4 * VertexBytes);
    unsigned char* out = m_quadData.data();
    for (const Quad2D& q : quads) {
        // Listed in the order of the corners, bottom left, bottom right, top right, top left, so
        // that one counter serves both arrays.
        const Vector2 uv[4] = {{q.uv.xMin(), q.uv.yMin()}, {q.uv.xMax(), q.uv.yMin()},
                               {q.uv.xMax(), q.uv.yMax()}, {q.uv.xMin(), q.uv.yMax()}};
        const Color32 colour = q.color.ToColor32();
        for (int corner = 0; corner < 4; ++corner) {
            std::memcpy(out, &q.corners[corner], 12);
            std::memcpy(out + 12, &uv[corner], 8);
            std::memcpy(out + 20, &colour, 4);
            out += VertexBytes;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_quadVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_quadData.size()), m_quadData.data(), GL_STREAM_DRAW);
    // The indices depend only on a quad's number, so they are rebuilt only when a run is longer
    // than any before. At least doubling keeps that rare: with room for 4, a run of 5 makes room
    // for 8.
    if (m_quadIndexCapacity < quads.size()) {
        m_quadIndexCapacity = std::max<std::size_t>(quads.size(), m_quadIndexCapacity * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(m_quadIndexCapacity * 6);
        for (std::uint32_t i = 0; i < m_quadIndexCapacity; ++i) {
            const std::uint32_t b = i * 4;   // corners bl, br, tr, tl: clockwise as seen
            // Quad 1 has b = 4 and gives 4, 7, 6 and 4, 6, 5: two triangles that share the
            // diagonal from corner 4 to corner 6.
            indices.insert(indices.end(), {b, b + 3, b + 2, b, b + 2, b + 1});
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices);
    const auto stride = static_cast<GLsizei>(VertexBytes);
    glEnableVertexAttribArray(GlProgram::PositionSlot);
    // The offsets 0, 12 and 20 here and below must match the three copies in the loop above.
    glVertexAttribPointer(GlProgram::PositionSlot, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(GlProgram::UvSlot);
    glVertexAttribPointer(GlProgram::UvSlot, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(GlProgram::ColorSlot);
    glVertexAttribPointer(GlProgram::ColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(20));
    // Everything per instance is one constant for the whole run.
    glVertexAttrib3f(GlProgram::NormalSlot, 0.0f, 0.0f, -1.0f);
    // Only position, uv and colour are enabled in m_quadArray, so the matrix slots read these
    // constants. The identity leaves the corners where the caller put them.
    const Matrix4x4 identity;
    for (unsigned column = 0; column < 4; ++column)
        glVertexAttrib4fv(GlProgram::ObjectToWorldSlot + column, identity.m + column * 4);
    const auto& instanced = program.instanced();
    for (std::size_t i = 0; i < instanced.size(); ++i) {
        const Vector4 v = InstancedValue(instanced[i], material, nullptr);
        glVertexAttrib4f(GlProgram::FirstInstancedSlot + static_cast<unsigned>(i), v.x, v.y, v.z, v.w);
    }
}

// Makes the target's GL objects ahead of its first use, with the same sample limit as BeginCamera;
// false means they could not be made.
bool GlBackend::PrepareRenderTexture(RenderTexture& target)
{
    return GlTextures::Prepare(target, m_life, m_maxSamples) != nullptr;
}

// Copies a rectangle of a render texture, or of the screen when source is null, into destination.
// It goes through a temporary buffer, so destination is not touched until GL has reported no
// error.
bool GlBackend::ReadPixels(RenderTexture* source, PixelRect rect, Texture2D& destination, int destX, int destY)
{
    GLuint framebuffer = 0;
    if (source) {
        GlRenderTarget* target = GlTextures::Prepare(*source, m_life, m_maxSamples);
        if (!target) return false;
        // glReadPixels can't read a multisampled framebuffer, so this takes the single-sample one
        // and not the one cameras draw into.
        framebuffer = target->framebuffer;   // resolved when the camera finished
    }
    // The sizes are cast to an unsigned type, so the caller must not pass a negative width or
    // height.
    std::vector<Color32> pixels(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    // Only the screen has the game's area to allow for; a render texture's rectangle is used as it
    // stands.
    const PixelRect read = source ? rect : OnScreen(rect);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(read.x, read.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("render: reading " + std::to_string(rect.width) + " x " + std::to_string(rect.height) +
                   " pixels failed (GL error " + std::to_string(error) + "); the texture is unchanged");
        return false;
    }
    // Rows come bottom first, as texels are kept.
    return destination.SetPixels32(destX, destY, rect.width, rect.height, pixels);
}

namespace {
// The copy of the screen goes back through a draw of its own: one triangle
// over the whole framebuffer, each pixel fetching its own texel, so every
// bit comes back as it was read. (A framebuffer blit would do the same, but
// a software GL makes its blit shaders on first use, tens of milliseconds.)
constexpr const char* ScreenCopyVertexShader = R"(#version 300 es
void main()
{
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";
// texelFetch takes whole texel numbers and does no filtering. gl_FragCoord lies at pixel centres,
// so pixel 10, 4 arrives as 10.5, 4.5 and is cut to texel 10, 4. This holds only while texture and
// framebuffer have the same size.
constexpr const char* ScreenCopyFragmentShader = R"(#version 300 es
precision highp float;
uniform highp sampler2D screen;
out vec4 colour;
void main()
{
    colour = texelFetch(screen, ivec2(gl_FragCoord.xy), 0);
}
)";
}  // namespace

// Makes sure the program, the empty vertex array and a texture of the given size exist. A failure
// sets m_capturesFailed, which is not cleared again here, so the attempt and its message come
// once.
bool GlBackend::PrepareScreenCopy(int width, int height)
{
    if (m_capturesFailed) return false;
    GLint samples = 0;
    // Answers for the framebuffer that is bound, which is why CaptureScreen binds the window's
    // before calling.
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples > 0) {
        // A multisampled window is read back resolved; nothing is kept.
        m_capturesFailed = true;
        Log::Info("render: the window is multisampled; every frame is drawn in full");
        return false;
    }
    if (!m_captured.program) {
        std::string problem;
        m_captured.program = GlProgram::Link(ScreenCopyVertexShader, ScreenCopyFragmentShader, problem);
        if (!m_captured.program) {
            m_capturesFailed = true;
            Log::Error("render: the program that puts back a copy of the screen cannot be made (" + problem +
                       "); every frame is drawn in full");
            return false;
        }
        // A sampler uniform keeps its value within the program, so setting it to unit 0 once is
        // enough for each later DrawScreenCopy.
        glUseProgram(m_captured.program);
        glUniform1i(glGetUniformLocation(m_captured.program, "screen"), 0);
        glGenVertexArrays(1, &m_captured.noVertices);
        glGenTextures(1, &m_captured.texture);
    }
    // The texture's storage is made again only when the size differs, and the kept size starts out
    // unlike any that CaptureScreen passes.
    if (m_captured.width != width || m_captured.height != height) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_captured.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        m_captured.width = width;
        m_captured.height = height;
    }
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        m_capturesFailed = true;
        m_captured.width = m_captured.height = 0;
        Log::Error("render: a copy of the screen cannot be kept (GL error " + std::to_string(error) + "); every frame is drawn in full");
        return false;
    }
    return true;
}

// Switches off whatever could change or drop a pixel on its way. Framebuffer, viewport and scissor
// are left to the caller, which is how CaptureScreen can run it unseen and ShowCapturedScreen over
// the whole window.
void GlBackend::DrawScreenCopy()
{
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(m_captured.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_captured.texture);
    glBindVertexArray(m_captured.noVertices);
    // No attributes are read: the vertex shader turns the ids 0, 1 and 2 into the corners (-1,
    // -1), (3, -1) and (-1, 3), a triangle that covers the whole clip square, with no diagonal
    // seam inside it.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// The frame is read back as it is and put back with a draw that fetches each
// pixel's own texel: every bit moves as it is, there and back.
bool GlBackend::CaptureScreen()
{
    // Lowered first, so each early return below leaves no copy that ShowCapturedScreen would
    // accept.
    m_captured.valid = false;
    if (m_capturesFailed) return false;
    const int width = FramebufferWidth(), height = FramebufferHeight();
    if (width <= 0 || height <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!PrepareScreenCopy(width, height)) return false;
    if (!m_screenCopyDrawn) {
        // The copy's draw costs the driver its first-use work (several milliseconds on a software GL):
        // the first still frame does that, drawn unseen, and the next one is read back. Both frames
        // show what the frame before showed, so neither holds up anything that moves.
        m_screenCopyDrawn = true;
        glEnable(GL_SCISSOR_TEST);
        // An empty box lets the draw go through the driver without touching a pixel. The false
        // returned afterwards tells the caller that there is no copy yet.
        glScissor(0, 0, 0, 0);
        DrawScreenCopy();
        glDisable(GL_SCISSOR_TEST);
        return false;
    }
    // Held only until the texture has it: a still screen keeps no CPU copy.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Four bytes a pixel: a 1920 x 1080 framebuffer takes 8,294,400 bytes here until the function
    // returns.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_captured.texture);
    // Texture uploads elsewhere may have set another alignment or row length, and the rows in this
    // buffer follow each other without gaps.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        m_capturesFailed = true;
        Log::Error("render: copying the screen failed (GL error " + std::to_string(error) + "); every frame is drawn in full");
        return false;
    }
    // Set only after GL has reported no error. The sizes and area stored with it are what
    // ShowCapturedScreen compares before it uses the copy.
    m_captured.valid = true;
    m_captured.screenWidth = m_screenWidth;
    m_captured.screenHeight = m_screenHeight;
    m_captured.area = m_screenArea;
    return true;
}

// Puts the kept copy on the window in place of a drawn frame. False means the copy does not fit
// the present sizes or area, or there is none, and the caller has to draw the frame itself.
bool GlBackend::ShowCapturedScreen(int screenWidth, int screenHeight)
{
    if (!m_captured.valid || m_capturesFailed || screenWidth != m_captured.screenWidth ||
        screenHeight != m_captured.screenHeight || m_screenArea != m_captured.area)
        return false;
    // Stored before the framebuffer's size is asked for, just as BeginFrame does for a frame that
    // is drawn.
    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
    const int width = FramebufferWidth(), height = FramebufferHeight();
    if (width != m_captured.width || height != m_captured.height) return false;
    // The scissor test would limit both the clear and the copy, so it goes off before either.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (!m_screenArea) {
        // The window's size is not known: whatever lies beyond the screen is cleared as BeginFrame does.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    DrawScreenCopy();
    return true;
}

// Blocks until the GPU has carried out every command given so far.
void GlBackend::Finish() { glFinish(); }

void GlBackend::Upload(Texture2D& texture) { GlTextures::Send(texture, m_life); }

bool GlBackend::IsUploading() const { return GlTextures::IsLoading(); }

// Replaces the loader thread, or removes it when context is null. The old one is detached and
// released before the new one starts, so there are never two at work for this backend.
void GlBackend::UseLoaderContext(std::unique_ptr<GlLoaderContext> context, const std::string& whyNone)
{
    GlTextures::UseLoader(nullptr, nullptr);
    m_loader.reset();   // storage still on its way from it is made in the frame instead
    // A copy, because Start can write its own reason for failing into it; the message below then
    // gives that or the caller's.
    std::string whyNot = whyNone;
    if (context) m_loader = GlTextureLoader::Start(std::move(context), whyNot);
    if (!m_loader) {
        Log::Info("render: big textures are made in the frame, as no loader thread can be used: " + whyNot);
        return;
    }
    GlTextures::UseLoader(m_loader, m_clear);
    Log::Info("render: big textures are made on a loader thread");
}
