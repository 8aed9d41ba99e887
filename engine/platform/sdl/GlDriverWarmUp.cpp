/*
 * Has the GL driver compile and link one small program on a side thread, so that its set-up is
 * done before the game's first compile. The constructor starts the thread, which loads EGL, opens
 * a surfaceless display, makes a context, compiles in it and lets go of it. A step that fails ends
 * the run quietly, with the context unset if it was not made yet. The thread alone writes the Egl
 * struct; the destructor joins it before reading the same fields, so they need no lock.
 */
#include "engine/platform/sdl/GlDriverWarmUp.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <dlfcn.h>

#include <utility>

// EGL from the library SDL loads too, found here since SDL may not have loaded it yet.
struct GlDriverWarmUp::Egl {
    void* library = nullptr;
    PFNEGLGETPLATFORMDISPLAYPROC getPlatformDisplay = nullptr;
    PFNEGLINITIALIZEPROC initialize = nullptr;
    PFNEGLBINDAPIPROC bindApi = nullptr;
    PFNEGLCHOOSECONFIGPROC chooseConfig = nullptr;
    PFNEGLCREATECONTEXTPROC createContext = nullptr;
    PFNEGLDESTROYCONTEXTPROC destroyContext = nullptr;
    PFNEGLMAKECURRENTPROC makeCurrent = nullptr;
    PFNEGLRELEASETHREADPROC releaseThread = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    // Set only after Load found every function, so a context here also means that destroyContext
    // can be called.
    EGLContext context = EGL_NO_CONTEXT;

    bool Load()
    {
        // The handle is kept even when a function turns out to be missing; the destructor closes
        // it either way.
        library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        auto get = [this](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        return get(getPlatformDisplay, "eglGetPlatformDisplay") && get(initialize, "eglInitialize") &&
               get(bindApi, "eglBindAPI") && get(chooseConfig, "eglChooseConfig") && get(createContext, "eglCreateContext") &&
               get(destroyContext, "eglDestroyContext") && get(makeCurrent, "eglMakeCurrent") &&
               get(releaseThread, "eglReleaseThread");
    }
};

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
// Its input "texel" has to match the vertex stage's output in name and type, or the two do not
// link.
constexpr const char* FragmentText = "#version 300 es\n"
                                     "precision highp float;\n"
                                     "uniform sampler2D picture;\n"
                                     "uniform vec4 tint;\n"
                                     "in vec2 texel;\n"
                                     "out vec4 colour;\n"
                                     "void main() { colour = texture(picture, texel) * tint; }\n";

// Needs a current context on the calling thread. Neither the compile nor the link status is read,
// since the program is thrown away and never drawn with.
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
    // Waits until the driver has finished the commands given to it, so the thread does not move on
    // while they are still under way.
    glFinish();
}
}  // namespace

GlDriverWarmUp::GlDriverWarmUp() : m_egl(std::make_unique<Egl>()), m_thread([this] { Run(); }) {}

GlDriverWarmUp::~GlDriverWarmUp()
{
    // Comes first: until the thread has ended it may still be using the context and the library's
    // code.
    m_thread.join();
    // The display stays: it is the driver's until the process ends, like the game's.
    if (m_egl->context != EGL_NO_CONTEXT) m_egl->destroyContext(m_egl->display, m_egl->context);
    // Last, as destroyContext above is code in this library.
    if (m_egl->library) dlclose(m_egl->library);
}

void GlDriverWarmUp::Run()
{
    Egl& egl = *m_egl;
    if (!egl.Load()) return;
    // The surfaceless platform needs no window system, so this does not wait for SDL to make its
    // window.
    egl.display = egl.getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (egl.display == EGL_NO_DISPLAY || egl.initialize(egl.display, &major, &minor) != EGL_TRUE) return;
    // Asks for pbuffer support because EGL's default for the surface type is a window, which a
    // surfaceless display does not offer. No pbuffer is ever made.
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (egl.chooseConfig(egl.display, wanted, &config, 1, &found) != EGL_TRUE || found != 1) return;
    egl.bindApi(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
    egl.context = egl.createContext(egl.display, config, EGL_NO_CONTEXT, attributes);
    if (egl.context == EGL_NO_CONTEXT) return;
    if (egl.makeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl.context) == EGL_TRUE) {
        CompileAndLinkOnce();
        // The context is let go here so that the destructor, on another thread, can destroy it at
        // once; one still current somewhere would only be marked for deletion. It is kept until
        // then, not destroyed here, because the compiler's set-up lasts only while it lives.
        egl.makeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    egl.releaseThread();
}
