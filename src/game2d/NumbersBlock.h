#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"

class GameObject;
class Transform;

// An earlier way of showing the numbers of a block of cells as one text
// object per cell. The engine bakes number tiles instead; nothing creates
// this component any more.
class NumbersBlock : public Component {
public:
    // One text per cell of the width x height block whose bottom-left cell is
    // (startX, startY) of a picture fullWidth cells wide; the text is the
    // position of the cell's colour in colors, counted from 0 (-1 when absent).
    void Init(int width, int height, float deltaX, float deltaY, const std::vector<Color>& values, int fullWidth, int startX,
              int startY, const std::vector<Color>& colors);
    bool IsInited() const { return m_inited; }

    // Visibility of the block: hidden content comes back one frame after the block shows again.
    void OnBecameInvisible();
    void OnBecameVisible();

    void SetNumberPrefab(GameObject* prefab);
    void SetContent(Transform* content);

private:
    Routine ShowContentCoroutine();

    Handle<GameObject> m_numberPrefab;
    Handle<Transform> m_content;
    bool m_inited = false;
};
