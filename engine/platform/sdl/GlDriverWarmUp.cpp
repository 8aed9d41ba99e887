#include "engine/platform/sdl/GlDriverWarmUp.h"

#include "engine/platform/sdl/EglLoaderContext.h"

#include "engine/platform/sdl/EglFunctions.h"

#include <utility>

namespace {
// A shader of the game's kind (its language version, a textured, tinted quad):
// what it is matters little, as the set-up is the compiler's, not the shader's.
constexpr const char* VertexText = "#version 300 es\n"
                                   "precision highp float;\n"
                                   "layout(location = 0) in vec3 position;\n"
                                   "layout(location = 1) in vec2 uv;\n"
                                   "uniform mat4 viewProjection;\n"
                                   "out vec2 texel;\n"
                                   "void main() { texel = uv; gl_Position = viewProjection * vec4(position, 1.0); }\n";
constexpr const char* FragmentText = "#version 300 es\n"
                                     "precision highp float;\n"
                                     "uniform sampler2D picture;\n"
                                     "uniform vec4 tint;\n"
                                     "in vec2 texel;\n"
                                     "out vec4 colour;\n"
                                     "void main() { colour = texture(picture, texel) * tint; }\n";

void CompileAndLinkOnce()
{
    const GLuint program = glCreateProgram();
    const std::pair<GLenum, const char*> stages[] = {{GL_VERTEX_SHADER, VertexText}, {GL_FRAGMENT_SHADER, FragmentText}};
    for (const auto& [stage, text] : stages) {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);   // goes with the program
    }
    glLinkProgram(program);
    glDeleteProgram(program);
    glFinish();
}
}  // namespace

std::unique_ptr<GlDriverWarmUp> GlDriverWarmUp::Start()
{
    if (!CurrentContextIsEgl()) return nullptr;
    EglFunctions egl;
    if (!egl.Load()) return nullptr;
    const EGLDisplay display = egl.getCurrentDisplay();
    const EGLContext game = egl.getCurrentContext();
    if (display == EGL_NO_DISPLAY || game == EGL_NO_CONTEXT) return nullptr;
    EGLint configId = 0;
    if (egl.queryContext(display, game, EGL_CONFIG_ID, &configId) != EGL_TRUE || configId == 0) return nullptr;
    const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (egl.chooseConfig(display, byId, &config, 1, &found) != EGL_TRUE || found != 1) return nullptr;
    return std::unique_ptr<GlDriverWarmUp>(new GlDriverWarmUp(egl, display, config));
}

GlDriverWarmUp::GlDriverWarmUp(const EglFunctions& egl, void* display, void* config)
    : m_egl(egl), m_display(display), m_config(config), m_thread([this] { Run(); })
{
}

GlDriverWarmUp::~GlDriverWarmUp()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
    m_loaderContext.reset();
    if (m_context) m_egl.destroyContext(m_display, m_context);
}

void GlDriverWarmUp::Run()
{
    m_egl.bindApi(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
    const EGLContext context = m_egl.createContext(m_display, m_config, EGL_NO_CONTEXT, attributes);
    std::string whyNot;
    if (context == EGL_NO_CONTEXT) {
        whyNot = "EGL made no context beside the game's";
    } else if (m_egl.makeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
        whyNot = "EGL could not make a context current without a surface";
    } else {
        CompileAndLinkOnce();
    }
    std::unique_lock lock(m_mutex);
    m_context = context == EGL_NO_CONTEXT ? nullptr : context;
    m_changed.wait(lock, [this] { return m_asked || m_stopping; });
    if (!m_stopping && whyNot.empty()) {
        lock.unlock();
        // Made beside this thread's context, which has the game's display and configuration.
        std::unique_ptr<GlLoaderContext> loaderContext = MakeEglLoaderContext(whyNot);
        lock.lock();
        m_loaderContext = std::move(loaderContext);
    }
    m_whyNoLoader = whyNot.empty() ? "no loader context was made" : whyNot;
    m_answered = true;
    lock.unlock();
    m_changed.notify_all();
    m_egl.makeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    m_egl.releaseThread();
}

void GlDriverWarmUp::AskForLoaderContext()
{
    {
        std::lock_guard lock(m_mutex);
        m_asked = true;
    }
    m_changed.notify_all();
}

bool GlDriverWarmUp::HasLoaderContextAnswer()
{
    std::lock_guard lock(m_mutex);
    return m_answered;
}

std::unique_ptr<GlLoaderContext> GlDriverWarmUp::TakeLoaderContext(std::string& whyNot)
{
    AskForLoaderContext();
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_answered; });
    if (!m_loaderContext) whyNot = m_whyNoLoader;
    return std::move(m_loaderContext);
}
