#pragma once
#include "engine/ui/Graphic.h"

// A rectangle that takes touches and draws nothing: the hit area of tiles,
// rows and scroll views, which would otherwise blend a fully transparent
// quad over the screen every frame.
class TouchArea : public Graphic {
protected:
    void OnPopulateMesh(UiMesh& mesh, Rect rect) const override;
};
