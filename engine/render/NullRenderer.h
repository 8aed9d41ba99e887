#pragma once
#include "engine/render/RenderBackend.h"

#include <vector>

// The backend for tests and runs without a GPU: every call is taken and
// nothing is drawn. It keeps what it was asked to draw since the frame
// began, so tests can check order, culling and batching without pixels.
// ReadPixels gives transparent black.
class NullBackend : public RenderBackend {
public:
    struct Drawn {
        const Mesh* mesh = nullptr;
        int subMesh = 0;
        const Material* material = nullptr;
        Vector3 position;   // where the object's origin lands in the world
        int batch = 0;   // which DrawBatch call, from 0 in the frame
        int pass = 0;    // which camera pass, from 0 in the frame
    };

    const std::vector<Drawn>& DrawnThisFrame() const { return m_drawn; }
    const std::vector<CameraPass>& PassesThisFrame() const { return m_passes; }
    int BatchesThisFrame() const { return m_batches; }
    int QuadsThisFrame() const { return m_quads; }

    const char* Name() const override { return "null"; }
    bool DrawsPixels() const override { return false; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void EndFrame() override {}
    void BeginCamera(const CameraPass& pass) override;
    void DrawBatch(std::span<const DrawItem* const> items) override;
    void DrawQuads(std::span<const Quad2D> quads, const QuadStyle& style) override;
    void EndCamera() override {}
    bool PrepareRenderTexture(RenderTexture& target) override;
    bool ReadPixels(RenderTexture* source, PixelRect rect, Texture2D& destination, int destX, int destY) override;
    int MaxAntiAliasing() const override { return 8; }

private:
    std::vector<Drawn> m_drawn;
    std::vector<CameraPass> m_passes;
    int m_batches = 0;
    int m_quads = 0;
};
