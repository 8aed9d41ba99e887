/*
 * Draws a picture from recipe text, or logs the first mistake and returns nothing. Statements
 * paint colour names, not colours, onto a canvas of cells, in order, so later shapes cover earlier
 * ones. Names turn into RGBA pixels at the very end, through the palette as it then stands. The
 * size must come before any drawing, and a colour before the first statement that uses it. The
 * name and the number of colours are checked after the pixels are made.
 */
#include "tools/content/PictureRecipe.h"

#include "engine/core/Log.h"
#include "tools/content/RecipeText.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {
constexpr int MinSideCells = 16;
constexpr int MaxSideCells = 96;
constexpr int MinColours = 4;
constexpr int MaxColours = 40;
constexpr char BackgroundName = '.';
constexpr char KeepName = '-';
constexpr RecipeColour White{255, 255, 255, 255};

struct Point {
    double x = 0.0, y = 0.0;
};

// A grid of colour names, row by row from the top, with each cell starting as background. Keeping
// names means that a colour redefined later also changes cells drawn before.
class Canvas {
public:
    Canvas(int width, int height) : m_width(width), m_height(height), m_cells(std::size_t(width) * height, BackgroundName) {}
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Reads without a bounds check, so x and y must lie on the canvas; Set ignores cells outside
    // instead.
    char At(int x, int y) const { return m_cells[std::size_t(x) + std::size_t(m_width) * y]; }
    void Set(int x, int y, char name)
    {
        if (Contains(x, y)) m_cells[std::size_t(x) + std::size_t(m_width) * y] = name;
    }
    // Paints every cell whose centre passes the test; shapes may reach past the edge.
    template <typename Inside>
    void Fill(char name, Inside inside)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (inside(x + 0.5, y + 0.5)) Set(x, y, name);
    }
private:
    int m_width;
    int m_height;
    std::vector<char> m_cells;
};

// Even-odd test: counts the edges crossed by a ray from the point towards larger x, where an odd
// count is inside. In a square from 0 to 10, the point 5.5, 5.5 crosses only the edge at x = 10.
// Parts that a self-crossing outline covers twice come out as holes.
bool InsidePolygon(const std::vector<Point>& points, double x, double y)
{
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the outline without repeating
    // the first point in the recipe.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        // The first test needs one end above y and the other not, so a vertex passed through
        // counts once. It also rules out level edges, whose b.y - a.y would be a zero divisor.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Bresenham's line in whole numbers, both ends included. From 0, 0 to 4, 2 it sets 0,0 then 1,1
// then 2,1 then 3,2 then 4,2. Cells off the canvas are dropped by Set.
void DrawLine(Canvas& canvas, char name, int x0, int y0, int x1, int y1)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is held negative, so one running sum weighs steps in x against steps in y.
    int error = dx + dy;
    while (true) {
        canvas.Set(x0, y0, name);
        if (x0 == x1 && y0 == y1) break;
        // Taken once before both tests, since the first may change error; when both pass, the step
        // is diagonal.
        const int twice = 2 * error;
        if (twice >= dy) { error += dy; x0 += sx; }
        if (twice <= dx) { error += dx; y0 += sy; }
    }
}

class RecipeReader {
public:
    RecipeReader(std::string_view text, const std::string& source) : m_lines(SplitRecipeLines(text)), m_source(source) {}

    std::optional<Picture> Read()
    {
        // Untouched cells hold '.', so it needs a palette entry before Finish looks the names up.
        // It also lets a shape painted with '.' erase back to white.
        m_palette[BackgroundName] = White;
        // Grid moves m_at over its rows and stops on "end"; the increment here goes on to the next
        // statement.
        for (m_at = 0; m_at < m_lines.size(); ++m_at)
            if (!Statement(m_lines[m_at])) return std::nullopt;
        // Finish dereferences the canvas, so this test has to come first.
        if (!m_canvas) {
            Fail(0, "no \"size\" statement");
            return std::nullopt;
        }
        return Finish();
    }

private:
    // Returns false so handlers can log and stop in one return; line number 0 stands for the
    // recipe as a whole.
    bool Fail(int lineNumber, const std::string& what) const
    {
        const std::string where = lineNumber > 0 ? RecipeWhere(m_source, lineNumber) : m_source + ": ";
        Log::Error("content: " + where + what + "; the picture is not made");
        return false;
    }

    // from is the word where the numbers start. "circle o 5 5 3" has 5 words, 2 + 3, and appends
    // 5, 5, 3 to out.
    bool Numbers(const RecipeLine& line, std::size_t from, std::size_t count, std::vector<double>& out) const
    {
        if (line.words.size() != from + count)
            return Fail(line.number, "\"" + line.words[0] + "\" takes " + std::to_string(count) + " numbers");
        for (std::size_t i = from; i < line.words.size(); ++i) {
            const auto value = ParseRecipeNumber(line.words[i]);
            if (!value) return Fail(line.number, "\"" + line.words[i] + "\" is not a number");
            out.push_back(*value);
        }
        return true;
    }

