#include "src/core/root/MenuScene.h"

#include "engine/core/Engine.h"

void MenuScene::BackButtonActions() { Engine::RequestQuit(); }
