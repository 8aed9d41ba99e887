// The floors of src/ and engine/, as src/README.md tables them, held against
// every include line of both trees.
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// One row of a floor table: the folders it holds (relative to its tree, each
// ending in "/"), its floor, what they may include and, for the engine, what
// the game may include of them.
struct FloorRow {
    // A larger number is a higher floor. CheckTable compares these numbers, so gaps between them
    // do no harm.
    int floor = 0;
    std::vector<std::string> folders;
    // The row's own folders need not be listed here, since MayUse allows them anyway. A row marked
    // "everything" does hold them, along with the other folders of its table.
    std::set<std::string> mayInclude;
    // Stays empty for the src table, which has no such column. CheckTree reads it from the engine
    // table when a game file includes an engine header.
    std::set<std::string> gameMayInclude;
};

// The rows in the order of the text, with an index from folder to row. ReadTable fills both
// together, and they must stay in step.
struct FloorTable {
    std::vector<FloorRow> rows;
    // Holds positions in rows rather than pointers, so the entries stay right while rows grows. If
    // a folder stands in two rows, the later row wins here and ReadTable notes the problem.
    std::map<std::string, std::size_t> rowOfFolder;

    // Matches the folder's whole name: "ui/menu/" does not fall back to the row of "ui/", so a
    // sub-folder needs an entry of its own. The pointer leads into rows and holds until that
    // vector changes.
    const FloorRow* RowOf(const std::string& folder) const
    {
        const auto found = rowOfFolder.find(folder);
        return found == rowOfFolder.end() ? nullptr : &rows[found->second];
    }
    // Its own row's folders and what the row lists.
    bool MayUse(const std::string& from, const std::string& to) const
    {
        // A folder without a row may use nothing, not even itself.
        const FloorRow* row = RowOf(from);
        if (!row) return false;
        return row->mayInclude.count(to) > 0 ||
               std::find(row->folders.begin(), row->folders.end(), to) != row->folders.end();
    }
};

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // For a blank text the substr below would start at npos and throw.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits a table line that must begin with a bar; that bar is cut off so it makes no empty first
// cell. "| 1 | `core/` | - |" gives "1", "`core/`" and "-".
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream stream(line.substr(1));
    std::string cell;
    while (std::getline(stream, cell, '|')) cells.push_back(Trim(cell));
    // Blanks after the closing bar would count as one more cell. An empty last column is dropped
    // as well, which does no harm because the column lookup in ReadTable answers an empty string
    // for a cell that is not there.
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

// The backticked folders of a cell: "`core/`, `data/`".
std::vector<std::string> FoldersIn(const std::string& cell)
{
    // The slash before the closing backtick is required, so a library name such as `engine_core`
    // is not taken for a folder. Group 1 is the name without its backticks.
    static const std::regex folder("`([^`]+/)`");
    std::vector<std::string> folders;
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), folder); it != std::sregex_iterator(); ++it)
        folders.push_back((*it)[1]);
    return folders;
}

