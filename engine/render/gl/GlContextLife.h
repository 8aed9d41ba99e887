#pragma once
#include "engine/render/GpuResource.h"

#include <memory>

// GL objects belong to the context that made them. Each keeps a weak copy of
// its context's life token: once the context is gone the object is neither
// deleted (there is nothing to delete it in) nor used again, but made anew
// in whatever context draws next.
using GlContextLife = std::shared_ptr<const int>;
using GlContextWatch = std::weak_ptr<const int>;

inline bool BelongsTo(const GlContextWatch& watch, const GlContextLife& life)
{
    return !watch.owner_before(life) && !life.owner_before(watch) && !watch.expired();
}

// A GL object kept in a GPU slot, with the context that made it. Its
// destructor deletes its GL names only while that context lives.
struct GlResource : GpuResource {
    GlContextWatch context;
};

// The slot's object when it is a T made in this context; null when the slot
// is empty, holds another kind, or comes from a context that is gone.
template <typename T>
T* SlotObject(const std::shared_ptr<GpuResource>& slot, const GlContextLife& life)
{
    auto* object = dynamic_cast<T*>(slot.get());
    return object && BelongsTo(object->context, life) ? object : nullptr;
}
