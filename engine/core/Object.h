#pragma once
#include <cstdint>
#include <memory>

// Base of everything that lives in a scene (game objects and components).
// Its life token lets handles see that it has gone.
class Object {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return m_instanceId; }

    // Destroys a game object (with its children) or a component at the end of
    // the frame; its routines stop at once. Destroying twice is harmless.
    static void Destroy(Object* object);
    // Destroys at once. Never call it on an object whose callback is running.
    static void DestroyImmediate(Object* object);

    const std::weak_ptr<const void>& LifeToken() const { return m_lifeWatch; }

protected:
    Object();

private:
    friend class World;
    void EndLife() { m_life.reset(); }   // handles read empty from here on

    std::shared_ptr<const void> m_life;
    std::weak_ptr<const void> m_lifeWatch;
    std::uint64_t m_instanceId = 0;
};

// A weak reference to a scene object: reads empty once the object is destroyed.
// Read it each time you need the object; never keep the pointer it hands out.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : m_object(object)   // NOLINT: handles are made from pointers everywhere
    {
        if (object) m_life = static_cast<const Object*>(object)->LifeToken();
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const { return m_object && !m_life.expired() ? m_object : nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    void Reset() { m_object = nullptr; m_life.reset(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* m_object = nullptr;
    std::weak_ptr<const void> m_life;
};
