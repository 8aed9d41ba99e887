#pragma once
#include "engine/render/Color.h"

#include <span>
#include <vector>

// A small colour map: the colours of an array with exact repeats dropped (the
// first kept, in array order) and then the first transparent black removed,
// each with its position in that list.
class ColorSettings {
public:
    explicit ColorSettings(std::span<const Color> colors);

    // -1 gives white; a position with no colour gives transparent black.
    Color GetColorByIndex(int position) const;
    // White gives -1; a colour not in the map gives 0.
    int GetNumberByColor(Color color) const;
    const std::vector<Color>& GetColorPalleteList() const { return colors; }

private:
    // The position of a colour is its place in this list; a list of at most
    // 256 colours is searched faster than a map is built.
    std::vector<Color> colors;
};
