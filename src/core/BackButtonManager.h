#pragma once
#include "engine/core/Event.h"
#include "src/core/SceneSingleton.h"

// Holds the scenes' back actions. The device's back key is handled by the
// window stack, so nothing raises these; the scenes still register with it.
class BackButtonManager : public SceneSingleton<BackButtonManager> {
public:
    bool _pause = false;
    Event<> BackButtonAction;
    Event<> PopupBackButtonAction;

    void SetPause(bool pause) { _pause = pause; }
    void OnPopupBackButtonAction() { PopupBackButtonAction.Invoke(); }
};