    // The colour name of a drawing statement, which must be in the palette by then.
    std::optional<char> ColourName(const RecipeLine& line) const
    {
        if (line.words.size() < 2 || line.words[1].size() != 1 || !m_palette.contains(line.words[1][0])) {
            Fail(line.number, "\"" + line.words[0] + "\" needs a colour name from the palette first");
            return std::nullopt;
        }
        // Checked here so that Shape may use the canvas as soon as it has a name.
        if (!m_canvas) {
            Fail(line.number, "drawing before the \"size\" statement");
            return std::nullopt;
        }
        return line.words[1][0];
    }

    bool Statement(const RecipeLine& line)
    {
        const std::string& word = line.words[0];
        if (word == "name") {
            m_name = RecipeRest(line);
            return !m_name.empty() || Fail(line.number, "the name is empty");
        }
        if (word == "size") return Size(line);
        if (word == "colour") return Colour(line);
        if (word == "mirror") return Mirror(line);
        if (word == "grid") return Grid(line);
        if (word == "rect" || word == "circle" || word == "ellipse" || word == "poly" || word == "line")
            return Shape(line);
        return Fail(line.number, "unknown statement \"" + word + "\"");
    }

    bool Size(const RecipeLine& line)
    {
        const auto width = RecipeIntAt(line, 1);
        const auto height = RecipeIntAt(line, 2);
        if (line.words.size() != 3 || !width || !height) return Fail(line.number, "\"size\" takes a width and a height in cells");
        if (*width < MinSideCells || *height < MinSideCells || *width > MaxSideCells || *height > MaxSideCells)
            return Fail(line.number, "size " + std::to_string(*width) + " x " + std::to_string(*height) +
                                         " is outside 16 to 96 cells a side");
        // Emplacing again would throw away the cells drawn so far.
        if (m_canvas) return Fail(line.number, "a second \"size\" statement");
        m_canvas.emplace(*width, *height);
        return true;
    }

    bool Colour(const RecipeLine& line)
    {
        if (line.words.size() != 3 || line.words[1].size() != 1)
            return Fail(line.number, "\"colour\" takes a one-character name and a hex colour");
        const char name = line.words[1][0];
        // Refusing '.' keeps the background white; '-' means keep in grid rows, and a row starting
        // with '#' would be dropped as a comment line.
        if (name == KeepName || name == '#' || name == BackgroundName)
            return Fail(line.number, std::string("'") + name + "' cannot name a colour");
        const auto colour = ParseRecipeColour(line.words[2]);
        if (!colour || colour->a != 255)
            return Fail(line.number, "\"" + line.words[2] + "\" is not an opaque rrggbb colour");
        m_palette[name] = *colour;
        return true;
    }

