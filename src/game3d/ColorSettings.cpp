/*
 * Builds a short list of distinct colours once and answers lookups both ways by position in it.
 */
#include "src/game3d/ColorSettings.h"

#include <algorithm>

namespace {
bool SameExactly(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

ColorSettings::ColorSettings(std::span<const Color> source)
{
    // Positions are final only after the removal below: red, clear, blue, red becomes red, clear,
    // blue and then red, blue, so blue ends at position 1.
    for (const Color color : source)
        if (std::none_of(colors.begin(), colors.end(), [color](Color kept) { return SameExactly(kept, color); }))
            colors.push_back(color);
    const auto transparentBlack = std::find_if(colors.begin(), colors.end(), [](Color c) { return SameExactly(c, Color::clear); });
    if (transparentBlack != colors.end()) colors.erase(transparentBlack);
}

Color ColorSettings::GetColorByIndex(int position) const
{
    if (position == -1) return Color::white;
    if (position < 0 || static_cast<std::size_t>(position) >= colors.size()) return Color::clear;
    return colors[static_cast<std::size_t>(position)];
}

int ColorSettings::GetNumberByColor(Color color) const
{
    // Tested before the search, so white gives -1 even when the list holds it.
    if (SameExactly(color, Color::white)) return -1;
    const auto found = std::find_if(colors.begin(), colors.end(), [color](Color kept) { return SameExactly(kept, color); });
    return found == colors.end() ? 0 : static_cast<int>(found - colors.begin());
}
