#pragma once

class GameObject;

// The template of the filter window ("filter_window"): the title bar, the
// work in a square that takes the drag, pinch and wheel, the filter's name,
// the strip of filter tiles and the OK button; and the strip's tile
// ("filter_element"): a few coloured cells with the filter over them.
class FilterWindowTemplate {
public:
    static constexpr const char* Name = "filter_window";
    static constexpr const char* ElementName = "filter_element";

    static void Register();
    static void Build(GameObject& root);
    static void BuildElement(GameObject& root);
};
