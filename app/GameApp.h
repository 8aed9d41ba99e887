#pragma once
#include "app/CommandLine.h"

// Registers the game's scenes and templates, loads the first scene and runs
// the frame loop until quit or the requested number of frames. Returns the
// process exit status.
int RunGame(const GameOptions& options);
