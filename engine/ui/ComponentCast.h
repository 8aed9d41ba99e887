#pragma once
#include "engine/core/Component.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace ComponentCastDetail {
inline constexpr std::ptrdiff_t NotA = PTRDIFF_MIN;

// What was worked out once for each most-derived type, found by the type: a
// small open-addressed table kept at most half full (a game has a few dozen
// component types).
template <typename Value>
class TypeTable {
public:
    // make(), called the first time a type is asked for, gives its value.
    template <typename Make>
    const Value& Find(const std::type_info* type, Make&& make)
    {
        std::size_t mask = m_slots.size() - 1;
        std::size_t slot = SlotOf(type, mask);
        while (m_slots[slot].type && m_slots[slot].type != type) slot = (slot + 1) & mask;
        if (m_slots[slot].type) return m_slots[slot].value;
        if ((m_used + 1) * 2 > m_slots.size()) {
            // Grow and place everything again.
            std::vector<Slot> old(m_slots.size() * 2);
            old.swap(m_slots);
            mask = m_slots.size() - 1;
            for (const Slot& entry : old) {
                if (!entry.type) continue;
                std::size_t s = SlotOf(entry.type, mask);
                while (m_slots[s].type) s = (s + 1) & mask;
                m_slots[s] = entry;
            }
            slot = SlotOf(type, mask);
            while (m_slots[slot].type) slot = (slot + 1) & mask;
        }
        m_slots[slot] = {type, make()};
        ++m_used;
        return m_slots[slot].value;
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        Value value{};
    };
    static std::size_t SlotOf(const std::type_info* type, std::size_t mask)
    {
        return (reinterpret_cast<std::uintptr_t>(type) >> 4) & mask;
    }
    std::vector<Slot> m_slots = std::vector<Slot>(64);
    std::size_t m_used = 0;
};

// How far the T part of component lies from its Component part; NotA when it has none.
template <typename T>
std::ptrdiff_t OffsetOf(Component* component)
{
    T* cast = dynamic_cast<T*>(component);
    return cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component) : NotA;
}

template <typename T>
T* At(Component* component, std::ptrdiff_t offset)
{
    return offset == NotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
}
}  // namespace ComponentCastDetail

// dynamic_cast for the UI's hot loops (layout passes, drawing and hit tests
// look at every component of every object, every frame). Within one most-derived
// type the distance from its Component part to its T part never changes, so
// it is worked out once per type with dynamic_cast and then reused.
template <typename T>
T* ComponentCast(Component* component)
{
    static ComponentCastDetail::TypeTable<std::ptrdiff_t> table;
    if (!component) return nullptr;
    const std::ptrdiff_t offset =
        table.Find(&typeid(*component), [component] { return ComponentCastDetail::OffsetOf<T>(component); });
    return ComponentCastDetail::At<T>(component, offset);
}

template <typename T>
const T* ComponentCast(const Component* component)
{
    return ComponentCast<T>(const_cast<Component*>(component));
}
