#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// An axis-aligned box in world space.
struct Bounds {
    Vector3 min;
    Vector3 max;
};

// A box turned into world space: centre, three unit axes and the half size
// along each. A box flat along one axis (a quad) still has a unit axis there.
struct OrientedBox {
    Vector3 center;
    Vector3 axis[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    float halfExtent[3] = {0.5f, 0.5f, 0.5f};

    // The box that a local box (centre, size) becomes under an affine matrix.
    // Empty when the matrix flattens it to a line or a point: nothing can hit it.
    static std::optional<OrientedBox> FromLocal(const Matrix4x4& localToWorld, Vector3 localCenter, Vector3 localSize);
    Bounds WorldBounds() const;
};

// Where a ray enters a box: the distance along the unit direction and the
// outward face normal there.
struct BoxEntry {
    float distance = 0.0f;
    Vector3 normal;
};

// A ray that starts inside the box does not hit it, as a camera inside a wall
// still sees what lies beyond.
std::optional<BoxEntry> IntersectRay(const OrientedBox& box, Vector3 origin, Vector3 unitDirection, float maxDistance);

// A bounding volume hierarchy over item bounds, built once and queried many
// times: a ray visits only the nodes it passes through, nearest first, and
// stops as soon as nothing nearer than the best hit can remain.
class BoxTree {
public:
    // Items are numbered by their place in `bounds`.
    void Build(std::span<const Bounds> bounds);
    // The same items, moved: every node's bounds follow them and the shape of
    // the tree stays. Answers stay exact; only a tree whose items moved apart
    // a lot gets slower. False (nothing changed) when the item count differs.
    bool Refit(std::span<const Bounds> bounds);
    void Clear();
    bool IsEmpty() const { return m_nodes.empty(); }
    std::size_t ItemCount() const { return m_items.size(); }

    struct Hit {
        std::uint32_t item = 0;
        BoxEntry entry;
    };
    // `test` answers where the ray enters one item, or nothing (a filtered or
    // missed item); it is asked only about items whose bounds the ray reaches
    // before the best distance so far.
    using ItemTest = std::function<std::optional<BoxEntry>(std::uint32_t item, float maxDistance)>;
    std::optional<Hit> FirstHit(Vector3 origin, Vector3 unitDirection, float maxDistance, const ItemTest& test) const;

private:
    struct Node {
        Bounds bounds;
        std::uint32_t first = 0;   // a leaf's first place in m_items; an inner node's left child
        std::uint32_t count = 0;   // a leaf's item count; 0 marks an inner node
        std::uint32_t right = 0;   // an inner node's right child
    };
    std::uint32_t BuildNode(std::span<const Bounds> bounds, std::vector<Vector3>& centres, std::uint32_t begin,
                            std::uint32_t end);

    std::vector<Node> m_nodes;
    std::vector<std::uint32_t> m_items;   // item numbers, leaves' ranges index into it
};
