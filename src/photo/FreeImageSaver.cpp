/*
 * Draws a picture, its progress texture and an optional filter on two quads, renders them with a
 * private camera and returns the result as JPEG bytes. Awake must run first, since it makes the
 * two materials that each export fills and then empties. The saved-work overload gathers the
 * inputs, waits for the picture to be fetched and passes everything to the texture overload, which
 * Get3DImage also uses. Rendering and reading back happen in one synchronous pass in
 * RenderAndRead, so the shared rig and materials serve one export at a time.
 */
#include "src/photo/FreeImageSaver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "src/data/DataManager.h"
#include "src/data/ISavedWorkData.h"
#include "src/photo/FilterManager.h"

#include <algorithm>
#include <utility>

namespace {
constexpr const char* GreyShader = "Custom/GreyTextureShader";
constexpr const char* TilingShader = "Custom/TilingShader";
constexpr const char* ProgressTexture = "_ResTex";
constexpr float CameraDistance = 10.0f;
// The overlay sits between the picture and the camera, so it draws over it.
constexpr float OverlayDepth = -0.5f;
// What a picture narrower than the square leaves either side of it.
const Color Margin = Color::white;
constexpr Rect WholePicture{0.0f, 0.0f, 1.0f, 1.0f};

// The quad's texture coordinates over uvRect of the texture, corners in the
// quad's own vertex order.
void SetQuadUv(MeshRenderer* quad, Rect uvRect)
{
    if (!quad || !quad->mesh()) return;
    const float x0 = uvRect.x, y0 = uvRect.y, x1 = uvRect.x + uvRect.width, y1 = uvRect.y + uvRect.height;
    // The order is low x low y, high x low y, low x high y, high x high y. It has to match the
    // vertices of the quad, or the picture comes out mirrored or twisted.
    quad->mesh()->SetUV({{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}});
}

// A picture of w x h kept at its proportions inside the square.
Vector3 FitInSquare(int width, int height)
{
    // The longer side keeps scale 1 and the other shrinks: 400 x 200 gives {1, 0.5, 1}. Sizes of
    // zero or less fall back to the full square, which also avoids a division by zero.
    if (width <= 0 || height <= 0 || width == height) return Vector3::One();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    return w > h ? Vector3{1.0f, h / w, 1.0f} : Vector3{w / h, 1.0f, 1.0f};
}

MeshRenderer* MakeQuad(const char* name, Transform& parent, float z, int layer, std::shared_ptr<Material> material)
{
    GameObject* object = GameObject::Create(name);
    object->GetTransform().SetParent(&parent, false);
    object->GetTransform().SetLocalPosition({0.0f, 0.0f, z});
    object->SetLayer(layer);
    auto* quad = object->AddComponent<MeshRenderer>();
    quad->SetMesh(Mesh::CreateQuad(1.0f));   // each its own: the view rectangle rewrites its corners
    quad->SetSharedMaterial(std::move(material));
    return quad;
}
}  // namespace

void FreeImageSaver::Awake()
{
    m_imageMaterial = std::make_shared<Material>(Shader::Find(GreyShader));
    m_imageMaterial->name = "export picture";
    m_filterMaterial = std::make_shared<Material>(Shader::Find(TilingShader));
    m_filterMaterial->name = "export filter";
    // A scene that set its own camera keeps its own rig. Either way the quads get their materials
    // just below, which is why BuildRig can create them with none.
    if (!m_freeImageCamera.IsAlive()) BuildRig();
    if (MeshRenderer* image = m_image.Get()) image->SetSharedMaterial(m_imageMaterial);
    if (MeshRenderer* filter = m_filterImage.Get()) filter->SetSharedMaterial(m_filterMaterial);
}

void FreeImageSaver::BuildRig()
{
    // The layer becomes a shift count for the culling mask, so a negative answer is raised to 0
    // before it is used.
    const int layer = std::max(0, LayerMask::AddLayer(ExportLayer));
    GameObject* rig = GameObject::Create("FreeImageCanvas");
    rig->GetTransform().SetParent(&GetTransform(), false);
    // Far from anything a scene places, and off until an export draws it.
    rig->GetTransform().SetPosition({0.0f, -10000.0f, 0.0f});
    rig->SetLayer(layer);
    m_canvas = rig;

    GameObject* cameraObject = GameObject::Create("FreeImageCamera");
    cameraObject->GetTransform().SetParent(&rig->GetTransform(), false);
    cameraObject->GetTransform().SetLocalPosition({0.0f, 0.0f, -CameraDistance});
    cameraObject->SetLayer(layer);
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Margin);
    // A mask with this single bit makes the camera draw the export layer and nothing else in the
    // scene.
    camera->SetCullingMask(1 << layer);
    camera->SetEnabled(false);   // it draws only when an export asks it to
    m_freeImageCamera = camera;

    m_image = MakeQuad("FreeImage", rig->GetTransform(), 0.0f, layer, nullptr);
    m_filterImage = MakeQuad("FreeImageFilter", rig->GetTransform(), OverlayDepth, layer, nullptr);
    rig->SetActive(false);
}

