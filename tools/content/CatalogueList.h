#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry of a generated catalogue, with the fields "images.xml" carries.
// The recipe names it: "pictures/fox.txt" becomes Id "gallery_2D_fox" with
// Url "pictures/fox.png"; "models/duck.txt" becomes "gallery_3D_duck" with the
// icon at "models/duck.png" and the model at "models/duck.png.vox".
struct CatalogueEntry {
    std::string recipePath{};   // where the recipe file is
    std::string name{};         // from the recipe, once it is read
    std::string id{};
    std::string url{};
    std::string source{};
    bool is3D = false;
    bool isPremium = false;
};

// A committed catalogue list ("catalogue.txt" of a source folder):
//   version 3
//   picture pictures/fox.txt
//   model models/duck.txt premium
// entries in library order. A list with a mistake is logged and gives nothing.
struct CatalogueList {
    int version = 1;
    std::vector<CatalogueEntry> entries{};

    static std::optional<CatalogueList> Read(std::string_view text, const std::string& folder);
};

// Names that become an Id and a file name: letters, digits, '.', '_' and '-', not starting with '.'.
bool IsPlainName(std::string_view name);
