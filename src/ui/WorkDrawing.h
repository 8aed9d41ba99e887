#pragma once
#include "engine/core/Math.h"

#include <memory>

class ISavedWorkData;
class Material;
class RawImage;
class Texture2D;

// How every screen draws a work: the picture through the grey-texture
// shader, with the saved progress picture as its "_ResTex" (uncoloured cells
// grey, coloured ones in their colour, a finished work all in colour), and
// the work's filter over it when it has one.
class WorkDrawing {
public:
    static constexpr const char* GreyShader = "Custom/GreyTextureShader";
    static constexpr const char* TilingShader = "Custom/TilingShader";
    static constexpr const char* ProgressTextureName = "_ResTex";
    static constexpr const char* RepeatX = "RepeatX";
    static constexpr const char* RepeatY = "RepeatY";
    static constexpr const char* HideMainTex = "_HideMainTex";   // 1: the coloured cells alone

    static std::shared_ptr<Material> NewGreyMaterial();
    static std::shared_ptr<Material> NewTilingMaterial();

    // A window's big view of a work: the picture image on a grey material of
    // its own, the filter overlay over it on a tiling one.
    struct WindowMaterials {
        std::shared_ptr<Material> picture, filter;
    };
    static WindowMaterials GiveWindowMaterials(RawImage* picture, RawImage* filter);

    // The first step of showing a work in such a view, before its picture
    // has been fetched: the progress picture on the material (all cells
    // shown with the picture), no picture texture yet, the overlay hidden.
    // Answers the progress texture.
    static std::shared_ptr<Texture2D> BeginShowing(const ISavedWorkData& work, Material& pictureMaterial,
                                                   RawImage* picture, RawImage* filter);
    // The fetched picture (or none: then the progress gives the shape) in the
    // view, kept at its proportions inside the square. Answers that scale.
    static Vector3 ShowPicture(RawImage* picture, std::shared_ptr<Texture2D> texture, const Texture2D& progress);

    // The work's preview PNG decoded into a new texture: bilinear for a 3D
    // work (a rendered snapshot), point for cells. A preview that does not
    // decode leaves a 1 x 1 texture (the decoder logs why).
    static std::shared_ptr<Texture2D> ProgressTexture(const ISavedWorkData& work);

    // The local scale that fits a picture of w x h inside a square keeping
    // its proportions: (1, h / w, 1) for a wide one, (w / h, 1, 1) otherwise.
    static Vector3 FitScale(int width, int height);

    // Every texel of the picture is fully opaque, so the grey drawing of it is
    // too. False for a texture without a CPU copy and for one larger than
    // 1024 x 1024 texels, which is not worth reading in a frame.
    static bool HasOnlyOpaqueTexels(const Texture2D& picture);

    // The grey drawing of a picture without progress, made once, for the plain
    // interface shader: with point filtering it draws the same pixels as the
    // grey shader with an empty "_ResTex". Null for a picture without a CPU copy.
    static std::shared_ptr<Texture2D> GreyPicture(const Texture2D& picture);

    // Lays the work's filter over the picture, one tile per cell, or hides the
    // overlay when the work has none. The overlay keeps its tiling material and
    // its view rectangle, which is the picture's.
    static void ApplyFilter(const ISavedWorkData& work, RawImage* filterImage, const Texture2D& progress,
                            const Texture2D* icon);
};
