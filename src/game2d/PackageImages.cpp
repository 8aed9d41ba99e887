/*
 * Turns a short image name into a path in the package and loads the picture from it; each failure
 * is logged with the caller's fallback and ends in nullptr.
 */
#include "src/game2d/PackageImages.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/render/Texture2D.h"

std::string PackageImages::PathOf(std::string_view name)
{
    return Folders::PackagePath() + "/textures/" + std::string(name) + ".png";
}

std::shared_ptr<Texture2D> PackageImages::Load(std::string_view name, std::string_view whatInstead)
{
    const std::string path = PathOf(name);
    if (!Files::Exists(path)) {
        Log::Error("images: \"" + path + "\" is not in the package; " + std::string(whatInstead));
        return nullptr;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(path);
    auto texture = std::make_shared<Texture2D>(1, 1);
    // A file can exist and still fail to read, so the optional is tested first and only a filled
    // one is dereferenced.
    if (!bytes || !texture->LoadImage(*bytes)) {
        Log::Error("images: \"" + path + "\" cannot be read as a picture; " + std::string(whatInstead));
        return nullptr;
    }
    texture->name = std::string(name);
    texture->SetFilterMode(FilterMode::Point);
    return texture;
}
