/*
 * Translates between positions in the offered order and positions in m_filters. Order is the one
 * place that defines the mapping, and both GetFilters and GetFilter go through it, so a position
 * picked from the strip resolves to the same tile later.
 */
#include "src/photo/FilterManager.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "src/ui/localisation/LocalizationManager.h"

#include <algorithm>

namespace {
constexpr const char* RepeatX = "RepeatX";
constexpr const char* RepeatY = "RepeatY";
// The entry that is offered last.
constexpr std::size_t MovedEntry = 1;
}  // namespace

std::vector<int> FilterManager::Order() const
{
    std::vector<int> order;
    for (std::size_t i = 0; i < m_filters.size(); ++i)
        if (i != MovedEntry) order.push_back(static_cast<int>(i));
    // Four tiles give 0, 2, 3, 1. With a single tile there is no second entry to move, and the
    // order is just 0.
    if (m_filters.size() > MovedEntry) order.push_back(static_cast<int>(MovedEntry));
    return order;
}

std::vector<FilterInfo> FilterManager::GetFilters() const
{
    std::vector<FilterInfo> filters;
    for (const int index : Order()) filters.emplace_back(m_filters[static_cast<std::size_t>(index)], index);
    return filters;
}

std::shared_ptr<Texture2D> FilterManager::GetFilter(int filterId) const
{
    const std::vector<int> order = Order();
    if (filterId < 0 || filterId >= static_cast<int>(order.size())) {
        Log::Warning("photo: filter " + std::to_string(filterId) + " is not one of the " + std::to_string(order.size()) +
                     " filters; the work is drawn without one");
        return nullptr;
    }
    // Two steps: filterId picks a place in the order, and that gives the list index. With four
    // tiles, filterId 1 reads m_filters[2].
    return m_filters[static_cast<std::size_t>(order[static_cast<std::size_t>(filterId)])];
}

std::string FilterManager::DisplayName(const Texture2D* filter)
{
    if (!filter) return {};
    return LocalizationManager::Instance().GetString(filter->name);
}

void FilterManager::SetTiling(Material& material, Vector2 cells)
{
    material.SetMainTextureScale(cells);
    material.SetFloat(RepeatX, cells.x);
    material.SetFloat(RepeatY, cells.y);
}
