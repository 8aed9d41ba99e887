#pragma once
#include <memory>
#include <string>
#include <vector>

class Camera;
class CameraManager;
class GameObject;
class Material;
class MeshRenderer;
class Transform;

// What the builder hands back for the colouring engine's fields.
struct NumberColoringObjects {
    MeshRenderer* gridRenderer = nullptr;
    MeshRenderer* grayRenderer = nullptr;
    Transform* numbersContent = nullptr;
    std::shared_ptr<Material> resMaterial;
    Camera* mainCamera = nullptr;
    CameraManager* cameraManager = nullptr;
    GameObject* numberPrefab = nullptr;
};

// Builds the layer objects the colouring engine draws with, as children of a
// given object: the loupe backing, the cell grid, the grey picture with the
// collider taps hit, the parent of the number tiles, a hidden text template
// and the result layer; and, separately, the highlight grid. Objects that
// exist already (found by name) are reset and reused.
class NumberColoringHelper {
public:
    // Layers the builder puts its objects on (named when first asked for).
    static constexpr const char* ResTextureLayer = "ResTexture";
    static constexpr const char* LoupeLayer = "Loupe";

    static NumberColoringObjects InitObject(GameObject& gameObject);
    static MeshRenderer* CreateHighLightedGrid(GameObject& gameObject);
    // One inactive quad per layer a picture opens with (grid, grey picture,
    // highlight grid, result), each with its layer's shader and textures
    // sampled as the layer's are. Drawn unseen before a picture is opened
    // (Renderer::PrepareToDraw), they have the driver make what the layers'
    // first draws need. The caller destroys them.
    static std::vector<GameObject*> CreateLayerStandIns();

    struct ResetObject {
        GameObject* object = nullptr;
        MeshRenderer* renderer = nullptr;
    };
    // The object of that name (created at the world origin when missing) with
    // a renderer and a new quad mesh spanning -1..1.
    static ResetObject CreateOrResetObject(const std::string& name);
    // "number_prefab" under parent (created when missing), hidden.
    static GameObject* CreateTextPrefab(Transform& parent);
};
