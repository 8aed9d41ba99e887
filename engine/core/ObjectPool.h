#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

class GameObject;
class Transform;

// Copies of a template (Templates::Instantiate) made ahead and handed out
// again and again: GetPooledObject gives an inactive copy, which the caller
// activates and later deactivates to give it back. When every copy is in use
// the pool makes one more if it may grow; otherwise it has nothing to give.
// The copies belong to the pool and are destroyed with it.
class ObjectPool : public Component {
public:
    // Copies go under `parent`, or to the root of the pool's scene when there is none.
    ObjectPool(std::string templateName, int amount, bool willGrow, Transform* parent = nullptr);

    // nullptr when every copy is in use and the pool may not grow (or the template is unknown).
    GameObject* GetPooledObject();

    const std::string& TemplateName() const { return m_templateName; }
    int Amount() const { return m_amount; }
    bool WillGrow() const { return m_willGrow; }
    void SetWillGrow(bool willGrow) { m_willGrow = willGrow; }
    int Count() const;   // copies alive

protected:
    void Awake() override;       // makes the first copies
    void OnDestroy() override;

private:
    GameObject* MakeCopy();

    std::string m_templateName;
    int m_amount = 0;
    bool m_willGrow = false;
    Handle<Transform> m_parent;
    bool m_hasParent = false;
    std::vector<Handle<GameObject>> m_copies;
};
