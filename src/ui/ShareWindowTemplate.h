#pragma once

class GameObject;

// The template of the share window ("share_window"): the title bar, the work
// on a card, the four export buttons (gallery, share sheet, Facebook,
// Instagram), the OK button that goes back to the library, and the message strip.
class ShareWindowTemplate {
public:
    static constexpr const char* Name = "share_window";

    static void Register();
    static void Build(GameObject& root);
};
