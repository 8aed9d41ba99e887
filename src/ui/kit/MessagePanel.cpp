/*
 * Keeps the panel that woke last as the shared instance and passes messages to its Popup, if that
 * is still alive.
 */
#include "src/ui/kit/MessagePanel.h"

#include "engine/core/GameObject.h"
#include "src/ui/kit/Popup.h"

void MessagePanel::Awake()
{
    GameObject::DontDestroyOnLoad(&GetGameObject());
    instance = this;
}

void MessagePanel::ShowMessage(const std::string& text, int seconds)
{
    MessagePanel* panel = instance.Get();
    if (!panel) return;
    if (Popup* popup = panel->messagePanel.Get()) popup->Show(text, seconds);
}
