#include "src/core/root/MenuScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "src/game2d/NumberColoringHelper.h"
#include "src/game2d/WorkbookArt.h"

namespace {
// The library's first frames fetch and show its pictures; the game window's
// pictures are drawn once those are behind it, and the picture's layers are
// drawn unseen after that, one a frame, so that the driver has made what
// their first draws need before a picture opens.
constexpr int FramesBeforeDrawingAhead = 30;
}  // namespace

void MenuScene::BackButtonActions() { Engine::RequestQuit(); }

void MenuScene::Start()
{
    BaseScene::Start();
    StartRoutine(PrepareTheGameWindow());
}

Routine MenuScene::PrepareTheGameWindow()
{
    for (int i = 0; i < FramesBeforeDrawingAhead; ++i) co_await WaitFrame();
    WorkbookArt::DrawAhead();
    if (!Renderer::Backend().DrawsPixels()) co_return;
    const std::vector<GameObject*> made = NumberColoringHelper::CreateLayerStandIns();
    const std::vector<Handle<GameObject>> standIns(made.begin(), made.end());
    for (const Handle<GameObject>& standIn : standIns) {
        co_await WaitFrame();
        if (GameObject* object = standIn.Get()) Renderer::PrepareToDraw(*object);
    }
    co_await WaitFrame();
    for (const Handle<GameObject>& standIn : standIns)
        if (GameObject* object = standIn.Get()) Object::Destroy(object);
}
