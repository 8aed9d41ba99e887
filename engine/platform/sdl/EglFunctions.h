#pragma once
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
// After gl3.h, whose types it takes.
#include <GLES2/gl2ext.h>

// EGL as SDL loaded it (the game links no EGL library of its own): what the
// contexts beside the game's use.
struct EglFunctions {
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

    // False when one is missing. Only once CurrentContextIsEgl has said yes.
    bool Load();
};

// Under GLX, SDL_GL_GetProcAddress answers a stub for any name, EGL's too, and
// calling one crashes: the EGL library already in the process, if there is one,
// says first whether the current context is an EGL one.
bool CurrentContextIsEgl();
