/*
 * Turns a UTF-8 string into positioned characters, lines and glyph quads. Populate decodes the
 * text, takes each advance at size 1, and has LayOut scale these and BreakLines split them into
 * spans; best fit repeats that step at several sizes before the final one. Characters are then
 * placed for every line, but quads are made only for visible lines. The preferred sizes run the
 * same path on a temporary generator with glyphs turned off, so measuring and drawing break lines
 * alike.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float Slack = 0.001f;   // float sums of advances may overshoot an exact fit

// Spans join end to end, so each character belongs to exactly one line, even a space hanging past
// the edge.
struct LineSpan {
    std::size_t start = 0;
    std::size_t end = 0;   // one past the last character, its line feed included
    float width = 0.0f;    // without trailing spaces and the line feed
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }
bool IsBreak(char32_t c) { return c == U'\n'; }

// Trims the end before summing, so that centred and right-aligned lines are placed by their
// visible part.
float WidthOf(const std::u32string& text, const std::vector<float>& advances, std::size_t start, std::size_t end)
{
    while (end > start && (IsSpace(text[end - 1]) || IsBreak(text[end - 1]) || text[end - 1] == U'\r')) --end;
    float width = 0.0f;
    for (std::size_t i = start; i < end; ++i) width += advances[i];
    return width;
}

// brokeWord tells whether some word was too long for any line.
std::vector<LineSpan> BreakLines(const std::u32string& text, const std::vector<float>& advances, bool wrap, float maxWidth,
                                 bool& brokeWord)
{
    // Fills lines greedily, word by word. With advances of 1 and a maximum of 5, "aaa bbb" reaches
    // 4 after the space, and 4 + 3 is too wide, so the lines are "aaa " and "bbb", each 3 wide.
    brokeWord = false;
    std::vector<LineSpan> lines;
    if (text.empty()) return lines;
    std::size_t lineStart = 0;
    float x = 0.0f;
    bool lineHasWord = false;
    auto endLine = [&](std::size_t end) {
        lines.push_back({lineStart, end, WidthOf(text, advances, lineStart, end)});
        lineStart = end;
        x = 0.0f;
        lineHasWord = false;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsBreak(text[i])) {
            endLine(i + 1);
            ++i;
            continue;
        }
        if (IsSpace(text[i])) {
            x += advances[i];   // spaces hang at the end of a line and never break it
            ++i;
            continue;
        }
        std::size_t wordEnd = i;
        float wordWidth = 0.0f;
        while (wordEnd < text.size() && !IsSpace(text[wordEnd]) && !IsBreak(text[wordEnd])) wordWidth += advances[wordEnd++];
        // A line without a word is not ended here, otherwise leading spaces would make a line of
        // their own. Ending the line resets x, so the next test measures the word against a fresh
        // line.
        if (wrap && lineHasWord && x + wordWidth > maxWidth + Slack) endLine(i);
        if (wrap && x + wordWidth > maxWidth + Slack) {
            // Too long for any line: broken between characters.
            brokeWord = true;
            for (std::size_t k = i; k < wordEnd; ++k) {
                // Each line takes at least one character even if that alone is too wide, so narrow
                // rectangles give no empty lines. A word of seven characters, each 1 wide, in a
                // width of 3 gives lines of 3, 3 and 1.
                if (lineHasWord && x + advances[k] > maxWidth + Slack) endLine(k);
                x += advances[k];
                lineHasWord = true;
            }
        } else {
            x += wordWidth;
            lineHasWord = true;
        }
        i = wordEnd;
    }
    // Closes the last line. A final line feed also opens an empty line after it, so "a\n" has two
    // lines.
    if (lineStart < text.size() || IsBreak(text.back())) endLine(text.size());
    return lines;
}

struct Fit {
    std::vector<float> advances;
    std::vector<LineSpan> lines;
    float lineHeight = 0.0f;
    bool brokeWord = false;
};

Fit LayOut(const std::u32string& text, const std::vector<float>& unitAdvances, const TextGenerationSettings& settings,
           const Font& font, int size)
{
    Fit fit;
    const float s = static_cast<float>(size);
    fit.advances.resize(unitAdvances.size());
    // Advances scale linearly with the size, so trying another size needs no new font queries: 0.5
    // at size 14 is 7 units.
    for (std::size_t i = 0; i < unitAdvances.size(); ++i) fit.advances[i] = unitAdvances[i] * s;
    // A width of zero or less turns wrapping off, leaving line feeds as the only breaks.
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap && settings.generationExtents.x > 0.0f;
    fit.lines = BreakLines(text, fit.advances, wrap, settings.generationExtents.x, fit.brokeWord);
    fit.lineHeight = font.LineSpacing(settings.fontStyle) * s * settings.lineSpacing;
    return fit;
}

// Fitting also means no word had to be broken: a smaller size that keeps words whole reads better.
bool FitsRectangle(const Fit& fit, const TextGenerationSettings& settings)
{
    if (static_cast<float>(fit.lines.size()) * fit.lineHeight > settings.generationExtents.y + Slack) return false;
    if (fit.brokeWord) return false;
    if (settings.horizontalOverflow == HorizontalWrapMode::Overflow) return true;
    return std::all_of(fit.lines.begin(), fit.lines.end(),
                       [&](const LineSpan& line) { return line.width <= settings.generationExtents.x + Slack; });
}
}  // namespace

std::u32string TextGenerator::DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the sequence length; 0 marks a byte that cannot
        // start one.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t value = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        // A sequence cut off by the end of the text is rejected before its missing bytes are read.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 0x2) valid = false;
            // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            value = (value << 6) | (next & 0x3F);
        }
        if (!valid || value > 0x10FFFF) {
            out.push_back(U'\uFFFD');
            // Skips a single byte, so a valid character right after a broken start is kept: E2 41
            // becomes U+FFFD and "A".
            ++i;
            continue;
        }
        out.push_back(value);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings)
{
    // Cleared before the font check, so a failed call leaves an empty layout and not the previous
    // one.
    m_characters.clear();
    m_lines.clear();
    m_lineWidths.clear();
    m_mesh.Clear();
    m_visibleLines = 0;
    m_fontSizeUsed = 0;
    Font* font = settings.font.get();
    if (!font) return false;

    const std::u32string characters = DecodeUtf8(text);
    std::vector<float> unitAdvances(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) unitAdvances[i] = font->Advance(characters[i], settings.fontStyle);

    int size = std::max(settings.fontSize, 0);
    if (settings.resizeTextForBestFit && font->IsDynamic()) {
        // The largest fitting size; sizes grow the text monotonically, so halve the interval.
        int low = std::max(settings.resizeTextMinSize, 0);
        int high = std::max(settings.resizeTextMaxSize, low);
        // Remains the answer when no tried size fits.
        size = low;
        // With sizes 10 to 40 and 17 the largest that fits, it tries 25, 17, 21, 19 and 18 and
        // keeps 17. No glyphs are rasterised during the search.
        while (low <= high) {
            const int middle = low + (high - low) / 2;
            if (FitsRectangle(LayOut(characters, unitAdvances, settings, *font, middle), settings)) {
                size = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
    }
    m_fontSizeUsed = size;

    const Fit fit = LayOut(characters, unitAdvances, settings, *font, size);
    const Vector2 extents = settings.generationExtents;
    // Local space has its origin at the pivot: a centred pivot in 200 by 100 puts the corner at
    // (-100, -50).
    const Rect rect{-settings.pivot.x * extents.x, -settings.pivot.y * extents.y, extents.x, extents.y};
    int visible = static_cast<int>(fit.lines.size());
    if (settings.verticalOverflow == VerticalWrapMode::Truncate)
        visible = fit.lineHeight > 0.0f ? std::min(visible, static_cast<int>(std::floor((extents.y + Slack) / fit.lineHeight))) : 0;
    m_visibleLines = std::max(visible, 0);

    // Only visible lines are aligned as a block. Two lines of 16 in a height of 100 leave 68 free,
    // so middle alignment starts 34 below the top.
    const float blockHeight = static_cast<float>(m_visibleLines) * fit.lineHeight;
    const float top = rect.yMax() - (extents.y - blockHeight) * VerticalFraction(settings.textAnchor);
    m_characters.resize(characters.size());
    for (std::size_t line = 0; line < fit.lines.size(); ++line) {
        const LineSpan& span = fit.lines[line];
        const float lineTop = top - static_cast<float>(line) * fit.lineHeight;
        // The free width is shared by the anchor: a line of 60 in 100 starts 20 in when centred.
        float pen = rect.xMin() + (extents.x - span.width) * HorizontalFraction(settings.textAnchor);
        m_lines.push_back({static_cast<int>(span.start), fit.lineHeight, lineTop});
        m_lineWidths.push_back(span.width);
        for (std::size_t i = span.start; i < span.end; ++i) {
            m_characters[i] = {{pen, lineTop}, fit.advances[i]};
            pen += fit.advances[i];
        }
    }

    if (!settings.generateGlyphs || size <= 0) return true;
    const float scale = settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f;
    // A font that is not dynamic is rasterised at its own size and its quads are scaled to the
    // wanted one.
    const float rasterSize = font->IsDynamic() ? static_cast<float>(size) : static_cast<float>(font->GetFontSize());
    const int pixelSize = std::max(1, static_cast<int>(std::lround(rasterSize * scale)));
    // Uses the rounded pixel size, so rounding does not change the text's size: 14 units at scale
    // 1.25 are 17.5, thus 18 pixels of 14/18 units each.
    const float unitsPerPixel = static_cast<float>(size) / static_cast<float>(pixelSize);
    const float ascent = font->Ascent(settings.fontStyle) * static_cast<float>(size);

    // A glyph that makes the atlas start over invalidates the ones placed before it: place them again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_mesh.Clear();
        // Read before any glyph is requested, so a restart during this pass shows up in the
        // comparison at its end.
        const std::uint64_t generation = Font::AtlasGeneration();
        for (int line = 0; line < m_visibleLines; ++line) {
            const LineSpan& span = fit.lines[static_cast<std::size_t>(line)];
            const float baseline = m_lines[static_cast<std::size_t>(line)].topY - ascent;
            for (std::size_t i = span.start; i < span.end; ++i) {
                const std::optional<GlyphInfo> glyph = font->Glyph(characters[i], settings.fontStyle, pixelSize);
                // Characters without a glyph draw nothing, but their advance is already part of
                // the later positions.
                if (!glyph) continue;
                const float left = m_characters[i].cursorPos.x + static_cast<float>(glyph->bearingX) * unitsPerPixel;
                // Y points up: bearingY lifts the glyph's top above the baseline, and its height
                // is taken off to find the bottom.
                const float glyphTop = baseline + static_cast<float>(glyph->bearingY) * unitsPerPixel;
                m_mesh.AddRect({left, glyphTop - static_cast<float>(glyph->height) * unitsPerPixel},
                               {left + static_cast<float>(glyph->width) * unitsPerPixel, glyphTop}, glyph->uv);
            }
        }
        if (Font::AtlasGeneration() == generation) break;
    }
    return true;
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings)
{
    TextGenerationSettings measure = settings;
    // Without wrapping only line feeds end lines, so the widest line is the width the text asks
    // for. No text or no font gives 0.
    measure.horizontalOverflow = HorizontalWrapMode::Overflow;
    measure.verticalOverflow = VerticalWrapMode::Overflow;
    measure.resizeTextForBestFit = false;
    measure.generateGlyphs = false;
    TextGenerator generator;
    generator.Populate(text, measure);
    float widest = 0.0f;
    for (float width : generator.m_lineWidths) widest = std::max(widest, width);
    return widest;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings)
{
    // The horizontal mode and width are kept, as wrapping decides how many lines are summed.
    TextGenerationSettings measure = settings;
    measure.verticalOverflow = VerticalWrapMode::Overflow;
    measure.resizeTextForBestFit = false;
    measure.generateGlyphs = false;
    TextGenerator generator;
    generator.Populate(text, measure);
    float height = 0.0f;
    for (const UILineInfo& line : generator.m_lines) height += line.height;
    return height;
}
