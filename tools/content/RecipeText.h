#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The shared reading rules of the committed content sources (pictures, models,
// catalogue lists): one statement a line, words split by blanks, '#' starting a
// comment line. Grid rows are kept whole in `text`, since their characters are cells.
struct RecipeLine {
    int number = 0;                    // 1-based, for error lines
    std::string text{};                // without the line end and trailing blanks
    std::vector<std::string> words{};
};

struct RecipeColour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const RecipeColour&) const = default;
};

std::vector<RecipeLine> SplitRecipeLines(std::string_view text);

std::optional<int> ParseRecipeInt(std::string_view word);
// The whole number at word i of a line; nothing when the line is shorter or the word is not one.
std::optional<int> RecipeIntAt(const RecipeLine& line, std::size_t i);
std::optional<double> ParseRecipeNumber(std::string_view word);
// "rrggbb" or "rrggbbaa" in hex, with or without a leading '#'.
std::optional<RecipeColour> ParseRecipeColour(std::string_view word);
std::string RecipeColourHex(RecipeColour colour);

// "source:12: " for error lines that point at the statement.
std::string RecipeWhere(const std::string& source, int lineNumber);
// Everything after the first word, as written (names with blanks).
std::string RecipeRest(const RecipeLine& line);
