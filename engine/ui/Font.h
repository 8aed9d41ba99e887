#pragma once
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Texture2D;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A glyph rasterised into the font's atlas at one pixel size. Bearings run
// from the pen on the baseline to the bitmap's top-left corner, y up.
struct GlyphInfo {
    Rect uv{};
    int width = 0, height = 0;
    int bearingX = 0, bearingY = 0;
};

// A typeface read with FreeType, with up to four style faces (a style without
// its own face uses the regular one). Metrics are unhinted and linear in the
// size, so a text's widths at two sizes differ exactly by the ratio of the
// sizes. Glyphs are rasterised on demand into one atlas texture per font
// (white, coverage in alpha); when the atlas is full it grows, and past its
// largest size it starts over, which AtlasGeneration() reports so texts lay
// themselves out again.
//
// A dynamic font rasterises every size it is asked for; a fixed-size font (as a
// bitmap font is) rasterises at its own size and scales the glyphs.
class Font {
public:
    struct Paths {
        std::string regular;
        std::string bold{};
        std::string italic{};
        std::string boldItalic{};
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null (logged) when the regular face cannot be read; a style face that
    // cannot be read is logged and left out.
    static std::shared_ptr<Font> Load(const Paths& paths);
    // DejaVu Sans from the package's "fonts" folder or the system's font
    // folders, loaded once; null (logged once) when none is found.
    static std::shared_ptr<Font> Default();
    // Where Default looks for the regular face, in order.
    static std::vector<std::string> DefaultFontCandidates();

    std::string name;

    bool IsDynamic() const { return m_dynamic; }
    void SetDynamic(bool dynamic) { m_dynamic = dynamic; }
    // The size the font's own metrics are quoted at (16 unless set).
    int GetFontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size > 0 ? size : 16; }
    // The distance between baselines at GetFontSize().
    float GetLineHeight() const { return LineSpacing(FontStyle::Normal) * static_cast<float>(m_fontSize); }

    // Per unit of font size: the advance of a character, the height above the
    // baseline and the distance between baselines.
    float Advance(char32_t character, FontStyle style) const;
    float Ascent(FontStyle style) const;
    float LineSpacing(FontStyle style) const;

    // The glyph at a pixel size, rasterised into the atlas on first use.
    // Empty for characters with nothing to draw (a space) and sizes out of range.
    std::optional<GlyphInfo> Glyph(char32_t character, FontStyle style, int pixelSize);
    const std::shared_ptr<Texture2D>& GetTexture() const { return m_atlas; }

    // Changes whenever any font's atlas starts over.
    static std::uint64_t AtlasGeneration() { return s_atlasGeneration; }

private:
    struct Face;
    Font();
    const Face& FaceFor(FontStyle style) const;
    std::optional<GlyphInfo> Rasterise(const Face& face, char32_t character, int pixelSize);
    bool Reserve(int width, int height, int& x, int& y);
    void ResetAtlas(int side);

    std::array<std::unique_ptr<Face>, 4> m_faces;
    bool m_dynamic = true;
    int m_fontSize = 16;
    std::shared_ptr<Texture2D> m_atlas;
    // The atlas's shelves: glyphs are packed left to right in rows from the top.
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    std::unordered_map<std::uint64_t, std::optional<GlyphInfo>> m_glyphs;
    static inline std::uint64_t s_atlasGeneration = 1;
};
