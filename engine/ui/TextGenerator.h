#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiMesh.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// Everything a text layout depends on. Sizes are in canvas units; scaleFactor
// (screen pixels per canvas unit) only decides the pixel size glyphs are
// rasterised at.
struct TextGenerationSettings {
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    Vector2 generationExtents{};        // the rectangle's size
    Vector2 pivot{0.5f, 0.5f};          // where the rectangle's origin is
    float scaleFactor = 1.0f;
    bool generateGlyphs = true;         // false: measure only, rasterise nothing
};

// One character of the text (one Unicode code point of the UTF-8 string, line
// feeds and spaces included): its pen position (x, and the top of its line)
// and its advance width.
struct UICharInfo {
    Vector2 cursorPos{};
    float charWidth = 0.0f;
};

struct UILineInfo {
    int startCharIdx = 0;
    float height = 0.0f;
    float topY = 0.0f;
};

// Lays a text out: words wrap at spaces to the rectangle's width (a word wider
// than the line is broken between characters), line feeds break lines, lines
// past the rectangle's height are left undrawn when truncating, and each line
// is aligned by the text anchor. Best fit takes the largest size from min to
// max at which every line fits and no word is broken (the minimum when none
// does); it applies to dynamic fonts only. Every character is listed with its width, also those on
// lines that are not drawn.
class TextGenerator {
public:
    // False when there is no font: the layout is then empty.
    bool Populate(std::string_view text, const TextGenerationSettings& settings);

    const std::vector<UICharInfo>& GetCharacters() const { return m_characters; }
    int GetCharacterCount() const { return static_cast<int>(m_characters.size()); }
    const std::vector<UILineInfo>& GetLines() const { return m_lines; }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    // Lines that fit the rectangle (all of them when not truncating).
    int GetVisibleLineCount() const { return m_visibleLines; }
    int GetFontSizeUsedForBestFit() const { return m_fontSizeUsed; }
    // The glyph quads in the rectangle's local space (origin at the pivot).
    const UiMesh& GetMesh() const { return m_mesh; }

    // The width of the longest line without wrapping, and the height of all
    // lines wrapped to the settings' width, at the settings' font size.
    static float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    static float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

    // The text as code points; malformed UTF-8 bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);

private:
    std::vector<UICharInfo> m_characters;
    std::vector<UILineInfo> m_lines;
    std::vector<float> m_lineWidths;   // without trailing spaces
    int m_visibleLines = 0;
    int m_fontSizeUsed = 0;
    UiMesh m_mesh;
};
