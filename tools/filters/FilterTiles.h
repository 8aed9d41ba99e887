#pragma once
#include "engine/io/RgbaImage.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The filter tiles of the game, drawn from short recipes: each kind is a
// pattern of light (white) and shade (black) with alpha, plus the opaque
// parts a filter puts between cells (grout, lead, fabric), supersampled and
// seamless when repeated.
namespace FilterTiles {
struct Recipe {
    std::string key;
    std::string kind;
    int side = 64;
    std::map<std::string, double> values;

    double Value(const std::string& name, double fallback) const;
};

// Lines of "<key> <kind> <side> [name=value ...]"; '#' starts a comment.
// None, with error set to the line's fault, when a line does not read.
std::optional<std::vector<Recipe>> Parse(std::string_view text, std::string& error);

bool IsKnownKind(std::string_view kind);
// The tile, or none for a kind no drawing knows.
std::optional<RgbaImage> Draw(const Recipe& recipe);
}  // namespace FilterTiles
