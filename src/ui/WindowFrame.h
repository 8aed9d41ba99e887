#pragma once
#include <functional>
#include <string>

class GameObject;
class RectTransform;

// The frame of a full-screen window that is not a tab: the window's rectangle
// over the whole UI root, the background that takes the touches, a top bar
// with a title and a close button at its left. Answers the body under the bar.
class WindowFrame {
public:
    static constexpr float BarUnits = 170.0f;

    // titleKey is a localisation key; onClose runs on the close button.
    static RectTransform* Build(GameObject& root, const std::string& titleKey, std::function<void()> onClose);
};
