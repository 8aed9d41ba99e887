#include "engine/physics/BoxTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr std::uint32_t LeafItems = 4;
constexpr float ParallelEpsilon = 1e-12f;

// Comparisons rather than fmin/fmax: they compile to single instructions, and
// where a NaN can come up (below) keeping the other operand is what is wanted.
float Lesser(float a, float b) { return b < a ? b : a; }
float Greater(float a, float b) { return b > a ? b : a; }
Vector3 Min(Vector3 a, Vector3 b) { return {Lesser(a.x, b.x), Lesser(a.y, b.y), Lesser(a.z, b.z)}; }
Vector3 Max(Vector3 a, Vector3 b) { return {Greater(a.x, b.x), Greater(a.y, b.y), Greater(a.z, b.z)}; }
float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

Vector3 Column(const Matrix4x4& m, int column) { return {m.At(0, column), m.At(1, column), m.At(2, column)}; }

// Distance range [near, far] in which the ray is inside the bounds; empty when it misses.
bool RayEntersBounds(const Bounds& b, Vector3 origin, Vector3 inverseDirection, float maxDistance, float& nearOut)
{
    float tNear = 0.0f, tFar = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float inv = Axis(inverseDirection, axis);
        float t0 = (Axis(b.min, axis) - Axis(origin, axis)) * inv;
        float t1 = (Axis(b.max, axis) - Axis(origin, axis)) * inv;
        if (t0 > t1) std::swap(t0, t1);
        // Parallel to an axis the inverse is infinite: outside the slab both
        // ends are the same infinity and the test fails; on a face one end is
        // 0 * infinity = NaN, which Greater and Lesser pass over, so the face counts.
        tNear = Greater(tNear, t0);
        tFar = Lesser(tFar, t1);
        if (tNear > tFar) return false;
    }
    nearOut = tNear;
    return true;
}
}  // namespace

std::optional<OrientedBox> OrientedBox::FromLocal(const Matrix4x4& localToWorld, Vector3 localCenter, Vector3 localSize)
{
    OrientedBox box;
    box.center = localToWorld.MultiplyPoint3x4(localCenter);
    const float sizes[3] = {localSize.x, localSize.y, localSize.z};
    Vector3 spans[3];
    int flatAxes = 0;
    for (int i = 0; i < 3; ++i) {
        spans[i] = Column(localToWorld, i) * (std::fabs(sizes[i]) * 0.5f);
        box.halfExtent[i] = spans[i].Magnitude();
        if (box.halfExtent[i] <= ParallelEpsilon) ++flatAxes;
    }
    if (flatAxes > 1) return std::nullopt;
    // Axes come from the matrix columns, so a flat axis takes its direction
    // from the other two; a sheared matrix is squared up (Gram-Schmidt), which
    // keeps the box close to what it looks like.
    Vector3 columns[3] = {Column(localToWorld, 0), Column(localToWorld, 1), Column(localToWorld, 2)};
    for (int i = 0; i < 3; ++i) {
        if (box.halfExtent[i] <= ParallelEpsilon) {
            const Vector3 a = columns[(i + 1) % 3], b = columns[(i + 2) % 3];
            columns[i] = Vector3::Cross(a, b);
        }
    }
    if (columns[0].Magnitude() <= ParallelEpsilon || columns[1].Magnitude() <= ParallelEpsilon ||
        columns[2].Magnitude() <= ParallelEpsilon)
        return std::nullopt;
    Vector3 u0 = columns[0].Normalized();
    Vector3 u1 = (columns[1] - u0 * Vector3::Dot(columns[1], u0)).Normalized();
    Vector3 u2 = Vector3::Cross(u0, u1);
    if (Vector3::Dot(u2, columns[2]) < 0.0f) u2 = -u2;   // a mirrored matrix keeps its own handedness
    box.axis[0] = u0;
    box.axis[1] = u1;
    box.axis[2] = u2;
    if (u1.Magnitude() <= ParallelEpsilon) return std::nullopt;
    // Half sizes measured along the squared-up axes keep a sheared box inside its bounds.
    for (int i = 0; i < 3; ++i) {
        float extent = 0.0f;
        for (const Vector3& span : spans) extent += std::fabs(Vector3::Dot(span, box.axis[i]));
        box.halfExtent[i] = extent;
    }
    return box;
}

Bounds OrientedBox::WorldBounds() const
{
    Vector3 half{};
    for (int i = 0; i < 3; ++i) {
        const Vector3 span = axis[i] * halfExtent[i];
        half += Vector3{std::fabs(span.x), std::fabs(span.y), std::fabs(span.z)};
    }
    return {center - half, center + half};
}

std::optional<BoxEntry> IntersectRay(const OrientedBox& box, Vector3 origin, Vector3 unitDirection, float maxDistance)
{
    const Vector3 toCenter = box.center - origin;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float e = Vector3::Dot(box.axis[i], toCenter);
        const float f = Vector3::Dot(box.axis[i], unitDirection);
        const float h = box.halfExtent[i];
        if (std::fabs(f) > ParallelEpsilon) {
            // Along this axis the ray sits at t * f - e from the centre: inside between these two.
            float t0 = (e - h) / f;
            float t1 = (e + h) / f;
            if (t0 > t1) std::swap(t0, t1);
            // Moving up the axis it enters by the face on the minus side.
            const float sign = f > 0.0f ? -1.0f : 1.0f;
            if (t0 > tNear) {
                tNear = t0;
                nearAxis = i;
                nearSign = sign;
            }
            tFar = Lesser(tFar, t1);
            if (tNear > tFar || tFar < 0.0f) return std::nullopt;
        } else if (-e - h > 0.0f || -e + h < 0.0f) {
            return std::nullopt;   // parallel to these faces and outside them
        }
    }
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) return std::nullopt;
    return BoxEntry{tNear, box.axis[nearAxis] * nearSign};
}

