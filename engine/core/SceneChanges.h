#pragma once
#include <cstdint>

// One count, raised by every change that can alter what the scene draws or in
// which order: a transform moving, an object (de)activated, destroyed or put
// on another layer, a renderer, material or property block edited (a mesh
// edited in place is seen by its Version, as meshes change often). The
// renderer keeps its sorted draw lists while the count stays, so a scene of
// objects that do not move costs no sorting and no matrices per frame.
namespace SceneChanges {
inline std::uint64_t& Counter()
{
    static std::uint64_t count = 0;
    return count;
}
inline std::uint64_t Count() { return Counter(); }
inline void Note() { ++Counter(); }

// A second count, for a value changed in place that moves nothing and is
// drawn as it is read (a property block's colour): it alters the drawing
// order only where the value splits instanced draws.
inline std::uint64_t& ValueCounter()
{
    static std::uint64_t count = 0;
    return count;
}
inline std::uint64_t ValueCount() { return ValueCounter(); }
inline void NoteValue() { ++ValueCounter(); }
}  // namespace SceneChanges
