#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxTree.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {
// A collider with the pose it had when its box was last worked out.
struct Entry {
    BoxCollider* collider = nullptr;
    bool known = false;   // false until the pose below has been read once
    const Transform* parent = nullptr;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale;
    Matrix4x4 parentWorld;
    std::optional<OrientedBox> box;   // empty for a box flattened to a line or a point
};

struct Colliders {
    std::vector<Entry> entries;
    std::unordered_map<const BoxCollider*, std::size_t> places;
    BoxTree tree;
    std::vector<std::uint32_t> treeEntries;   // tree item -> entry
    bool treeStale = true;                    // the set changed: rebuild even if nothing moved
    bool posesStale = true;                   // read the poses at the next ray, whatever the frame
    std::int64_t posesFrame = -1;
};

// Never destroyed: colliders still alive at exit unlist themselves from it.
Colliders& State()
{
    static auto* colliders = new Colliders();
    return *colliders;
}

// Parent matrices are shared by many colliders (a model's cubes): work each
// out once per pass.
class ParentMatrices {
public:
    const Matrix4x4& Of(const Transform* parent)
    {
        if (parent == m_lastParent && m_last) return *m_last;
        auto [place, inserted] = m_known.try_emplace(parent);
        if (inserted) place->second = parent ? parent->LocalToWorldMatrix() : Matrix4x4::Identity();
        m_lastParent = parent;
        m_last = &place->second;
        return place->second;
    }

private:
    std::unordered_map<const Transform*, Matrix4x4> m_known;
    const Transform* m_lastParent = nullptr;
    const Matrix4x4* m_last = nullptr;
};

// True when the entry's box had to be worked out again.
bool Refresh(Entry& entry, ParentMatrices& parents)
{
    const Transform& transform = entry.collider->GetTransform();
    const Transform* parent = transform.GetParent();
    const Matrix4x4& parentWorld = parents.Of(parent);
    const Vector3 position = transform.GetLocalPosition();
    const Quaternion rotation = transform.GetLocalRotation();
    const Vector3 scale = transform.GetLocalScale();
    if (entry.known && entry.parent == parent && entry.localPosition == position && entry.localRotation == rotation &&
        entry.localScale == scale && entry.parentWorld == parentWorld)
        return false;
    entry.known = true;
    entry.parent = parent;
    entry.localPosition = position;
    entry.localRotation = rotation;
    entry.localScale = scale;
    entry.parentWorld = parentWorld;
    const Matrix4x4 world = parentWorld * Matrix4x4::TRS(position, rotation, scale);
    entry.box = OrientedBox::FromLocal(world, entry.collider->GetCenter(), entry.collider->GetSize());
    return true;
}

void Sync(bool force)
{
    Colliders& state = State();
    const std::int64_t frame = Time::FrameCount();
    if (!force && !state.posesStale && state.posesFrame == frame) return;
    state.posesStale = false;
    state.posesFrame = frame;

    ParentMatrices parents;
    bool moved = false;
    for (Entry& entry : state.entries) moved = Refresh(entry, parents) || moved;
    if (!moved && !state.treeStale) return;

    std::vector<Bounds> bounds;
    bounds.reserve(state.entries.size());
    if (!state.treeStale) {
        // The same colliders, some moved (a model turned): refit the tree
        // instead of building it again, unless a box went flat or came back.
        bool sameItems = true;
        for (const std::uint32_t entry : state.treeEntries) {
            if (!state.entries[entry].box) {
                sameItems = false;
                break;
            }
            bounds.push_back(state.entries[entry].box->WorldBounds());
        }
        const std::size_t boxes = static_cast<std::size_t>(std::count_if(
            state.entries.begin(), state.entries.end(), [](const Entry& e) { return e.box.has_value(); }));
        if (sameItems && boxes == state.treeEntries.size() && state.tree.Refit(bounds)) return;
        bounds.clear();
    }
    state.treeEntries.clear();
    for (std::size_t i = 0; i < state.entries.size(); ++i) {
        if (!state.entries[i].box) continue;
        bounds.push_back(state.entries[i].box->WorldBounds());
        state.treeEntries.push_back(static_cast<std::uint32_t>(i));
    }
    state.tree.Build(bounds);
    state.treeStale = false;
}

bool LayerInMask(int layer, int layerMask)
{
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) & (1u << layer)) != 0;
}
}  // namespace

const std::string& RaycastHit::GetTag() const
{
    static const std::string none;
    return gameObject ? gameObject->GetTag() : none;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask)
{
    const Vector3 direction = ray.direction.Normalized();
    if (direction == Vector3{} || !(maxDistance > 0.0f)) return std::nullopt;
    Sync(false);
    Colliders& state = State();
    const auto hit = state.tree.FirstHit(ray.origin, direction, maxDistance,
                                         [&](std::uint32_t item, float nearest) -> std::optional<BoxEntry> {
        const Entry& entry = state.entries[state.treeEntries[item]];
        const GameObject& object = entry.collider->GetGameObject();
        // Layers and destroy requests are read live: neither moves a box.
        if (!entry.collider->IsActiveAndEnabled() || object.IsDestroyRequested() ||
            !LayerInMask(object.GetLayer(), layerMask))
            return std::nullopt;
        return IntersectRay(*entry.box, ray.origin, direction, nearest);
    });
    if (!hit) return std::nullopt;
    BoxCollider* collider = state.entries[state.treeEntries[hit->item]].collider;
    return RaycastHit{collider, &collider->GetGameObject(), ray.origin + direction * hit->entry.distance,
                      hit->entry.normal, hit->entry.distance};
}

std::optional<RaycastHit> Physics::RaycastFromCamera(const Camera& camera, Vector2 screenPoint)
{
    return Raycast(camera.ScreenPointToRay(screenPoint));
}

void Physics::SyncTransforms() { Sync(true); }

std::size_t Physics::ColliderCount() { return State().entries.size(); }

void Physics::Register(BoxCollider& collider)
{
    Colliders& state = State();
    if (state.places.count(&collider)) return;
    state.places[&collider] = state.entries.size();
    Entry entry;
    entry.collider = &collider;
    state.entries.push_back(entry);
    state.treeStale = true;
    state.posesStale = true;
}

void Physics::Unregister(BoxCollider& collider)
{
    Colliders& state = State();
    const auto found = state.places.find(&collider);
    if (found == state.places.end()) return;
    const std::size_t place = found->second;
    state.places.erase(found);
    if (place + 1 != state.entries.size()) {
        state.entries[place] = state.entries.back();
        state.places[state.entries[place].collider] = place;
    }
    state.entries.pop_back();
    // The tree still names entries by their old places: it must not be read before the rebuild.
    state.treeStale = true;
    state.posesStale = true;
}

void Physics::MarkChanged(BoxCollider& collider)
{
    Colliders& state = State();
    const auto found = state.places.find(&collider);
    if (found == state.places.end()) return;
    state.entries[found->second].known = false;
    state.posesStale = true;
}
