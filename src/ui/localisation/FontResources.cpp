/*
 * Finds fonts by name through a text list of candidate files. Find first asks its cache, then
 * reads the list if that has not happened yet, then tries the files in order and caches the
 * outcome, failure included. The list, its path and the cache live in one shared state, which
 * Clear resets except for the path.
 */
#include "src/ui/localisation/FontResources.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/ui/Font.h"

#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace {
constexpr const char* PackageListPath = "/localisation/fonts.list";

struct FontState {
    std::string listPath;   // empty: the package's list
    // No value means not read yet, an empty map means read without result. A failed read therefore
    // is not repeated on each Find, only after Clear.
    std::optional<std::map<std::string, std::vector<std::string>>> list;
    bool listMissing = false;   // already logged: names are not logged one by one then
    std::map<std::string, std::shared_ptr<Font>> found;   // misses are kept as null
};

// Built on first use, so it is ready even for a call made while other statics are being
// initialised.
FontState& State()
{
    static FontState state;
    return state;
}

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    // Text of blanks only has no first character to keep; without this exit substr would get npos
    // as its start and throw.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string ListPath()
{
    const FontState& state = State();
    return state.listPath.empty() ? Folders::PackagePath() + PackageListPath : state.listPath;
}

// "name = file, file" per line; "#" starts a comment line.
std::map<std::string, std::vector<std::string>> ReadList(const std::string& path, bool& missing)
{
    std::map<std::string, std::vector<std::string>> list;
    // Starts as true so that both early returns report the list as missing; it is cleared once the
    // lines are in hand.
    missing = true;
    if (!Files::Exists(path)) {
        Log::Warning("localisation: no fonts list at \"" + path + "\"; labels keep the default font");
        return list;
    }
    const std::optional<std::vector<std::string>> lines = Files::ReadAllLines(path);
    if (!lines) return list;   // logged by Files
    missing = false;
    int lineNumber = 0;
    for (std::string line : *lines) {
        // Counted before blank and comment lines are skipped, so the warning gives the line's real
        // position, starting from 1.
        ++lineNumber;
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            Log::Warning("localisation: line " + std::to_string(lineNumber) + " of \"" + path +
                         "\" has no \"=\"; it is skipped");
            continue;
        }
        // "Title = a.ttf, , b.ttf" gives Title the files a.ttf and b.ttf. A name listed twice
        // collects the files of both lines, and one with nothing after "=" keeps an empty list,
        // for which Load returns null.
        std::vector<std::string>& files = list[Trim(line.substr(0, equals))];
        std::istringstream entries(line.substr(equals + 1));
        std::string file;
        while (std::getline(entries, file, ','))
            if (!Trim(file).empty()) files.push_back(Trim(file));
    }
    return list;
}

// A path starting with "/" is used as it stands; "fonts/a.ttf" is taken from the package folder.
std::string Resolve(const std::string& file)
{
    if (!file.empty() && file.front() == '/') return file;
    return Folders::PackagePath() + "/" + file;
}

std::shared_ptr<Font> Load(const std::string& name, const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        const std::string path = Resolve(file);
        if (!Files::Exists(path)) continue;
        // A file that exists but does not load is passed over, and the next candidate gets its
        // turn.
        if (std::shared_ptr<Font> font = Font::Load({path})) {
            // FontSwitcher::ChangeFont also decides by this name, so it must be the listed one.
            font->name = name;   // labels see the name they asked for, whichever file stands in
            Log::Info("localisation: font \"" + name + "\" is \"" + path + "\"");
            return font;
        }
    }
    return nullptr;
}
}  // namespace

std::shared_ptr<Font> FontResources::Find(const std::string& name)
{
    FontState& state = State();
    // A stored null counts as known too, so a failed name is neither searched for nor logged
    // again.
    if (const auto known = state.found.find(name); known != state.found.end()) return known->second;
    if (!state.list) state.list = ReadList(ListPath(), state.listMissing);

    std::shared_ptr<Font> font;
    if (const auto entry = state.list->find(name); entry == state.list->end()) {
        if (!state.listMissing)
            Log::Warning("localisation: the fonts list names no font \"" + name +
                         "\"; the label keeps the default font");
    } else if (!(font = Load(name, entry->second))) {
        Log::Warning("localisation: none of the files of font \"" + name +
                     "\" can be read; the label keeps the default font");
    }
    state.found[name] = font;
    return font;
}

void FontResources::SetListPath(std::string path)
{
    // Fonts and misses found through the old list must not answer for the new one. An empty path
    // brings back the package's list.
    Clear();
    State().listPath = std::move(path);
}

void FontResources::Clear()
{
    FontState& state = State();
    state.list.reset();
    state.listMissing = false;
    // Drops only the cache's share: a font handed out earlier lives on while someone holds its
    // pointer.
    state.found.clear();
}
