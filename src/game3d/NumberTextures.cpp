/*
 * Loads a number picture from the package folder on first request and answers later requests from
 * a map kept for the whole run, failures included.
 */
#include "src/game3d/NumberTextures.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/render/Texture2D.h"

#include <map>

std::shared_ptr<Texture2D> NumberTextures::Get(const std::string& name)
{
    if (name.empty()) return nullptr;
    // A missing or broken picture is remembered as none, so it is looked for once.
    static std::map<std::string, std::shared_ptr<Texture2D>> loaded;
    const std::string path = Folders::PackagePath() + "/" + name + ".png";
    if (const auto found = loaded.find(path); found != loaded.end()) return found->second;
    // Enters an empty pointer under the path before anything is read. The early returns below
    // leave it there, so the next call finds the entry and returns none without touching the disk;
    // only a decoded picture replaces it.
    std::shared_ptr<Texture2D>& texture = loaded[path];
    if (!Files::Exists(path)) return nullptr;
    const std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(path);
    auto picture = std::make_shared<Texture2D>(1, 1);
    if (!bytes || !picture->LoadImage(*bytes)) {
        Log::Error("Error = \"" + path + "\" is not a readable picture; the cube shows no number");
        return nullptr;
    }
    picture->name = name;
    picture->SetFilterMode(FilterMode::Bilinear);
    picture->SetWrapMode(TextureWrapMode::Clamp);
    texture = std::move(picture);
    return texture;
}
