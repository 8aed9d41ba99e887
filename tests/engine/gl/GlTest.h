/*
 * Builds tiny scenes for pixel tests and compares what was drawn. SetUp makes the platform, the
 * test adds a camera and quads through the static builders, then a frame is rendered and read into
 * a texture whose pixels are checked with Near. The platform lives in a member, so a test can
 * reset it and call SetUp again to start over.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

// A small offscreen window drawing through the GL backend. Tests that need
// pixels derive from it; without a GL context they are skipped.
class GlTest : public ::testing::Test {
protected:
    // Used for both sides, so a camera's half height is also its half width; with the default of
    // 1.0 a world unit covers 32 pixels.
    static constexpr int ScreenPixels = 64;

    void SetUp() override
    {
        SdlPlatformOptions options;
        options.widthPixels = ScreenPixels;
        options.heightPixels = ScreenPixels;
        options.headless = true;
        m_platform = std::make_unique<SdlPlatform>(options);
        // The skip returns from this function only, so a derived SetUp has to ask IsSkipped before
        // it goes on to use the context.
        if (!m_platform->IsReady()) GTEST_SKIP() << "no GLES 3 context can be made here";
    }

    // Resetting a pointer that a test has already emptied does nothing.
    void TearDown() override { m_platform.reset(); }

    // Draws a frame and reads the whole screen back.
    std::shared_ptr<Texture2D> DrawAndReadScreen()
    {
        Renderer::RenderFrame();
        return ReadScreen();
    }

    static std::shared_ptr<Texture2D> ReadScreen()
    {
        auto screen = std::make_shared<Texture2D>(ScreenPixels, ScreenPixels);
        // Null selects the screen, whatever render texture was left active.
        RenderTexture::SetActive(nullptr);
        // EXPECT rather than ASSERT, which can't be used in a function that returns a value. After
        // a failed read the texture is still returned.
        EXPECT_TRUE(RenderTexture::ReadPixels(*screen, Rect{0, 0, ScreenPixels, ScreenPixels}, 0, 0));
        return screen;
    }

    // An orthographic camera at z -10 looking along +z that shows world
    // -halfHeight..halfHeight vertically (the screen is square).
    static Camera* OrthoCamera(float halfHeight = 1.0f, Color background = Color::black, std::string name = "Camera")
    {
        GameObject* object = GameObject::Create(std::move(name));
        object->GetTransform().SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(halfHeight);
        camera->SetBackgroundColor(background);
        return camera;
    }

    // The size is half an edge: 0.5 makes a quad one unit wide, 32 pixels under the default
    // camera.
    static MeshRenderer* Quad(Vector3 position, float halfSize, std::shared_ptr<Material> material,
                              std::string name = "Quad")
    {
        GameObject* object = GameObject::Create(std::move(name));
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(Mesh::CreateQuad(halfSize));
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    static std::shared_ptr<Texture2D> SolidTexture(Color32 colour, int width = 1, int height = 1)
    {
        auto texture = std::make_shared<Texture2D>(width, height);
        // SetPixels32 is given no dimensions, so the vector must hold exactly width times height
        // texels.
        std::vector<Color32> texels(static_cast<std::size_t>(width * height), colour);
        texture->SetPixels32(texels);
        texture->Apply();
        return texture;
    }

    // Makes a new material on each call, so setting the texture of one leaves the others alone.
    static std::shared_ptr<Material> Unlit(std::shared_ptr<Texture2D> texture)
    {
        auto material = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
        material->SetMainTexture(std::move(texture));
        return material;
    }

    std::unique_ptr<SdlPlatform> m_platform;
};

// Red, green and blue within a tolerance (the screen's alpha means nothing),
// for colours that went through blending or a codec.
inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 2)
{
    // Subtracting as int both ways avoids wraparound and bounds the difference on either side:
    // with tolerance 2, 253 matches 255 and 252 doesn't.
    auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    // The casts make the channels print as numbers rather than as characters.
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ") within " << tolerance;
}
