#pragma once
#include <memory>
#include <string>
#include <string_view>

class Texture2D;

// Images the 2D game ships in the package folder under "textures/", found by
// the names the game uses ("number_zero", "grid_cell").
class PackageImages {
public:
    // The path an image name stands for.
    static std::string PathOf(std::string_view name);
    // The decoded image (RGBA32, point filtering, texels applied), or nullptr
    // when it is missing or does not decode. whatInstead ends the logged line:
    // what the caller does without it.
    static std::shared_ptr<Texture2D> Load(std::string_view name, std::string_view whatInstead);
};
