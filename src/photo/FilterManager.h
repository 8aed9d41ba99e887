#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "src/photo/FilterInfo.h"

#include <memory>
#include <string>
#include <vector>

class Material;
class Texture2D;

// The app's tile filters and the order they are offered in. A saved work
// keeps its filter as a position in that order (its FilterId); every screen
// that draws a work turns the position back into the tile with GetFilter.
// The order is the list with its second entry moved to the end, worked out
// anew on every call, so stored FilterIds stay valid as long as the shipped
// list keeps its entries. It lives on the persistent root object.
class FilterManager : public Component {
public:
    // The tiles in list order; an empty entry stands for no filter. The name of
    // each texture is the localisation key of the filter's name.
    std::vector<std::shared_ptr<Texture2D>> m_filters;

    // One entry per tile, in filter order, each with its list position.
    std::vector<FilterInfo> GetFilters() const;
    // The tile at that position of the filter order; none for the no-filter
    // entry and for a position outside the order (logged), which a work read
    // from a damaged or foreign record may carry.
    std::shared_ptr<Texture2D> GetFilter(int filterId) const;
    int FilterCount() const { return static_cast<int>(m_filters.size()); }

    // The filter's name in the player's language; empty for none.
    static std::string DisplayName(const Texture2D* filter);
    // What the tiling material of an overlay needs to lay one tile over each
    // cell of a picture cells.x wide and cells.y high.
    static void SetTiling(Material& material, Vector2 cells);

private:
    // Positions in m_filters, in filter order.
    std::vector<int> Order() const;
};
