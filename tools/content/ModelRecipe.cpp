/*
 * Turns recipe text into a voxel model, or logs the first mistake it meets and returns nothing.
 * The text is split into lines up front, then the statements change one model held by the reader,
 * so a later solid overwrites an earlier one. Colour names become cell indices through a map that
 * colour statements fill and that solids and layers look up. The size must come before anything
 * that touches cells, and a colour before its first use. The voxel and colour limits are checked
 * last, on the cells as they ended up.
 */
#include "tools/content/ModelRecipe.h"

#include "engine/core/Log.h"
#include "tools/content/RecipeText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {
constexpr int MinSideCells = 4;
constexpr int MaxSideCells = 64;
constexpr int MinVoxels = 200;
constexpr int MaxVoxels = 8000;
constexpr int MinColours = 4;
constexpr int MaxColours = 20;
constexpr char EmptyName = '.';
constexpr char KeepName = '-';
// Unused palette entries: the game's colour map drops transparent black, so
// they never show up as colours of their own.
constexpr RecipeColour UnusedEntry{0, 0, 0, 0};

// Holds the state of one pass over one recipe. Build makes a new reader per call, since Read
// leaves the model and the colour numbering filled in.
class RecipeReader {
public:
    RecipeReader(std::string_view text, const std::string& source) : m_lines(SplitRecipeLines(text)), m_source(source)
    {
        // RecipeColour defaults to alpha 255, so without this fill the unused entries would be
        // opaque black.
        m_model.palette.fill(UnusedEntry);
        // With '.' mapped to index 0, solids and layer rows empty cells through the same lookup
        // that gives them colours.
        m_indices[EmptyName] = 0;
    }

    std::optional<VoxModel> Read()
    {
        // The position is a member because Layer moves it over its own rows and leaves it on
        // "end", which this loop's increment then steps past.
        for (m_at = 0; m_at < m_lines.size(); ++m_at)
            if (!Statement(m_lines[m_at])) return std::nullopt;
        // Size refuses sides under 4, so 0 here means that no size statement was read.
        if (m_model.sizeX == 0) {
            Fail(0, "no \"size\" statement");
            return std::nullopt;
        }
        if (m_model.name.empty()) {
            Fail(0, "no \"name\" statement");
            return std::nullopt;
        }
        int voxels = 0;
        std::set<std::uint8_t> used;
        for (std::uint8_t index : m_model.cells)
            if (index != 0) {
                ++voxels;
                used.insert(index);
            }
        if (voxels < MinVoxels || voxels > MaxVoxels) {
            Fail(0, std::to_string(voxels) + " voxels, outside 200 to 8000");
            return std::nullopt;
        }
        // Distinct indices are counted, not colour values: two names with the same hex count as
        // two, and a colour whose cells were all overwritten does not count.
        if (int(used.size()) < MinColours || int(used.size()) > MaxColours) {
            Fail(0, std::to_string(used.size()) + " colours in use, outside 4 to 20");
            return std::nullopt;
        }
        return m_model;
    }

private:
    // Returns false in every case, so a handler can log and stop in one return. Line number 0
    // marks a mistake of the recipe as a whole.
    bool Fail(int lineNumber, const std::string& what) const
    {
        const std::string where = lineNumber > 0 ? RecipeWhere(m_source, lineNumber) : m_source + ": ";
        Log::Error("content: " + where + what + "; the model is not made");
        return false;
    }

    // Appends the numbers after the statement word and the colour. "sphere y 10 9 8 5" has 2 + 4
    // words, so a count of 4 fits and out receives 10, 9, 8, 5.
    bool Numbers(const RecipeLine& line, std::size_t count, std::vector<double>& out) const
    {
        if (line.words.size() != 2 + count)
            return Fail(line.number, "\"" + line.words[0] + "\" takes a colour and " + std::to_string(count) + " numbers");
        for (std::size_t i = 2; i < line.words.size(); ++i) {
            const auto value = ParseRecipeNumber(line.words[i]);
            if (!value) return Fail(line.number, "\"" + line.words[i] + "\" is not a number");
            out.push_back(*value);
        }
        return true;
    }

