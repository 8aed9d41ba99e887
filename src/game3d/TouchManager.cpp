/*
 * Turns a screen point into a cube, lets the cube judge the tap and passes the result on to the
 * game state, the vibration and the daily error count. The camera and cubes come from the scene's
 * wiring or, failing that, from a lookup by object name.
 */
#include "src/game3d/TouchManager.h"

#include "engine/core/GameObject.h"
#include "src/daily/DailyGame.h"
#include "src/game3d/GameController.h"
#include "src/game3d/VoxConstants.h"
#include "src/game3d/VoxCubeItem.h"
#include "src/game3d/VoxCubes.h"
#include "src/services/VibroWrapper.h"

void TouchManager::Awake()
{
    if (cam.IsAlive()) return;
    if (GameObject* camera = GameObject::Find("Main Camera")) cam = camera->GetComponent<Camera>();
}

void TouchManager::SetCubes(VoxCubes* cubes) { m_cubes = cubes; }

VoxCubes* TouchManager::Cubes()
{
    // The lookup by name runs only while the handle is empty or its object is gone; what it finds
    // is kept for later calls.
    if (VoxCubes* cubes = m_cubes.Get()) return cubes;
    if (GameObject* vox = GameObject::Find("3DVox")) m_cubes = vox->GetComponent<VoxCubes>();
    return m_cubes.Get();
}

void TouchManager::CheckCube(Vector2 screenPoint, bool isVibro)
{
    const Camera* camera = cam.Get();
    VoxCubes* cubes = Cubes();
    if (!camera || !cubes) return;
    VoxCubeItem* cube = cubes->CubeAt(*camera, screenPoint);
    if (!cube || !cube->GetGameObject().CompareTag(VoxConstants::Tag)) return;
    const int result = cube->TochCubeItem();
    // The cube answers -1 when nothing is to be done, 1 when it has just been coloured and 0 when
    // the colour was wrong. Only 1 changes the progress.
    if (result == -1) return;
    if (result == 1) {
        GameController* controller = GameController::Instance();
        // The flag first: a completion saves the work, which must hold this cube.
        controller->SetCubeItemProgress(*cube);
        controller->OnCubeColored(cube->ColorIndex, true);
    }
    if (!isVibro) return;
    if (result == 0) {
        VibroWrapper::PlayVibroWrong();
        DailyGame::IncresetError();
    } else {
        VibroWrapper::PlayVibroRight();
    }
}