// The table under the heading; its header row names the columns. "everything"
// stands for every folder of the table, "-" for none. Problems with the text
// itself go to problems, under the table's name.
FloorTable ReadTable(const std::string& markdown, const std::string& heading, const std::string& name,
                     std::vector<std::string>& problems)
{
    FloorTable table;
    std::istringstream lines(markdown);
    std::string line;
    bool inSection = false;
    std::vector<std::string> columns;
    std::vector<bool> everything;
    while (std::getline(lines, line)) {
        // The blank after the two signs matters: a "### " line does not match and so neither opens
        // nor ends a section.
        if (line.rfind("## ", 0) == 0) {
            if (inSection) break;
            inSection = Trim(line) == heading;
            continue;
        }
        if (!inSection || line.rfind('|', 0) != 0) continue;
        const std::vector<std::string> cells = Cells(line);
        // The first bar line of the section gives the column names; the later ones are data.
        if (columns.empty()) {
            columns = cells;
            continue;
        }
        // Passes over the |---| line under the header, and makes sure that stoi below finds a
        // digit to start with.
        if (cells.empty() || cells[0].empty() || !std::isdigit(static_cast<unsigned char>(cells[0][0]))) continue;
        // Looks a cell up by its column's name, since the src and engine tables have different
        // columns. An unknown column or a row that is too short gives an empty string.
        auto column = [&](const std::string& name) -> std::string {
            const auto at = std::find(columns.begin(), columns.end(), name);
            const auto index = static_cast<std::size_t>(at - columns.begin());
            return at != columns.end() && index < cells.size() ? cells[index] : std::string();
        };
        FloorRow row;
        row.floor = std::stoi(cells[0]);
        // The src table heads this column "folder" and the engine table "folders". The name that
        // is absent gives an empty string, so the sum is whichever cell exists.
        row.folders = FoldersIn(column("folder") + column("folders"));
        const std::string mayInclude = column("may include");
        for (const std::string& folder : FoldersIn(mayInclude)) row.mayInclude.insert(folder);
        for (const std::string& folder : FoldersIn(column("the game may include"))) row.gameMayInclude.insert(folder);
        if (row.folders.empty()) problems.push_back(name + ": a row of floor " + cells[0] + " names no folder");
        for (const std::string& folder : row.folders) {
            if (table.rowOfFolder.count(folder)) problems.push_back(name + ": " + folder + " stands in two rows");
            // The row is pushed further down, so the present size of rows is the position it will
            // get.
            table.rowOfFolder[folder] = table.rows.size();
        }
        // Kept in step with rows, one flag for each. The flag can't be turned into folders yet,
        // because rows further down may still add some.
        everything.push_back(mayInclude == "everything");
        table.rows.push_back(std::move(row));
    }
    // Also catches a heading that is missing or worded differently; without this an empty table
    // would come back with no complaint from here.
    if (table.rows.empty()) problems.push_back(name + ": no table under \"" + heading + "\"");
    // All folders are known now. In SmallTables the engine's second row gets `core/`, `routine/`,
    // `platform/` and `platform/sdl/`, its own two included.
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        if (everything[i])
            for (const auto& [folder, row] : table.rowOfFolder) table.rows[i].mayInclude.insert(folder);
    return table;
}

// Each listed folder is in the table and on a lower floor (so the rows hold no
// cycle), and each row lists all that its listed folders may use.
std::vector<std::string> CheckTable(const FloorTable& table, const std::string& name)
{
    std::vector<std::string> problems;
    for (const FloorRow& row : table.rows) {
        const std::string& folder = row.folders.front();
        for (const std::string& used : row.mayInclude) {
            // An "everything" row lists its own folders too, and these would fail the test for a
            // lower floor.
            if (std::find(row.folders.begin(), row.folders.end(), used) != row.folders.end()) continue;
            const FloorRow* usedRow = table.RowOf(used);
            if (!usedRow) {
                problems.push_back(name + ": " + folder + " lists " + used + ", which has no row");
                continue;
            }
            // An equal floor is refused as well, or two rows of floor 1 could list each other.
            // Since each permitted step to another row goes strictly down, no chain of them can
            // return to its start.
            if (usedRow->floor >= row.floor)
                problems.push_back(name + ": " + folder + " (floor " + std::to_string(row.floor) + ") lists " + used +
                                   " (floor " + std::to_string(usedRow->floor) + "), which is not lower");
            // Looking one step down is enough, as each row gets the same check. If `ui/menu/`
            // lists `ui/` and `ui/` lists `core/`, then `ui/menu/` must list `core/` itself.
            for (const std::string& below : usedRow->mayInclude)
                if (!table.MayUse(folder, below))
                    problems.push_back(name + ": " + folder + " lists " + used + " but not " + below +
                                       ", which " + used + " may use");
        }
    }
    return problems;
}

