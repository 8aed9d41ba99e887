#pragma once
#include <memory>

class Texture2D;

// One entry of the filter order as the filter window's strip gets it: the
// tile texture (none for the no-filter entry) and where it stands in the
// manager's own list.
class FilterInfo {
public:
    FilterInfo(std::shared_ptr<Texture2D> texture, int index) : Texture(std::move(texture)), FilterIndex(index) {}

    std::shared_ptr<Texture2D> Texture;
    int FilterIndex = 0;
};
