#pragma once

class GameObject;

// The template of the app's question panel (ActionSheetUI): a canvas of its
// own over every window, a dimmed backdrop that takes the touches, a sheet of
// four choice buttons at the bottom (button 0 lowest) and a centred dialog
// with a title, a message and its buttons, in a flat look with rounded
// corners sized for the 1080 x 1920 canvas.
class ActionSheetTemplate {
public:
    static constexpr const char* Name = "action_sheet";
    static constexpr int SheetButtonCount = 4;

    // Registers the builder with Templates under Name.
    static void Register();
    static void Build(GameObject& root);
};
