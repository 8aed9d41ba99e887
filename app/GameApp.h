#pragma once
#include "app/CommandLine.h"

// Sets the run up from the options (screen, content server), registers the
// scenes and loads the first one, whose root starts the start-up sequence.
// False when the first scene could not be loaded.
bool StartGame(const GameOptions& options);

// StartGame, then the frame loop until quit or the requested number of
// frames. Returns the process exit status.
int RunGame(const GameOptions& options);
