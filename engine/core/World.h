#pragma once
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Component;
class GameObject;

// Everything alive in the scenes, and the lifecycle rules. Internal to the
// engine: the game talks to GameObject, Component and SceneManager.
class World {
public:
    static World& Get();

    static constexpr int PersistentSceneId = 0;   // objects kept across scene loads

    GameObject* CreateObject(std::string name);
    void RegisterComponent(Component& component);
    void Unregister(Component& component);   // its owner is about to delete it
    void RequestDestroy(Object* object);
    void DestroyNow(Object* object);
    void SetActive(GameObject& object, bool active);
    void RefreshEnabled(Component& component);
    void OnParentChanged(GameObject& object);
    void MarkPersistent(GameObject& object);
    int RootSiblingIndex(const GameObject& object) const;

    // While a build is open (a scene or a template being made) new components
    // wait; when the outermost build closes they get Awake and OnEnable in
    // creation order, so every builder's object exists before any wakes.
    void BeginBuild();
    void EndBuild();

    void ForEachComponent(const std::function<void(Component&)>& visit) const;
    void ForEachRootObject(const std::function<void(GameObject&)>& visit) const;

    int ActiveSceneId() const { return m_activeSceneId; }
    int SceneIdForNewObjects() const { return m_buildSceneId >= 0 ? m_buildSceneId : m_activeSceneId; }
    void SetBuildScene(int sceneId) { m_buildSceneId = sceneId; }
    void SetActiveScene(int sceneId) { m_activeSceneId = sceneId; }
    void DestroySceneObjects(int sceneId);

    // Frame phases.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void FlushDestroyed();
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    void BroadcastMessage(const std::string& message, const std::string& text);

    void Reset();   // destroys every object, persistent ones too
    std::size_t ObjectCount() const;

private:
    void Wake(Component& component);
    void Sleep(Component& component);
    void UpdateActiveInHierarchy(GameObject& object, bool parentActive, std::vector<GameObject*>& changed);
    void FinalDestroy(GameObject& object);
    void FinalDestroy(Component& component);
    void MarkDestroyRequested(GameObject& object);
    void Compact();

    std::vector<std::unique_ptr<GameObject>> m_objects;   // creation order, null once destroyed
    std::vector<Component*> m_components;                 // creation order, null once destroyed
    std::vector<Handle<Component>> m_startQueue;
    std::vector<Handle<Component>> m_awakeQueue;
    std::vector<Handle<Object>> m_destroyQueue;
    int m_buildDepth = 0;
    int m_activeSceneId = 1;
    int m_buildSceneId = -1;
    bool m_needsCompact = false;
};
