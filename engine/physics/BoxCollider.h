#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A box that ray casts hit: centre and size in the object's local space, then
// scaled, turned and moved by its transform. It counts while its object is
// active and it is enabled. A quad is a box of size (1, 1, 0).
class BoxCollider : public Component {
public:
    ~BoxCollider() override;

    Vector3 GetCenter() const { return m_center; }
    void SetCenter(Vector3 center);
    Vector3 GetSize() const { return m_size; }
    void SetSize(Vector3 size);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 m_center{};
    Vector3 m_size{1.0f, 1.0f, 1.0f};
    bool m_registered = false;
};
