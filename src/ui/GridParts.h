#pragma once
#include <string>

class BigPreview;
class GameObject;
class RectTransform;
class ScrollRect;

// What the main menu's template hands each of its grid tabs, the library, my
// works and the photos: the scroll view, the row template's name and the
// rows' parent, the enlarged preview they share, and the plane that takes the
// taps while the grid flies.
struct GridParts {
    ScrollRect* scrollRect = nullptr;
    std::string rowTemplate;
    RectTransform* rowsParent = nullptr;
    BigPreview* bigPreview = nullptr;
    GameObject* blockPlane = nullptr;
};
