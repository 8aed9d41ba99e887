#include "src/ui/kit/BestFit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "tests/src/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {
constexpr int OwnSize = 20;

// Labels in a fixed-size font (as a bitmap font is) quoted at size 20, whose
// glyphs the toolkit's own best fit cannot resize.
class BestFitLabels : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        for (const std::string& path : Font::DefaultFontCandidates())
            if (std::filesystem::exists(path)) m_font = Font::Load({path});
        if (!m_font) GTEST_SKIP() << "no DejaVu Sans here";
        m_font->SetDynamic(false);
        m_font->SetFontSize(OwnSize);
    }

    BestFit& Label(const std::string& text, Vector2 size, int minSize, int maxSize)
    {
        RectTransform* rect = MakeRect(Root(), "label", size);
        m_label = rect->GetGameObject().AddComponent<Text>();
        m_label->SetFont(m_font);
        m_label->SetText(text);
        BestFit* fit = rect->GetGameObject().AddComponent<BestFit>();
        fit->SetMinSize(minSize);
        fit->SetMaxSize(maxSize);
        return *fit;
    }

    // The width the label draws a text at the font's own size, on one line.
    float DrawnWidth(const std::string& text) const
    {
        TextGenerationSettings settings;
        settings.font = m_font;
        settings.fontSize = OwnSize;
        settings.horizontalOverflow = HorizontalWrapMode::Overflow;
        settings.generateGlyphs = false;
        settings.generationExtents = {10000, 1000};
        TextGenerator generator;
        generator.Populate(text, settings);
        float width = 0.0f;
        for (const UICharInfo& c : generator.GetCharacters()) width += c.charWidth;
        return width;
    }

    float LineHeightAt(int size) const { return std::ceil(static_cast<float>(size) / OwnSize * m_font->GetLineHeight()); }

    // The label as drawn at its size shows every line it has.
    bool DrawnWhole() const
    {
        const TextGenerator& drawn = m_label->GetCachedTextGenerator();
        return drawn.GetVisibleLineCount() == drawn.GetLineCount();
    }

    std::shared_ptr<Font> m_font;
    Text* m_label = nullptr;
};
}  // namespace

TEST_F(BestFitLabels, TheDefaultBoundsAlwaysGiveSixteen)
{
    BestFit& fit = Label("A rather long label that fits nowhere at sixteen", {60, 30}, 16, 16);
    fit.Refit();
    EXPECT_EQ(m_label->GetFontSize(), 16);
}

TEST_F(BestFitLabels, TheLargestSizeThatFitsIsChosen)
{
    const float word = DrawnWidth("Colouring") / OwnSize;          // per unit of font size
    const float pair = DrawnWidth("Colouring ") / OwnSize;         // the word and the space before the next
    const struct {
        const char* name;
        std::string text;
        Vector2 size;
        int expected;
    } cases[] = {
        {"fits at the maximum", "Colouring", {word * 60, 400}, 40},
        // A single word: sizes up to 30 stay inside a rectangle 30.5 sizes wide.
        {"one word", "Colouring", {word * 30.5f, 400}, 30},
        // Two words no line holds together: the second goes below while two lines fit the height.
        {"two lines", "Colouring Colouring", {pair * 24 + 1, 2 * LineHeightAt(24) + 1}, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BestFit& fit = Label(c.text, c.size, 10, 40);
        fit.Refit();
        EXPECT_EQ(m_label->GetFontSize(), c.expected);
        EXPECT_TRUE(DrawnWhole());
        EXPECT_TRUE(m_label->IsEnabled());
        Object::DestroyImmediate(&m_label->GetGameObject());
    }
}

TEST_F(BestFitLabels, AWordWiderThanTheRectangleAtEverySizeGetsTheMinimum)
{
    const float word = DrawnWidth("Unfathomable") / OwnSize;
    BestFit& fit = Label("Unfathomable", {word * 5, 400}, 10, 40);
    fit.Refit();
    EXPECT_EQ(m_label->GetFontSize(), 10);
}

TEST_F(BestFitLabels, ALabelWhoseCanvasIsOffIsFittedOnceTheCanvasComesOn)
{
    BestFit& fit = Label("Colouring", {DrawnWidth("Colouring") * 3, 400}, 10, 40);
    Platform().Step();
    TheCanvas().SetEnabled(false);
    fit.Refit();
    EXPECT_EQ(m_label->GetFontSize(), 10);
    Platform().StepFrames(60);   // two seconds off: the watch does not run down meanwhile
    EXPECT_EQ(m_label->GetFontSize(), 10);
    TheCanvas().SetEnabled(true);
    Platform().Step();
    EXPECT_EQ(m_label->GetFontSize(), 40);
    EXPECT_TRUE(m_label->IsEnabled());
}

TEST_F(BestFitLabels, ANewTextIsRefittedAndAGrowingRectangleToo)
{
    const float word = DrawnWidth("Colouring") / OwnSize;
    BestFit& fit = Label("Colouring", {word * 30.5f, 400}, 10, 40);
    fit.Refit();
    ASSERT_EQ(m_label->GetFontSize(), 30);
    RectTransform& rect = m_label->GetRectTransform();

    rect.SetSizeDelta({word * 20.5f, 400});   // shrinks: kept as it is
    Platform().Step();
    EXPECT_EQ(m_label->GetFontSize(), 30);

    rect.SetSizeDelta({word * 35.5f, 400});   // grows: refitted
    Platform().Step();
    EXPECT_EQ(m_label->GetFontSize(), 35);

    m_label->SetText("Colouring Colouring");   // a new text: refitted by the watch
    Platform().Step();
    EXPECT_LT(m_label->GetFontSize(), 35);
    EXPECT_TRUE(m_label->IsEnabled());
}

TEST_F(BestFitLabels, ADynamicFontIsHandedToTheToolkitsBestFit)
{
    BestFit& fit = Label("Colouring", {200, 60}, 12, 48);
    m_label->SetFont(nullptr);   // the default font is dynamic
    fit.Refit();
    EXPECT_TRUE(m_label->GetResizeTextForBestFit());
    EXPECT_EQ(m_label->GetResizeTextMinSize(), 12);
    EXPECT_EQ(m_label->GetResizeTextMaxSize(), 48);
}
