/*
 * Makes a second, surfaceless EGL context for a loader thread and passes textures from it to the
 * game's context as EGL images. MakeEglLoaderContext runs on the thread where the game's context
 * is current, checks step by step that EGL can do this, and creates the context without making it
 * current. The loader thread then calls MakeCurrent, fills textures and wraps each with
 * ShareTexture; the game's side takes the image with AdoptSharedTexture or gives it up with
 * DropSharedTexture. Each image must go to just one of those two, as both destroy it.
 */
#include "engine/platform/sdl/EglLoaderContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
// After gl3.h, whose types it takes.
#include <GLES2/gl2ext.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {
// EGL as SDL loaded it: the game links no EGL library of its own.
struct Egl {
    PFNEGLGETCURRENTDISPLAYPROC getCurrentDisplay = nullptr;
    PFNEGLGETCURRENTCONTEXTPROC getCurrentContext = nullptr;
    PFNEGLQUERYCONTEXTPROC queryContext = nullptr;
    PFNEGLQUERYSTRINGPROC queryString = nullptr;
    PFNEGLCHOOSECONFIGPROC chooseConfig = nullptr;
    PFNEGLBINDAPIPROC bindApi = nullptr;
    PFNEGLCREATECONTEXTPROC createContext = nullptr;
    PFNEGLDESTROYCONTEXTPROC destroyContext = nullptr;
    PFNEGLMAKECURRENTPROC makeCurrent = nullptr;
    PFNEGLRELEASETHREADPROC releaseThread = nullptr;
    PFNEGLCREATEIMAGEKHRPROC createImage = nullptr;
    PFNEGLDESTROYIMAGEKHRPROC destroyImage = nullptr;
    PFNGLEGLIMAGETARGETTEXTURE2DOESPROC imageTargetTexture = nullptr;

    bool Load()
    {
        auto get = [](auto& function, const char* name) {
            // The cast takes its type from the member passed in, so a pointer cannot be given
            // another function's signature here.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_GL_GetProcAddress(name));
            return function != nullptr;
        };
        // The last name is a GL function, not an EGL one, but the same lookup finds it. The chain
        // stops at the first name missing, so after false some pointers are still null.
        return get(getCurrentDisplay, "eglGetCurrentDisplay") && get(getCurrentContext, "eglGetCurrentContext") &&
               get(queryContext, "eglQueryContext") && get(queryString, "eglQueryString") &&
               get(chooseConfig, "eglChooseConfig") && get(bindApi, "eglBindAPI") && get(createContext, "eglCreateContext") &&
               get(destroyContext, "eglDestroyContext") && get(makeCurrent, "eglMakeCurrent") &&
               get(releaseThread, "eglReleaseThread") && get(createImage, "eglCreateImageKHR") &&
               get(destroyImage, "eglDestroyImageKHR") && get(imageTargetTexture, "glEGLImageTargetTexture2DOES");
    }
};

// Under GLX, SDL_GL_GetProcAddress answers a stub for any name, EGL's too, and
// calling one crashes: the EGL library already in the process, if there is one,
// says first whether the game's context is an EGL one.
bool GameContextIsEgl()
{
    // NOLOAD only finds a library already in the process: with none there, no EGL context can be
    // current and the answer is no. The handle is a counted reference, so dlclose balances it
    // without unloading what others use.
    void* library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return false;
    const auto current = reinterpret_cast<PFNEGLGETCURRENTCONTEXTPROC>(dlsym(library, "eglGetCurrentContext"));
    const bool egl = current && current() != EGL_NO_CONTEXT;
    dlclose(library);
    return egl;
}

