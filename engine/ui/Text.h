#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextGenerator.h"

#include <memory>
#include <string>

// A label: UTF-8 text laid out in its rectangle (see TextGenerator) and drawn
// from its font's glyph atlas. Without a font of its own it uses Font::Default().
// As a layout element it asks for its text's preferred width (unwrapped) and
// height (wrapped to its width).
class Text : public Graphic, public ILayoutElement {
public:
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);
    // The set font, or the default one.
    std::shared_ptr<Font> GetFont() const;
    void SetFont(std::shared_ptr<Font> font);
    int GetFontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle style);
    TextAnchor GetAlignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment);
    float GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    HorizontalWrapMode GetHorizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode GetVerticalOverflow() const { return m_verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    bool GetResizeTextForBestFit() const { return m_bestFit; }
    void SetResizeTextForBestFit(bool bestFit);
    int GetResizeTextMinSize() const { return m_bestFitMin; }
    void SetResizeTextMinSize(int size);
    int GetResizeTextMaxSize() const { return m_bestFitMax; }
    void SetResizeTextMaxSize(int size);

    // The settings this label lays its text out with, for a rectangle of the given size.
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    // The layout of the text in the rectangle as it is now (what is drawn):
    // per-character widths, lines, and the size best fit chose.
    const TextGenerator& GetCachedTextGenerator() const;

    TextureRef GetMainTexture() const override;

    float GetMinWidth() const override { return 0.0f; }
    float GetPreferredWidth() const override;
    float GetFlexibleWidth() const override { return -1.0f; }
    float GetMinHeight() const override { return 0.0f; }
    float GetPreferredHeight() const override;
    float GetFlexibleHeight() const override { return -1.0f; }

protected:
    void OnPopulateMesh(UiMesh& mesh, Rect rect) const override;
    bool IsMeshOutdated() const override;

private:
    struct LayoutKey {
        Vector2 extents{-1.0f, -1.0f};
        float scale = 0.0f;
        std::uint64_t atlas = 0;
        std::uint64_t settings = 0;   // bumped by every setter
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    LayoutKey CurrentKey() const;
    void Changed();

    std::string m_text;
    std::shared_ptr<Font> m_font;
    int m_fontSize = 14;
    FontStyle m_fontStyle = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    float m_lineSpacing = 1.0f;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Truncate;
    bool m_bestFit = false;
    int m_bestFitMin = 10;
    int m_bestFitMax = 40;
    std::uint64_t m_version = 1;
    // Caches of layouts: they change nothing anyone sees.
    mutable TextGenerator m_generator;
    mutable LayoutKey m_generatedKey{};
    mutable std::uint64_t m_preferredVersion = 0;
    mutable float m_preferredWidth = 0.0f;
    mutable float m_preferredHeight = 0.0f;
    mutable float m_preferredHeightForWidth = -1.0f;
};
