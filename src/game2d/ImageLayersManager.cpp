/*
 * Follows a press from down to up and records the picture cells it touches as texture coordinates.
 * Pointer events and the poll in Update both move m_currentTapState, and that state decides
 * whether a drag or a release ends in a click. A press with fewer than two touches starts a fresh
 * list and id. The brush type lives in the shared WorkbookModel, so a press can begin in brush
 * mode when the type is already Plural.
 */
#include "src/game2d/ImageLayersManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guid.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "src/game2d/Loupe.h"
#include "src/game2d/WorkbookModel.h"

#include <algorithm>
#include <cmath>

void ImageLayersManager::Start()
{
    s_instance = this;
    if (!m_mainCamera.IsAlive()) m_mainCamera = Camera::Main();
    m_clickedPixels.clear();
}

void ImageLayersManager::OnPointerDown(PointerEventData& eventData)
{
    // A second finger landing leaves the clicks and the id of the press before it in place.
    if (Input::TouchCount() >= 2) {
        m_currentTapState = TapState::Multitouch;
        return;
    }
    m_clickedPixels.clear();
    m_clickId = Guid::NewGuidText();
    m_currentTapState = TapState::Down;
    m_downTime = Time::SinceStart();
    m_tapPosition = eventData.position;
    WorkbookModel* models = WorkbookModel::Instance();
    // With the type already Plural the press collects cells from its first drag, without waiting
    // out the hold time.
    if (models && models->GetColorizationModeModel().GetCurrentSpaceType() == ColorizationModeModel::BrushType::Plural) {
        m_currentTapState = TapState::BrushMode;
        m_brushDrag = false;
    }
}

void ImageLayersManager::Update()
{
    const bool twoFingers = Input::TouchCount() >= 2;
    switch (m_currentTapState) {
    case TapState::Down:
        if (twoFingers) m_currentTapState = TapState::Multitouch;
        else CheckLongTap();
        break;
    case TapState::BrushMode:
        // Once the stroke has moved, a second finger no longer turns it into a pinch.
        if (m_brushDrag) break;
        if (twoFingers) m_currentTapState = TapState::Multitouch;
        else CheckLongTap();
        break;
    case TapState::Multitouch:
        if (Input::TouchCount() == 0) m_currentTapState = TapState::None;
        break;
    case TapState::None:
    case TapState::Drag:
        if (twoFingers) m_currentTapState = TapState::Multitouch;
        break;
    case TapState::LongTap: break;
    }
}

// Runs each frame while the press has not moved. In brush mode it repeats the same settings every
// frame past the hold time; for a press that began in brush mode this is what brings up the loupe.
void ImageLayersManager::CheckLongTap()
{
    if (Time::SinceStart() - m_downTime <= m_longTapTime) return;
    WorkbookModel* models = WorkbookModel::Instance();
    const bool plural = models && models->GetColorizationModeModel().GetCurrentSpaceType() == ColorizationModeModel::BrushType::Plural;
    if (plural && m_brushDrag) return;
    SetBrushType(true);
    m_currentTapState = TapState::BrushMode;
    if (Loupe* loupe = m_loupe.Get()) loupe->SwitchOnOff(true);
}

void ImageLayersManager::OnDrag(PointerEventData& eventData)
{
    if (m_currentTapState == TapState::BrushMode) {
        m_brushDrag = true;
        const Vector2 start = eventData.position - eventData.delta;
        // One click per pixel along the longer axis, so a fast stroke leaves no gaps. A delta of
        // (6, -3) gives n = 6 and a step of (1, -0.5): five clicks on the way, then the end point.
        // The minimum of 1 keeps a zero delta from dividing by zero.
        const int n = std::max({1, static_cast<int>(std::fabs(eventData.delta.x)), static_cast<int>(std::fabs(eventData.delta.y))});
        const Vector2 step = eventData.delta / static_cast<float>(n);
        for (int i = 1; i < n; ++i) Click(start + step * static_cast<float>(i));
        Click(eventData.position);
    } else if (m_currentTapState == TapState::Down) {
        // From here on the release clicks nothing.
        m_currentTapState = TapState::Drag;
    }
}

void ImageLayersManager::OnPointerUp(PointerEventData& eventData)
{
    switch (m_currentTapState) {
    case TapState::BrushMode:
        Click(eventData.position);
        SetBrushType(false);
        if (Loupe* loupe = m_loupe.Get()) loupe->SwitchOnOff(false);
        break;
    case TapState::LongTap: SetBrushType(false); break;
    case TapState::Down: Click(eventData.position); break;
    default: break;
    }
    m_currentTapState = TapState::None;
}

std::optional<Vector3> ImageLayersManager::GetWorldPos(const Ray& ray) const
{
    const std::optional<RaycastHit> hit = Physics::Raycast(ray);
    if (!hit) return std::nullopt;
    return hit->point;
}

void ImageLayersManager::Click(Vector2 screenPoint)
{
    const Camera* camera = m_mainCamera.Get();
    if (!camera) return;
    const std::optional<RaycastHit> hit = Physics::RaycastFromCamera(*camera, screenPoint);
    if (!hit || !hit->gameObject) return;
    const MeshRenderer* renderer = hit->gameObject->GetComponent<MeshRenderer>();
    const std::shared_ptr<Material> material = renderer ? renderer->sharedMaterial() : nullptr;
    const std::shared_ptr<Texture2D> picture = material ? material->mainTexture().texture : nullptr;
    if (!picture) return;
    const Vector3 local = hit->gameObject->GetTransform().InverseTransformPoint(hit->point);
    // Comes after the returns above, so a tap beside the picture is not reported to the tutorial.
    if (WorkbookModel* models = WorkbookModel::Instance()) models->GetTutorialModel().ImageClick();
    // Local coordinates from -1 to 1 across the picture are mapped to 0 up to its size. With a
    // width of 200, local x 0.5 becomes 1.5 * 0.5 * 200 = 150.
    m_clickedPixels.push_back({(local.x + 1.0f) * 0.5f * static_cast<float>(picture->width()),
                               (local.y + 1.0f) * 0.5f * static_cast<float>(picture->height())});
}

void ImageLayersManager::SetBrushType(bool plural) const
{
    if (WorkbookModel* models = WorkbookModel::Instance())
        models->GetColorizationModeModel().SetCurrentSpaceType(plural ? ColorizationModeModel::BrushType::Plural
                                                                      : ColorizationModeModel::BrushType::Singular);
}

void ImageLayersManager::SetCanvas(Canvas* canvas) { m_canvas = canvas; }

void ImageLayersManager::SetLoupe(Loupe* loupe) { m_loupe = loupe; }

void ImageLayersManager::SetMainCamera(Camera* camera) { m_mainCamera = camera; }
