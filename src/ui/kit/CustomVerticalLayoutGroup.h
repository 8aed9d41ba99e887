#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

class RectTransform;

// The place of a child in a CustomVerticalLayoutGroup's column. It moves its
// object to the end of its siblings when it wakes.
class CustomVerticalLayoutGroupElement : public Component {
public:
    int m_siblingIndex = 0;
    int SiblingIndex() const { return m_siblingIndex; }

protected:
    void Awake() override;
};

// A column that spreads its free height evenly around its children: each
// child gets an equal margin above and below. The children are the active
// elements of its subtree in element order, or, without elements, its active
// direct children. It lays out again when its height changes.
class CustomVerticalLayoutGroup : public Component {
public:
    std::vector<Handle<RectTransform>> m_childs;
    float m_rectHeight = 0.0f;

    void Process();
    void ForceUpdate() { Process(); }
    void ContextMenuForceUpdate() { Process(); }

protected:
    void Start() override;
    void Update() override;

private:
    float OwnHeight() const;
};
