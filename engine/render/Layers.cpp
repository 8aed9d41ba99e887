/*
 * Keeps one process-wide table of 32 layer names, where an empty string marks a layer without a
 * name, and turns names into indices and bit masks. The table is built with the fixed names on
 * first use, and lookups and changes all go through it. Both ways of naming a layer search the
 * table first, so a name belongs to one layer at most. Nothing here locks, so layers must not be
 * named while another thread reads them.
 */
#include "engine/render/Layers.h"

#include "engine/core/Log.h"

#include <array>
#include <set>

namespace {
constexpr int FirstUserLayer = 8;

// Layers 3, 6 and 7 stay without a name for good: the naming methods start at 8.
std::array<std::string, LayerMask::LayerCount> BuiltInNames()
{
    std::array<std::string, LayerMask::LayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::LayerCount>& Names()
{
    static std::array<std::string, LayerMask::LayerCount> names = BuiltInNames();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    // Without this an empty name would match the first unnamed layer, 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < LayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    if (layer < 0 || layer >= LayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    // A misspelt layer name would silently hide things, so say it once per name.
    static std::set<std::string, std::less<>> reported;
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // "Default" and "UI" together give 1 | 32 = 33. Layer 31 sets the sign bit, so test a
            // mask against zero with !=, not with >.
            mask |= 1 << layer;
        } else if (reported.insert(std::string(name)).second) {
            Log::Warning("render: no layer is named \"" + std::string(name) + "\"; it adds nothing to the mask");
        }
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer < FirstUserLayer || layer >= LayerCount) {
        Log::Error("render: layer " + std::to_string(layer) + " cannot be named \"" + name +
                   "\"; only layers 8 to 31 take names");
        return false;
    }
    if (name.empty()) {
        Log::Error("render: layer " + std::to_string(layer) + " cannot take an empty name; it keeps its name");
        return false;
    }
    // Giving a layer the name it already has passes this check and succeeds.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Error("render: layer name \"" + name + "\" already belongs to layer " + std::to_string(existing) +
                   "; layer " + std::to_string(layer) + " keeps its name");
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

int LayerMask::AddLayer(std::string name)
{
    if (name.empty()) {
        Log::Error("render: a layer needs a name; none was added");
        return -1;
    }
    // Adding the same name twice gives the same index, and a built-in name works too: "UI" returns
    // 5.
    if (const int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    for (int i = FirstUserLayer; i < LayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)].empty()) {
            names[static_cast<std::size_t>(i)] = std::move(name);
            return i;
        }
    }
    Log::Error("render: no free layer for \"" + name + "\"; objects meant for it stay on their layer");
    return -1;
}

void LayerMask::ResetUserLayers()
{
    auto& names = Names();
    for (int i = FirstUserLayer; i < LayerCount; ++i) names[static_cast<std::size_t>(i)].clear();
}
