/*
 * Back in this scene asks the engine to quit.
 */
#include "src/core/MenuScene.h"

#include "engine/core/Engine.h"

void MenuScene::BackButtonActions() { Engine::RequestQuit(); }
