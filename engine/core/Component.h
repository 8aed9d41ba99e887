#pragma once
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <string>
#include <vector>

class GameObject;
class Transform;

// A behaviour on a game object. The engine calls the lifecycle in this order:
// Awake once when the object first becomes active, OnEnable / OnDisable as it
// becomes active and enabled or stops being so, Start once before the first
// Update, Update and LateUpdate each frame, OnDestroy when it is destroyed.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;
    const std::string& GetName() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;

    // Runs the routine at once up to its first wait, inside this call; then
    // the frame's routine step resumes it. It stops when this object is
    // destroyed or deactivated, not when only this component is disabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // A message delivered by name (the platform's low-memory notice, say).
    virtual void OnMessage(const std::string& /*message*/, const std::string& /*text*/) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableDelivered = false;   // OnEnable ran and OnDisable has not
    bool m_started = false;
    bool m_destroyRequested = false;
    std::size_t m_slot = 0;           // index in the world's update list
    std::vector<std::weak_ptr<RoutineState>> m_routines;
};

// GameObject defines GetComponent and the rest a component needs.
#include "engine/core/GameObject.h"
