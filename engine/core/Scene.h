#pragma once
#include <string>
#include <vector>

class GameObject;

// A loaded scene: its name and its root objects. A value; it names the scene
// and does not own it.
class Scene {
public:
    Scene() = default;
    Scene(int id, std::string name) : m_id(id), m_name(std::move(name)) {}
    int Id() const { return m_id; }
    const std::string& Name() const { return m_name; }
    bool IsValid() const { return m_id > 0; }
    std::vector<GameObject*> GetRootGameObjects() const;
    friend bool operator==(const Scene& a, const Scene& b) { return a.m_id == b.m_id; }
private:
    int m_id = 0;
    std::string m_name;
};
