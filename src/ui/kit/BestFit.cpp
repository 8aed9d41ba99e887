/*
 * Picks a font size at which a label's text wraps inside its rectangle. Refit leaves a dynamic
 * font to the label's own best fit; for other fonts Fit lays the text out once, Measure turns that
 * into word widths, and Fits scales them for each size a binary search tries. Update watches the
 * text and rectangle and refits through RefitFromWatch, which hides the label meanwhile. With the
 * canvas off, the fit is postponed through m_waitAndRefit. When the timer runs out the component
 * disables itself and the watching ends.
 */
#include "src/ui/kit/BestFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {
// The words of a text as the label draws them at the font's own size.
struct Measured {
    std::vector<float> wordWidths;
    float spaceWidth = 0.0f;
};

Measured Measure(const std::u32string& characters, const TextGenerator& layout)
{
    const std::vector<UICharInfo>& infos = layout.GetCharacters();
    // A character the layout gave no entry for counts as zero width instead of reading past the
    // end.
    auto widthAt = [&](std::size_t i) { return i < infos.size() ? infos[i].charWidth : 0.0f; };
    // Split at every space; consecutive spaces give empty words.
    std::vector<std::size_t> wordLengths{0};
    for (char32_t c : characters) {
        if (c == U' ') wordLengths.push_back(0);
        else ++wordLengths.back();
    }
    Measured measured;
    // The first space directly follows the first word, so that word's length is its index: in "ab
    // c" the lengths are 2 and 1 and the space is character 2.
    if (wordLengths.size() >= 2 && !characters.empty()) measured.spaceWidth = widthAt(wordLengths.front());
    std::size_t index = 0;
    for (std::size_t length : wordLengths) {
        float width = 0.0f;
        for (std::size_t k = 0; k < length; ++k) width += widthAt(index++);
        measured.wordWidths.push_back(width);
        ++index;   // the space after the word
    }
    return measured;
}

// Whether the words wrap into the rectangle at size `size`, the font's own
// size being `fontSize` (the size they were measured at).
bool Fits(const Measured& measured, int size, float fontSize, float fontLineHeight, Vector2 rect)
{
    const float k = static_cast<float>(size) / fontSize;
    // Rounded up to whole units: a font of size 40 with line height 45, tried at 20, gives 22.5
    // and so 23. The rectangle must be taller than that, as an equal height does not fit.
    const float lineHeight = std::ceil(k * fontLineHeight);
    if (rect.y <= lineHeight) return false;
    const float space = k * measured.spaceWidth;
    int lines = 1;
    float lineLength = 0.0f;
    bool freshLine = true;
    for (float word : measured.wordWidths) {
        const float width = k * word;
        for (;;) {
            // Each word is charged a leading space, even the first on a line: with a space of 5, a
            // word of 40 needs a width above 45.
            if (lineLength + space + width < rect.x) {
                lineLength += space + width;
                freshLine = false;
                break;
            }
            // A word that does not fit on a line of its own fits on no line.
            if (freshLine || !(rect.y > lineHeight * static_cast<float>(lines + 1))) return false;
            // The same word is tried again on the new line. The loop ends because a second failure
            // finds freshLine set and returns.
            ++lines;
            lineLength = 0.0f;
            freshLine = true;
        }
    }
    return true;
}
}  // namespace

void BestFit::TakeLabel()
{
    m_text = GetComponent<Text>();
    m_transform = dynamic_cast<RectTransform*>(&GetTransform());
}

void BestFit::FindCanvas()
{
    if (!m_parentCanvas.IsAlive())
        if (Canvas* canvas = Canvas::FindFor(GetGameObject())) m_parentCanvas = canvas;
}

Routine BestFit::FindCanvasCoroutine()
{
    FindCanvas();
    co_await WaitFrame();
}

void BestFit::Start()
{
    // A live label means Refit ran before Start and has already looked up the label and canvas.
    if (m_text.IsAlive()) return;
    TakeLabel();
    StartRoutine(FindCanvasCoroutine());
}

bool BestFit::IsCanvasOff() const
{
    // A label with no canvas found counts as on, so its fit is not postponed.
    const Canvas* canvas = m_parentCanvas.Get();
    return canvas && !canvas->IsActiveAndEnabled();
}

