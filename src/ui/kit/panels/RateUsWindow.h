#pragma once
#include "engine/core/Component.h"

#include <functional>

// The occasion of a rate-us check.
enum class RateUsReason { SaveInGallery = 0, ReturnToMenu = 1 };

// A panel asking the user to rate the app. The app never asks: NeedShow is
// false for every occasion.
class RateUsWindow : public Component {
public:
    static bool NeedShow(RateUsReason /*reason*/) { return false; }

    // Shows the window and records that it was shown.
    void Init(std::function<void()> closeHandler);
    // Opens the store page and remembers that the user rated the app.
    void YesButtonClick();
    // Hides the window and runs the close handler once.
    void Close();

private:
    std::function<void()> m_closeHandler;
};
