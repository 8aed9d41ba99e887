#pragma once
#include "engine/core/Component.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace ComponentCastDetail {
inline constexpr std::ptrdiff_t NotA = PTRDIFF_MIN;
struct Entry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = NotA;
};
inline std::size_t SlotOf(const std::type_info* type, std::size_t mask)
{
    return (reinterpret_cast<std::uintptr_t>(type) >> 4) & mask;
}
}  // namespace ComponentCastDetail

// dynamic_cast for the UI's hot loops (layout passes, drawing and hit tests
// look at every component of every object, every frame). Within one most-derived
// type the distance from its Component part to its T part never changes, so
// it is worked out once per type with dynamic_cast and then reused.
template <typename T>
T* ComponentCast(Component* component)
{
    using ComponentCastDetail::Entry;
    using ComponentCastDetail::NotA;
    using ComponentCastDetail::SlotOf;
    // A small open-addressed table: a game has a few dozen component types.
    static std::vector<Entry> table(64);
    static std::size_t used = 0;
    if (!component) return nullptr;
    const std::type_info* type = &typeid(*component);
    std::size_t mask = table.size() - 1;
    std::size_t slot = SlotOf(type, mask);
    while (table[slot].type && table[slot].type != type) slot = (slot + 1) & mask;
    if (!table[slot].type) {
        if ((used + 1) * 2 > table.size()) {
            // Keep the table at most half full: grow and place everything again.
            std::vector<Entry> old(table.size() * 2);
            old.swap(table);
            mask = table.size() - 1;
            for (const Entry& entry : old) {
                if (!entry.type) continue;
                std::size_t s = SlotOf(entry.type, mask);
                while (table[s].type) s = (s + 1) & mask;
                table[s] = entry;
            }
            slot = SlotOf(type, mask);
            while (table[slot].type) slot = (slot + 1) & mask;
        }
        T* cast = dynamic_cast<T*>(component);
        table[slot] = {type, cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component) : NotA};
        ++used;
    }
    if (table[slot].offset == NotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + table[slot].offset);
}

template <typename T>
const T* ComponentCast(const Component* component)
{
    return ComponentCast<T>(const_cast<Component*>(component));
}
