#pragma once
#include "engine/render/RenderBackend.h"
#include "engine/render/ShaderFile.h"
#include "engine/render/gl/GlContextLife.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class GlLoaderContext;
class GlProgram;
class GlTextureLoader;
class Material;
class MaterialPropertyBlock;
class Shader;
class TextureArray;

// Draws through OpenGL ES 3.0 in the context current when it was made (the
// platform makes one: a window, or SDL's offscreen driver on Mesa). Objects
// that share a mesh and a batch draw with one instanced call; the instanced
// values of the shader ride along per instance. Textures, meshes and
// programs are made on first use and kept in their objects' GPU slots.
class GlBackend final : public RenderBackend {
public:
    // None (logged) when no GLES 3 context is current.
    static std::unique_ptr<GlBackend> Create();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    const char* Name() const override { return "gles3"; }
    bool DrawsPixels() const override { return true; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void SetScreenArea(PixelRect area, int windowWidth, int windowHeight) override;
    void EndFrame() override;
    void BeginCamera(const CameraPass& pass) override;
    void DrawBatch(std::span<const DrawItem* const> items) override;
    void DrawBatchUnseen(std::span<const DrawItem* const> items) override;
    void DrawQuads(std::span<const Quad2D> quads, const QuadStyle& style) override;
    void EndCamera() override;
    void Upload(Texture2D& texture) override;
    bool IsUploading() const override;
    // Big textures without a CPU copy then get their storage made on a thread
    // with this context of its own; without one (or when it cannot be used,
    // logged) it is made in the frame. A loader used before is let go of.
    void UseLoaderContext(std::unique_ptr<GlLoaderContext> context, const std::string& whyNone);
    bool PrepareRenderTexture(RenderTexture& target) override;
    bool ReadPixels(RenderTexture* source, PixelRect rect, Texture2D& destination, int destX, int destY) override;
    bool CaptureScreen() override;
    bool ShowCapturedScreen(int screenWidth, int screenHeight) override;
    void Finish() override;
    int MaxAntiAliasing() const override { return m_maxSamples; }

private:
    GlBackend();
    const GlProgram& ProgramFor(const Shader& shader);
    const GlProgram& Fallback();
    void ApplyState(const GlProgram& program, bool forQuads);
    void SetUniforms(const GlProgram& program, const Material& material, const MaterialPropertyBlock* block,
                     const TextureRef* mainTextureOverride);
    void BindDefault(const GlProgram& program, int uniformIndex);
    Vector4 InstancedValue(const ShaderProperty& property, const Material& material, const MaterialPropertyBlock* block) const;
    void SetViewport(PixelRect rect, std::optional<PixelRect> clip);
    // The material a run of quads draws with: its own, or the interface's default for its texture.
    const Material& QuadMaterial(const QuadStyle& style);
    // The vertices of quads and the attributes program reads, in the quads' vertex array.
    void BindQuads(std::span<const Quad2D> quads, const GlProgram& program, const Material& material);
    // Clears the pass's viewport by drawing a quad over it.
    void ClearWithQuad(const CameraPass& pass);
    // A rectangle of the game's screen in window pixels; targets' rectangles stay as they are.
    PixelRect OnScreen(PixelRect rect) const;
    int FramebufferWidth() const { return m_screenArea ? m_windowWidth : m_screenWidth; }
    int FramebufferHeight() const { return m_screenArea ? m_windowHeight : m_screenHeight; }

    GlContextLife m_life = std::make_shared<const int>(0);
    int m_maxSamples = 1;
    int m_screenWidth = 0, m_screenHeight = 0;
    std::optional<PixelRect> m_screenArea;   // none: the screen is the whole window
    int m_windowWidth = 0, m_windowHeight = 0;
    // The fence of the frame before: a frame waits for it, so the driver never
    // queues more than one unfinished frame (a software driver otherwise
    // queues frames without end when nothing throttles the swap).
    void* m_lastFrameFence = nullptr;
    CameraPass m_pass;
    bool m_passDrawable = false;
    // Whether an unseen draw has had the driver make what clearing part of
    // the screen with a quad takes, so a camera's first such clear finds it.
    bool m_partClearPrepared = false;
    bool m_screenCopyDrawn = false;   // unseen, once: the driver has made what the copy's draw takes

    // The program, texture and vertex array a copy of the screen is kept in
    // and put back with, made (or sized) when missing; false, logged, when the
    // driver cannot, and copies are off from then on.
    bool PrepareScreenCopy(int width, int height);
    // Draws the kept copy over the whole framebuffer, in the current viewport and scissor state.
    void DrawScreenCopy();

    // The last frame captured, in a texture the size of the window.
    struct CapturedScreen {
        unsigned program = 0, texture = 0, noVertices = 0;
        int width = 0, height = 0;   // of the texture
        bool valid = false;
        int screenWidth = 0, screenHeight = 0;
        std::optional<PixelRect> area;
    } m_captured;
    bool m_capturesFailed = false;   // the driver refused a copy once: frames are always drawn

    unsigned m_instanceBuffer = 0;
    unsigned m_quadArray = 0, m_quadVertices = 0, m_quadIndices = 0;
    std::size_t m_quadIndexCapacity = 0;
    std::vector<float> m_instanceData;
    std::vector<unsigned char> m_quadData;

    std::shared_ptr<GlTextureLoader> m_loader;
    std::shared_ptr<Texture2D> m_white, m_black, m_clear;
    std::shared_ptr<TextureArray> m_whiteArray;
    std::shared_ptr<Material> m_quadMaterial;
    std::shared_ptr<Material> m_untexturedQuadMaterial;   // quads with no texture: nothing to sample
    bool m_untexturedQuadsChecked = false, m_untexturedQuadsOwnProgram = false;
    std::unique_ptr<GlProgram> m_builtInFallback;
    std::set<std::string> m_reportedShaders;
};
