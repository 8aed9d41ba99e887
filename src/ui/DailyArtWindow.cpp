#include "src/ui/DailyArtWindow.h"

#include "src/services/AudioManager.h"
#include "engine/ui/Canvas.h"   // WindowManager.h hands a Canvas to a Handle inline
#include "src/ui/WindowManager.h"

void DailyArtWindow::CloseWindow()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
    if (WindowManager* windows = WindowManager::Instance())
        windows->CloseMe(this);
    else
        Close();
}
