/*
 * Checks text from measuring up to drawn labels. The helpers measure widths and count lines with
 * the default font, and the tests build their boxes from those widths, so expectations follow the
 * font's metrics instead of fixed pixel numbers. TextGenerator is tested for wrapping, truncation,
 * alignment and best fit. Text is then tested for its mesh, atlas and preferred size, and the last
 * test covers fonts that cannot be loaded and malformed UTF-8.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "tests/engine/ui/UiTestRig.h"
#include "tests/support/QuietLog.h"

namespace {
TextGenerationSettings Settings(int size, Vector2 extents)
{
    TextGenerationSettings settings;
    settings.font = Font::Default();
    settings.fontSize = size;
    settings.generationExtents = extents;
    // Only metrics and line breaks are needed here, so no glyphs are generated.
    settings.generateGlyphs = false;
    return settings;
}

// The extents are zero because the preferred width is that of the unwrapped text, whatever the
// box.
float WidthOf(const std::string& text, int size)
{
    return TextGenerator::GetPreferredWidth(text, Settings(size, {}));
}

// Uses a new generator for each call, so no earlier result can affect the count.
int LinesOf(const std::string& text, int size, Vector2 extents)
{
    TextGenerator generator;
    generator.Populate(text, Settings(size, extents));
    return generator.GetLineCount();
}
}  // namespace

TEST(Font, DefaultFontIsFoundAndHasOnePositiveWidthPerCharacter)
{
    ASSERT_TRUE(Font::Default()) << "fonts-dejavu-core provides the default font";
    TextGenerator generator;
    // The box is far wider than the word, so it stays on one line and the positions below can be
    // compared in sequence.
    ASSERT_TRUE(generator.Populate("Mondrake", Settings(40, {2000, 200})));
    ASSERT_EQ(generator.GetCharacterCount(), 8);
    float sum = 0.0f;
    for (const UICharInfo& character : generator.GetCharacters()) {
        EXPECT_GT(character.charWidth, 0.0f);
        sum += character.charWidth;
    }
    // Holds only if the preferred width is the plain sum of the character widths, with no
    // adjustment between pairs.
    EXPECT_NEAR(sum, WidthOf("Mondrake", 40), 1e-3f);
    // Metrics scale exactly with the size, which best fit relies on.
    EXPECT_NEAR(WidthOf("Mondrake", 80), 2.0f * WidthOf("Mondrake", 40), 1e-3f);
    // Characters run left to right without gaps.
    const auto& chars = generator.GetCharacters();
    for (std::size_t i = 1; i < chars.size(); ++i)
        EXPECT_NEAR(chars[i].cursorPos.x, chars[i - 1].cursorPos.x + chars[i - 1].charWidth, 1e-3f);
}

TEST(Font, SpacesCountAndLineFeedsHaveNoWidth)
{
    TextGenerator generator;
    generator.Populate("a b\nc", Settings(30, {1000, 500}));
    ASSERT_EQ(generator.GetCharacterCount(), 5);
    // Index 1 is the space and index 3 the line feed. The line feed still counts as a character of
    // the first line, so the second line starts at index 4, the c.
    EXPECT_GT(generator.GetCharacters()[1].charWidth, 0.0f);
    EXPECT_EQ(generator.GetCharacters()[3].charWidth, 0.0f);
    EXPECT_EQ(generator.GetLineCount(), 2);
    EXPECT_EQ(generator.GetLines()[1].startCharIdx, 4);
}

TEST(TextGenerator, WrapsWordsToTheRectangleWidth)
{
    const int size = 30;
    const float twoWords = WidthOf("four five", size);
    const float threeWords = WidthOf("one two three", size);
    // Both expected lines have to fit, so the wider of the two sets the width.
    const float longest = std::max(threeWords, WidthOf("four five six", size));
    // Widths are measured and given a little slack, so rounding cannot push the last word over.
    // With room for two words, the three spaces after "five" stay at the end of the first line and
    // "six" starts the second. In the long word, "abcde" fills one line and the rest takes
    // another.
    const struct {
        const char* name;
        std::string text;
        float width;
        int lines;
    } cases[] = {
        {"fits on one line", "one two", WidthOf("one two", size) + 1, 1},
        {"two lines of three words", "one two three four five six", longest + 1, 2},
        {"a line feed adds a line", "one two three\nfour five six", 5000, 2},
        {"narrow: a word a line", "one two three four five six", WidthOf("three", size) + 1, 6},
        {"a word wider than the line breaks between characters", "abcdefghij", WidthOf("abcde", size) + 0.5f, 2},
        {"spaces never start a line", "four five   six", twoWords + 1, 2},
        {"no text, no lines", "", 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOf(c.text, size, {c.width, 1000}), c.lines);
    }
}

TEST(TextGenerator, TruncatesLinesBelowTheRectangleAndAlignsTheRest)
{
    TextGenerationSettings settings = Settings(20, {400, 0});
    const float lineHeight = Font::Default()->LineSpacing(FontStyle::Normal) * 20.0f;
    // Room for two and a half lines: the third is still counted as a line but is not visible.
    settings.generationExtents = {400, lineHeight * 2.5f};
    settings.textAnchor = TextAnchor::MiddleCenter;
    // A centred pivot puts the origin in the middle of the box, so two visible lines reach from
    // one line height above it to one below.
    settings.pivot = {0.5f, 0.5f};
    TextGenerator generator;
    generator.Populate("one\ntwo\nthree", settings);
    EXPECT_EQ(generator.GetLineCount(), 3);
    EXPECT_EQ(generator.GetVisibleLineCount(), 2);
    // Two visible lines centred vertically; "one" centred horizontally.
    EXPECT_NEAR(generator.GetLines()[0].topY, lineHeight, 1e-3f);
    EXPECT_NEAR(generator.GetCharacters()[0].cursorPos.x, -WidthOf("one", 20) / 2.0f, 1e-3f);

    // With vertical overflow allowed, the same box shows the third line too.
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    generator.Populate("one\ntwo\nthree", settings);
    EXPECT_EQ(generator.GetVisibleLineCount(), 3);
}

TEST(TextGenerator, BestFitTakesTheLargestSizeThatFits)
{
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const Vector2 box{300, 120};
    TextGenerationSettings settings = Settings(14, box);
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 10;
    settings.resizeTextMaxSize = 80;
    TextGenerator generator;
    generator.Populate(text, settings);
    const int chosen = generator.GetFontSizeUsedForBestFit();
    // A result strictly between the limits shows that the fit decided it. At 80, the check of the
    // next size up would prove nothing.
    ASSERT_GT(chosen, 10);
    ASSERT_LT(chosen, 80);
    // Measures again without best fit: the lines the text wraps to at this size, times the line
    // height, must not exceed 120.
    auto fits = [&](int size) {
        const float lineHeight = Font::Default()->LineSpacing(FontStyle::Normal) * static_cast<float>(size);
        return static_cast<float>(LinesOf(text, size, box)) * lineHeight <= box.y + 1e-3f;
    };
    EXPECT_TRUE(fits(chosen));
    EXPECT_FALSE(fits(chosen + 1));

    // A word that is too wide at every size gets the minimum.
    generator.Populate("Incomprehensibilities", [&] {
        // Works on a copy, so the 300 x 120 box is still in settings for the fixed-size case
        // below.
        TextGenerationSettings narrow = settings;
        narrow.generationExtents = {20, 400};
        return narrow;
    }());
    EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), 10);

    // A fixed-size font ignores best fit.
    std::shared_ptr<Font> fixed;
    // Takes the first candidate that exists and loads. If a load returns null, the next existing
    // path is tried.
    for (const std::string& path : Font::DefaultFontCandidates())
        if (!fixed && std::filesystem::exists(path)) fixed = Font::Load({path});
    ASSERT_TRUE(fixed);
    fixed->SetDynamic(false);
    settings.font = fixed;
    generator.Populate(text, settings);
    // 14 is the plain font size set at the start, not a size found by fitting.
    EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), 14);
}

TEST(Text, DrawsGlyphsFromItsAtlasAndReportsItsSizes)
{
    UiRig rig;
    Text* label = MakeRect(rig.Root(), "label", {600, 200})->GetGameObject().AddComponent<Text>();
    label->SetText("Hello, world");
    label->SetFontSize(40);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // No frame has been stepped yet, so asking for the mesh must itself build it from the current
    // text.
    const UiMesh& mesh = label->GetMesh();
    EXPECT_EQ(mesh.Quads().size(), 11u);   // the space draws nothing
    // Glyphs sit inside the rectangle and sample coverage written to the atlas.
    const std::shared_ptr<Texture2D>& atlas = label->GetFont()->GetTexture();
    // Counts texels with any coverage, to show that glyphs were really written and not just given
    // places in the atlas.
    int covered = 0;
    for (const Color32& texel : atlas->Texels()) covered += texel.a > 0 ? 1 : 0;
    EXPECT_GT(covered, 100);
    for (const UiQuad& quad : mesh.Quads()) {
        // The label is 600 wide around its centre, so its edges are at -300 and 300.
        EXPECT_GE(quad.corners[0].x, -300.0f);
        EXPECT_LE(quad.corners[2].x, 300.0f);
        EXPECT_GT(quad.uv.width, 0.0f);
    }
    EXPECT_NEAR(label->GetPreferredWidth(), WidthOf("Hello, world", 40), 1e-3f);

    // A fitter sizes the label to its text.
    auto* fitter = label->GetGameObject().AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The fitter resizes the label during the layout of a frame, so the width is read after a
    // step.
    rig.platform.Step();
    EXPECT_NEAR(label->GetRectTransform().GetRect().width, WidthOf("Hello, world", 40), 1e-3f);
    // A change of text alone must mark the layout for another pass, or the label would keep the
    // width of the longer text.
    label->SetText("Hi");
    rig.platform.Step();
    EXPECT_NEAR(label->GetRectTransform().GetRect().width, WidthOf("Hi", 40), 1e-3f);
}

TEST(Text, BestFitOnALabelShrinksALongText)
{
    UiRig rig;
    Text* label = MakeRect(rig.Root(), "title", {400, 60})->GetGameObject().AddComponent<Text>();
    label->SetResizeTextForBestFit(true);
    label->SetResizeTextMinSize(12);
    label->SetResizeTextMaxSize(60);
    label->SetText("OK");
    // Each size is read straight after its SetText without a frame, so a new text must make the
    // cached generator work again. A stale result would make both sizes equal.
    const int shortSize = label->GetCachedTextGenerator().GetFontSizeUsedForBestFit();
    label->SetText("A much longer title that needs several lines");
    const int longSize = label->GetCachedTextGenerator().GetFontSizeUsedForBestFit();
    EXPECT_GT(shortSize, longSize);
    EXPECT_GE(longSize, 12);
}

TEST(Font, UnreadableFontsAndBrokenTextFailSoftly)
{
    // Collects the log while the test runs, so the expected message can be looked up in it.
    QuietLog log;
    EXPECT_EQ(Font::Load({"/nonexistent/font.ttf"}), nullptr);
    EXPECT_TRUE(log.Contains("ui: font \"/nonexistent/font.ttf\" cannot be read"));
    // A file that is not a font.
    EXPECT_EQ(Font::Load({"/etc/hostname"}), nullptr);

    // C3 A9 is a valid pair. FF can never occur in UTF-8, and E2 82 is a three-byte sequence cut
    // short. Each bad byte becomes its own U+FFFD, so six bytes give five characters.
    const std::u32string decoded = TextGenerator::DecodeUtf8("a\xC3\xA9\xFF\xE2\x82");
    EXPECT_EQ(decoded, (std::u32string{U'a', U'\u00E9', U'\uFFFD', U'\uFFFD', U'\uFFFD'}));
    TextGenerator generator;
    EXPECT_TRUE(generator.Populate("\xFF\xFE broken", Settings(20, {400, 100})));
    TextGenerationSettings none = Settings(20, {400, 100});
    // The generator still holds the text populated above, so the failed call has to clear it for
    // the count to be 0.
    none.font = nullptr;
    EXPECT_FALSE(generator.Populate("no font", none));
    EXPECT_EQ(generator.GetCharacterCount(), 0);
}
