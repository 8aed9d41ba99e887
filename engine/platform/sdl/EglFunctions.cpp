/*
 * Fills a table of EGL entry points through SDL's lookup, and tells beforehand whether the calling
 * thread's context is an EGL one. That check must come first and asks the EGL library itself, as
 * SDL's answer cannot be relied on until it has passed.
 */
#include "engine/platform/sdl/EglFunctions.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <type_traits>

bool EglFunctions::Load()
{
    auto get = [](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_GL_GetProcAddress(name));
        return function != nullptr;
    };
    // Stops at the first name not found, leaving the later pointers null: after false the table is
    // not to be used.
    return get(getCurrentDisplay, "eglGetCurrentDisplay") && get(getCurrentContext, "eglGetCurrentContext") &&
           get(queryContext, "eglQueryContext") && get(queryString, "eglQueryString") &&
           get(chooseConfig, "eglChooseConfig") && get(bindApi, "eglBindAPI") && get(createContext, "eglCreateContext") &&
           get(destroyContext, "eglDestroyContext") && get(makeCurrent, "eglMakeCurrent") &&
           get(releaseThread, "eglReleaseThread") && get(createImage, "eglCreateImageKHR") &&
           get(destroyImage, "eglDestroyImageKHR") && get(imageTargetTexture, "glEGLImageTargetTexture2DOES");
}

bool CurrentContextIsEgl()
{
    // NOLOAD gives a handle only when the library is already in the process; the handle still
    // counts as a reference, which dlclose gives back.
    void* library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return false;
    const auto current = reinterpret_cast<PFNEGLGETCURRENTCONTEXTPROC>(dlsym(library, "eglGetCurrentContext"));
    const bool egl = current && current() != EGL_NO_CONTEXT;
    dlclose(library);
    return egl;
}