    bool Mirror(const RecipeLine& line)
    {
        if (!m_canvas) return Fail(line.number, "drawing before the \"size\" statement");
        Canvas& canvas = *m_canvas;
        // With an odd width of 33, columns 0 to 15 go to 32 to 17 and column 16 stays. Background
        // cells are copied as well, so whatever was on the right is replaced.
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width() / 2; ++x) canvas.Set(canvas.Width() - 1 - x, y, canvas.At(x, y));
        return true;
    }

    bool Shape(const RecipeLine& line)
    {
        const auto name = ColourName(line);
        if (!name) return false;
        Canvas& canvas = *m_canvas;
        const std::string& word = line.words[0];
        std::vector<double> n;
        if (word == "rect") {
            if (!Numbers(line, 2, 4, n)) return false;
            // Starts at the left and top edge and runs for a width and height: 2 3 4 2 fills
            // columns 2 to 5 and rows 3 and 4. A width or height of 0 or less draws nothing and is
            // no mistake.
            canvas.Fill(*name, [&](double x, double y) { return x > n[0] && y > n[1] && x < n[0] + n[2] && y < n[1] + n[3]; });
        } else if (word == "circle") {
            if (!Numbers(line, 2, 3, n)) return false;
            canvas.Fill(*name, [&](double x, double y) { return std::hypot(x - n[0], y - n[1]) <= n[2]; });
        } else if (word == "ellipse") {
            if (!Numbers(line, 2, 4, n)) return false;
            // The radii are divisors below, so 0 has to be refused.
            if (n[2] <= 0.0 || n[3] <= 0.0) return Fail(line.number, "an ellipse needs radii above 0");
            canvas.Fill(*name, [&](double x, double y) {
                const double u = (x - n[0]) / n[2], v = (y - n[1]) / n[3];
                return u * u + v * v <= 1.0;
            });
        } else if (word == "line") {
            if (!Numbers(line, 2, 4, n)) return false;
            // A line names cells, not edge positions as the other shapes do, so its ends are
            // rounded to whole cells, halves away from zero: 2.5 becomes 3.
            DrawLine(canvas, *name, int(std::lround(n[0])), int(std::lround(n[1])), int(std::lround(n[2])),
                     int(std::lround(n[3])));
        } else {
            // ColourName has made sure of two words, so this cannot wrap below zero.
            const std::size_t count = line.words.size() - 2;
            // Three points are 6 numbers, and an even count lets the loop below read them in
            // pairs.
            if (count < 6 || count % 2 != 0)
                return Fail(line.number, "\"poly\" takes at least three x y points");
            if (!Numbers(line, 2, count, n)) return false;
            std::vector<Point> points;
            for (std::size_t i = 0; i < n.size(); i += 2) points.push_back({n[i], n[i + 1]});
            canvas.Fill(*name, [&](double x, double y) { return InsidePolygon(points, x, y); });
        }
        return true;
    }

    // Rows follow the statement up to "end"; each character is one cell, or a
    // scale x scale block of cells.
    bool Grid(const RecipeLine& line)
    {
        if (!m_canvas) return Fail(line.number, "drawing before the \"size\" statement");
        const auto left = RecipeIntAt(line, 1);
        const auto top = RecipeIntAt(line, 2);
        // A missing scale means 1, while one that is present but unreadable stays empty and is
        // refused below.
        const auto scale = line.words.size() == 4 ? RecipeIntAt(line, 3) : std::optional<int>(1);
        if (line.words.size() > 4 || !left || !top || !scale || *scale < 1)
            return Fail(line.number, "\"grid\" takes a left and top cell and an optional scale of 1 or more");
        Canvas& canvas = *m_canvas;
        int row = 0;
        for (++m_at; m_at < m_lines.size(); ++m_at, ++row) {
            const RecipeLine& rowLine = m_lines[m_at];
            if (rowLine.words.size() == 1 && rowLine.words[0] == "end") return true;
            if (rowLine.words.size() != 1) return Fail(rowLine.number, "a grid row holds blanks");
            const std::string& cells = rowLine.words[0];
            for (std::size_t column = 0; column < cells.size(); ++column) {
                const char name = cells[column];
                // Skipped before the bounds check, so kept cells may hang past the edge of the
                // canvas.
                if (name == KeepName) continue;
                if (!m_palette.contains(name))
                    return Fail(rowLine.number, std::string("'") + name + "' is not in the palette");
                for (int dy = 0; dy < *scale; ++dy)
                    for (int dx = 0; dx < *scale; ++dx) {
                        // With left 4 and scale 3, column 2 covers x 10 to 12.
                        const int x = *left + int(column) * *scale + dx, y = *top + row * *scale + dy;
                        // Set would drop the cell silently; a grid is drawn cell by cell, so
                        // reaching past the edge counts as a mistake here, unlike for shapes.
                        if (!canvas.Contains(x, y))
                            return Fail(rowLine.number, "the grid reaches past the canvas at cell " +
                                                            std::to_string(x) + ", " + std::to_string(y));
                        canvas.Set(x, y, name);
                    }
            }
        }
        return Fail(line.number, "the grid has no \"end\" line");
    }

    // Needs the canvas, which Read checks first. The limits apply to colours still visible, not to
    // those merely declared.
    std::optional<Picture> Finish() const
    {
        const Canvas& canvas = *m_canvas;
        Picture picture;
        picture.name = m_name;
        picture.image.width = canvas.Width();
        picture.image.height = canvas.Height();
        picture.image.rgba.reserve(std::size_t(canvas.Width()) * canvas.Height() * 4);
        std::set<std::uint32_t> colours;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) {
                // The lookup finds an entry for each cell: names are checked against the palette
                // before drawing, and entries are not removed.
                const RecipeColour colour = m_palette.at(canvas.At(x, y));
                picture.image.rgba.insert(picture.image.rgba.end(), {colour.r, colour.g, colour.b, colour.a});
                // Colours are counted by value, so two names with the same hex count once and a
                // name given ffffff counts as background. Alpha can stay out of the key because
                // Colour accepts opaque colours only.
                if (colour != White) colours.insert(std::uint32_t(colour.r) << 16 | std::uint32_t(colour.g) << 8 | colour.b);
            }
        if (m_name.empty()) {
            Fail(0, "no \"name\" statement");
            return std::nullopt;
        }
        const int count = int(colours.size());
        if (count < MinColours || count > MaxColours) {
            Fail(0, std::to_string(count) + " colours besides white, outside 4 to 40");
            return std::nullopt;
        }
        return picture;
    }

    std::vector<RecipeLine> m_lines;
    std::string m_source;
    std::size_t m_at = 0;
    std::string m_name{};
    std::map<char, RecipeColour> m_palette{};
    // Empty until the size statement, which is how drawing too early and a second size are
    // noticed.
    std::optional<Canvas> m_canvas{};
};
}  // namespace

std::optional<Picture> PictureRecipe::Draw(std::string_view text, const std::string& source)
{
    return RecipeReader(text, source).Read();
}
