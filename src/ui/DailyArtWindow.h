#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/ui/BaseWindow.h"

#include <string>

class Text;

// The shell of the daily window ("daily_art"); its content is the daily
// puzzle's. The close button closes it through the window stack.
class DailyArtWindow : public BaseWindow {
public:
    std::string WindowName() const override { return "daily_art"; }
    void CloseWindow();
};

// A title holder on the daily window's template; it does nothing itself.
class DailyArtScript : public Component {
public:
    Handle<Text> title;
};
