#pragma once
#include "engine/render/gl/GlTextureLoader.h"

#include <memory>
#include <string>

// The texture loader's context beside the game's current EGL context: the
// same display and configuration, no surface, textures handed over as EGL
// images. None, with the reason in whyNot, when the current context is not
// an EGL one (a GLX window) or EGL lacks what that takes.
std::unique_ptr<GlLoaderContext> MakeEglLoaderContext(std::string& whyNot);
