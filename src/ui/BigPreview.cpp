/*
 * Shows a picture enlarged, with a work's progress and filter if there is one, and flies it out of
 * a tile. Init dresses the two images, activates the object and starts FlightCoroutine, which
 * copies the tile's rectangle and then moves and grows the content at constant speed. SetParts has
 * to come before the first Init, since the materials are handed to the images only once.
 */
#include "src/ui/BigPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "src/data/ISavedWorkData.h"
#include "src/ui/WorkDrawing.h"

#include <algorithm>

namespace {
constexpr float MaxStepSeconds = 0.05f;
constexpr Vector2 TopCentre{0.5f, 1.0f};
const Rect WholeTexture{0.0f, 0.0f, 1.0f, 1.0f};
}  // namespace

void BigPreview::SetParts(const Parts& parts)
{
    m_content = parts.content;
    m_image = parts.image;
    m_filterImage = parts.filterImage;
}

bool BigPreview::IsShown() const { return GetGameObject().IsActiveSelf(); }

void BigPreview::Close() { GetGameObject().SetActive(false); }

void BigPreview::Init(RectTransform* tileRect, std::shared_ptr<Texture2D> texture, std::shared_ptr<ISavedWorkData> work)
{
    RawImage* image = m_image.Get();
    RawImage* filter = m_filterImage.Get();
    if (!m_materialInited) {
        m_imageMaterial = WorkDrawing::NewGreyMaterial();
        m_filterMaterial = WorkDrawing::NewTilingMaterial();
        if (image) image->SetMaterial(m_imageMaterial);
        if (filter) filter->SetMaterial(m_filterMaterial);
        m_materialInited = true;
    }
    m_sampleTransform = tileRect;
    // A null texture gives a scale of one and switches the image off, but a work switches it on
    // again below, since its progress has a texture of its own.
    if (image) {
        // The picture keeps its proportions inside the square, as on the tile.
        const Vector3 fit = texture ? WorkDrawing::FitScale(texture->width(), texture->height()) : Vector3::One();
        image->SetTexture(texture);
        image->GetTransform().SetLocalScale(fit);
        if (filter) filter->GetTransform().SetLocalScale(fit);
        image->SetEnabled(texture != nullptr);
    }
    if (work) {
        std::shared_ptr<Texture2D> progress = WorkDrawing::ProgressTexture(*work);
        m_imageMaterial->SetTexture(WorkDrawing::ProgressTextureName, progress);
        if (image) image->SetEnabled(true);
        WorkDrawing::ApplyFilter(*work, filter, *progress, texture.get());
    } else {
        if (filter) filter->SetEnabled(false);
        if (image) image->SetUvRect(WholeTexture);
        // The material outlives each call, so the progress of an earlier work would stay on it if
        // it were not cleared.
        m_imageMaterial->SetTexture(WorkDrawing::ProgressTextureName, nullptr);
        if (filter) filter->SetUvRect(WholeTexture);
    }
    GetGameObject().SetActive(true);
    // An earlier flight still running would write to the same rectangle as the new one.
    StopAllRoutines();
    StartRoutine(FlightCoroutine());
}

Routine BigPreview::FlightCoroutine()
{
    RectTransform* content = m_content.Get();
    RectTransform* tile = m_sampleTransform.Get();
    if (!content || !tile) co_return;
    // The tile is read only before the first wait, so moving or reusing it later does not disturb
    // the flight.
    const Rect tileRect = tile->GetRect();
    const Vector2 tileSize{tileRect.width, tileRect.height};
    content->SetSizeDelta(tileSize);
    // The pivot is matched before the position is copied, because the position is that of the
    // pivot point.
    content->SetPivot(tile->GetPivot());
    content->SetPosition(tile->GetPosition());
    // Pivot at the top centre, the rectangle left where it is.
    const Vector2 pivotChange = TopCentre - content->GetPivot();
    content->SetPivot(TopCentre);
    // For a 200 by 200 tile with a central pivot the change is (0, 0.5), so the position rises by
    // 100, just as far as the pivot did.
    Vector2 position = content->GetAnchoredPosition() + Vector2{pivotChange.x * tileSize.x, pivotChange.y * tileSize.y};
    Vector2 size = tileSize;
    content->SetAnchoredPosition(position);

    const Vector2 targetPosition{};
    const Vector2 targetSize = tileSize * 2.0f;
    float timeLeft = FlightSeconds;
    const Vector2 positionSpeed = (targetPosition - position) / FlightSeconds;
    // A side of 200 grows to 400 at 1000 units a second, so a frame of 0.05 s adds 50.
    const Vector2 sizeSpeed = (targetSize - size) / FlightSeconds;
    co_await WaitFrame();
    for (;;) {
        // Fetched again after each wait, as the content may be gone by then.
        content = m_content.Get();
        if (!content) co_return;
        const float dt = std::min(Time::DeltaTime(), MaxStepSeconds);
        timeLeft -= dt;
        if (timeLeft < 0.0f) {
            content->SetAnchoredPosition(targetPosition);
            content->SetSizeDelta(targetSize);
            co_return;
        }
        position += positionSpeed * dt;
        size += sizeSpeed * dt;
        content->SetAnchoredPosition(position);
        content->SetSizeDelta(size);
        co_await WaitFrame();
    }
}