void FreeImageSaver::GetFilteredImage(std::shared_ptr<ISavedWorkData> swd, ImageHandler handler, bool antialiasing)
{
    if (!swd || !swd->GetImageInfo()) {
        Log::Error("photo: a saved work without its picture cannot be exported; nothing is rendered");
        if (handler) handler({});
        return;
    }
    auto progress = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32);
    progress->name = "export progress " + swd->GetId();
    // Point filtering keeps the colours of neighbouring pixels from blending when the progress
    // picture is scaled to the export size.
    progress->SetFilterMode(FilterMode::Point);
    progress->SetWrapMode(TextureWrapMode::Clamp);
    progress->LoadImage(swd->GetPreview());
    const FilterManager* filters = m_filterManager.Get();
    // Without a filter manager the work is still exported, just with no overlay.
    std::shared_ptr<Texture2D> filter = filters ? filters->GetFilter(swd->GetFilterId()) : nullptr;

    const ImageInfo& picture = *swd->GetImageInfo();
    const Rect uvRect = swd->GetUvRect1();
    // The id and the view rectangle are copied out now, so the callback needs nothing from the
    // saved work when the picture arrives.
    const std::string id = picture.IdText();
    const Handle<FreeImageSaver> self(this);
    // The callback moves its captures into the render step, hence mutable, and so it can serve one
    // answer only. If the saver has been destroyed by then, it returns without calling the
    // handler.
    auto arrived = [self, id, progress, filter, uvRect, handler = std::move(handler),
                    antialiasing](bool success, std::shared_ptr<Texture2D> texture) mutable {
        FreeImageSaver* saver = self.Get();
        if (!saver) return;
        if (!success || !texture) {
            // Without the picture there is nothing true to show: no half export.
            Log::Error("photo: the picture of \"" + id + "\" could not be fetched; nothing is exported");
            if (handler) handler({});
            return;
        }
        saver->GetFilteredImage(std::move(texture), std::move(progress), std::move(filter), uvRect, ExportPixels,
                                std::move(handler), antialiasing);
    };
    DataManager::Instance()->GetWorkPicture(picture, std::move(arrived));
}

void FreeImageSaver::GetFilteredImage(std::shared_ptr<Texture2D> grayTex, std::shared_ptr<Texture2D> resTex,
                                      std::shared_ptr<Texture2D> filter, Rect uvRect, int size, ImageHandler handler,
                                      bool antialiasing)
{
    MeshRenderer* image = m_image.Get();
    MeshRenderer* overlay = m_filterImage.Get();
    GameObject* rig = m_canvas.Get();
    // All parts are checked before any material is touched, so an early return leaves no textures
    // bound.
    if (!image || !overlay || !rig || !m_freeImageCamera.IsAlive()) {
        Log::Error("photo: the export has no camera or pictures to draw with; nothing is rendered");
        if (handler) handler({});
        return;
    }
    m_imageMaterial->SetTexture(ProgressTexture, resTex);
    image->SetEnabled(true);
    // The progress texture supplies the number of repeats, so a filter without it cannot be tiled.
    // A progress texture of 50 x 40 repeats the tile 50 times across and 40 times down.
    if (filter && resTex) {
        FilterManager::SetTiling(*m_filterMaterial,
                                 {static_cast<float>(resTex->width()), static_cast<float>(resTex->height())});
        m_filterMaterial->SetMainTexture(filter);
        overlay->SetEnabled(true);
    } else {
        // The overlay keeps its enabled state between exports, so it has to be switched off here
        // or the last filter would be drawn again.
        overlay->SetEnabled(false);
    }
    // Both quads get the same rectangle and, below, the same scale. If they differed, the filter
    // tiles would no longer line up with the cells of the picture.
    SetQuadUv(image, uvRect);
    SetQuadUv(overlay, uvRect);
    m_imageMaterial->SetMainTexture(grayTex);
    // The grey picture decides the proportions; the progress texture stands in when there is none,
    // and with neither the quads fill the square.
    const Texture2D* shape = grayTex ? grayTex.get() : resTex.get();
    const Vector3 fit = shape ? FitInSquare(shape->width(), shape->height()) : Vector3::One();
    image->GetTransform().SetLocalScale(fit);
    overlay->GetTransform().SetLocalScale(fit);

    rig->SetActive(true);
    // Passing size for width, height and maxSize makes the target square; the proportions of the
    // picture are kept by the quad scale instead.
    std::vector<std::uint8_t> jpeg = MakePngFromOurVirtualThingy(size, size, size, 0, m_freeImageCamera.Get(), antialiasing);
    rig->SetActive(false);
    // The pixels have been read back by now, so the textures can go. Doing it before the handler
    // runs means a handler that starts another export does not have its textures cleared
    // afterwards.
    ReleaseTextures();
    if (handler) handler(std::move(jpeg));
}