// Finds a name as a whole word in a space-separated list; a null list has none. Looking for
// "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by '_' and
// passed over, the second stands between a space and the end and counts.
bool HasExtension(const char* extensions, const char* name)
{
    const std::size_t length = std::strlen(name);
    for (const char* at = extensions; at && (at = std::strstr(at, name)) != nullptr; at += length)
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

class EglLoaderContext final : public GlLoaderContext {
public:
    // Takes over the context, which the destructor destroys; the display is only borrowed from the
    // game and is never terminated here. The function table is copied, so it outlives the local
    // one in MakeEglLoaderContext.
    EglLoaderContext(const Egl& egl, EGLDisplay display, EGLContext context) : m_egl(egl), m_display(display), m_context(context) {}
    ~EglLoaderContext() override { m_egl.destroyContext(m_display, m_context); }

    bool MakeCurrent() override
    {
        // The bound API is a setting of each thread, so the one made by MakeEglLoaderContext on
        // the game's thread does not hold on the loader's.
        m_egl.bindApi(EGL_OPENGL_ES_API);
        return m_egl.makeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
    }

    void Release() override
    {
        m_egl.makeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        // Drops what EGL keeps for this thread, the bound API included; MakeCurrent binds it again
        // if the thread goes on.
        m_egl.releaseThread();
    }

    void* ShareTexture(unsigned texture) override
    {
        // Level 0 is the one shared, and PRESERVED keeps the texels already in it; without that,
        // EGL may leave the contents undefined once the image is made.
        const EGLint attributes[] = {EGL_GL_TEXTURE_LEVEL_KHR, 0, EGL_IMAGE_PRESERVED_KHR, EGL_TRUE, EGL_NONE};
        // The texture name is looked up in m_context, so it must be one made there; the same
        // number in the game's context is another texture.
        const EGLImageKHR image = m_egl.createImage(m_display, m_context, EGL_GL_TEXTURE_2D_KHR,
                                                    reinterpret_cast<EGLClientBuffer>(static_cast<std::uintptr_t>(texture)), attributes);
        return image == EGL_NO_IMAGE_KHR ? nullptr : image;
    }

    bool AdoptSharedTexture(void* image) override
    {
        // Clears errors left by earlier calls, so that the check below speaks only for the image
        // call.
        while (glGetError() != GL_NO_ERROR) {
        }
        // Gives the image's storage to the texture bound to GL_TEXTURE_2D in the current context:
        // the caller binds the receiving texture first.
        m_egl.imageTargetTexture(GL_TEXTURE_2D, static_cast<GLeglImageOES>(image));
        const bool adopted = glGetError() == GL_NO_ERROR;
        // Destroyed on failure too, so the caller must not pass the image to DropSharedTexture
        // after a false.
        m_egl.destroyImage(m_display, static_cast<EGLImageKHR>(image));   // the texture keeps the storage
        return adopted;
    }

    void DropSharedTexture(void* image) override { m_egl.destroyImage(m_display, static_cast<EGLImageKHR>(image)); }

private:
    Egl m_egl;
    EGLDisplay m_display;
    EGLContext m_context;
};
}  // namespace

std::unique_ptr<GlLoaderContext> MakeEglLoaderContext(std::string& whyNot)
{
    if (!GameContextIsEgl()) {
        whyNot = "the game's GL context is not an EGL one";
        return nullptr;
    }
    Egl egl;
    if (!egl.Load()) {
        whyNot = "EGL images are not to be had beside the window's context";
        return nullptr;
    }
    const EGLDisplay display = egl.getCurrentDisplay();
    const EGLContext game = egl.getCurrentContext();
    if (display == EGL_NO_DISPLAY || game == EGL_NO_CONTEXT) {
        whyNot = "the game's GL context is not an EGL one";
        return nullptr;
    }
    const char* extensions = egl.queryString(display, EGL_EXTENSIONS);
    // Answers for the context current on this thread, which is the game's; the EGL list above
    // belongs to the display.
    const char* glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!HasExtension(extensions, "EGL_KHR_surfaceless_context") || !HasExtension(extensions, "EGL_KHR_gl_texture_2D_image") ||
        !HasExtension(glExtensions, "GL_OES_EGL_image")) {
        whyNot = "EGL here cannot make a context without a surface or hand textures over as images";
        return nullptr;
    }
    EGLint configId = 0;
    // Valid configuration ids are positive, so 0 can stand for a failed query and is turned away
    // below.
    if (egl.queryContext(display, game, EGL_CONFIG_ID, &configId) != EGL_TRUE) configId = 0;
    const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // With EGL_CONFIG_ID given, EGL ignores the other attributes and matches that one
    // configuration, so anything but exactly one result is a failure.
    if (configId == 0 || egl.chooseConfig(display, byId, &config, 1, &found) != EGL_TRUE || found != 1) {
        whyNot = "the configuration of the game's EGL context was not found";
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound on the calling thread, so this has to
    // come before it.
    egl.bindApi(EGL_OPENGL_ES_API);
    // Of its own, sharing nothing: a shared context would take the driver's
    // texture lock, which the game's frames wait for, while it allocates.
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
    const EGLContext context = egl.createContext(display, config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        whyNot = "EGL made no context for the loader";
        return nullptr;
    }
    return std::make_unique<EglLoaderContext>(egl, display, context);
}
