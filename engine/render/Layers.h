#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// The 32 named layers a game object can sit on; cameras draw and rays hit by
// masks of them. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" always exist; the game names its own (8 to 31) once at
// start, before any scene asks for them.
class LayerMask {
public:
    static constexpr int LayerCount = 32;
    static constexpr int Everything = ~0;
    static constexpr int Nothing = 0;

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name or out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing (and log once).
    static int GetMask(std::initializer_list<std::string_view> names);

    // Names a layer (8 to 31); false, logged, for a built-in layer, an index out
    // of range or a name another layer already has.
    static bool SetLayerName(int layer, std::string name);
    // Names the first unnamed user layer and returns it; an existing name gives
    // its layer. -1, logged, when all 24 user layers are taken.
    static int AddLayer(std::string name);
    // Forgets the user layers (tests).
    static void ResetUserLayers();
};
