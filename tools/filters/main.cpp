// filter-gen: draws the filter tiles of a recipe file into a package folder's
// "textures/filters" folder, one PNG per tile named by its key.
#include "tools/filters/FilterTiles.h"

#include "engine/io/Files.h"
#include "engine/io/PngCodec.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {
constexpr int UsageStatus = 2;
}  // namespace

int main(int argc, char** argv)
{
    // The options are accepted in this order only.
    if (argc != 5 || std::string_view(argv[1]) != "--recipes" || std::string_view(argv[3]) != "--out") {
        std::fprintf(stderr, "usage: filter-gen --recipes FILE --out PACKAGE_DIR\n");
        return UsageStatus;
    }
    const std::optional<std::string> text = Files::ReadAllText(argv[2]);
    if (!text) {
        std::fprintf(stderr, "filter-gen: %s cannot be read\n", argv[2]);
        return 1;
    }
    std::string error;
    const std::optional<std::vector<FilterTiles::Recipe>> recipes = FilterTiles::Parse(*text, error);
    // All lines are read before the folder is made or a tile drawn, so a fault in any of them
    // leaves earlier output untouched.
    if (!recipes) {
        std::fprintf(stderr, "filter-gen: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    const std::string folder = std::string(argv[4]) + "/textures/filters";
    if (!Files::CreateDirectory(folder)) return 1;
    bool ok = true;
    for (const FilterTiles::Recipe& recipe : *recipes) {
        const std::optional<RgbaImage> tile = FilterTiles::Draw(recipe);
        // A recipe that cannot be drawn becomes an empty PNG, so the one check below catches
        // failures in drawing, encoding and writing alike.
        const std::vector<std::uint8_t> png = tile ? EncodePng(*tile) : std::vector<std::uint8_t>{};
        // The key alone names the file, so of two recipes with the same key the later one replaces
        // the earlier.
        const std::string path = folder + "/" + recipe.key + ".png";
        if (png.empty() || !Files::ReplaceAtomically(path, png)) {
            std::fprintf(stderr, "filter-gen: %s could not be written\n", path.c_str());
            // The remaining tiles are still drawn, and the exit status reports the failure at the
            // end.
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
