/*
 * Plays the click sound, then closes the window through the window manager, or directly when there
 * is none.
 */
#include "src/ui/DailyArtWindow.h"

#include "src/services/AudioManager.h"
#include "src/ui/WindowManager.h"

void DailyArtWindow::CloseWindow()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
    if (WindowManager* windows = WindowManager::Instance())
        windows->CloseMe(this);
    else
        Close();
}
