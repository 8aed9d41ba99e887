/*
 * Builds a small house of numbered cubes for the tutorial and shows it as a picture on a page. The
 * cubes stand on a rig far from everything else, on a layer of their own, where a camera draws
 * them into a render texture that a RawImage displays. Tutorial3DModelView, on that same image,
 * switches the rig on while the picture overlaps the window, and destroys it along with itself.
 * Build leaves the rig off until the view's first check.
 */
#include "src/game3d/Tutorial3DModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "src/game3d/Tutorial3DMoveVox.h"
#include "src/game3d/VoxCubeItem.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {
// Far from the pictures, the models and the export rig.
constexpr Vector3 RigPosition{10000.0f, 10000.0f, 0.0f};
constexpr float CameraDistance = 20.0f;
// Half the height of the view, so 6.2 units are visible. Seen at the tilt used below, the 3 x 4 x
// 3 house reaches about 2.7 units above and below its centre, which leaves a small margin.
constexpr float CameraHalfHeight = 3.1f;
// A hair under one unit, so the cubes read as cubes.
constexpr float CubeEdge = 0.94f;

// One cube of the house: its place in the grid, with y up and z = 0 at the front, and its colour
// number.
struct Cell {
    int x, y, z, number;
};

// Walls of 3 (the lightest grey) with a door of two 5s and windows of 4, a
// roof of 6 under a ridge of 1 and a chimney of 2.
std::vector<Cell> House()
{
    // Two solid wall layers of 9, a roof layer of 9, a ridge of 3 and one chimney cube make 31
    // cells, with no place used twice.
    std::vector<Cell> cells;
    for (int y = 0; y < 2; ++y)
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x) {
                int number = 3;
                if (z == 0 && x == 1) number = 5;
                // Leaves out x = 1 so that the upper half of the door stays 5: in the front row at
                // y = 1 the numbers read 4, 5, 4.
                if (z == 0 && y == 1 && x != 1) number = 4;
                cells.push_back({x, y, z, number});
            }
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) cells.push_back({x, 2, z, 6});
    for (int x = 0; x < 3; ++x) cells.push_back({x, 3, 1, 1});
    cells.push_back({2, 3, 2, 2});
    return cells;
}

// Makes an object under parent and puts it on the given layer. The layer is set for each object,
// because the rig's camera draws nothing outside it.
GameObject* Child(const std::string& name, Transform& parent, int layer)
{
    GameObject* object = GameObject::Create(name);
    object->GetTransform().SetParent(&parent, false);
    object->SetLayer(layer);
    return object;
}
}  // namespace

void Tutorial3DModel::Build(RectTransform& demo, Transform& window)
{
    // Kept at zero or above, since the number is used as a shift count for the camera's mask.
    const int layer = std::max(0, LayerMask::AddLayer(Layer));
    GameObject* rig = GameObject::Create("Tutorial3DModel");
    rig->GetTransform().SetPosition(RigPosition);
    rig->SetLayer(layer);

    GameObject* root = Child("Model", rig->GetTransform(), layer);
    // One mesh serves all the cubes; they differ only in position and number.
    const std::shared_ptr<Mesh> mesh = Mesh::CreateCube(CubeEdge);
    for (const Cell& cell : House()) {
        GameObject* cube = Child("Cube" + std::to_string(cell.x) + std::to_string(cell.y) + std::to_string(cell.z),
                                 root->GetTransform(), layer);
        // Centred on the root: 3 wide and deep, 4 high.
        cube->GetTransform().SetLocalPosition({static_cast<float>(cell.x) - 1.0f, static_cast<float>(cell.y) - 1.5f,
                                               static_cast<float>(cell.z) - 1.0f});
        cube->AddComponent<VoxCubeItem>()->ColorIndex = cell.number;
        Child("Faces", cube->GetTransform(), layer)->AddComponent<MeshRenderer>()->SetMesh(mesh);
    }
    root->AddComponent<Tutorial3DMoveVox>()->SetTutorialWindow(&window);

    // From the front, a little above and to the left, where the cubes' light comes from.
    auto target = std::make_shared<RenderTexture>(TexturePixels, TexturePixels);
    target->name = "tutorial model";
    target->SetAntiAliasing(4);
    GameObject* eye = Child("Camera", rig->GetTransform(), layer);
    const Quaternion look = Quaternion::Euler(25.0f, 35.0f, 0.0f);
    eye->GetTransform().SetLocalRotation(look);
    // Steps back 20 units against the viewing direction, so the camera looks straight at the rig's
    // origin, where the house is centred.
    eye->GetTransform().SetLocalPosition(look * Vector3::Forward() * -CameraDistance);
    Camera* camera = eye->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(CameraHalfHeight);
    camera->SetNearClipPlane(0.1f);
    // Twice the distance puts the house midway between the camera and the far plane: 20 of 40
    // units.
    camera->SetFarClipPlane(2.0f * CameraDistance);
    camera->SetCullingMask(1 << layer);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Theme::Background);
    camera->SetTargetTexture(target);

    RectTransform* picture = UiBuild::Stretched("Model", demo);
    picture->GetGameObject().AddComponent<RawImage>()->SetTexture(target);
    auto* view = picture->GetGameObject().AddComponent<Tutorial3DModelView>();
    view->SetModel(rig);
    view->SetWindow(window.GetGameObject().GetComponent<RectTransform>());
    // Off until the view finds its page on screen, in the same frame before the camera would draw.
    rig->SetActive(false);
}

void Tutorial3DModelView::LateUpdate()
{
    // The rig is not a child of the picture, so it can be gone before the view is.
    GameObject* rig = m_rig.Get();
    if (!rig) return;
    // Runs after the frame's ordinary updates, so it sees where the page has moved to in this
    // frame. SetActive is called only when the answer changes.
    const bool shown = OnScreen();
    if (rig->IsActiveSelf() != shown) rig->SetActive(shown);
}

bool Tutorial3DModelView::OnScreen() const
{
    const RectTransform* picture = GetGameObject().GetComponent<RectTransform>();
    const RectTransform* window = m_window.Get();
    // Without both rectangles there is nothing to compare, and the model is shown rather than
    // hidden.
    if (!picture || !window) return true;
    const auto bounds = [](const RectTransform& rect) { return CanvasWalker::ScreenBounds(rect.LocalToWorldMatrix(), rect.GetRect()); };
    const Rect shown = bounds(*picture), inside = bounds(*window);
    // Two rectangles overlap when each starts before the other ends, on both axes. The comparison
    // is strict: a page spanning 1080 to 2160 beside a window of 0 to 1080 only touches it and
    // counts as off screen.
    return shown.xMin() < inside.xMax() && inside.xMin() < shown.xMax() && shown.yMin() < inside.yMax() && inside.yMin() < shown.yMax();
}

void Tutorial3DModelView::OnDisable()
{
    // LateUpdate no longer runs once the view is disabled, so the rig has to be switched off here
    // or its camera would go on drawing.
    if (GameObject* rig = m_rig.Get()) rig->SetActive(false);
}

void Tutorial3DModelView::OnDestroy()
{
    // The rig stands outside the window's hierarchy and would outlive the page if it were not
    // destroyed here.
    if (GameObject* rig = m_rig.Get()) Object::Destroy(rig);
}
