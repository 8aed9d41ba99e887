#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

class VoxCubes;

// Finds the cube under a screen point of the main camera and applies the
// tap: the only way the player colours cubes.
class TouchManager : public Component {
public:
    // isVibro: a tap (vibrates, counts a daily error on a wrong cube), not a
    // brush stroke (neither).
    void CheckCube(Vector2 screenPoint, bool isVibro);

    // Scene wiring; without it the objects "Main Camera" and "3DVox" are looked up.
    void SetCamera(Camera* camera) { cam = camera; }
    void SetCubes(VoxCubes* cubes);

protected:
    void Awake() override;

private:
    VoxCubes* Cubes();

    Handle<Camera> cam;
    Handle<VoxCubes> m_cubes;
};
