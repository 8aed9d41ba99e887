/*
 * Splits recipe text into numbered lines of words and converts single words to whole numbers,
 * decimals and colours. The parsers keep no state and return an empty optional for a word they
 * cannot read in full, leaving the error message to the caller, who can build its start with
 * RecipeWhere.
 */
#include "tools/content/RecipeText.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {
// Counting '\r' as blank lets files with Windows line ends read the same.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string> SplitWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        // Trailing blanks leave i equal to start, which must not add an empty word.
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

std::optional<int> HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}
}  // namespace

// Each line returned has at least one word, so callers may read words[0] unchecked. Skipped lines
// still count in the numbering, which keeps error lines true to the file.
std::vector<RecipeLine> SplitRecipeLines(std::string_view text)
{
    std::vector<RecipeLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        ++number;
        start = end + 1;
        while (!raw.empty() && IsBlank(raw.back())) raw.remove_suffix(1);
        std::size_t first = 0;
        while (first < raw.size() && IsBlank(raw[first])) ++first;
        // '#' opens a comment only as the first non-blank character, so a colour written #f5d020
        // later in a line survives.
        if (first == raw.size() || raw[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        lines.push_back({number, std::string(raw), SplitWords(raw)});
        if (end == text.size()) break;
    }
    return lines;
}

std::optional<int> ParseRecipeInt(std::string_view word)
{
    int value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    // Stopping short of the end refuses words like "12px"; a value too large for an int sets ec
    // and is refused too.
    if (result.ec != std::errc() || result.ptr != end || word.empty()) return std::nullopt;
    return value;
}

std::optional<int> RecipeIntAt(const RecipeLine& line, std::size_t i)
{
    if (i >= line.words.size()) return std::nullopt;
    return ParseRecipeInt(line.words[i]);
}

std::optional<double> ParseRecipeNumber(std::string_view word)
{
    double value = 0.0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || word.empty()) return std::nullopt;
    return value;
}

std::optional<RecipeColour> ParseRecipeColour(std::string_view word)
{
    if (!word.empty() && word.front() == '#') word.remove_prefix(1);
    if (word.size() != 6 && word.size() != 8) return std::nullopt;
    // Alpha starts opaque, so the six-digit form leaves it at 255.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < word.size(); i += 2) {
        const auto high = HexDigit(word[i]);
        const auto low = HexDigit(word[i + 1]);
        if (!high || !low) return std::nullopt;
        // "f5" gives 15 * 16 + 5 = 245.
        channels[i / 2] = static_cast<std::uint8_t>(*high * 16 + *low);
    }
    return RecipeColour{channels[0], channels[1], channels[2], channels[3]};
}

std::string RecipeColourHex(RecipeColour colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02x%02x%02x", colour.r, colour.g, colour.b);
    std::string hex = text;
    // Alpha is written only when it is not 255, and ParseRecipeColour reads both forms back to the
    // same colour.
    if (colour.a != 255) {
        std::snprintf(text, sizeof text, "%02x", colour.a);
        hex += text;
    }
    return hex;
}

std::string RecipeWhere(const std::string& source, int lineNumber)
{
    return source + ":" + std::to_string(lineNumber) + ": ";
}

std::string RecipeRest(const RecipeLine& line)
{
    if (line.words.empty()) return {};
    // Only blanks can stand before the first word, so the first match is that word itself. A line
    // with nothing after it gives an empty string.
    std::size_t at = line.text.find(line.words.front());
    at += line.words.front().size();
    while (at < line.text.size() && IsBlank(line.text[at])) ++at;
    return line.text.substr(at);
}
