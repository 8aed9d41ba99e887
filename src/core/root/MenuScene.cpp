#include "src/core/root/MenuScene.h"

#include "engine/core/Engine.h"
#include "src/game2d/WorkbookArt.h"

namespace {
// The library's first frames fetch and show its pictures; the game window's
// pictures are drawn once those are behind it.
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
}
