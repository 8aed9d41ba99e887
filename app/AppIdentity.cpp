/*
 * Passes the shared folder name and user agent to the engine.
 */
#include "app/AppIdentity.h"

#include "engine/io/Folders.h"
#include "engine/net/Http.h"

void AppIdentity::Apply()
{
    Folders::SetAppFolderName(FolderName);
    Http::SetUserAgent(UserAgent);
}
