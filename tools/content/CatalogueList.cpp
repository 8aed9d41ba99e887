/*
 * Parses a catalogue list into entries, deriving each Id, Url and source from the statement's word
 * and its recipe path. Read checks the lines in order and gives up at the first mistake, so the
 * caller gets a whole list or nothing. The entries' names stay empty here, because they stand in
 * the recipes.
 */
#include "tools/content/CatalogueList.h"

#include "engine/core/Log.h"
#include "tools/content/RecipeText.h"

#include <cctype>

namespace {
constexpr std::string_view RecipeSuffix = ".txt";

// "pictures/fox.txt" -> folder "pictures", stem "fox"; only one folder level, so
// every Url stays a plain relative path.
bool SplitRecipePath(std::string_view path, std::string& folder, std::string& stem)
{
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos || path.find('/', slash + 1) != std::string_view::npos) return false;
    if (path.size() <= RecipeSuffix.size() || !path.ends_with(RecipeSuffix)) return false;
    folder = std::string(path.substr(0, slash));
    // For "pictures/fox.txt" the slash is at 8 and the length is 16, so the stem has 16 - 8 - 1 -
    // 4 = 3 characters. "pictures/.txt" gives an empty stem, which IsPlainName refuses.
    stem = std::string(path.substr(slash + 1, path.size() - slash - 1 - RecipeSuffix.size()));
    return IsPlainName(folder) && IsPlainName(stem);
}
}  // namespace

bool IsPlainName(std::string_view name)
{
    if (name.empty() || name.front() == '.') return false;
    // The cast is needed because isalnum is undefined for negative char values.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

std::optional<CatalogueList> CatalogueList::Read(std::string_view text, const std::string& folder)
{
    const std::string source = folder + "/catalogue.txt";
    const auto fail = [&](int lineNumber, const std::string& what) {
        Log::Error("content: " + RecipeWhere(source, lineNumber) + what + "; the catalogue is not made");
        return std::nullopt;
    };
    CatalogueList list;
    bool hasVersion = false;
    for (const RecipeLine& line : SplitRecipeLines(text)) {
        const std::string& word = line.words[0];
        if (word == "version") {
            const auto version = RecipeIntAt(line, 1);
            // The statement may stand on any line but only once; without it the version stays 1.
            if (line.words.size() != 2 || !version || hasVersion) return fail(line.number, "\"version\" takes one whole number, once");
            list.version = *version;
            hasVersion = true;
            continue;
        }
        if (word != "picture" && word != "model") return fail(line.number, "unknown statement \"" + word + "\"");
        // Any other third word leaves this false, and the word count check below then refuses the
        // line.
        const bool premium = line.words.size() == 3 && line.words[2] == "premium";
        if (line.words.size() != 2 && !premium)
            return fail(line.number, "\"" + word + "\" takes a recipe path and an optional \"premium\"");
        std::string recipeFolder, stem;
        if (!SplitRecipePath(line.words[1], recipeFolder, stem))
            return fail(line.number, "\"" + line.words[1] + "\" is not a folder/name.txt path of plain names");
        CatalogueEntry entry;
        entry.recipePath = folder + "/" + line.words[1];
        entry.is3D = word == "model";
        entry.isPremium = premium;
        entry.source = entry.is3D ? "gallery_3D" : "gallery_2D";
        // The folder is not part of the Id: "a/fox.txt" and "b/fox.txt" as pictures both give
        // "gallery_2D_fox", which ContentBuilder::Build refuses as a duplicate.
        entry.id = entry.source + "_" + stem;
        entry.url = recipeFolder + "/" + stem + ".png";
        list.entries.push_back(std::move(entry));
    }
    return list;
}