// Keeps the closing slash, to match the folder names of the tables: "ui/menu/Menu.h" gives
// "ui/menu/". A file directly in its tree gives an empty string.
std::string FolderOf(const std::string& relativePath)
{
    const auto slash = relativePath.rfind('/');
    return slash == std::string::npos ? std::string() : relativePath.substr(0, slash + 1);
}

// Every include of src/, engine/ or app/ in the source files of src/ and engine/
// under root that the tables do not allow, one line each.
std::vector<std::string> CheckTree(const fs::path& root, const FloorTable& game, const FloorTable& engine)
{
    // Group 1 is the whole path, group 2 the tree and group 3 the path within that tree. Only the
    // start of the line is anchored, so a comment may follow the include, while a line that begins
    // with // does not match.
    static const std::regex include(R"(^\s*#\s*include\s+"((src|engine|app)/([^"]+))\")");
    std::vector<std::string> violations;
    for (const char* treeName : {"src", "engine"}) {
        const std::string tree = treeName;
        const bool inGame = tree == "src";
        const FloorTable& own = inGame ? game : engine;
        std::vector<fs::path> files;
        // The iterator throws if the folder does not exist, so both trees must be present under
        // root, even when one holds no sources.
        for (const auto& entry : fs::recursive_directory_iterator(root / tree))
            if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
                files.push_back(entry.path());
        // Directory iteration has no fixed order. Sorting keeps the report the same from run to
        // run.
        std::sort(files.begin(), files.end());
        std::set<std::string> missingFolders;
        for (const fs::path& file : files) {
            const std::string name = fs::relative(file, root).generic_string();
            // Cuts off the tree's name and its slash: "src/ui/Window.cpp" becomes "ui/Window.cpp",
            // whose folder is "ui/".
            const std::string folder = FolderOf(name.substr(tree.size() + 1));
            if (!own.RowOf(folder)) {
                // insert answers true only the first time, so a folder with many files is reported
                // once. The includes of those files are not judged, as there is no row to hold
                // them against.
                if (missingFolders.insert(folder).second)
                    violations.push_back(tree + "/" + folder + " has no row in the " + tree + " floor table");
                continue;
            }
            std::ifstream text(file);
            std::string line;
            for (int number = 1; std::getline(text, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) continue;
                const std::string included = match[1];
                const std::string into = match[2];
                const std::string target = FolderOf(match[3]);
                const std::string where = name + ":" + std::to_string(number) + " includes " + included + ": ";
                // The order of the branches counts: app/ is refused to both trees first, then src/
                // to the engine, then the game's use of the engine is looked up. What reaches the
                // last branch is an include within the file's own tree.
                if (into == "app") {
                    violations.push_back(where + tree + "/ includes nothing of app/");
                } else if (!inGame && into == "src") {
                    violations.push_back(where + "engine/ includes nothing of src/");
                } else if (inGame && into == "engine") {
                    // Here the engine's table decides, not the game's. The folder must appear in
                    // the game column of its own row, so `platform/sdl/` with its "-" is refused.
                    const FloorRow* row = engine.RowOf(target);
                    if (!row || !row->gameMayInclude.count(target))
                        violations.push_back(where + "the game may not use engine/" + target);
                } else if (!own.MayUse(folder, target)) {
                    violations.push_back(where + tree + "/" + folder + " may not use " + tree + "/" + target);
                }
            }
        }
    }
    return violations;
}

// Gives an empty string for no lines, so a test can compare the whole report with "" and a failure
// prints each entry.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

struct Floors {
    FloorTable game;
    FloorTable engine;
    std::vector<std::string> problems;
};

// Reads both tables, then checks each on its own. Callers must see that problems is empty before
// they rely on the tables.
Floors ReadFloors(const std::string& markdown)
{
    Floors floors;
    floors.game = ReadTable(markdown, "## Floors of src/", "src", floors.problems);
    floors.engine = ReadTable(markdown, "## Floors of engine/", "engine", floors.problems);
    for (const std::string& problem : CheckTable(floors.game, "src")) floors.problems.push_back(problem);
    for (const std::string& problem : CheckTable(floors.engine, "engine")) floors.problems.push_back(problem);
    return floors;
}

// Writes a file of a fixture tree, with its folders.
void WriteSource(const TempDir& tree, const std::string& relativePath, const std::string& text)
{
    fs::create_directories((tree / relativePath).parent_path());
    WriteTextFile(tree / relativePath, text);
}

// A small tree of three game floors and two engine floors.
constexpr const char* SmallTables = R"(# floors
## Floors of src/
| floor | folder | holds | may include |
|---|---|---|---|
| 1 | `core/` | helpers | - |
| 2 | `ui/` | windows | `core/` |
| 3 | `ui/menu/` | the menu | `core/`, `ui/` |

## Floors of engine/
| floor | folders | library | may include | the game may include |
|---|---|---|---|---|
| 1 | `core/`, `routine/` | `engine_core` | - | `core/`, `routine/` |
| 2 | `platform/`, `platform/sdl/` | `engine_platform` | everything | - |
)";
}  // namespace

TEST(Floors, EveryIncludeOfSrcAndEngineKeepsToTheTablesOfTheDesignNote)
{
    const fs::path root = MONDRAKE_SOURCE_DIR;
    const Floors floors = ReadFloors(ReadTextFile(root / "src" / "README.md"));
    // Comes before the tree is walked, since verdicts from a faulty table would mislead.
    ASSERT_TRUE(floors.problems.empty()) << Joined(floors.problems);
    EXPECT_EQ(Joined(CheckTree(root, floors.game, floors.engine)), "");
}

TEST(Floors, AnIncludeOutsideItsFloorIsNamedWithItsLine)
{
    const struct {
        const char* name;
        const char* file;
        const char* include;
        const char* violation;   // empty: the include is allowed
    } cases[] = {
        {"down a floor", "src/ui/menu/Menu.cpp", "src/ui/Window.h", ""},
        {"down two floors", "src/ui/menu/Menu.cpp", "src/core/Helper.h", ""},
        {"same folder", "src/ui/Window.cpp", "src/ui/Window.h", ""},
        {"up a floor", "src/core/Helper.cpp", "src/ui/Window.h",
         "src/core/Helper.cpp:2 includes src/ui/Window.h: src/core/ may not use src/ui/"},
        {"up into a sub-folder", "src/ui/Window.cpp", "src/ui/menu/Menu.h",
         "src/ui/Window.cpp:2 includes src/ui/menu/Menu.h: src/ui/ may not use src/ui/menu/"},
        {"a folder the table lacks", "src/ui/Window.cpp", "src/game3d/Cube.h",
         "src/ui/Window.cpp:2 includes src/game3d/Cube.h: src/ui/ may not use src/game3d/"},
        {"the game and app/", "src/ui/Window.cpp", "app/Scenes.h",
         "src/ui/Window.cpp:2 includes app/Scenes.h: src/ includes nothing of app/"},
        {"the game and an engine backend", "src/ui/Window.cpp", "engine/platform/sdl/SdlPlatform.h",
         "src/ui/Window.cpp:2 includes engine/platform/sdl/SdlPlatform.h: the game may not use engine/platform/sdl/"},
        {"the game and the engine", "src/ui/Window.cpp", "engine/routine/Routine.h", ""},
        {"the engine and src/", "engine/core/Object.cpp", "src/core/Helper.h",
         "engine/core/Object.cpp:2 includes src/core/Helper.h: engine/ includes nothing of src/"},
        {"the engine and app/", "engine/core/Object.cpp", "app/GameApp.h",
         "engine/core/Object.cpp:2 includes app/GameApp.h: engine/ includes nothing of app/"},
        {"within an engine library", "engine/core/Object.cpp", "engine/routine/Routine.h", ""},
        {"up an engine floor", "engine/core/Object.cpp", "engine/platform/sdl/SdlPlatform.h",
         "engine/core/Object.cpp:2 includes engine/platform/sdl/SdlPlatform.h: engine/core/ may not use "
         "engine/platform/sdl/"},
        {"down an engine floor", "engine/platform/sdl/SdlPlatform.cpp", "engine/core/Object.h", ""},
    };
    const Floors floors = ReadFloors(SmallTables);
    ASSERT_TRUE(floors.problems.empty()) << Joined(floors.problems);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tree;
        // CheckTree walks both trees, while a case writes a file into just one of them.
        fs::create_directories(tree / "src" / "core");
        fs::create_directories(tree / "engine" / "core");
        WriteSource(tree, c.file, std::string("#pragma once\n#include \"") + c.include + "\"   // why\n");
        const std::vector<std::string> violations = CheckTree(tree.Path(), floors.game, floors.engine);
        // Compares the full report, so a second, unexpected violation fails the case too. Joined
        // ends each entry with a line break, hence the one added here.
        EXPECT_EQ(Joined(violations), *c.violation ? std::string(c.violation) + "\n" : "");
    }
}

