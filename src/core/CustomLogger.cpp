/*
 * Creates the one shared logger on first request and keeps it.
 */
#include "src/core/CustomLogger.h"

CustomLogger& CustomLogger::Instance()
{
    if (!instance) instance = std::make_unique<CustomLogger>();
    return *instance;
}
