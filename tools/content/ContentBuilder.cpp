/*
 * Makes a content folder from catalogue lists and recipes, working in memory first. Build joins
 * the lists, lets MakeEntry draw and encode each entry into a map of relative paths and bytes, and
 * only then touches the output folder: stale files are deleted, changed files replaced, and the
 * catalogue written at the end. WritePreview is a separate, shorter path from one recipe to one
 * PNG. Both stop at the first step that fails and answer false.
 */
#include "tools/content/ContentBuilder.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/PngCodec.h"
#include "tools/content/CatalogueList.h"
#include "tools/content/ImagesXml.h"
#include "tools/content/ModelIcon.h"
#include "tools/content/ModelRecipe.h"
#include "tools/content/PictureRecipe.h"
#include "tools/content/VoxWriter.h"

#include <map>
#include <set>
#include <string_view>

namespace {
constexpr const char* CatalogueFile = "images.xml";
constexpr int MaxPreviewScale = 64;

using Outputs = std::map<std::string, std::vector<std::uint8_t>>;   // relative path -> bytes

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Makes the files of one entry; false (logged by the reader) when its recipe is broken.
bool MakeEntry(CatalogueEntry& entry, Outputs& outputs)
{
    const auto text = Files::ReadAllText(entry.recipePath);
    if (!text) return false;
    std::vector<std::uint8_t> png;
    if (!entry.is3D) {
        const auto picture = PictureRecipe::Draw(*text, entry.recipePath);
        if (!picture) return false;
        // The name is known only once the recipe is read, so entries must pass through here before
        // WriteImagesXml uses them.
        entry.name = picture->name;
        png = EncodePng(picture->image);
    } else {
        const auto model = ModelRecipe::Build(*text, entry.recipePath);
        if (!model) return false;
        entry.name = model->name;
        std::vector<std::uint8_t> vox = EncodeVox(*model);
        // An empty result counts as a failed encoding, here and for the PNG below.
        if (vox.empty()) return false;
        outputs[entry.url + ".vox"] = std::move(vox);
        png = EncodePng(RenderModelIcon(*model, ModelIconPixels));
    }
    if (png.empty()) return false;
    outputs[entry.url] = std::move(png);
    return true;
}

// Leaves a file with the same bytes untouched, so its modification time stays too. An old file
// that cannot be read counts as changed and is replaced.
bool WriteIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    if (Files::Exists(path)) {
        const auto old = Files::ReadAllBytes(path);
        if (old && *old == bytes) return true;
    }
    return Files::ReplaceAtomically(path, bytes);
}
}  // namespace

bool ContentBuilder::Build(const std::vector<std::string>& sourceFolders, const std::string& outFolder)
{
    if (sourceFolders.empty()) {
        Log::Error("content: no source folder given for \"" + outFolder + "\"; nothing is made");
        return false;
    }
    int version = 1;
    std::vector<CatalogueEntry> entries;
    std::set<std::string> ids;
    for (const std::string& folder : sourceFolders) {
        const auto text = Files::ReadAllText(folder + "/catalogue.txt");
        if (!text) return false;
        auto list = CatalogueList::Read(*text, folder);
        if (!list) return false;
        version = list->version;
        for (CatalogueEntry& entry : list->entries) {
            // One set spans all source folders, so an Id may not come back in a later folder
            // either.
            if (!ids.insert(entry.id).second) {
                Log::Error("content: id \"" + entry.id + "\" of " + entry.recipePath +
                           " is in the catalogue twice; the catalogue is not made");
                return false;
            }
            entries.push_back(std::move(entry));
        }
    }

    Outputs outputs;
    // No output has been written up to here, so a broken recipe leaves the folder of the last good
    // run as it was.
    for (CatalogueEntry& entry : entries)
        if (!MakeEntry(entry, outputs)) return false;

    std::set<std::string> folders;
    // The part before the slash: "pictures/fox.png" gives "pictures". Only folders of this run's
    // outputs are collected, so any other folder under outFolder is never cleaned.
    for (const auto& [path, bytes] : outputs) folders.insert(path.substr(0, path.find('/')));
    for (const std::string& folder : folders) {
        const std::string full = outFolder + "/" + folder;
        if (!Files::CreateDirectory(full)) return false;
        for (const std::string& file : Files::ListFiles(full)) {
            // Rebuilds the key form used in outputs from the file's last path component, so the
            // two can be compared.
            const std::string relative = folder + "/" + file.substr(file.rfind('/') + 1);
            if (!outputs.contains(relative)) Files::Delete(file);
        }
    }
    for (const auto& [path, bytes] : outputs)
        if (!WriteIfChanged(outFolder + "/" + path, bytes)) return false;
    // The catalogue goes last: a reader never sees entries whose files are not there yet.
    if (!WriteIfChanged(outFolder + "/" + CatalogueFile, Bytes(WriteImagesXml(version, entries)))) return false;
    Log::Info("content: " + std::to_string(entries.size()) + " catalogue entries in \"" + outFolder + "\"");
    return true;
}

bool ContentBuilder::WritePreview(const std::string& recipePath, const std::string& pngPath, int scale)
{
    if (scale < 1 || scale > MaxPreviewScale) {
        Log::Error("content: preview scale " + std::to_string(scale) + " is outside 1 to 64; no preview is made");
        return false;
    }
    const auto text = Files::ReadAllText(recipePath);
    if (!text) return false;
    RgbaImage image;
    // There is no catalogue list here to tell a model from a picture, so a "models" folder in the
    // path decides. A model recipe kept elsewhere would be read as a picture.
    if (recipePath.find("/models/") != std::string::npos || recipePath.starts_with("models/")) {
        const auto model = ModelRecipe::Build(*text, recipePath);
        if (!model) return false;
        // Sixteen pixels a side for each step of scale: 16 gives 256, the size of ModelIconPixels,
        // and the largest scale, 64, gives 1024.
        image = RenderModelIcon(*model, scale * 16);
    } else {
        const auto picture = PictureRecipe::Draw(*text, recipePath);
        if (!picture) return false;
        const RgbaImage& cells = picture->image;
        image.width = cells.width * scale;
        image.height = cells.height * scale;
        image.rgba.resize(std::size_t(image.width) * image.height * 4);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Integer division finds the cell under a pixel: at scale 10, x = 37 lies in cell
                // 3. The size_t casts widen the index before it is multiplied.
                const std::uint8_t* from = &cells.rgba[(std::size_t(x / scale) + std::size_t(cells.width) * (y / scale)) * 4];
                std::uint8_t* to = &image.rgba[(std::size_t(x) + std::size_t(image.width) * y) * 4];
                // The first row and column of each cell are darkened, so a 200 becomes 175. Below
                // scale 4 the lines would cover too much of a cell and are left out.
                const bool gridLine = scale >= 4 && (x % scale == 0 || y % scale == 0);
                for (int c = 0; c < 3; ++c) to[c] = gridLine ? std::uint8_t(from[c] * 7 / 8) : from[c];
                // The preview is opaque everywhere, whatever alpha the cell has.
                to[3] = 255;
            }
    }
    const std::vector<std::uint8_t> png = EncodePng(image);
    return !png.empty() && Files::ReplaceAtomically(pngPath, png);
}