    bool Statement(const RecipeLine& line)
    {
        const std::string& word = line.words[0];
        if (word == "name") {
            m_model.name = RecipeRest(line);
            return !m_model.name.empty() || Fail(line.number, "the name is empty");
        }
        if (word == "size") return Size(line);
        if (word == "colour") return Colour(line);
        // The statements below work on cells, which exist once the size is known; name and colour
        // may come before it.
        if (m_model.sizeX == 0) return Fail(line.number, "\"" + word + "\" before the \"size\" statement");
        if (word == "mirror") return Mirror();
        if (word == "layer") return Layer(line);
        if (IsSolid(word)) return Solid(line, false);
        if (word == "paint") {
            // The same solid, recolouring only cells that are already filled.
            RecipeLine solid = line;
            // Without "paint" the colour is at word 1 and the numbers start at word 2, where Index
            // and Numbers look for them. The copied line number still points errors at the right
            // place.
            solid.words.erase(solid.words.begin());
            if (solid.words.empty() || !IsSolid(solid.words[0]))
                return Fail(line.number, "\"paint\" takes a solid: box, sphere, ellipsoid, cylinder or cone");
            return Solid(solid, true);
        }
        return Fail(line.number, "unknown statement \"" + word + "\"");
    }

    bool Size(const RecipeLine& line)
    {
        const std::optional<int> sides[3] = {RecipeIntAt(line, 1), RecipeIntAt(line, 2), RecipeIntAt(line, 3)};
        if (line.words.size() != 4 || !sides[0] || !sides[1] || !sides[2]) return Fail(line.number, "\"size\" takes three whole numbers x y z");
        for (const auto& side : sides)
            if (*side < MinSideCells || *side > MaxSideCells)
                return Fail(line.number, "a side of " + std::to_string(*side) + " cells is outside 4 to 64");
        // Accepting another size would reassign the cells and wipe what was built so far.
        if (m_model.sizeX != 0) return Fail(line.number, "a second \"size\" statement");
        m_model.sizeX = *sides[0];
        m_model.sizeY = *sides[1];
        m_model.sizeZ = *sides[2];
        m_model.cells.assign(std::size_t(m_model.sizeX) * m_model.sizeY * m_model.sizeZ, 0);
        return true;
    }

    bool Colour(const RecipeLine& line)
    {
        if (line.words.size() != 3 || line.words[1].size() != 1)
            return Fail(line.number, "\"colour\" takes a one-character name and a hex colour");
        const char name = line.words[1][0];
        // '.' and '-' have fixed meanings in layer rows, and a row starting with '#' would be
        // dropped as a comment line.
        if (name == EmptyName || name == KeepName || name == '#')
            return Fail(line.number, std::string("'") + name + "' cannot name a colour");
        const auto colour = ParseRecipeColour(line.words[2]);
        if (!colour || colour->a != 255)
            return Fail(line.number, "\"" + line.words[2] + "\" is not an opaque rrggbb colour");
        // Naming a colour again keeps its index and replaces the palette entry, so cells already
        // filled with it change too.
        auto found = m_indices.find(name);
        if (found == m_indices.end()) {
            // An index is one byte and 0 means empty, which leaves 1 to 255.
            if (m_nextIndex > 255) return Fail(line.number, "more than 255 colours");
            found = m_indices.emplace(name, std::uint8_t(m_nextIndex++)).first;
        }
        m_model.palette[std::size_t(found->second) - 1] = *colour;
        return true;
    }

    // '.' gives 0, a valid result, so callers must test the optional and not the number.
    std::optional<std::uint8_t> Index(const RecipeLine& line) const
    {
        const auto found = line.words.size() >= 2 && line.words[1].size() == 1 ? m_indices.find(line.words[1][0])
                                                                                 : m_indices.end();
        if (found == m_indices.end()) {
            Fail(line.number, "\"" + line.words[0] + "\" needs a colour name from the palette first");
            return std::nullopt;
        }
        return found->second;
    }

    static bool IsSolid(const std::string& word)
    {
        return word == "box" || word == "sphere" || word == "ellipsoid" || word == "cylinder" || word == "cone";
    }

    template <typename Inside>
    void Fill(std::uint8_t index, Inside inside)
    {
        // Cell x spans x to x + 1, so its centre x + 0.5 is tested. When painting, empty cells are
        // skipped first, which lets a painted shape reach beyond the body without adding voxels.
        for (int z = 0; z < m_model.sizeZ; ++z)
            for (int y = 0; y < m_model.sizeY; ++y)
                for (int x = 0; x < m_model.sizeX; ++x)
                    if ((!m_isPainting || m_model.At(x, y, z) != 0) && inside(x + 0.5, y + 0.5, z + 0.5))
                        m_model.Set(x, y, z, index);
    }

