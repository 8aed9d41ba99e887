// content-gen: builds the game's catalogue folders from the committed content
// sources, and draws previews of single recipes for whoever edits them.
#include "tools/content/ContentBuilder.h"

#include "engine/core/Log.h"
#include "tools/content/RecipeText.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {
// Wrong usage exits with 2, so a script can tell it from work that failed, which exits with 1.
constexpr int UsageStatus = 2;
constexpr int DefaultPreviewScale = 12;

int Usage()
{
    std::fprintf(stderr,
                 "usage: content-gen --out DIR --source DIR [--source DIR ...]\n"
                 "       content-gen --preview RECIPE.txt --to FILE.png [--scale N]\n");
    return UsageStatus;
}
}  // namespace

int main(int argc, char** argv)
{
    std::string out, preview, to;
    std::vector<std::string> sources;
    int scale = DefaultPreviewScale;
    // Options come as name and value pairs, so a name left without a value at the end gives the
    // usage text. Repeated --source values gather in the order given; for the others the last one
    // wins.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (option == "--out") out = value;
        else if (option == "--source") sources.push_back(value);
        else if (option == "--preview") preview = value;
        else if (option == "--to") to = value;
        else if (option == "--scale") {
            const auto parsed = ParseRecipeInt(value);
            if (!parsed) return Usage();
            // The range of the number is not checked here, only that it reads as one.
            scale = *parsed;
        } else return Usage();
    }
    // A preview takes precedence: --out and --source are then read but not used.
    if (!preview.empty()) {
        if (to.empty()) return Usage();
        return ContentBuilder::WritePreview(preview, to, scale) ? 0 : 1;
    }
    if (out.empty() || sources.empty()) return Usage();
    return ContentBuilder::Build(sources, out) ? 0 : 1;
}
