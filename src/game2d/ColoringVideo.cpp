/*
 * Replays a painting history into a texture of its own. Init readies the materials, the camera and
 * a result texture that holds just the picture's opaque white cells, then starts the coroutine.
 * The coroutine walks the history's steps, copies each cell's colour from m_pixels into the result
 * and uploads the texture batch by batch. m_pixels, m_width and m_height are set together in Init
 * and must describe the same picture, because the coroutine checks and indexes cells by them.
 */
#include "src/game2d/ColoringVideo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "src/data/History.h"
#include "src/data/ISavedWorkData.h"
#include "src/game2d/CameraManager.h"

#include <string>

namespace {
constexpr Color32 OpaqueWhite{255, 255, 255, 255};
constexpr Color32 TransparentWhite{255, 255, 255, 0};
}  // namespace

void ColoringVideo::Init(std::shared_ptr<Texture2D> tex, std::shared_ptr<ISavedWorkData> savedWorkData)
{
    // Returns before anything is touched, so a replay already running goes on undisturbed.
    if (!tex) {
        Log::Error("replay: no picture to replay; the replay does not start");
        return;
    }
    // The coroutine switches this object off when it ends, so each new replay has to switch it on
    // again.
    GetGameObject().SetActive(true);
    StopRoutine(m_replay);   // a second request starts over instead of running two replays
    m_savedWorkData = std::move(savedWorkData);

    if (MeshRenderer* gray = m_grayRenderer.Get()) {
        if (std::shared_ptr<Material> material = gray->sharedMaterial()) {
            material->SetMainTexture(tex);
            material->SetFloat("_Alpha", 1.0f);
        }
    }
    // The scale is the picture's size in cells: a 40 x 30 picture repeats the grid texture 40
    // times across and 30 times up over a 0 to 1 UV range.
    if (MeshRenderer* grid = m_gridRenderer.Get())
        if (std::shared_ptr<Material> material = grid->sharedMaterial())
            material->SetMainTextureScale({static_cast<float>(tex->width()), static_cast<float>(tex->height())});
    auto resMaterial = std::make_shared<Material>(Shader::Find("BlendVertexColor"));
    if (MeshRenderer* res = m_resRenderer.Get()) res->SetSharedMaterial(resMaterial);

    Camera* camera = m_videoCamera.Get();
    const CameraManager* cameras = m_cameraManager.Get();
    if (camera && cameras) {
        camera->SetOrthographicSize(cameras->GetDefaultOrtoSize());
        camera->SetRect(cameras->GetDefaultRect());
    }

    m_pixels = tex->GetPixels32();
    m_width = tex->width();
    m_height = tex->height();
    // The replay's layers take the picture's aspect, as the engine's do.
    const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    // The longer side keeps scale 1: 200 x 100 cells give (1, 0.5), 100 x 200 give (0.5, 1).
    GetTransform().SetLocalScale(m_width >= m_height ? Vector3{1.0f, h / w, 1.0f} : Vector3{w / h, 1.0f, 1.0f});

    m_result = std::make_shared<Texture2D>(m_width, m_height, TextureFormat::RGBA32, false);
    m_result->name = "replay_result";
    m_result->SetFilterMode(FilterMode::Point);
    m_result->SetWrapMode(TextureWrapMode::Clamp);
    std::vector<Color32> blank(m_pixels.size(), TransparentWhite);
    for (std::size_t i = 0; i < m_pixels.size(); ++i)
        if (m_pixels[i] == OpaqueWhite) blank[i] = OpaqueWhite;
    m_result->SetPixels32(blank);
    m_result->Apply();
    resMaterial->SetMainTexture(m_result);

    m_replay = StartRoutine(ReplayCoroutine());
}

Routine ColoringVideo::ReplayCoroutine()
{
    // Without a work or a history the step count is 0, so the loop is skipped and the object is
    // hidden at once.
    History* history = m_savedWorkData ? m_savedWorkData->GetHistory2() : nullptr;
    const std::size_t stepCount = history ? history->Steps.size() : 0;
    // Whole-number division: 630 steps give a threshold of 3 painted cells. Fewer than 210 steps
    // give 0, which the counter always reaches, so every step then gets its own frame.
    const std::size_t stepSize = stepCount / Frames;
    std::size_t counter = 0;
    std::size_t skipped = 0;
    for (std::size_t s = 0; s < stepCount; ++s) {
        // Read anew after every wait: the history may have grown meanwhile.
        history = m_savedWorkData ? m_savedWorkData->GetHistory2() : nullptr;
        if (!history || s >= history->Steps.size()) break;
        const std::vector<ShortVector2> cells = history->Steps[s].Vectors;
        for (const ShortVector2& cell : cells) {
            if (cell.X < 0 || cell.Y < 0 || cell.X >= m_width || cell.Y >= m_height) {
                ++skipped;
                continue;
            }
            // Pixels lie row by row: in a picture 10 cells wide, cell (3, 2) is pixel 3 + 10 * 2 =
            // 23.
            const std::size_t index = static_cast<std::size_t>(cell.X) + static_cast<std::size_t>(m_width) * static_cast<std::size_t>(cell.Y);
            Color32 colour = m_pixels[index];
            // A numbered colour shows as the game paints it: opaque.
            if (colour != OpaqueWhite && colour != TransparentWhite) colour.a = 255;
            m_result->SetPixel32(cell.X, cell.Y, colour);
            ++counter;
        }
        // Tested after the whole step, so the cells of one step appear in the same frame.
        if (counter >= stepSize) {
            m_result->Apply();
            counter = 0;
            co_await WaitFrame();
        }
    }
    if (skipped > 0)
        Log::Warning("replay: " + std::to_string(skipped) + " cells of the history lie outside the " + std::to_string(m_width) +
                     " x " + std::to_string(m_height) + " picture; they were skipped");
    // Uploads the cells painted since the last full batch, which would otherwise stay out of the
    // texture.
    m_result->Apply();
    GetGameObject().SetActive(false);
}

std::shared_ptr<Texture2D> ColoringVideo::GetResultTexture() const { return m_result; }

void ColoringVideo::SetRenderers(MeshRenderer* gray, MeshRenderer* grid, MeshRenderer* res)
{
    m_grayRenderer = gray;
    m_gridRenderer = grid;
    m_resRenderer = res;
}

void ColoringVideo::SetVideoCamera(Camera* camera) { m_videoCamera = camera; }

void ColoringVideo::SetCameraManager(CameraManager* cameraManager) { m_cameraManager = cameraManager; }
