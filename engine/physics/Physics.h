#pragma once
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

class BoxCollider;
class Camera;
class GameObject;

// The first collider a ray meets. The pointers stay good until the object is
// destroyed; keep a Handle to hold on to it across frames.
struct RaycastHit {
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vector3 point;
    Vector3 normal;          // of the face the ray entered by
    float distance = 0.0f;   // from the ray's origin to the point

    const std::string& GetTag() const;   // the hit object's tag
};

// Ray casts against every box collider of the loaded scenes.
//
// The colliders sit in a bounding volume hierarchy, so a ray costs about the
// logarithm of the collider count. The hierarchy follows the colliders
// lazily: added, removed, resized and re-enabled colliders count at once;
// moved transforms are picked up by the first ray of each frame (one cheap
// pass over the poses, then a rebuild only when something moved). A transform
// moved after a ray in the same frame counts from the next frame, or at once
// after SyncTransforms.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider on the ray within maxDistance whose object's layer
    // is in layerMask. A ray that starts inside a box does not hit that box; a
    // zero direction hits nothing.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                             int layerMask = DefaultRaycastLayers);

    // The ray from the camera through a screen point (pixels from the bottom-left
    // of its target, through its viewport), unlimited, on the default layers.
    static std::optional<RaycastHit> RaycastFromCamera(const Camera& camera, Vector2 screenPoint);

    // Reads every collider's pose now instead of at the next frame's first ray.
    static void SyncTransforms();
    static std::size_t ColliderCount();

private:
    friend class BoxCollider;
    static void Register(BoxCollider& collider);
    static void Unregister(BoxCollider& collider);
    static void MarkChanged(BoxCollider& collider);
};
