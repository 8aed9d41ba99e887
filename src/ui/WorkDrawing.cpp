/*
 * Prepares the materials, textures and scale a saved work is drawn with. A view takes its
 * materials from GiveWindowMaterials; then, for a work, BeginShowing decodes the progress texture
 * and resets the view, ShowPicture puts in the fetched picture, and ApplyFilter tiles the filter
 * over it. The texture BeginShowing answers is passed on to the later steps, which take sizes from
 * it. HasOnlyOpaqueTexels and GreyPicture stand apart from that path and read a picture's texels
 * on the CPU. No state is held here: it lives in the materials and images passed in.
 */
#include "src/ui/WorkDrawing.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "src/core/navigation/AppRoot.h"
#include "src/data/ISavedWorkData.h"
#include "src/photo/FilterManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// As the grey shader computes it: mix(luminance, 1, 0.55), stored to 8 bits as the frame buffer does.
std::uint8_t GreyLevel(Color32 texel)
{
    const float luminance = static_cast<float>(texel.r) / 255.0f * 0.299f + static_cast<float>(texel.g) / 255.0f * 0.587f +
                            static_cast<float>(texel.b) / 255.0f * 0.114f;
    // Squeezes the luminance into the upper 45 percent of the range: black gives 0.55 and is
    // stored as 140, pure red gives about 0.685 and is stored as 175, white stays 255.
    const float light = luminance * (1.0f - 0.55f) + 1.0f * 0.55f;
    return static_cast<std::uint8_t>(std::lround(std::clamp(light, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::shared_ptr<Material> WorkDrawing::NewGreyMaterial()
{
    auto material = std::make_shared<Material>(Shader::Find(GreyShader));
    material->name = "work icon";
    return material;
}

std::shared_ptr<Material> WorkDrawing::NewTilingMaterial()
{
    auto material = std::make_shared<Material>(Shader::Find(TilingShader));
    material->name = "work filter";
    return material;
}

WorkDrawing::WindowMaterials WorkDrawing::GiveWindowMaterials(RawImage* picture, RawImage* filter)
{
    // Made anew for each view, because BeginShowing writes the work's progress texture into the
    // picture material; views sharing one would show each other's progress.
    WindowMaterials materials{.picture = NewGreyMaterial(), .filter = NewTilingMaterial()};
    if (picture) picture->SetMaterial(materials.picture);
    if (filter) filter->SetMaterial(materials.filter);
    return materials;
}

std::shared_ptr<Texture2D> WorkDrawing::BeginShowing(const ISavedWorkData& work, Material& pictureMaterial,
                                                     RawImage* picture, RawImage* filter)
{
    std::shared_ptr<Texture2D> progress = ProgressTexture(work);
    pictureMaterial.SetTexture(ProgressTextureName, progress);
    // A view is reused: what the work shown before set goes first.
    pictureMaterial.SetFloat(HideMainTex, 0.0f);
    if (picture) {
        // The former work's picture must not be drawn with the new progress while the new picture
        // is still being fetched.
        picture->SetTexture(nullptr);
        picture->SetEnabled(true);
    }
    // Stays hidden until ApplyFilter finds a filter for this work.
    if (filter) filter->SetEnabled(false);
    return progress;
}

Vector3 WorkDrawing::ShowPicture(RawImage* picture, std::shared_ptr<Texture2D> texture, const Texture2D& progress)
{
    // This refers to the object texture points to, and texture is moved from below, so the size
    // has to be read before that.
    const Texture2D& shape = texture ? *texture : progress;
    // Kept at its proportions inside the square, so the cells stay square.
    const Vector3 fit = FitScale(shape.width(), shape.height());
    if (picture) {
        picture->SetTexture(std::move(texture));
        picture->GetTransform().SetLocalScale(fit);
    }
    return fit;
}

std::shared_ptr<Texture2D> WorkDrawing::ProgressTexture(const ISavedWorkData& work)
{
    // The starting size carries meaning: ApplyFilter takes 1 x 1 as the sign of a preview that did
    // not decode.
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32);
    texture->name = "progress " + work.GetId();
    texture->SetFilterMode(work.Is3D() ? FilterMode::Bilinear : FilterMode::Point);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->LoadImage(work.GetPreview());
    return texture;
}

bool WorkDrawing::HasOnlyOpaqueTexels(const Texture2D& picture)
{
    constexpr std::size_t MostTexelsRead = 1024 * 1024;
    const std::span<const Color32> texels = picture.Texels();
    // The limit is on the number of texels, not on a side: 2048 x 512 is exactly at it and is
    // still read. False can therefore also mean that the picture was not examined, so callers must
    // not take it as proof of transparency.
    if (!picture.IsReadable() || texels.empty() || texels.size() > MostTexelsRead) return false;
    return std::all_of(texels.begin(), texels.end(), [](Color32 texel) { return texel.a == 255; });
}

std::shared_ptr<Texture2D> WorkDrawing::GreyPicture(const Texture2D& picture)
{
    const std::span<const Color32> texels = picture.Texels();
    if (!picture.IsReadable() || texels.empty()) return nullptr;
    auto grey = std::make_shared<Texture2D>(picture.width(), picture.height(), TextureFormat::RGBA32, false);
    // Filter and wrap modes are copied so that the grey copy is sampled just as the source is.
    grey->SetFilterMode(picture.filterMode());
    grey->SetWrapMode(picture.wrapMode());
    std::vector<Color32> out(texels.size());
    // A picture of cells repeats its colours texel after texel: the level of
    // the colour just seen is kept rather than worked out again.
    Color32 seen = texels.front();
    std::uint8_t seenLevel = GreyLevel(seen);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        const Color32 texel = texels[i];
        // Alpha is left out of the comparison because the level depends on red, green and blue
        // alone; the output takes alpha from the texel itself.
        if (texel.r != seen.r || texel.g != seen.g || texel.b != seen.b) {
            seen = texel;
            seenLevel = GreyLevel(texel);
        }
        out[i] = Color32{seenLevel, seenLevel, seenLevel, texel.a};
    }
    grey->SetPixels32(out);
    grey->Apply();
    return grey;
}

Vector3 WorkDrawing::FitScale(int width, int height)
{
    // An empty size has no proportions and would divide by zero, so it leaves the scale unchanged.
    if (width <= 0 || height <= 0) return {1.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A 64 x 32 picture gives (1, 0.5, 1) and a 32 x 64 one (0.5, 1, 1); a square falls through to
    // the last line and gets 1 on each axis.
    if (h < w) return {1.0f, h / w, 1.0f};
    return {w / h, 1.0f, 1.0f};
}

void WorkDrawing::ApplyFilter(const ISavedWorkData& work, RawImage* filterImage, const Texture2D& progress,
                              const Texture2D* icon)
{
    if (!filterImage) return;
    const FilterManager* filters = AppRoot::Filters();
    std::shared_ptr<Texture2D> filter = filters ? filters->GetFilter(work.GetFilterId()) : nullptr;
    // Reached without a filter manager as well as for a work without a filter. Hiding matters
    // because a reused overlay may still hold the last work's filter.
    if (!filter) {
        filterImage->SetEnabled(false);
        return;
    }
    // One tile over each cell: the progress picture has one texel per cell. A
    // preview that did not decode (1 x 1) leaves the picture's own size.
    const bool progressKnown = progress.width() > 1 || progress.height() > 1 || !icon;
    // A missing icon counts as known progress, so icon is dereferenced only when it is not null. A
    // 40 x 30 progress picture gives 40 by 30 tiles.
    const Texture2D& cells = progressKnown ? progress : *icon;
    if (const std::shared_ptr<Material>& material = filterImage->GetMaterial())
        FilterManager::SetTiling(*material, {static_cast<float>(cells.width()), static_cast<float>(cells.height())});
    filterImage->SetTexture(std::move(filter));
    filterImage->SetEnabled(true);
}
