#pragma once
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