void BoxTree::Clear()
{
    m_nodes.clear();
    m_items.clear();
}

void BoxTree::Build(std::span<const Bounds> bounds)
{
    Clear();
    if (bounds.empty()) return;
    m_items.resize(bounds.size());
    std::vector<Vector3> centres(bounds.size());
    for (std::uint32_t i = 0; i < bounds.size(); ++i) {
        m_items[i] = i;
        centres[i] = (bounds[i].min + bounds[i].max) * 0.5f;
    }
    m_nodes.reserve(2 * bounds.size() / LeafItems + 1);
    BuildNode(bounds, centres, 0, static_cast<std::uint32_t>(bounds.size()));
}

std::uint32_t BoxTree::BuildNode(std::span<const Bounds> bounds, std::vector<Vector3>& centres, std::uint32_t begin,
                                 std::uint32_t end)
{
    const auto index = static_cast<std::uint32_t>(m_nodes.size());
    m_nodes.push_back({});
    Bounds box = bounds[m_items[begin]];
    Bounds centreBox{centres[m_items[begin]], centres[m_items[begin]]};
    for (std::uint32_t i = begin + 1; i < end; ++i) {
        const std::uint32_t item = m_items[i];
        box.min = Min(box.min, bounds[item].min);
        box.max = Max(box.max, bounds[item].max);
        centreBox.min = Min(centreBox.min, centres[item]);
        centreBox.max = Max(centreBox.max, centres[item]);
    }
    m_nodes[index].bounds = box;
    const Vector3 spread = centreBox.max - centreBox.min;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    if (end - begin <= LeafItems || Axis(spread, axis) <= 0.0f) {
        // Items piled on one centre cannot be split by it; a big leaf is still right.
        m_nodes[index].first = begin;
        m_nodes[index].count = end - begin;
        return index;
    }
    const std::uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(m_items.begin() + begin, m_items.begin() + middle, m_items.begin() + end,
                     [&](std::uint32_t a, std::uint32_t b) { return Axis(centres[a], axis) < Axis(centres[b], axis); });
    const std::uint32_t left = BuildNode(bounds, centres, begin, middle);
    const std::uint32_t right = BuildNode(bounds, centres, middle, end);
    m_nodes[index].first = left;
    m_nodes[index].count = 0;
    m_nodes[index].right = right;
    return index;
}

bool BoxTree::Refit(std::span<const Bounds> bounds)
{
    if (bounds.size() != m_items.size()) return false;
    // Children always come after their parent, so walking backwards meets them first.
    for (std::size_t i = m_nodes.size(); i-- > 0;) {
        Node& node = m_nodes[i];
        if (node.count > 0) {
            Bounds box = bounds[m_items[node.first]];
            for (std::uint32_t k = node.first + 1; k < node.first + node.count; ++k) {
                box.min = Min(box.min, bounds[m_items[k]].min);
                box.max = Max(box.max, bounds[m_items[k]].max);
            }
            node.bounds = box;
        } else {
            node.bounds = {Min(m_nodes[node.first].bounds.min, m_nodes[node.right].bounds.min),
                           Max(m_nodes[node.first].bounds.max, m_nodes[node.right].bounds.max)};
        }
    }
    return true;
}

std::optional<BoxTree::Hit> BoxTree::FirstHit(Vector3 origin, Vector3 unitDirection, float maxDistance,
                                              const ItemTest& test) const
{
    if (m_nodes.empty()) return std::nullopt;
    // A zero component gives an infinite inverse on purpose: see RayEntersBounds.
    const Vector3 inverseDirection{1.0f / unitDirection.x, 1.0f / unitDirection.y, 1.0f / unitDirection.z};

    std::optional<Hit> best;
    float bestDistance = maxDistance;
    struct Pending { std::uint32_t node; float near; };
    Pending stack[64];
    int depth = 0;
    float rootNear = 0.0f;
    if (!RayEntersBounds(m_nodes[0].bounds, origin, inverseDirection, bestDistance, rootNear)) return std::nullopt;
    stack[depth++] = {0, rootNear};
    while (depth > 0) {
        const Pending next = stack[--depth];
        if (next.near > bestDistance) continue;   // a nearer hit came up since it was pushed
        const Node& node = m_nodes[next.node];
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                const std::uint32_t item = m_items[i];
                if (auto entry = test(item, bestDistance); entry && entry->distance <= bestDistance) {
                    bestDistance = entry->distance;
                    best = Hit{item, *entry};
                }
            }
            continue;
        }
        float nearLeft = 0.0f, nearRight = 0.0f;
        const bool hitLeft = RayEntersBounds(m_nodes[node.first].bounds, origin, inverseDirection, bestDistance, nearLeft);
        const bool hitRight = RayEntersBounds(m_nodes[node.right].bounds, origin, inverseDirection, bestDistance, nearRight);
        // The nearer child goes on top, so it is searched first and can prune the other.
        if (hitLeft && hitRight) {
            const bool leftFirst = nearLeft <= nearRight;
            stack[depth++] = leftFirst ? Pending{node.right, nearRight} : Pending{node.first, nearLeft};
            stack[depth++] = leftFirst ? Pending{node.first, nearLeft} : Pending{node.right, nearRight};
        } else if (hitLeft) {
            stack[depth++] = {node.first, nearLeft};
        } else if (hitRight) {
            stack[depth++] = {node.right, nearRight};
        }
    }
    return best;
}
