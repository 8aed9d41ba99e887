/*
 * Passes on the answer of the engine's Reachability without keeping any state.
 */
#include "src/data/InternetConnection.h"

#include "engine/net/Reachability.h"

bool InternetConnection::IsAvailable() { return Reachability::IsReachable(); }