    bool Solid(const RecipeLine& line, bool isPainting)
    {
        // Set again for each solid, so a "paint" does not carry over to the next statement.
        m_isPainting = isPainting;
        const auto index = Index(line);
        if (!index) return false;
        const std::string& word = line.words[0];
        std::vector<double> n;
        if (word == "box") {
            if (!Numbers(line, 6, n)) return false;
            // Corners may come in either order. The + 1 takes in the far cell: 2 to 5 becomes the
            // span 2 to 6, holding the centres 2.5, 3.5, 4.5 and 5.5.
            const double x0 = std::min(n[0], n[3]), x1 = std::max(n[0], n[3]) + 1.0;
            const double y0 = std::min(n[1], n[4]), y1 = std::max(n[1], n[4]) + 1.0;
            const double z0 = std::min(n[2], n[5]), z1 = std::max(n[2], n[5]) + 1.0;
            Fill(*index, [&](double x, double y, double z) {
                return x > x0 && x < x1 && y > y0 && y < y1 && z > z0 && z < z1;
            });
        } else if (word == "sphere") {
            if (!Numbers(line, 4, n)) return false;
            Fill(*index, [&](double x, double y, double z) {
                return std::hypot(x - n[0], y - n[1], z - n[2]) <= n[3];
            });
        } else if (word == "ellipsoid") {
            if (!Numbers(line, 6, n)) return false;
            // The radii are divisors below, so 0 has to be refused.
            if (n[3] <= 0.0 || n[4] <= 0.0 || n[5] <= 0.0) return Fail(line.number, "an ellipsoid needs radii above 0");
            Fill(*index, [&](double x, double y, double z) {
                const double u = (x - n[0]) / n[3], v = (y - n[1]) / n[4], w = (z - n[2]) / n[5];
                return u * u + v * v + w * w <= 1.0;
            });
        } else {
            // cylinder and cone: cx cz y0 y1 r, vertical, from the bottom of y0 to the top of y1
            if (!Numbers(line, 5, n)) return false;
            // The + 1 keeps the height at 1 or more even when y0 equals y1, so the cone's division
            // cannot be by zero.
            const double bottom = std::min(n[2], n[3]), top = std::max(n[2], n[3]) + 1.0;
            const bool cone = word == "cone";
            Fill(*index, [&](double x, double y, double z) {
                if (y < bottom || y > top) return false;
                // With y0 = 0, y1 = 4 and r = 5 the span is 0 to 5: the lowest cell centre, 0.5,
                // gets radius 4.5 and the highest, 4.5, gets 0.5.
                const double radius = cone ? n[4] * (top - y) / (top - bottom) : n[4];
                return std::hypot(x - n[0], z - n[1]) <= radius;
            });
        }
        return true;
    }

    bool Mirror()
    {
        // Empty cells are copied too, so the right half is replaced, not merged. With an odd size
        // of 9, x 0 to 3 go to 8 to 5 and column 4 stays. Later statements are not mirrored.
        for (int z = 0; z < m_model.sizeZ; ++z)
            for (int y = 0; y < m_model.sizeY; ++y)
                for (int x = 0; x < m_model.sizeX / 2; ++x) m_model.Set(m_model.sizeX - 1 - x, y, z, m_model.At(x, y, z));
        return true;
    }

    // Rows follow for z = 0, 1, 2 ...; each character is the cell at that x.
    bool Layer(const RecipeLine& line)
    {
        const auto y = RecipeIntAt(line, 1);
        if (line.words.size() != 2 || !y || *y < 0 || *y >= m_model.sizeY)
            return Fail(line.number, "\"layer\" takes a height inside the model");
        int z = 0;
        // Blank and comment lines were dropped when the text was split, so they do not advance z.
        for (++m_at; m_at < m_lines.size(); ++m_at, ++z) {
            const RecipeLine& row = m_lines[m_at];
            // Tested before the row is read as cells, so "end" closes the layer even if e, n and d
            // are colour names.
            if (row.words.size() == 1 && row.words[0] == "end") return true;
            if (row.words.size() != 1) return Fail(row.number, "a layer row holds blanks");
            const std::string& cells = row.words[0];
            // Only too many rows or characters are mistakes; a short row or a short layer leaves
            // the remaining cells as they were.
            if (z >= m_model.sizeZ || int(cells.size()) > m_model.sizeX)
                return Fail(row.number, "the layer reaches past the model");
            for (std::size_t x = 0; x < cells.size(); ++x) {
                if (cells[x] == KeepName) continue;
                const auto found = m_indices.find(cells[x]);
                if (found == m_indices.end())
                    return Fail(row.number, std::string("'") + cells[x] + "' is not in the palette");
                m_model.Set(int(x), *y, z, found->second);
            }
        }
        return Fail(line.number, "the layer has no \"end\" line");
    }

    std::vector<RecipeLine> m_lines;
    std::string m_source;
    std::size_t m_at = 0;
    VoxModel m_model{};
    std::map<char, std::uint8_t> m_indices{};
    int m_nextIndex = 1;
    bool m_isPainting = false;
};
}  // namespace

std::optional<VoxModel> ModelRecipe::Build(std::string_view text, const std::string& source)
{
    return RecipeReader(text, source).Read();
}
