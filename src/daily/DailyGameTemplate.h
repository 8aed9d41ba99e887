#pragma once

class DailyGame;
class RectTransform;

// The daily overlay of a game screen: the time and errors labels under the
// top bar, three star places over the middle of the screen and the full stars
// that pop in over them once won. It takes no touches and shows nothing until
// a daily picture starts. Both game windows build it as their last child, so
// the stars show over the completion plate.
class DailyGameTemplate {
public:
    // topInsetUnits: how far below the window's top edge the labels sit.
    static DailyGame* Build(RectTransform& window, float topInsetUnits);
};