void FreeImageSaver::ReleaseTextures()
{
    m_imageMaterial->SetMainTexture(nullptr);
    m_imageMaterial->SetTexture(ProgressTexture, nullptr);
    m_filterMaterial->SetMainTexture(nullptr);
}

namespace {
struct TargetSize {
    int width = 1, height = 1;
};

TargetSize TargetFor(int width, int height, int maxSize)
{
    // The longer side is exactly maxSize, held between 1 and the texture limit, and the width and
    // height passed in only set the proportions.
    const int side = std::clamp(maxSize, 1, Texture2D::MaxSidePixels);
    if (width <= 0 || height <= 0 || width == height) return {side, side};
    const int longer = std::max(width, height), shorter = std::min(width, height);
    // 1600 x 900 with maxSize 800 gives 800 * 900 / 1600 = 450 for the shorter side. The product
    // is formed in long long so it cannot overflow an int, and a very thin shape still gets one
    // pixel.
    const int other = std::max(1, static_cast<int>(static_cast<long long>(side) * shorter / longer));
    return width > height ? TargetSize{side, other} : TargetSize{other, side};
}

// Renders cam into a fresh target and reads it back into a new RGB texture;
// none when the camera is missing or nothing could be read.
std::shared_ptr<Texture2D> RenderAndRead(int width, int height, int maxSize, Camera* cam, int samples, bool mipmaps)
{
    if (!cam) {
        Log::Error("photo: no camera to render the picture with; nothing is rendered");
        return nullptr;
    }
    const TargetSize size = TargetFor(width, height, maxSize);
    auto target = std::make_shared<RenderTexture>(size.width, size.height, 24);
    target->name = "free image";
    target->SetAntiAliasing(samples);
    cam->SetTargetTexture(target);
    cam->Render();
    // ReadPixels is given no source, so the target must be the active one while it runs.
    RenderTexture::SetActive(target);
    auto texture = std::make_shared<Texture2D>(size.width, size.height, TextureFormat::RGB24, mipmaps);
    const bool read = RenderTexture::ReadPixels(*texture, Rect{0.0f, 0.0f, static_cast<float>(size.width),
                                                              static_cast<float>(size.height)}, 0, 0);
    // The target is detached from the active slot and from the camera before its release, and
    // before the result is checked, so a failed read cleans up in the same way. The camera is left
    // with no target, whatever it had before.
    RenderTexture::SetActive(nullptr);
    cam->SetTargetTexture(nullptr);
    target->Release();
    if (!read) return nullptr;
    texture->Apply();
    return texture;
}
}  // namespace

std::vector<std::uint8_t> FreeImageSaver::MakePngFromOurVirtualThingy(int width, int height, int maxSize,
                                                                      int /*pixelPerUnit*/, Camera* cam,
                                                                      bool antialising)
{
    // Recorded before the render, so LastTargetSamples tells what was asked for even when nothing
    // could be drawn.
    s_lastTargetSamples = antialising ? MultiSamples : 1;
    const std::shared_ptr<Texture2D> texture = RenderAndRead(width, height, maxSize, cam, s_lastTargetSamples, true);
    if (!texture) return {};
    return texture->EncodeToJPG(JpegQuality);
}

std::shared_ptr<Texture2D> FreeImageSaver::MakeTexFromOurVirtualThingy(int width, int height, int maxSize,
                                                                       int /*pixelPerUnit*/, Camera* cam)
{
    s_lastTargetSamples = 1;
    return RenderAndRead(width, height, maxSize, cam, 1, false);
}

void FreeImageSaver::Get3DImage(std::span<const std::uint8_t> bytes, int size, ImageHandler handler, bool antialiasing)
{
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32);
    texture->name = "rendered picture";
    if (!texture->LoadImage(bytes)) {
        if (handler) handler({});
        return;
    }
    // The same texture serves as picture and as progress, and the null filter keeps the overlay
    // off. This path waits for no fetch, so the handler has run by the time the call returns.
    GetFilteredImage(texture, texture, nullptr, WholePicture, size, std::move(handler), antialiasing);
}
