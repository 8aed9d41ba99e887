/*
 * Keeps a label's settings and lays its text out only when something the layout depends on has
 * changed. Setters bump a version; the version, rectangle size, canvas scale and atlas generation
 * form a key that is compared with the key of the last layout. Drawing copies the quads of that
 * cached layout, while preferred sizes have a separate cache that follows the version and width.
 */
#include "engine/ui/Text.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
// Reports whether the field really changed, so that setting an equal value dirties nothing and
// keeps the caches.
template <typename T>
bool Assign(T& field, T value)
{
    if (field == value) return false;
    field = std::move(value);
    return true;
}
}  // namespace

void Text::Changed()
{
    ++m_version;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetText(std::string text) { if (Assign(m_text, std::move(text))) Changed(); }
void Text::SetFont(std::shared_ptr<Font> font) { if (Assign(m_font, std::move(font))) Changed(); }
void Text::SetFontSize(int size) { if (Assign(m_fontSize, size)) Changed(); }
void Text::SetFontStyle(FontStyle style) { if (Assign(m_fontStyle, style)) Changed(); }
void Text::SetAlignment(TextAnchor alignment) { if (Assign(m_alignment, alignment)) Changed(); }
void Text::SetLineSpacing(float spacing) { if (Assign(m_lineSpacing, spacing)) Changed(); }
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) { if (Assign(m_horizontalOverflow, mode)) Changed(); }
void Text::SetVerticalOverflow(VerticalWrapMode mode) { if (Assign(m_verticalOverflow, mode)) Changed(); }
void Text::SetResizeTextForBestFit(bool bestFit) { if (Assign(m_bestFit, bestFit)) Changed(); }
void Text::SetResizeTextMinSize(int size) { if (Assign(m_bestFitMin, size)) Changed(); }
void Text::SetResizeTextMaxSize(int size) { if (Assign(m_bestFitMax, size)) Changed(); }

std::shared_ptr<Font> Text::GetFont() const { return m_font ? m_font : Font::Default(); }

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const
{
    TextGenerationSettings settings;
    settings.font = GetFont();
    settings.fontSize = m_fontSize;
    settings.fontStyle = m_fontStyle;
    settings.lineSpacing = m_lineSpacing;
    settings.textAnchor = m_alignment;
    settings.horizontalOverflow = m_horizontalOverflow;
    settings.verticalOverflow = m_verticalOverflow;
    settings.resizeTextForBestFit = m_bestFit;
    settings.resizeTextMinSize = m_bestFitMin;
    settings.resizeTextMaxSize = m_bestFitMax;
    settings.generationExtents = extents;
    settings.pivot = GetRectTransform().GetPivot();
    const Canvas* canvas = GetCanvas();
    // Without a canvas, one unit counts as one pixel.
    settings.scaleFactor = canvas ? canvas->GetScaleFactor() : 1.0f;
    return settings;
}

Text::LayoutKey Text::CurrentKey() const
{
    const Rect rect = GetRectTransform().GetRect();
    const Canvas* canvas = GetCanvas();
    return {{rect.width, rect.height}, canvas ? canvas->GetScaleFactor() : 1.0f, Font::AtlasGeneration(), m_version};
}

const TextGenerator& Text::GetCachedTextGenerator() const
{
    const LayoutKey key = CurrentKey();
    // The first call always lays out: the initial key holds version 0, while m_version starts at
    // 1.
    if (!(key == m_generatedKey)) {
        m_generator.Populate(m_text, GetGenerationSettings(key.extents));
        // The atlas may have started over while this very text was laid out.
        m_generatedKey = key;
        // Storing the generation from before Populate would make the layout look outdated again at
        // once.
        m_generatedKey.atlas = Font::AtlasGeneration();
    }
    return m_generator;
}

// Catches changes no setter reports, such as a resized rectangle, a new canvas scale or a
// restarted atlas.
bool Text::IsMeshOutdated() const { return !(CurrentKey() == m_generatedKey); }

void Text::OnPopulateMesh(UiMesh& mesh, Rect /*rect*/) const
{
    for (const UiQuad& quad : GetCachedTextGenerator().GetMesh().Quads()) mesh.AddQuad(quad);
}

TextureRef Text::GetMainTexture() const
{
    const std::shared_ptr<Font> font = GetFont();
    return font ? TextureRef(font->GetTexture()) : TextureRef();
}

float Text::GetPreferredWidth() const
{
    // The version alone is enough here, since the unwrapped width does not depend on the
    // rectangle.
    if (m_preferredVersion != m_version) {
        m_preferredVersion = m_version;
        m_preferredWidth = TextGenerator::GetPreferredWidth(m_text, GetGenerationSettings({}));
        // The version now counts as current, so the cached height has to be invalidated here or it
        // would survive the text change.
        m_preferredHeightForWidth = -1.0f;
    }
    return m_preferredWidth;
}

float Text::GetPreferredHeight() const
{
    const float width = GetRectTransform().GetRect().width;
    if (m_preferredVersion != m_version || m_preferredHeightForWidth != width) {
        // Called for its effect on the cache: it records the version and resets the height's width
        // key, so it must run before that key is set below.
        GetPreferredWidth();
        // The height of 0 hides no lines, because measuring replaces truncation with overflow.
        m_preferredHeight = TextGenerator::GetPreferredHeight(m_text, GetGenerationSettings({width, 0.0f}));
        m_preferredHeightForWidth = width;
    }
    return m_preferredHeight;
}