TEST(Floors, AFolderWithoutARowIsNamedOnce)
{
    const Floors floors = ReadFloors(SmallTables);
    TempDir tree;
    fs::create_directories(tree / "engine");
    WriteSource(tree, "src/photo/FilterManager.h", "#pragma once\n");
    WriteSource(tree, "src/photo/FilterManager.cpp", "#include \"src/photo/FilterManager.h\"\n");
    WriteSource(tree, "src/core/Notes.txt", "#include \"src/ui/Window.h\"\n");   // not a source file
    // Two source files share the folder, yet one line is expected, and nothing about the include
    // inside FilterManager.cpp.
    EXPECT_EQ(Joined(CheckTree(tree.Path(), floors.game, floors.engine)),
              "src/photo/ has no row in the src floor table\n");
}

TEST(Floors, ATableWithACycleOrAGapIsRefused)
{
    const struct {
        const char* name;
        const char* rows;
        const char* problem;
    } cases[] = {
        {"a row listing a higher floor", "| 1 | `core/` | x | `ui/` |\n| 2 | `ui/` | x | `core/` |\n",
         "src: core/ (floor 1) lists ui/ (floor 2), which is not lower"},
        {"two rows on one floor using each other", "| 1 | `core/` | x | `ui/` |\n| 1 | `ui/` | x | `core/` |\n",
         "src: core/ (floor 1) lists ui/ (floor 1), which is not lower"},
        {"a row not closed downward",
         "| 1 | `core/` | x | - |\n| 2 | `ui/` | x | `core/` |\n| 3 | `ui/menu/` | x | `ui/` |\n",
         "src: ui/menu/ lists ui/ but not core/, which ui/ may use"},
        {"a listed folder without a row", "| 1 | `core/` | x | - |\n| 2 | `ui/` | x | `core/`, `kit/` |\n",
         "src: ui/ lists kit/, which has no row"},
        {"a folder in two rows", "| 1 | `core/` | x | - |\n| 2 | `core/` | x | - |\n", "src: core/ stands in two rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the rows of the src table vary; the engine table is a valid one, so that it adds no
        // problems.
        const std::string markdown = std::string("## Floors of src/\n| floor | folder | holds | may include |\n|---|---|---|---|\n") +
                                     c.rows + "\n## Floors of engine/\n| floor | folders | library | may include | the game may include |\n"
                                     "|---|---|---|---|---|\n| 1 | `core/` | `engine_core` | - | `core/` |\n";
        const Floors floors = ReadFloors(markdown);
        // Searches the list instead of comparing it whole, because a case can raise more than one
        // problem: two rows of floor 1 that list each other are each reported.
        EXPECT_NE(std::find(floors.problems.begin(), floors.problems.end(), c.problem), floors.problems.end())
            << Joined(floors.problems);
    }
}