void BestFit::Refit()
{
    if (!m_text.IsAlive()) {
        TakeLabel();
        FindCanvas();
    }
    Text* label = m_text.Get();
    if (!label) return;
    // Remembered so that Update does not take this text for a new one.
    m_textText = label->GetText();
    const std::shared_ptr<Font> font = label->GetFont();
    if (font && font->IsDynamic()) {
        label->SetResizeTextForBestFit(true);
        label->SetResizeTextMinSize(m_minSize);
        label->SetResizeTextMaxSize(m_maxSize);
        // RefitFromWatch switched the label off; this shows it again if it was on before.
        if (m_textEnabled) label->SetEnabled(true);
        return;
    }
    // The label holds the smallest size until Fit replaces it, which may be later if the canvas is
    // off.
    label->SetFontSize(m_minSize);
    if (const RectTransform* rect = m_transform.Get()) m_rect = rect->GetRect();
    if (IsCanvasOff()) {
        m_waitAndRefit = true;
        return;
    }
    Fit();
}

void BestFit::Fit()
{
    m_waitAndRefit = false;
    Text* label = m_text.Get();
    if (!label) return;
    const std::string& text = label->GetText();
    const std::shared_ptr<Font> font = label->GetFont();
    if (text.empty() || !font || font->GetFontSize() <= 0) {
        if (m_textEnabled) label->SetEnabled(true);
        return;
    }
    const RectTransform* transform = m_transform.Get();
    const Rect rect = transform ? transform->GetRect() : Rect{};
    const Vector2 extents{rect.width, rect.height};

    // One layout with the label's own settings, at the size the font's metrics
    // are quoted at, so every candidate size only rescales what is drawn.
    TextGenerationSettings settings = label->GetGenerationSettings(extents);
    settings.fontSize = font->GetFontSize();
    settings.resizeTextForBestFit = false;
    // The search needs character widths alone, so no glyph geometry is asked for.
    settings.generateGlyphs = false;
    TextGenerator layout;
    layout.Populate(text, settings);
    // Widths are looked up per character, so the text is decoded first; byte positions would drift
    // after the first multi-byte character.
    const Measured measured = Measure(TextGenerator::DecodeUtf8(text), layout);

    const float fontSize = static_cast<float>(font->GetFontSize());
    const float fontLineHeight = font->GetLineHeight();
    auto fits = [&](int size) { return Fits(measured, size, fontSize, fontLineHeight, extents); };

    // Bounds given the wrong way round would never close in: the larger one wins.
    const int maxSize = std::max(m_minSize, m_maxSize);
    int size = maxSize;
    if (!fits(maxSize)) {
        int lo = m_minSize;
        int hi = maxSize;
        // Here hi is a size known not to fit, and lo is the minimum or a size that fits. With 10
        // to 20 and 14 the largest that fits, t runs 15, 12, 13, 14; then (14 + 15) / 2 rounds
        // down to 14 again, so nothing is left between and 14 is taken.
        for (;;) {
            const int t = (hi + lo) / 2;
            if (fits(t)) {
                if (t == hi) {
                    size = t;
                    break;
                }
                lo = t;
                if ((t + hi) / 2 == t) {
                    size = t;
                    break;
                }
            } else {
                if (t == lo) {
                    size = lo;   // the smallest size, even though it does not fit
                    break;
                }
                hi = t;
            }
        }
    }
    label->SetFontSize(size);
    if (m_enableAfterRefit || m_textEnabled) label->SetEnabled(true);
}

void BestFit::RefitFromWatch()
{
    Text* label = m_text.Get();
    if (!label) return;
    // The state must be read before the label is hidden, since Refit and Fit use it to decide
    // whether to show the label again.
    m_textEnabled = label->IsEnabled();
    label->SetEnabled(false);
    Refit();
}

void BestFit::Update()
{
    Text* label = m_text.Get();
    if (!label) return;
    // Leaving before the timer is reduced stops the countdown while the canvas is off, so a
    // postponed refit still happens once it is back on.
    if (IsCanvasOff()) return;
    timer -= Time::DeltaTime();
    // Noted here but acted on last, so the frame in which the time runs out still makes its
    // checks.
    const bool expired = timer < 0.0f;
    if (label->GetText() != m_textText || m_waitAndRefit) RefitFromWatch();
    if (const RectTransform* transform = m_transform.Get()) {
        const Rect rect = transform->GetRect();
        if (!(rect == m_rect)) {
            // A refit needs both sides at least as large as before: 300 x 100 growing to 300 x 120
            // refits, while 280 x 120 is merely remembered as the new basis for comparison.
            if (rect.width >= m_rect.width && rect.height >= m_rect.height) RefitFromWatch();
            else m_rect = rect;
        }
    }
    if (expired) SetEnabled(false);
}
