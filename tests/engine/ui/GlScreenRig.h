#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

// A small offscreen screen drawn for real through the GL backend, with the
// game's canvas on it: a frame is stepped and its pixels read back.
struct GlScreenRig {
    GlScreenRig(int width, int height) : width(width), height(height)
    {
        SdlPlatformOptions options;
        options.widthPixels = width;
        options.heightPixels = height;
        options.headless = true;
        platform = std::make_unique<SdlPlatform>(options);
        if (!platform->IsReady()) return;
        GameObject* object = GameObject::Create("Canvas");
        object->AddComponent<RectTransform>();
        canvas = object->AddComponent<Canvas>();
        object->AddComponent<CanvasScaler>();
    }

    bool IsReady() const { return platform->IsReady(); }

    // Steps one frame and answers what is on the screen after it.
    std::shared_ptr<Texture2D> StepAndRead()
    {
        platform->Step();
        auto screen = std::make_shared<Texture2D>(width, height);
        RenderTexture::SetActive(nullptr);
        EXPECT_TRUE(RenderTexture::ReadPixels(*screen, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0));
        return screen;
    }

    int width;
    int height;
    std::unique_ptr<SdlPlatform> platform;
    Canvas* canvas = nullptr;
};
