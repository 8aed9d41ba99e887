#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class Camera;
class FilterManager;
class GameObject;
class ISavedWorkData;
class Material;
class MeshRenderer;
class Texture2D;

// Renders the picture the player saves or shares: a saved work with the cells
// coloured so far, seen through its view rectangle, its filter laid over it,
// into a square JPEG, off screen through the real renderer. Its camera looks
// at two quads of its own (the picture and the filter overlay) on a layer no
// other camera draws, and that rig is switched on only for the one render.
// It lives on the persistent root object; the 3D snapshot uses its
// render-and-read step on the 3D scene's camera as well.
class FreeImageSaver : public Component {
public:
    using ImageHandler = std::function<void(std::vector<std::uint8_t> jpeg)>;

    static constexpr int ExportPixels = 800;
    static constexpr int JpegQuality = 100;
    static constexpr int MultiSamples = 8;
    static constexpr const char* ExportLayer = "FreeImage";

    // Set up with the root object; the rig is made when the component wakes
    // unless a scene set its own.
    Handle<GameObject> m_canvas;
    Handle<Camera> m_freeImageCamera;
    Handle<MeshRenderer> m_image;
    Handle<MeshRenderer> m_filterImage;
    Handle<FilterManager> m_filterManager;

    // Exports a saved work at 800 x 800; the handler gets the JPEG once the
    // picture under it has been fetched. A picture that cannot be fetched
    // renders nothing: the handler then gets no bytes.
    void GetFilteredImage(std::shared_ptr<ISavedWorkData> swd, ImageHandler handler, bool antialiasing);
    // The render step for given textures; no filter draws the picture alone.
    void GetFilteredImage(std::shared_ptr<Texture2D> grayTex, std::shared_ptr<Texture2D> resTex,
                          std::shared_ptr<Texture2D> filter, Rect uvRect, int size, ImageHandler handler,
                          bool antialiasing);
    // Renders cam once into a new target whose longer side is maxSize and
    // answers it as JPEG bytes (empty when nothing could be read).
    // pixelPerUnit is not used.
    static std::vector<std::uint8_t> MakePngFromOurVirtualThingy(int width, int height, int maxSize, int pixelPerUnit,
                                                                 Camera* cam, bool antialising);
    // The same render as an RGB texture without multisampling.
    static std::shared_ptr<Texture2D> MakeTexFromOurVirtualThingy(int width, int height, int maxSize, int pixelPerUnit,
                                                                  Camera* cam);
    // A rendered picture (PNG or JPEG bytes) drawn whole at size x size.
    void Get3DImage(std::span<const std::uint8_t> bytes, int size, ImageHandler handler, bool antialiasing);

    // The samples the last render target asked for: 8 with antialiasing, else 1.
    static int LastTargetSamples() { return s_lastTargetSamples; }
    Material* GetImageMaterial() const { return m_imageMaterial.get(); }
    Material* GetFilterMaterial() const { return m_filterMaterial.get(); }

protected:
    void Awake() override;

private:
    void BuildRig();
    // Lets go of the textures of the last export, so none outlives it.
    void ReleaseTextures();

    std::shared_ptr<Material> m_imageMaterial;
    std::shared_ptr<Material> m_filterMaterial;
    static inline int s_lastTargetSamples = 0;
};
